/*
 * Checks the way from typed text to value and back to display. QN_Val turns a text into a Variant
 * and a typing state, and QN_Format takes both to rebuild what the item shows, either while typing
 * or settled. The typing state carries what the value cannot hold, such as a minus sign before a
 * zero or a point typed last. Further tests cover the variants that read or store a cell's own
 * text and state, the mask helper, display widths and the setting of an initial value.
 */
#include "runtime/value_format.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "vb/date.h"
#include "vb/errors.h"

namespace korvale::runtime {
namespace {

using vb::Currency;

// Currency counts ten-thousandths. The half is added away from zero because the cast truncates:
// -0.5 becomes -5000.5 and then -5000, and a product that lands just under a whole number is still
// rounded to it.
Variant cur(double value) { return Variant(Currency{static_cast<std::int64_t>(value * 10000 + (value < 0 ? -0.5 : 0.5))}); }

// Sets just the four fields given; the others keep their defaults, and a test that needs more sets
// them itself. Alignment 1 puts the text at the right of its width, 0 at the left.
QN_CP item(Integer format_class, Integer length, Integer alignment, std::string mask = "") {
    QN_CP cp;
    cp.FormatClass = format_class;
    cp.MaxLength = length;
    cp.Alignment = alignment;
    cp.FormatChr = std::move(mask);
    return cp;
}

// ---- Typing and reading, one table ---------------------------------------------------

TEST(QN_Val, TypedTextsGiveValueTypingStateAndDisplays) {
    const QN_CP numb = item(3, 6, 1);
    const QN_CP money = item(3, 8, 1, "#,##0.00");
    const QN_CP chnu = item(8, 4, 1);
    const QN_CP date = item(1, 10, 0, "YYYY/MM/DD");
    const QN_CP code = item(5, 6, 0);

    struct Case {
        const char* what;
        // A reference, so the items declared above must outlive the table.
        const QN_CP& cp;
        std::string typed;
        Variant value;
        // For numbers this is 0 without a point and otherwise one more than the decimals typed:
        // "12." gives 1, "1.5" gives 2. A zero with a minus sign has a negative state, so "-0.0"
        // gives -2, while "-0.5" gives 2 because the value holds the sign. For the code item it
        // counts the trailing blanks in display positions, a full-width one as two.
        Integer fraction;
        int beeps;
        const char* typing;  // display while typing (Final false), nullptr: not checked
        const char* final;   // display of the settled value
    };
    // The long numbers are written as raw Currency counts: the fourteen digits kept,
    // 12345678901234, times 10000. Digits beyond those cost one beep in all, and the typing state
    // returns to 0 even where a decimal was typed.
    const Case cases[] = {
        {"minus sign alone", numb, "-", cur(0), -1000, 0, "     -", "     0"},
        {"minus zero", numb, "-0", cur(0), -1001, 0, "    -0", "     0"},
        {"minus zero point zero", numb, "-0.0", cur(0), -2, 0, "  -0.0", "     0"},
        {"minus zero point five", numb, "-0.5", cur(-0.5), 2, 0, "  -0.5", "  -0.5"},
        {"point typed last", numb, "12.", cur(12), 1, 0, "   12.", "    12"},
        {"mask while typing", money, "1.5", cur(1.5), 2, 0, "     1.5", "    1.50"},
        {"mask, no point yet", money, "1234", cur(1234), 0, 0, "   1,234", "1,234.00"},
        {"mask, point typed", money, "1.", cur(1), 1, 0, "      1.", "    1.00"},
        {"mask, minus", money, "-", cur(0), -1000, 0, "       -", "    0.00"},
        {"comma dropped silently", numb, "12,345", cur(12345), 0, 0, nullptr, " 12345"},
        {"letter dropped with a beep", numb, "1a2", cur(12), 0, 1, nullptr, "    12"},
        {"second point and late sign beep", numb, "1.2.3-", cur(1.23), 3, 2, nullptr, "  1.23"},
        {"sixteen digits keep fourteen", numb, "1234567890123456", Variant(Currency{123456789012340000}), 0, 1,
         nullptr, nullptr},
        {"fifteen digits and a decimal keep fourteen digits", numb, "123456789012345.5",
         Variant(Currency{123456789012340000}), 0, 1, "12345678901234", "12345678901234"},
        {"five decimals keep four", numb, "1.23456", cur(1.2345), 5, 1, "1.2345", "1.2345"},
        {"empty numeric", numb, "   ", Variant::null(), 0, 0, "      ", "      "},
        {"chnu keeps leading zeros", chnu, "007", Variant("007"), 0, 0, nullptr, " 007"},
        {"chnu without digits", chnu, "-", Variant("0"), -1000, 0, nullptr, nullptr},
        {"date as eight digits", date, "19991114", Variant("1999/11/14"), 0, 0, nullptr, "1999/11/14"},
        {"era date with other separators", date, "H11.11.14", Variant("H11/11/14"), 0, 0, nullptr, nullptr},
        {"30 February stays typed", date, "20000230", Variant("20000230"), 0, 0, nullptr, "20000230  "},
        {"date with a blank inside", date, "1999 11 14", Variant("1999 11 14"), 0, 0, nullptr, "1999 11 14"},
        {"code with trailing blanks", code, "AB  ", Variant("AB"), 2, 0, "AB    ", "AB    "},
        {"code, full-width trailing blank", code, "漢\u3000", Variant("漢"), 2, 0, nullptr, "漢    "},
        {"code blank", code, "  ", Variant::null(), 0, 0, nullptr, "      "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::RecordingSound sound;
        // No row expects 99, so a state that QN_Val failed to set would show.
        Integer fraction = 99;
        const Variant v = QN_Val(sound, c.cp, c.typed, fraction);
        EXPECT_EQ(v, c.value) << vb::CStr(v);
        EXPECT_EQ(fraction, c.fraction);
        EXPECT_EQ(sound.beeps(), c.beeps);
        if (c.typing) {
            // Uses the state QN_Val has just returned: "-" and "-0" both have the value 0, and the
            // state alone tells their displays apart.
            EXPECT_EQ(QN_Format(c.cp, v, fraction, false), c.typing);
        }
        if (c.final) {
            EXPECT_EQ(QN_Format(c.cp, v, 0, true), c.final);
        }
    }
}

TEST(QN_Val, TimeKeepsTheTextAndTheTypingState) {
    platform::RecordingSound sound;
    const QN_CP time = item(2, 5, 0);
    Integer fraction = 7;
    EXPECT_EQ(QN_Val(sound, time, " 9:30", fraction), Variant(" 9:30"));
    // An empty time stays an empty text, whereas an empty number or code becomes Null. The state
    // keeps the 7 it had before both calls.
    EXPECT_EQ(QN_Val(sound, time, "", fraction), Variant(""));
    EXPECT_EQ(fraction, 7);
}

TEST(QN_Val, FullWidthBlanksOfAnMClassItemAreAValue) {
    platform::RecordingSound sound;
    QN_CP name = item(7, 6, 0);
    Integer fraction = 0;
    EXPECT_TRUE(QN_Val(sound, name, "\u3000\u3000 ", fraction).is_null());
    name.KeyInOkClass = 'M';
    // With class M the two full-width blanks count as a value, but the ordinary blank after them
    // is still cut off.
    EXPECT_EQ(QN_Val(sound, name, "\u3000\u3000 ", fraction), Variant("\u3000\u3000"));
    EXPECT_EQ(fraction, 0);
}

TEST(QN_Val, DateNeedsAMaskEndingInDays) {
    platform::RecordingSound sound;
    Integer fraction = 0;
    // The mask has no day part, so the eight digits stay as typed. The next check shows that the
    // mask's letters may be small.
    EXPECT_EQ(QN_Val(sound, item(1, 10, 0, "YYYY/MM"), "19991114", fraction), Variant("19991114"));
    EXPECT_EQ(QN_Val(sound, item(1, 10, 0, "yyyy/mm/dd"), "19991114", fraction), Variant("1999/11/14"));
    // A leading blank keeps the text of a left-aligned date, not of a right-aligned one.
    EXPECT_EQ(QN_Val(sound, item(1, 10, 0, "YYYY/MM/DD"), " 19991114", fraction), Variant(" 19991114"));
    EXPECT_EQ(QN_Val(sound, item(1, 10, 1, "YYYY/MM/DD"), " 19991114", fraction), Variant("1999/11/14"));
}

TEST(QN_ValVariants, KeepOrDiscardTheTypingState) {
    platform::RecordingSound sound;
    QN_CP cp = item(3, 6, 1);
    cp.TpStr = "  -0.0";
    // QN_Val2 reads the text the cell already holds, QN_Val3 the text passed to it; both store the
    // new typing state in FractionC.
    EXPECT_EQ(QN_Val2(sound, cp), cur(0));
    EXPECT_EQ(cp.FractionC, -2);
    EXPECT_EQ(QN_Val3(sound, cp, "1."), cur(1));
    EXPECT_EQ(cp.FractionC, 1);
    EXPECT_EQ(QN_Val5(sound, cp, "-"), cur(0));
    // A lone minus would give the state -1000; the 1 left by QN_Val3 shows that QN_Val5 does not
    // store it.
    EXPECT_EQ(cp.FractionC, 1);
}

// ---- Display ----------------------------------------------------------------------------

TEST(QN_Format, NullIsBlankAndAZeroLengthItemShowsTypedBlanks) {
    const QN_CP memo = item(6, 0, 0);
    EXPECT_EQ(QN_Format(item(5, 3, 0), Variant::null(), 0, true), "   ");
    // With length 0 there is no width to fill, so the state supplies the typed trailing blanks:
    // two while typing, none once settled.
    EXPECT_EQ(QN_Format(memo, Variant::null(), 2, false), "  ");
    EXPECT_EQ(QN_Format(memo, Variant::null(), 2, true), "");
    EXPECT_EQ(QN_Format(memo, Variant("a long memo"), 1, false), "a long memo ");
}

TEST(QN_Format, TextsAreFittedToTheirWidth) {
    struct Case {
        QN_CP cp;
        Variant value;
        const char* shown;
    };
    // The alignment decides which end is lost: ABCDE in three positions gives ABC at the left and
    // CDE at the right. The kanji take two positions each, so only the first fits in three, and
    // the position left over is not filled.
    const Case cases[] = {
        {item(5, 5, 1), Variant("AB"), "   AB"},
        {item(5, 3, 0), Variant("ABCDE"), "ABC"},
        {item(5, 3, 1), Variant("ABCDE"), "CDE"},
        {item(7, 3, 0), Variant("漢字A"), "漢"},  // the cut drops a kanji it would halve
        {item(5, 4, 0, "0000"), Variant("3"), "0003"},
    };
    for (const Case& c : cases) EXPECT_EQ(QN_Format(c.cp, c.value, 0, true), c.shown) << vb::CStr(c.value);
}

TEST(QN_Format, LeftAlignedNumbers) {
    const QN_CP plain = item(3, 5, 0);
    EXPECT_EQ(QN_Format(plain, cur(12), 0, true), "12   ");
    // State 3 means a point and two decimals, so the typed zero that the value 1.5 cannot hold is
    // shown again.
    EXPECT_EQ(QN_Format(plain, cur(1.5), 3, false), "1.50 ");
    EXPECT_EQ(QN_Format(plain, cur(0), -3, false), "-0.00");
    const QN_CP masked = item(3, 6, 0, "#,##0.#");
    EXPECT_EQ(QN_Format(masked, cur(1234.5), 0, true), "1,234.");  // cut to six positions
    EXPECT_EQ(QN_Format(item(3, 8, 0, "#,##0.#"), cur(1234.5), 0, true), "1,234.5 ");
}

TEST(QN_Format, Dates) {
    QN_CP era = item(1, 10, 0, "ggee/mm/dd");
    EXPECT_EQ(QN_Format(era, Variant("1999/11/14"), 0, true), "平11/11/14");
    era.FixedFormat = 1;
    // 1860 lies before the Meiji era, which began in 1868; with FixedFormat 1 the display is year
    // 01 of that era, with month and day kept.
    EXPECT_EQ(QN_Format(era, Variant("1860/01/02"), 0, true), "明01/01/02");
    QN_CP long_era = item(1, 12, 0, "gggee/mm/dd");
    long_era.FixedFormat = 1;
    EXPECT_EQ(QN_Format(long_era, Variant("1860/01/02"), 0, true), "明治01/01/02");
    // A date held as a date before the year 1000 gets its four-digit year.
    QN_CP western = item(1, 10, 1, "YYYY/MM/DD");
    western.FixedFormat = 1;
    EXPECT_EQ(QN_Format(western, Variant(vb::DateSerial(999, 1, 2)), 0, true), "0999/01/02");
    EXPECT_EQ(QN_Format(item(1, 8, 1, "YY/MM/DD"), Variant(vb::DateSerial(1999, 11, 14)), 0, true), "99/11/14");
    // A stored text longer than what the mask shows is shown itself, cut to the width.
    EXPECT_EQ(QN_Format(item(1, 5, 0, "MM/DD"), Variant("1999/11/14"), 0, true), "1999/");
    EXPECT_EQ(QN_Format(item(1, 10, 0, "YYYY/MM/DD"), Variant("abc"), 0, true), "abc       ");
}

TEST(QN_FormatFixDecimals, TurnsTrailingHashDecimalsIntoZeros) {
    struct Case {
        const char* mask;
        const char* fixed;
    };
    // Each section between semicolons is treated by itself. Only # signs at the end of the
    // decimals change, so "#.#0", which ends in 0, stays as it is, as do those before the point.
    const Case cases[] = {
        {"#,##0.##", "#,##0.00"}, {"0.0#", "0.00"},   {"#.#0", "#.#0"}, {"###0", "###0"},
        {"#,##0.#;-#,##0.##;0", "#,##0.0;-#,##0.00;0"}, {"0.", "0."}, {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(QN_FormatFixDecimals(c.mask), c.fixed) << c.mask;
}

TEST(QN_Tpstr, CheckBoxesTakeOneOrZero) {
    EXPECT_EQ(QN_Tpstr(" 1 ", Cn_CheckBox), "1");
    EXPECT_EQ(QN_Tpstr("x", Cn_CheckBox), "0");
    EXPECT_EQ(QN_Tpstr(" 1 ", Cn_NormalOrV), " 1 ");
}

TEST(QN_Numerical, NumericDisplayTypes) {
    // Checks both answers: true for 3, 4, 8 and 9, false for the other types from 0 to 9.
    for (Integer t = 0; t <= 9; ++t) EXPECT_EQ(QN_Numerical(t), t == 3 || t == 4 || t == 8 || t == 9) << t;
}

TEST(LenWidVariant, CountsDoubleByteTwiceAndNullIsAnInternalError) {
    EXPECT_EQ(LenWid(Variant("漢字A")), Variant::from_long(5));
    // The raw count 120000 is the amount 12, whose text is two positions wide.
    EXPECT_EQ(LenWid(Variant(Currency{120000})), Variant::from_long(2));
    try {
        LenWid(Variant::null());
        FAIL() << "no error";
    } catch (const vb::SystemError& e) {
        EXPECT_EQ(e.where(), "LenWid のパラメタに");
        EXPECT_EQ(e.number(), 190);
    }
}

TEST(QN_InitValSub, GivesTheCellAnInitialValue) {
    platform::RecordingSound sound;
    QN_PP pp;
    QN_CP cp = item(3, 6, 1, "#,##0");
    cp.CuVal = cur(5);
    cp.RelCheckStatus = "A";
    // The cell's former value 5 moves to ExVal, the text "1234" is read as a number and shown
    // through the mask, and the last argument ends up in ExStatus.
    QN_InitValSub(sound, pp, cp, Variant("1234"), 6);
    EXPECT_EQ(cp.ExVal, cur(5));
    EXPECT_EQ(cp.CuVal, cur(1234));
    EXPECT_EQ(cp.ExStatus, 6);
    EXPECT_EQ(cp.TpStr, " 1,234");
    EXPECT_EQ(cp.StatusC, 8);
    EXPECT_EQ(cp.StatusF, 8);
    EXPECT_EQ(cp.RelCheckStatus, "");
    // A default Variant clears the cell: the value becomes Null and the text six blanks, the
    // item's full width.
    QN_InitValSub(sound, pp, cp, Variant(), 0);
    EXPECT_TRUE(cp.CuVal.is_null());
    EXPECT_EQ(cp.TpStr, "      ");
}

}  // namespace
}  // namespace korvale::runtime
