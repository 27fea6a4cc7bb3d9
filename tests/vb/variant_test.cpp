/*
 * Checks how a Variant holding VB values is built, converted, compared and calculated with, mostly
 * by running tables of inputs against expected results. Operators such as Add and Eq return
 * another Variant, so a test either compares that with an expected Variant or passes it through
 * Truth to get a plain bool. Cases that must raise an error run in a lambda handed to
 * vb_error_number, and the number it gives back is compared with a kErr constant. The tests share
 * no changing state and need no order among themselves; they have in common only the cur helper
 * and the included functions.
 */
#include "vb/variant.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "support/vb_error_number.h"
#include "vb/errors.h"

namespace korvale::vb {
namespace {

using test_support::vb_error_number;

// Takes the count of ten-thousandths, not the amount: cur(15000) is 1.5 and cur(1) is 0.0001, the
// smallest step a Currency can hold. Giving the raw count keeps expected values free of any
// rounding on the way in.
Variant cur(std::int64_t scaled) { return Variant(Currency{scaled}); }

// ---- Construction and type --------------------------------------------------

TEST(VariantTypeTest, IntegerLiteralsTakeTheNarrowestVbType) {
    // The type follows from the value, not from the C++ type of the literal: 32767 is the last
    // Integer, 32768 the first Long, and 3000000000 is beyond a Long and so becomes a Double.
    EXPECT_EQ(Variant(5).type(), VarType::Integer);
    EXPECT_EQ(Variant(32767).type(), VarType::Integer);
    EXPECT_EQ(Variant(32768).type(), VarType::Long);
    EXPECT_EQ(Variant(-32769).type(), VarType::Long);
    EXPECT_EQ(Variant(3000000000LL).type(), VarType::Double);
    // A small Long can only be had by asking for it, since Variant(5) would be an Integer. Tests
    // below that depend on Long operands therefore use from_long.
    EXPECT_EQ(Variant::from_long(5).type(), VarType::Long);
    EXPECT_EQ(Variant::from_long(5).as_long(), 5);
    EXPECT_EQ(Variant(5).as_long(), 5);  // an Integer widens for as_long
    EXPECT_EQ(Variant().type(), VarType::Empty);
    EXPECT_EQ(Variant::null().type(), VarType::Null);
    EXPECT_EQ(Variant("x").type(), VarType::String);
    EXPECT_EQ(Variant(true).type(), VarType::Boolean);
}

// Accessors read what is stored and do not convert: the text "1" is no Integer to as_integer.
// Widening goes one way only, so as_long accepts an Integer while as_integer refuses a Long, even
// one as small as 1.
TEST(VariantTypeTest, AccessorOfAnotherTypeIsTypeMismatch) {
    EXPECT_EQ(vb_error_number([] { (void)Variant("1").as_integer(); }), kErrTypeMismatch);
    EXPECT_EQ(vb_error_number([] { (void)Variant(1.5).as_currency(); }), kErrTypeMismatch);
    EXPECT_EQ(vb_error_number([] { (void)Variant::from_long(1).as_integer(); }), kErrTypeMismatch);
}

TEST(VariantTypeTest, EmptyAndNullAreDistinct) {
    EXPECT_NE(Variant(), Variant::null());
    EXPECT_TRUE(IsEmpty(Variant()));
    EXPECT_FALSE(IsNull(Variant()));
    EXPECT_TRUE(IsNull(Variant::null()));
    EXPECT_FALSE(IsEmpty(Variant::null()));
    // Empty converts to the neutral value of the target, "" as text and 0 as a number, whereas
    // Null has no such value and every explicit conversion tried here raises an error.
    EXPECT_EQ(CStr(Variant()), "");
    EXPECT_EQ(CInt(Variant()), 0);
    EXPECT_EQ(vb_error_number([] { (void)CStr(Variant::null()); }), kErrInvalidUseOfNull);
    EXPECT_EQ(vb_error_number([] { (void)CInt(Variant::null()); }), kErrInvalidUseOfNull);
}

// ---- Text of numbers -------------------------------------------------------------

struct TextCase {
    // One value with both its texts: cstr is what CStr must give, str what Str must give. They
    // differ in the blank Str puts where a minus sign would stand, and in the zero Str drops
    // before the decimal point.
    Variant value;
    const char* cstr;
    const char* str;
};

TEST(NumberTextTest, CStrHasNoLeadingBlankAndStrHasOne) {
    // Doubles show at most 15 significant digits, so 0.1 + 0.2 reads as 0.3. The exponent form
    // starts at 1E+15 on the large side, while 123456789012345 is still written out, and at 1E-05
    // on the small side, after 0.0001. Currency is written out in full, up to 19 digits. Negative
    // zero loses its sign, Booleans get no blank, and Empty is "" to CStr but " 0" to Str.
    const TextCase cases[] = {
        {Variant(0), "0", " 0"},
        {Variant(12), "12", " 12"},
        {Variant(-12), "-12", "-12"},
        {Variant::from_long(-2147483647 - 1), "-2147483648", "-2147483648"},
        {Variant(1.5), "1.5", " 1.5"},
        {Variant(0.5), "0.5", " .5"},
        {Variant(-0.25), "-0.25", "-.25"},
        {Variant(0.1 + 0.2), "0.3", " .3"},
        {Variant(1.0 / 3.0), "0.333333333333333", " .333333333333333"},
        {Variant(123456789012345.0), "123456789012345", " 123456789012345"},
        {Variant(1e15), "1E+15", " 1E+15"},
        {Variant(1e16), "1E+16", " 1E+16"},
        {Variant(1234567890123456789.0), "1.23456789012346E+18", " 1.23456789012346E+18"},
        {Variant(0.0001), "0.0001", " .0001"},
        {Variant(0.00001), "1E-05", " 1E-05"},
        {Variant(-1.5e-7), "-1.5E-07", "-1.5E-07"},
        {Variant(1e100), "1E+100", " 1E+100"},
        {Variant(-0.0), "0", " 0"},
        {cur(15000), "1.5", " 1.5"},
        {cur(30000), "3", " 3"},
        {cur(-1), "-0.0001", "-.0001"},
        {cur(INT64_MAX), "922337203685477.5807", " 922337203685477.5807"},
        {cur(INT64_MIN), "-922337203685477.5808", "-922337203685477.5808"},
        {Variant(true), "True", "True"},
        {Variant(false), "False", "False"},
        {Variant(), "", " 0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CStr(c.value), c.cstr) << c.cstr;
        EXPECT_EQ(Str(c.value), c.str) << c.cstr;
    }
}

TEST(NumberTextTest, StrOfNumericTextReadsItAsNumber) {
    // The text is converted to a number first and then written as one, which is where the blank
    // comes from; text that cannot be converted raises an error instead of passing through
    // unchanged.
    EXPECT_EQ(Str(Variant("12")), " 12");
    EXPECT_EQ(vb_error_number([] { (void)Str(Variant("abc")); }), kErrTypeMismatch);
    EXPECT_EQ(vb_error_number([] { (void)Str(Variant::null()); }), kErrInvalidUseOfNull);
}

// ---- Val ----------------------------------------------------------------------------

TEST(ValTest, ReadsTheLeadingNumber) {
    // Val skips blanks, tabs and line ends even inside a number, so "  12 34" is 1234, and stops
    // at the first character that does not fit: "1,000" is 1. An exponent without digits is
    // dropped, so "1e+" is 1, and D serves as well as E. Hexadecimal is read as signed by size:
    // &HFFFF is -1 as a 16-bit value, &H10000 is 65536, and &HFFFFFFFF is -1 again as a 32-bit
    // one.
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"", 0},
        {"-", 0},
        {"+", 0},
        {".", 0},
        {".5", 0.5},
        {"-.5", -0.5},
        {"12", 12},
        {"  12 34", 1234},
        {"1a2", 1},
        {"1 2 . 5x", 12.5},
        {"\t-\n3", -3},
        {"1.2.3", 1.2},
        {"1,000", 1},
        {"--5", 0},
        {"abc", 0},
        {"1e3", 1000},
        {"1D2", 100},
        {"2.5E-1", 0.25},
        {"1e", 1},
        {"1e+", 1},
        {"&H10", 16},
        {"&h1f", 31},
        {"&HFFFF", -1},
        {"&H8000", -32768},
        {"&H10000", 65536},
        {"&HFFFFFFFF", -1},
        {"&O17", 15},
        {"&H", 0},
        {"&HZ", 0},
        {"&X1", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(Val(c.text), c.value) << '"' << c.text << '"';
}

TEST(ValTest, OutOfRangeIsOverflow) {
    // 1e400 is past the largest Double, and &H100000000 needs a 33rd bit. The opposite extreme is
    // no error: 1e-400 is too small for a Double and becomes 0.
    EXPECT_EQ(vb_error_number([] { (void)Val("1e400"); }), kErrOverflow);
    EXPECT_EQ(vb_error_number([] { (void)Val("&H100000000"); }), kErrOverflow);
    EXPECT_EQ(Val("1e-400"), 0);
}

// ---- IsNumeric and conversions from text ----------------------------------------------

TEST(IsNumericTest, Table) {
    // Here the whole text has to be a number, unlike Val, which takes what it can from the start:
    // "1a" and "12 34" fail. Blanks around the number and a comma after a digit are accepted, a
    // leading comma is not. Empty counts as numeric and Null does not; a Date does not either,
    // although CDbl converts one.
    const struct {
        Variant value;
        bool numeric;
    } cases[] = {
        {Variant("12"), true},      {Variant(" 12 "), true},    {Variant("-1.5"), true},
        {Variant("+.5"), true},     {Variant("1,234"), true},   {Variant("1.5E+3"), true},
        {Variant("&H1F"), true},    {Variant(""), false},       {Variant(" "), false},
        {Variant("."), false},      {Variant("-"), false},      {Variant("1a"), false},
        {Variant("12 34"), false},  {Variant(",1"), false},     {Variant("1e"), false},
        {Variant("1.2.3"), false},  {Variant(3), true},         {Variant(true), true},
        {Variant(), true},          {Variant::null(), false},   {Variant(Date{1}), false},
    };
    // Only a String can be shown through as_string, so the other rows are labelled "?"; CStr could
    // not label them all, because it raises an error on Null.
    for (const auto& c : cases)
        EXPECT_EQ(IsNumeric(c.value), c.numeric) << (c.value.is_string() ? c.value.as_string() : "?");
}

TEST(ConversionTest, TextThatIsNotANumberIsTypeMismatch) {
    // The conversions are as strict as IsNumeric: "1a" is refused where Val would give 1, and ""
    // is refused although Empty converts to 0. The word "True" is no number here, while Truth does
    // accept it.
    for (const char* t : {"", "abc", "1a", "True"}) {
        EXPECT_EQ(vb_error_number([&] { (void)CDbl(Variant(t)); }), kErrTypeMismatch) << t;
        EXPECT_EQ(vb_error_number([&] { (void)CCur(Variant(t)); }), kErrTypeMismatch) << t;
        EXPECT_EQ(vb_error_number([&] { (void)CInt(Variant(t)); }), kErrTypeMismatch) << t;
    }
    EXPECT_EQ(CDbl(Variant(" 1,234.5 ")), 1234.5);
    // The sign of a hexadecimal text comes from its own width, not from the target: four digits
    // with the top bit set give -1 even when a Long is asked for.
    EXPECT_EQ(CLng(Variant("&HFFFF")), -1);
}

// ---- CInt / CLng: banker's rounding and range ------------------------------------------

TEST(RoundingTest, CIntAndCLngRoundHalfToEven) {
    // A tie goes to the even neighbour, so 2.5 gives 2 and 3.5 gives 4, on the negative side too.
    // Anything past the tie rounds up as usual: cur(25001) is 2.5001 and gives 3. The same rule
    // holds for Double, Currency and text. Expected values stay within the Integer range so that
    // one table serves both CInt and CLng.
    const struct {
        Variant value;
        int expected;
    } cases[] = {
        {Variant(2.5), 2},        {Variant(3.5), 4},        {Variant(-2.5), -2},     {Variant(-3.5), -4},
        {Variant(0.5), 0},        {Variant(1.5), 2},        {Variant(2.5000001), 3}, {Variant(-0.4), 0},
        {cur(25000), 2},          {cur(35000), 4},          {cur(-25000), -2},       {cur(25001), 3},
        {Variant("2.5"), 2},      {Variant("3.5"), 4},      {Variant(true), -1},     {Variant(false), 0},
        {Variant(32767.4), 32767}, {Variant(-32768.5), -32768},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CInt(c.value), c.expected) << CStr(c.value);
        EXPECT_EQ(CLng(c.value), c.expected) << CStr(c.value);
    }
}

TEST(RoundingTest, OutOfRangeIsOverflow) {
    // The range is judged after rounding. 32767.5 is a tie that goes to the even 32768 and
    // overflows, while -32768.5 in the table above goes to -32768 and fits.
    EXPECT_EQ(vb_error_number([] { (void)CInt(Variant(32767.5)); }), kErrOverflow);
    EXPECT_EQ(vb_error_number([] { (void)CInt(Variant(-32768.6)); }), kErrOverflow);
    EXPECT_EQ(vb_error_number([] { (void)CInt(Variant(40000)); }), kErrOverflow);
    EXPECT_EQ(vb_error_number([] { (void)CInt(Variant("1e10")); }), kErrOverflow);
    EXPECT_EQ(vb_error_number([] { (void)CLng(Variant(2147483647.5)); }), kErrOverflow);
    EXPECT_EQ(vb_error_number([] { (void)CLng(Variant(1e300)); }), kErrOverflow);
    // The lowest Long is written as -2147483647 - 1 because 2147483648 alone does not fit a 32-bit
    // int. The value -2147483648.4 lies below the range but rounds back into it.
    EXPECT_EQ(CLng(Variant(-2147483648.4)), -2147483647 - 1);
}

// ---- Currency ----------------------------------------------------------------------------

TEST(CurrencyTest, ReadsTextExactlyWithFourDecimals) {
    // Text has to reach Currency without passing through a Double, which could not hold the 18
    // digits of 99999999999999.9999. Digits past the fourth decimal are rounded half to even:
    // 1.00005 is 10000.5 steps and gives 10000, 1.00015 is 10001.5 and gives 10002, and 1.000051
    // is above the tie and gives 10001.
    const struct {
        const char* text;
        std::int64_t scaled;
    } cases[] = {
        {"0.1", 1000},
        {"0.2", 2000},
        {"-0.0001", -1},
        {"12345678901234", 123456789012340000},
        {"99999999999999.9999", 999999999999999999},
        {"922337203685477.5807", INT64_MAX},
        {"-922337203685477.5808", INT64_MIN},
        {"1.00005", 10000},   // tie: to even
        {"1.00015", 10002},   // tie: to even
        {"1.000051", 10001},  // above the tie
        {"0.00004", 0},
        {"0.000000001", 0},
        {"1.5E+3", 15000000},
        {"1,234", 12340000},
        {"&H10", 160000},
    };
    for (const auto& c : cases) EXPECT_EQ(CCur(Variant(c.text)).scaled, c.scaled) << c.text;
    // One step of 0.0001 above the largest Currency is already an overflow; the value is not
    // clamped to the limit.
    EXPECT_EQ(vb_error_number([] { (void)CCur(Variant("922337203685477.5808")); }), kErrOverflow);
    EXPECT_EQ(vb_error_number([] { (void)CCur(Variant("1e20")); }), kErrOverflow);
    EXPECT_EQ(vb_error_number([] { (void)CCur(Variant(1e16)); }), kErrOverflow);
}

TEST(CurrencyTest, ArithmeticIsExact) {
    Variant sum = Add(CCur(Variant("0.1")), CCur(Variant("0.2")));
    EXPECT_EQ(sum, cur(3000));
    // Eq gives a Variant, not a bool, so Truth is needed to unwrap it. With Doubles the same sum
    // would not equal 0.3.
    EXPECT_EQ(Truth(Eq(sum, CCur(Variant("0.3")))), true);
    EXPECT_EQ(CStr(sum), "0.3");
    // 14 integer digits and 4 decimals survive a round trip through text and arithmetic.
    Variant big = CCur(Variant("99999999999999.9999"));
    EXPECT_EQ(CStr(Sub(big, cur(1))), "99999999999999.9998");
    // One more step carries through all the decimals, and the text then shows neither a decimal
    // point nor trailing zeros.
    EXPECT_EQ(CStr(Add(big, cur(1))), "100000000000000");
    // Adding a cent a thousand times stays exact.
    Variant acc = cur(0);
    // cur(100) is 0.01, so a thousand of them make 10, which is cur(100000). A Double would gather
    // a small error on the way.
    for (int i = 0; i < 1000; ++i) acc = Add(acc, cur(100));
    EXPECT_EQ(acc, cur(100000));
}

TEST(CurrencyTest, MultiplicationAndDivisionRoundToFourDecimalsHalfEven) {
    // product and quotient are counts of ten-thousandths like the operands. For cur(3) times
    // cur(5000) the counts multiply to 15000, and dividing by the scale of 10000 gives 1.5, a tie
    // that goes to 2. In the last row the raw product of the two counts is far beyond 64 bits
    // although the result fits, so the intermediate value needs more room than an int64. An
    // Integer operand leaves the result a Currency.
    const struct {
        Variant a, b;
        std::int64_t product, quotient;
    } cases[] = {
        {cur(15000), cur(15000), 22500, 10000},            // 1.5 × 1.5, 1.5 / 1.5
        {cur(1), cur(5000), 0, 2},                          // 0.0001 × 0.5 = 0.00005 → 0
        {cur(3), cur(5000), 2, 6},                          // 0.00015 → 0.0002
        {cur(10000), Variant(3), 30000, 3333},              // 1 / 3
        {cur(20000), Variant(3), 60000, 6667},              // 2 / 3
        {cur(-20000), Variant(3), -60000, -6667},
        {cur(123456789012340000), Variant(10), 1234567890123400000, 12345678901234000},
    };
    for (const auto& c : cases) {
        Variant q = Div(c.a, c.b);
        EXPECT_EQ(q.type(), VarType::Currency);
        EXPECT_EQ(q.as_currency().scaled, c.quotient) << CStr(c.a) << " / " << CStr(c.b);
        EXPECT_EQ(Mul(c.a, c.b).as_currency().scaled, c.product) << CStr(c.a) << " * " << CStr(c.b);
    }
    // Ten times this amount still fits, as the last row above shows; a hundred times does not, and
    // the error is raised instead of moving to a wider type as Integer and Long do.
    EXPECT_EQ(vb_error_number([] { (void)Mul(cur(123456789012340000), Variant(100)); }), kErrOverflow);
    EXPECT_EQ(vb_error_number([] { (void)Add(cur(INT64_MAX), cur(1)); }), kErrOverflow);
    EXPECT_EQ(vb_error_number([] { (void)Div(cur(1), cur(0)); }), kErrDivisionByZero);
}

TEST(CurrencyTest, DoubleBesideCurrency) {
    // + and - keep Currency; * and / with a Double give a Double, as VB orders them.
    EXPECT_EQ(Add(cur(10000), Variant(0.5)), cur(15000));
    EXPECT_EQ(Sub(cur(10000), Variant(0.25)), cur(7500));
    EXPECT_EQ(Mul(cur(10000), Variant(0.5)), Variant(0.5));
    EXPECT_EQ(Div(cur(10000), Variant(4.0)), Variant(0.25));
    EXPECT_EQ(CCur(Variant(2.00005)).scaled, 20000);  // 20000.5 → even
    // This is 20001.5 steps and goes up to 20002, while the line before goes down to 20000;
    // together they tell half-to-even apart from always rounding one way.
    EXPECT_EQ(CCur(Variant(2.00015)).scaled, 20002);
    EXPECT_EQ(CDbl(cur(12345)), 1.2345);
}

// ---- Integer arithmetic and promotion -------------------------------------------------

TEST(IntegerArithmeticTest, OverflowPromotesIntegerToLongAndLongToDouble) {
    const struct {
        Variant result;
        Variant expected;
    } cases[] = {
        {Add(Variant(1), Variant(2)), Variant(Integer{3})},
        {Add(Variant(32767), Variant(1)), Variant::from_long(32768)},
        {Sub(Variant(-32768), Variant(1)), Variant::from_long(-32769)},
        {Mul(Variant(200), Variant(200)), Variant::from_long(40000)},
        {Add(Variant::from_long(1), Variant(1)), Variant::from_long(2)},
        {Add(Variant::from_long(2147483647), Variant(1)), Variant(2147483648.0)},
        {Mul(Variant::from_long(65536), Variant::from_long(65536)), Variant(4294967296.0)},
        {Neg(Variant(Integer{-32768})), Variant::from_long(32768)},
        {Neg(Variant::from_long(-2147483647 - 1)), Variant(2147483648.0)},
        {Abs(Variant(Integer{-32768})), Variant::from_long(32768)},
        {Add(Variant(true), Variant(true)), Variant(Integer{-2})},
        {Add(Variant(), Variant()), Variant(Integer{0})},
        {Add(Variant(), Variant(5)), Variant(Integer{5})},
        {Add(Variant(1), Variant(0.5)), Variant(1.5)},
        {Div(Variant(1), Variant(4)), Variant(0.25)},
        {IDiv(Variant(7), Variant(2)), Variant(Integer{3})},
        {IDiv(Variant(-7), Variant(2)), Variant(Integer{-3})},
        {IDiv(Variant(7.5), Variant(2)), Variant::from_long(4)},  // 7.5 rounds to 8
        {IDiv(Variant(-32768), Variant(-1)), Variant::from_long(32768)},
        {Mod(Variant(-7), Variant(3)), Variant(Integer{-1})},
        {Mod(Variant(7), Variant(-3)), Variant(Integer{1})},
        {Mod(Variant(5.5), Variant(2)), Variant::from_long(0)},  // 5.5 rounds to 6
        {Mod(Variant("10"), Variant(4)), Variant::from_long(2)},
    };
    // The operations already ran while the table was being built, so an error raised by one of
    // them ends the test before this loop starts. The index counts rows from 0.
    for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].result, cases[i].expected) << "case " << i;
}

