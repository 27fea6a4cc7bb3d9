/*
 * Pins what Format returns for numbers, scaled currency, dates, text and Variants by comparing it
 * with literal strings. Most tests loop over a local table of value, mask and expected text and
 * stream the inputs, so a failure names its row. The rows share no state and can be reordered or
 * extended freely. Across the tests the mask decides how a value is read: a number under a date
 * mask is a day serial, and text under a number mask is parsed first.
 */
#include "vb/format.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "vb/date.h"

namespace korvale::vb {
namespace {

// Row type shared by the placeholder, literal and section tables; whole-number literals in the
// rows convert to double exactly, so they add no rounding of their own.
struct NumberCase {
    double value;
    const char* mask;
    const char* expected;
};

TEST(FormatNumberTest, PlaceholdersGroupingAndRounding) {
    // The scaling rows round after they scale: 1234567 under "#,##0," is divided by 1000 to
    // 1234.567 and gives 1,235. In the exponent form a mantissa that rounds up must carry: 99999
    // is 9.9999E+4, which would round to 10.0 and so becomes 1.0E+5. The double nearest 1.005 lies
    // slightly below it, so 1.01 needs rounding on the decimal digits, not on the binary value.
    const NumberCase cases[] = {
        {1234.5, "#,##0.00", "1,234.50"},
        {1234567.891, "#,##0.00", "1,234,567.89"},
        {0, "#,##0.00", "0.00"},
        {0.5, "#,##0.00", "0.50"},
        {-1234.5, "#,##0.00", "-1,234.50"},
        {123, "#,##0", "123"},
        {1234567890, "#,##0", "1,234,567,890"},
        {12, "###0", "12"},
        {0, "###0", "0"},
        {123456, "###0", "123456"},  // more digits than placeholders
        {-7, "###0", "-7"},
        {5, "0000", "0005"},
        {12345, "0000", "12345"},
        {0, "#", ""},
        {0.25, "0.0", "0.3"},  // half away from zero
        {-0.25, "0.0", "-0.3"},
        {2.5, "0", "3"},
        {-2.5, "0", "-3"},
        {1.005, "0.00", "1.01"},  // no binary rounding error
        {2.675, "0.00", "2.68"},
        {-0.001, "0.00", "0.00"},  // rounds to zero: no minus sign
        {1.5, "0.0#", "1.5"},
        {1.25, "0.0#", "1.25"},
        {1.255, "0.0#", "1.26"},
        {1, "0.0#", "1.0"},
        {0.5, "#.##", ".5"},
        {1, "#.##", "1."},
        {12.5, ".00", "12.50"},
        {0.125, "0.0%", "12.5%"},
        {1234567, "#,##0,", "1,235"},
        {12345, "0.00E+00", "1.23E+04"},
        {0.00012345, "0.00E+00", "1.23E-04"},
        {12345, "0.00E-00", "1.23E04"},
        {99999, "0.0E+0", "1.0E+5"},
        {5551234567, "(###) ###-####", "(555) 123-4567"},
    };
    // EXPECT rather than ASSERT, so one wrong row does not hide the rows after it.
    for (const auto& c : cases) EXPECT_EQ(Format(c.value, c.mask), c.expected) << c.value << " " << c.mask;
}

TEST(FormatNumberTest, Literals) {
    // C++ escaping doubles the backslashes: the first mask reaches Format as two backslashes and
    // #,##0, where the first escapes the second and one is printed.
    const NumberCase cases[] = {
        {1234, "\\\\#,##0", "\\1,234"},      // an escaped backslash: the yen sign in Shift-JIS
        {1234, "#,##0\"円\"", "1,234円"},    // quoted
        {1234, "#,##0円", "1,234円"},        // plain
        {-1234, "\\\\#,##0", "-\\1,234"},   // the minus goes in front of everything
        {5, "\"#\"0", "#5"},
        {5, "\\#0", "#5"},
        {5, "0\";\"0", "0;5"},  // a quoted ";" does not start a section
    };
    for (const auto& c : cases) EXPECT_EQ(Format(c.value, c.mask), c.expected) << c.value << " " << c.mask;
}

TEST(FormatNumberTest, Sections) {
    // Sections are positive;negative;zero. A negative section formats the magnitude and supplies
    // its own sign, so -5 under "000; -00" gives a space, a minus and 05. When the negative
    // section is empty the first one is used and the minus comes back, hence -5 under "#,##0;;Z".
    const NumberCase cases[] = {
        {1234, "#,##0;(#,##0);\"zero\"", "1,234"},
        {-1234, "#,##0;(#,##0);\"zero\"", "(1,234)"},
        {0, "#,##0;(#,##0);\"zero\"", "zero"},
        {0, "#,##0;(#,##0)", "0"},
        {-0.001, "0.00;(0.00);-", "(0.00)"},  // the section goes by the exact value
        {0, "0.00;(0.00);-", "-"},
        // The masks of the generated storage code.
        {5, "000; -00", "005"},
        {-5, "000; -00", " -05"},
        {-1.5, "00.00;-0.00", "-1.50"},
        {1.5, "00.00;-0.00", "01.50"},
        // An empty section takes the positive one's format.
        {-5, "#,##0;;Z", "-5"},
        {0, "#,##0;;Z", "Z"},
        {0, "#,##0;-#,##0;", "0"},
    };
    for (const auto& c : cases) EXPECT_EQ(Format(c.value, c.mask), c.expected) << c.value << " " << c.mask;
}

TEST(FormatNumberTest, GeneralNumberWithoutMask) {
    EXPECT_EQ(Format(1234.5), "1234.5");
    // The sum is stored as 0.30000000000000004; fifteen significant digits reduce it to 0.3.
    EXPECT_EQ(Format(0.1 + 0.2), "0.3");
    EXPECT_EQ(Format(-7.0), "-7");
    EXPECT_EQ(Format(1e16), "1E+16");
    EXPECT_EQ(Format(0.0), "0");
}

TEST(FormatCurrencyTest, FormatsTheExactScaledValue) {
    struct Case {
        // Ten-thousandths of a unit, so 12345 means 1.2345. It stays an integer because
        // 123456789012345678 is above 2^53, where a double can no longer hold every whole number.
        std::int64_t scaled;
        const char* mask;
        const char* expected;
    };
    const Case cases[] = {
        // 12345678901234.5678: more digits than a Double holds.
        {123456789012345678, "#,##0.0000", "12,345,678,901,234.5678"},
        {123456789012345678, "#,##0.00", "12,345,678,901,234.57"},
        {-123456789012345678, "#,##0", "-12,345,678,901,235"},
        {-12345, "0.000", "-1.235"},  // 1.2345 as a Double is 1.23449999...
        {12345, "0.000", "1.235"},
        {10050, "0.0", "1.0"},  // 1.005 rounds at the first decimal
        {0, "0.00;-0.00;\"-\"", "-"},
        {12345000, "", "1234.5"},
        {-5, "", "-0.0005"},
        {30000, "", "3"},
    };
    for (const auto& c : cases) {
        // The braces wrap the already scaled integer, so nothing is multiplied here, and a failure
        // prints the raw scaled number, not the amount.
        EXPECT_EQ(Format(Currency{c.scaled}, c.mask), c.expected) << c.scaled << " " << c.mask;
    }
}

struct DateCase {
    int y, m, d;
    const char* mask;
    const char* expected;
};

TEST(FormatDateTest, JapaneseErasAroundTheChanges) {
    // Rows pair the last day of one era with the first day of the next, since the era turns on a
    // day and not on a year: 1989 is S64 on January 7 and H01 on January 8. One g gives the
    // letter, gg the short name and ggg the full one; ee pads the era year to two digits and e
    // does not.
    const DateCase cases[] = {
        {1989, 1, 7, "gee/mm/dd", "S64/01/07"},
        {1989, 1, 7, "ggge年m月d日", "昭和64年1月7日"},
        {1989, 1, 7, "ggee.MM.DD", "昭64.01.07"},
        {1989, 1, 8, "gee/mm/dd", "H01/01/08"},
        {1989, 1, 8, "ggge年m月d日", "平成1年1月8日"},
        {1989, 1, 8, "ggee.MM.DD", "平01.01.08"},
        {2019, 4, 30, "gee/mm/dd", "H31/04/30"},
        {2019, 4, 30, "ggge年m月d日", "平成31年4月30日"},
        {2019, 5, 1, "gee/mm/dd", "R01/05/01"},
        {2019, 5, 1, "ggge年m月d日", "令和1年5月1日"},
        {2019, 5, 1, "GEE/MM/DD", "R01/05/01"},
        {2024, 12, 31, "ggge年", "令和6年"},
        {1912, 7, 29, "gee", "M45"},
        {1912, 7, 30, "gee", "T01"},
        {1926, 12, 25, "gee", "S01"},
        // Before the first era: no era name, the Western year.
        {1868, 1, 1, "ggee/mm/dd", "1868/01/01"},
        {1800, 5, 6, "gee/mm/dd", "1800/05/06"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Format(DateSerial(c.y, c.m, c.d), c.mask), c.expected)
            << c.y << "/" << c.m << "/" << c.d << " " << c.mask;
    }
}

TEST(FormatDateTest, WesternDateAndTimeSymbols) {
    // The whole part counts days and the fraction is the time of day, here 32703 of 86400 seconds.
    // That fraction has no exact binary form, so a conversion that merely truncates could lose a
    // second.
    const Date d{36478 + (9 * 3600 + 5 * 60 + 3) / 86400.0};  // 1999-11-14 09:05:03
    struct Case {
        const char* mask;
        const char* expected;
    };
    // In "hh:mm mm" the first mm follows an hour and prints the minute 05, while the second
    // follows a minute and prints the month 11. For y, the 304 days through October plus 14 make
    // 318.
    const Case cases[] = {
        {"yyyy/mm/dd", "1999/11/14"},
        {"YYYY/MM/DD", "1999/11/14"},
        {"YYYYMMDD", "19991114"},
        {"YYYY-MM-DD", "1999-11-14"},
        {"yy.m.d", "99.11.14"},
        {"yyyy年mm月dd日", "1999年11月14日"},
        {"hh:nn:ss", "09:05:03"},
        {"h:n:s", "9:5:3"},
        {"hh:mm", "09:05"},  // m right after an hour is the minute
        {"hh:mm mm", "09:05 11"},
        {"yyyy/mm/dd hh:mm:ss", "1999/11/14 09:05:03"},
        {"y", "318"},  // day of the year
        {"\"Y\"yyyy", "Y1999"},
        {"\\yyyyy", "y1999"},
    };
    for (const auto& c : cases) EXPECT_EQ(Format(d, c.mask), c.expected) << c.mask;
}

TEST(FormatDateTest, YearsBeforeOneThousandAreNotPadded) {
    // Only the year goes without a leading zero; month and day are still padded to two digits.
    EXPECT_EQ(Format(DateSerial(999, 1, 2), "yyyy/mm/dd"), "999/01/02");
}

TEST(FormatDateTest, NumbersAndDatesCrossOver) {
    EXPECT_EQ(Format(36478.0, "yyyy/mm/dd"), "1999/11/14");
    // Half a day is noon, so a bare fraction works as a time.
    EXPECT_EQ(Format(0.5, "hh:nn"), "12:00");
    EXPECT_EQ(Format(Date{36478.5}, "0.0"), "36478.5");
    // Without a mask the time is printed only when the serial has a fraction, as this line and the
    // next show.
    EXPECT_EQ(Format(Date{36478.5}), "1999/11/14 12:00:00");
    EXPECT_EQ(Format(Date{36478}), "1999/11/14");
}

TEST(FormatTextTest, TextMasks) {
    struct Case {
        const char* value;
        const char* mask;
        const char* expected;
    };
    // An @ with no character prints a space and an & prints nothing. Text fills from the right
    // unless the mask starts with !, so "abc" in five places gets its two spaces in front or, with
    // !, behind. Characters beyond the placeholders are kept, not cut.
    const Case cases[] = {
        {"abc", "@@@@@", "  abc"},
        {"abc", "&&&&&", "abc"},
        {"abc", "!@@@@@", "abc  "},
        {"abcdef", "@@@", "abcdef"},
        {"abcdef", "!@@@", "abcdef"},
        {"1234567", "@@@-@@@@", "123-4567"},
        {"abc", ">", "ABC"},
        {"ABC", "<", "abc"},
        {"ａｂ", ">@@@", " ＡＢ"},  // full-width letters too
        {"日本語", "@@@@", " 日本語"},  // characters, not bytes
        {"", "@;\"none\"", "none"},
        {"x", "@;\"none\"", "x"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Format(Variant(c.value), c.mask), c.expected) << c.value << " " << c.mask;
    }
}

TEST(FormatVariantTest, ReadsTheValueAsTheMaskAsks) {
    struct Case {
        Variant value;
        const char* mask;
        const char* expected;
    };
    // Text is parsed as the kind of value the mask asks for and comes back unchanged when that
    // fails, as with the impossible date 2000/02/30. True counts as -1 under a number mask, but
    // prints its name without one. The era date H11/11/14 is read as 1988 + 11 = 1999.
    const Case cases[] = {
        {Variant::null(), "#,##0", ""},
        {Variant(), "#,##0", ""},
        {Variant::null(), "", ""},
        {Variant("3"), "0000", "0003"},
        {Variant("0003"), "0000", "0003"},
        {Variant(" 1,234.5 "), "#,##0.00", "1,234.50"},
        {Variant("-12.345"), "0.00", "-12.35"},
        {Variant("1.2e3"), "0", "1200"},
        {Variant("abc"), "0000", "abc"},  // not a number: the text as it is
        {Variant("12a"), "0000", "12a"},
        {Variant("1e999999"), "0", "1e999999"},  // beyond a Double: not a number
        {Variant("1999/11/14"), "YYYYMMDD", "19991114"},
        {Variant("H11/11/14"), "YYYYMMDD", "19991114"},
        {Variant("1999/11/14"), "ggee/MM/DD", "平11/11/14"},
        {Variant("2000/02/30"), "YYYYMMDD", "2000/02/30"},
        {Variant("abc"), "YYYY/MM/DD", "abc"},
        {Variant("abc"), "", "abc"},
        {Variant(true), "0", "-1"},
        {Variant(false), "0", "0"},
        {Variant(true), "", "True"},
        {Variant(static_cast<Integer>(5)), "00", "05"},
        {Variant(static_cast<Long>(100000)), "#,##0", "100,000"},
        {Variant(static_cast<Long>(-42)), "", "-42"},
        {Variant(1234.5), "#,##0.0", "1,234.5"},
        {Variant(Currency{12345}), "0.000", "1.235"},
        {Variant(DateSerial(2019, 5, 1)), "ggge年m月d日", "令和1年5月1日"},
        {Variant(static_cast<Long>(123)), "@@@@@", "  123"},
    };
    // The value itself is not streamed, so the rows for "3" and "0003" give the same message.
    for (const auto& c : cases) EXPECT_EQ(Format(c.value, c.mask), c.expected) << c.mask << " -> " << c.expected;
}

}  // namespace
}  // namespace korvale::vb
