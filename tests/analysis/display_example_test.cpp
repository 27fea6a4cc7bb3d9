/*
 * Checks what is inferred from a sample text of a field: a class letter, a kind, a format,
 * alignment and automatic entry. The main test runs a table of samples through
 * DisplayExampleInfer; two smaller ones try the number mask and the digit pattern check on their
 * own. All of them work on plain values, with no form or message box behind them.
 */
#include <gtest/gtest.h>

#include "analysis/display_example.h"
#include "vb/display_width.h"

namespace korvale::analysis {
namespace {

// Each case starts from a record with marked values, so that an attribute the
// inference must leave alone shows as unchanged.
TEST(DisplayExampleInfer, AttributesFromTheExample) {
    struct Case {
        const char* ex;
        const char* cls;
        int kind;
        const char* format;
        int align;
        bool auto_enter;
    } cases[] = {
        {"1999/12/31", "0", 3, "YYYY/MM/DD", 7, true},
        {"1999-12-31", "0", 3, "YYYY-MM-DD", 7, true},
        {"1999.12.31", "0", 3, "YYYY.MM.DD", 7, true},
        {"平10.12.31", "W", 3, "ggee.MM.DD", 7, true},
        {"1平0.12.31", "N", 0, "?", 7, false},   // era letter not first
        {"平10.12.3", "N", 0, "?", 7, false},    // nine columns
        {"123-45", "Z", 9, "?", 7, true},        // postal code
        {"03-1234-5678", "T", 9, "?", 7, true},  // telephone number
        {"-123", "0", 2, "?", 1, true},
        {"-", "C", 2, "?", 1, true},
        {"12/34", "S", 9, "?", 7, true},
        {"12345", "0", 2, "?", 1, true},
        {"1,234", "0", 2, "#,##0", 1, true},
        {"\\1,234", "0", 2, "\\\\#,##0", 1, true},  // currency sign
        {"12.5", "C", 2, "#0.0", 1, true},
        {"1.2.3", "S", 9, "?", 7, true},
        {"12 34", "S", 9, "?", 7, true},
        {"ABC", "U", 9, "?", 7, true},
        {"abc", "L", 9, "?", 7, true},
        {"Abc", "A", 9, "?", 7, true},
        {"aBC", "A", 9, "?", 7, true},
        {"ABC123", "U", 9, "?", 7, true},
        {"12AB", "U", 9, "?", 7, true},
        {"ｱｲｳ", "K", 9, "?", 7, true},
        {"ｱｲ12", "K", 9, "?", 7, true},
        {"12ｱｲ", "K", 9, "?", 7, true},
        {"ｱA", "S", 9, "?", 7, true},
        {"ﾔﾏﾀﾞ ﾀﾛｳ", "K", 9, "?", 7, true},
        {"A!", "S", 9, "?", 7, true},
        {"山田太郎", "N", 0, "?", 7, false},
        {"AB山", "N", 0, "?", 7, false},
        {"山A", "N", 0, "?", 7, false},
        {"", "", 9, "?", 7, true},
    };
    for (const Case& c : cases) {
        CtrlRec r;
        r.ObjExClass = "?";
        r.ObjKind = 9;
        r.ObjExFormat = "?";
        r.ObjAlignR = 7;
        r.ObjAutoEnt = true;
        // The width is passed in display columns, not characters. "平10.12.31" has nine characters
        // but ten columns, as the era letter takes two, and so passes as a date.
        DisplayExampleInfer(c.ex, static_cast<vb::Integer>(vb::LenWid(c.ex)), r);
        // An empty sample clears the class and leaves the other four attributes alone.
        EXPECT_EQ(r.ObjExClass, c.cls) << c.ex;
        EXPECT_EQ(r.ObjKind, c.kind) << c.ex;
        // Among numbers, only those with a separator or a decimal point write a format; "12345"
        // and "-123" keep the marked one.
        EXPECT_EQ(r.ObjExFormat, c.format) << c.ex;
        EXPECT_EQ(r.ObjAlignR, c.align) << c.ex;
        EXPECT_EQ(r.ObjAutoEnt, c.auto_enter) << c.ex;
    }
}

TEST(DisplayExampleInfer, DateNeedsTheWidthOfTen) {
    CtrlRec r;
    DisplayExampleInfer("1999/12/31", 11, r);  // measured otherwise: no date
    EXPECT_EQ(r.ObjExClass, "S");
    // Class S leaves the kind untouched, as "12/34" shows above, so this 1 is the value a new
    // record starts with.
    EXPECT_EQ(r.ObjKind, 1);
}

TEST(NumFormatInfer, OnePositionPerCharacter) {
    struct Case {
        const char* ex;
        const char* mask;
    } cases[] = {
        {"1,234", "#,##0"},
        {"12.5", "#0.0"},
        {"1,234.50", "#,##0.00"},
        {"12a", ""},
        {"-123", "###0"},
        {"-.5", "0.0"},
        {"1.2.3", ""},
        {"12.", ""},
        {"1,234,567", "#,###,##0"},
        {",123", ""},
        {"123,", ""},
        {"1,23,456", ""},  // separators three digits apart
        {"1.5,0", ""},     // no separator after the decimal point
        {"-", ""},
        {"7", "0"},
    };
    // Each character gives one position, the sign included: "-123" becomes "###0" and "-.5"
    // becomes "0.0". Text that is no well-formed number gives an empty mask.
    for (const Case& c : cases) EXPECT_EQ(NumFormatInfer(c.ex), c.mask) << c.ex;
}

TEST(DigitPatternChk, SeparatorsAtTwoPositions) {
    // Positions count from 1, so the slashes of this date are at 5 and 8. Both must hold the same
    // character, and the rest must be digits.
    EXPECT_TRUE(DigitPatternChk("1999/12/31", 5, 8));
    EXPECT_FALSE(DigitPatternChk("1999/12-31", 5, 8));  // different separators
    EXPECT_FALSE(DigitPatternChk("199a/12/31", 5, 8));
    EXPECT_FALSE(DigitPatternChk("1999/12/3x", 5, 8));
    // For a single separator the same position is given twice.
    EXPECT_TRUE(DigitPatternChk("123-45", 4, 4));
    // The second hyphen, at position 6, is outside the named position and fails as a digit.
    EXPECT_FALSE(DigitPatternChk("123-4-", 4, 4));
    EXPECT_TRUE(DigitPatternChk("10.12.31", 3, 6));
}

}  // namespace
}  // namespace korvale::analysis