TEST(IntegerArithmeticTest, ErrorsAsVbRaisesThem) {
    EXPECT_EQ(vb_error_number([] { (void)IDiv(Variant(1), Variant(0)); }), kErrDivisionByZero);
    // Empty counts as 0 here, so it is a zero divisor like any other.
    EXPECT_EQ(vb_error_number([] { (void)Mod(Variant(1), Variant()); }), kErrDivisionByZero);
    EXPECT_EQ(vb_error_number([] { (void)Div(Variant(1), Variant(0)); }), kErrDivisionByZero);
    // Zero divided by zero is reported as an overflow, unlike 1 / 0 just above.
    EXPECT_EQ(vb_error_number([] { (void)Div(Variant(0), Variant(0)); }), kErrOverflow);
    // The quotient 2147483648 is one too large for a Long. IDiv raises an error here, where Neg of
    // the same value moves on to a Double.
    EXPECT_EQ(vb_error_number([] { (void)IDiv(Variant::from_long(-2147483647 - 1), Variant(-1)); }), kErrOverflow);
    EXPECT_EQ(vb_error_number([] { (void)Mul(Variant(1e300), Variant(1e300)); }), kErrOverflow);
    EXPECT_EQ(vb_error_number([] { (void)Add(Variant("abc"), Variant(1)); }), kErrTypeMismatch);
}

// ---- Text in arithmetic ------------------------------------------------------------------

TEST(TextArithmeticTest, PlusConcatenatesTextsAndAddsNumbers) {
    // Two texts are joined even when both look like numbers; a number on either side turns + into
    // addition, with the text read as a Double. Empty beside a text acts as "" and not as 0.
    EXPECT_EQ(Add(Variant("1"), Variant("2")), Variant("12"));
    EXPECT_EQ(Add(Variant("1"), Variant(2)), Variant(3.0));
    EXPECT_EQ(Add(Variant(), Variant("ab")), Variant("ab"));
    EXPECT_EQ(Add(Variant("0.1"), cur(2000)), cur(3000));  // text read exactly for Currency
    // Subtraction and multiplication have no meaning for texts, so both sides are read as numbers
    // even when both are texts.
    EXPECT_EQ(Sub(Variant("3"), Variant("1")), Variant(2.0));
    EXPECT_EQ(Mul(Variant("3"), Variant(2)), Variant(6.0));
    // Concat writes numbers without the leading blank, as CStr does: cur(5000) comes out as 0.5.
    EXPECT_EQ(Concat(Variant("a"), Variant(1.5)), Variant("a1.5"));
    EXPECT_EQ(Concat(Variant(), Variant(-3)), Variant("-3"));
    EXPECT_EQ(Concat(Variant(true), cur(5000)), Variant("True0.5"));
}

// ---- Null propagation ----------------------------------------------------------------------

TEST(NullTest, PropagatesThroughOperatorsAndComparisons) {
    const Variant n = Variant::null();
    // The text "x" matters in this list: it is no number and would be a Type mismatch in
    // arithmetic, so a Null result shows that Null is looked for before any conversion. The Null
    // stands on the left for some operators and on the right for others.
    for (const Variant& other : {Variant(1), Variant("x"), Variant(), cur(1), Variant::null()}) {
        EXPECT_TRUE(Add(n, other).is_null());
        EXPECT_TRUE(Add(other, n).is_null());
        EXPECT_TRUE(Sub(other, n).is_null());
        EXPECT_TRUE(Mul(n, other).is_null());
        EXPECT_TRUE(Div(other, n).is_null());
        EXPECT_TRUE(IDiv(n, other).is_null());
        EXPECT_TRUE(Mod(other, n).is_null());
        EXPECT_TRUE(Eq(n, other).is_null());
        EXPECT_TRUE(Ne(other, n).is_null());
        EXPECT_TRUE(Lt(n, other).is_null());
        EXPECT_TRUE(Ge(other, n).is_null());
        // Compare answers with a plain -1, 0 or 1 and has no way to express Null, so it raises an
        // error where Eq and the others return Null.
        EXPECT_EQ(vb_error_number([&] { (void)Compare(n, other); }), kErrInvalidUseOfNull);
    }
    EXPECT_TRUE(Neg(n).is_null());
    EXPECT_TRUE(Fix(n).is_null());
    EXPECT_TRUE(Int(n).is_null());
    EXPECT_TRUE(Abs(n).is_null());
    // & treats a Null as empty text unless both are Null.
    EXPECT_EQ(Concat(n, Variant("a")), Variant("a"));
    EXPECT_EQ(Concat(Variant(1), n), Variant("1"));
    EXPECT_TRUE(Concat(n, n).is_null());
    // An If reads Null as False; an explicit conversion refuses it.
    EXPECT_FALSE(Truth(n));
    EXPECT_FALSE(Truth(Eq(n, Variant(1))));
    EXPECT_EQ(vb_error_number([&] { (void)CBool(n); }), kErrInvalidUseOfNull);
    EXPECT_EQ(vb_error_number([&] { (void)CCur(n); }), kErrInvalidUseOfNull);
    EXPECT_EQ(vb_error_number([&] { (void)CDbl(n); }), kErrInvalidUseOfNull);
}

// ---- Comparison ------------------------------------------------------------------------------

TEST(CompareTest, Table) {
    // expected is the sign of a compared with b. The pair "10" and "9" shows the choice of rule:
    // as two texts "1" sorts before "9" and gives -1, but with a number on either side the
    // comparison is 10 against 9 and gives 1. Halfwidth ｱ (U+FF71) sorts after ア (U+30A2), and あ
    // (U+3042) before it. Serial 36526 is 2000/01/01, so the text for the next day is the greater.
    const struct {
        Variant a, b;
        int expected;
    } cases[] = {
        {Variant(1), Variant(2), -1},
        {Variant(2), Variant(1.5), 1},
        {Variant(1), cur(10000), 0},
        {cur(1000), Variant(0.1), 0},
        {Variant::from_long(70000), Variant(70000.0), 0},
        {Variant(true), Variant(-1), 0},
        // A number against a numeric text compares numerically, either way round.
        {Variant(10), Variant("9"), 1},
        {Variant("10"), Variant(9), 1},
        {Variant(" 1,000 "), Variant(1000), 0},
        {cur(1000), Variant("0.1"), 0},
        {Variant(0.1), Variant("0.1"), 0},
        // Texts compare by code point (Option Compare Binary).
        {Variant("10"), Variant("9"), -1},
        {Variant("a"), Variant("B"), 1},
        {Variant("ab"), Variant("abc"), -1},
        {Variant("ｱ"), Variant("ア"), 1},
        {Variant("あ"), Variant("ア"), -1},
        // Empty is 0 beside a number and "" beside a text.
        {Variant(), Variant(0), 0},
        {Variant(), Variant(-1), 1},
        {Variant(), Variant(""), 0},
        {Variant(), Variant("a"), -1},
        {Variant("a"), Variant(), 1},
        {Variant(), Variant(), 0},
        {Variant(), cur(0), 0},
        // Dates compare by serial, also against a date text.
        {Variant(Date{36000}), Variant(Date{36001}), -1},
        {Variant(Date{36000}), Variant(36000), 0},
        {Variant(Date{36526}), Variant("2000/01/01"), 0},
        {Variant("2000/01/02"), Variant(Date{36526}), 1},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        EXPECT_EQ(Compare(c.a, c.b), c.expected) << "case " << i;
        // The six operators have to agree with Compare on every row, so their expected answers are
        // derived from the one sign instead of being listed.
        EXPECT_EQ(Truth(Eq(c.a, c.b)), c.expected == 0) << "case " << i;
        EXPECT_EQ(Truth(Ne(c.a, c.b)), c.expected != 0) << "case " << i;
        EXPECT_EQ(Truth(Lt(c.a, c.b)), c.expected < 0) << "case " << i;
        EXPECT_EQ(Truth(Le(c.a, c.b)), c.expected <= 0) << "case " << i;
        EXPECT_EQ(Truth(Gt(c.a, c.b)), c.expected > 0) << "case " << i;
        EXPECT_EQ(Truth(Ge(c.a, c.b)), c.expected >= 0) << "case " << i;
    }
}

TEST(CompareTest, NumberAgainstTextThatIsNotANumberIsTypeMismatch) {
    EXPECT_EQ(vb_error_number([] { (void)Eq(Variant(0), Variant("abc")); }), kErrTypeMismatch);
    // Empty text is not read as 0 beside a number, although an Empty Variant is.
    EXPECT_EQ(vb_error_number([] { (void)Lt(Variant(""), cur(0)); }), kErrTypeMismatch);
}

TEST(CompareTest, ResultIsBooleanVariant) {
    EXPECT_EQ(Eq(Variant(1), Variant(1)), Variant(true));
    // kTrue is -1, the number VB gives True, so a comparison result used in arithmetic counts as
    // -1 and not 1.
    EXPECT_EQ(CInt(Eq(Variant(1), Variant(1))), kTrue);
    EXPECT_EQ(CInt(Eq(Variant(1), Variant(2))), kFalse);
}

// ---- Truth and CBool ----------------------------------------------------------------------

TEST(TruthTest, Table) {
    // Anything other than zero is true, with no rounding first: 0.1 and cur(1), which is 0.0001,
    // are true although CInt would make them 0. Texts may be the words True and False in either
    // case and with blanks around them, or else a number, so "0" is false and "0.5" true.
    const struct {
        Variant value;
        bool truth;
    } cases[] = {
        {Variant(true), true},   {Variant(false), false},   {Variant(0), false},    {Variant(-1), true},
        {Variant(2), true},      {Variant(0.0), false},     {Variant(0.1), true},   {cur(0), false},
        {cur(1), true},          {Variant(), false},        {Variant::null(), false}, {Variant("True"), true},
        {Variant(" false "), false}, {Variant("TRUE"), true}, {Variant("0"), false}, {Variant("-1"), true},
        {Variant("0.5"), true},
    };
    for (const auto& c : cases) EXPECT_EQ(Truth(c.value), c.truth) << (c.value.is_string() ? c.value.as_string() : CStr(c.value));
    EXPECT_EQ(vb_error_number([] { (void)Truth(Variant("abc")); }), kErrTypeMismatch);
    EXPECT_EQ(vb_error_number([] { (void)Truth(Variant("")); }), kErrTypeMismatch);
}

// ---- Fix, Int, Abs -----------------------------------------------------------------------------

TEST(WholePartTest, FixTruncatesIntFloors) {
    // The two differ only below zero: -2.5 becomes -2 with Fix and -3 with Int, while 2.7 becomes
    // 2 with both.
    EXPECT_EQ(Fix(Variant(-2.5)), Variant(-2.0));
    EXPECT_EQ(Int(Variant(-2.5)), Variant(-3.0));
    EXPECT_EQ(Fix(Variant(2.7)), Variant(2.0));
    EXPECT_EQ(Int(Variant(2.7)), Variant(2.0));
    EXPECT_EQ(Fix(cur(-25000)), cur(-20000));
    EXPECT_EQ(Int(cur(-25000)), cur(-30000));
    // A negative amount that is already whole must stay as it is; stepping down for every negative
    // value would give -3 here.
    EXPECT_EQ(Int(cur(-20000)), cur(-20000));
    // Text is read as a Double and gives one back, while Integer and Currency keep their type and
    // Empty becomes Integer 0.
    EXPECT_EQ(Fix(Variant("-3.7")), Variant(-3.0));
    EXPECT_EQ(Fix(Variant(7)), Variant(Integer{7}));
    EXPECT_EQ(Fix(Variant()), Variant(Integer{0}));
    EXPECT_EQ(Abs(cur(-15000)), cur(15000));
    EXPECT_EQ(Abs(Variant(-1.5)), Variant(1.5));
}

// ---- Dates in conversions ------------------------------------------------------------------------

TEST(DateConversionTest, TextsAndNumbers) {
    EXPECT_EQ(CDate(Variant("2000/01/01")), Date{36526});
    EXPECT_EQ(CDate(Variant(36526)), Date{36526});
    // A Date is a count of days with the time of day as the fraction, so .5 is noon, and CDbl
    // hands back that count unchanged.
    EXPECT_EQ(CDbl(Variant(Date{36526.5})), 36526.5);
    EXPECT_EQ(CStr(Variant(Date{36526})), "2000/01/01");
    EXPECT_TRUE(IsDate(Variant("2000/01/01")));
    EXPECT_TRUE(IsDate(Variant(Date{0})));
    // Looking like a date is not enough; the day has to exist, and even the leap year 2000 has no
    // 30 February.
    EXPECT_FALSE(IsDate(Variant("2000/02/30")));
    // IsDate is narrower than CDate, which converts this same number to 2000/01/01.
    EXPECT_FALSE(IsDate(Variant(36526)));
    EXPECT_EQ(vb_error_number([] { (void)CDate(Variant("abc")); }), kErrTypeMismatch);
    EXPECT_EQ(vb_error_number([] { (void)CDate(Variant(1e10)); }), kErrOverflow);
    // Date arithmetic: a Date plus days is a Date; two Dates subtract to a Double.
    EXPECT_EQ(Add(Variant(Date{36526}), Variant(1)), Variant(Date{36527}));
    EXPECT_EQ(Sub(Variant(Date{36527}), Variant(Date{36526})), Variant(1.0));
}

}  // namespace
}  // namespace korvale::vb
