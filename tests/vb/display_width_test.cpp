/*
 * Checks text functions that measure and cut UTF-8 strings by display position, where a character
 * takes one or two positions. Fixed examples pin down single cuts, then a sweep over the possible
 * cut positions of a mixed string checks properties that tie LeftWid, RightWid and MidWid to
 * LenWid. Invalid counts must raise a VB error.
 */
#include "vb/display_width.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "vb/cp932.h"
#include "support/vb_error_number.h"
#include "vb/errors.h"

namespace korvale::vb {
namespace {

using test_support::vb_error_number;

// Width is neither bytes nor characters: a half-width kana takes three bytes in UTF-8 but one
// position, and its voiced mark counts separately, so ﾃﾞｰﾀ is 4.
TEST(LenWid, CountsDoubleByteCharactersTwice) {
    const std::pair<std::string, Long> cases[] = {
        {"", 0},        {"ABC", 3},   {"漢字A", 5},   {"ｱｲｳ", 3},  {"ﾃﾞｰﾀ", 4},
        {"データ", 6},  {"　", 2},    {"①ⅰ", 4},     {"😀", 2},
    };
    for (const auto& [text, width] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(LenWid(text), width);
    }
}

struct Cut {
    const char* call;
    // Held back until the loop runs it, so that a failure or exception falls under the trace
    // naming the call.
    std::function<std::string()> run;
    std::string expected;
};

// A character is kept only if both its positions lie inside the cut. MidWid(kanji, 2, 2) covers
// positions 2 and 3, the second half of 漢 and the first of 字, and so returns nothing.
TEST(WidthCuts, CutByDisplayPositionsDroppingHalfCharacters) {
    const std::string kanji = "漢字A";  // positions: 漢 1-2, 字 3-4, A 5
    const Cut cases[] = {
        {"LeftWid 2", [&] { return LeftWid(kanji, 2); }, "漢"},
        {"LeftWid 3 (half of 字)", [&] { return LeftWid(kanji, 3); }, "漢"},
        {"LeftWid 1 (half of 漢)", [&] { return LeftWid(kanji, 1); }, ""},
        {"LeftWid 0", [&] { return LeftWid(kanji, 0); }, ""},
        {"LeftWid 5", [&] { return LeftWid(kanji, 5); }, "漢字A"},
        {"LeftWid 99", [&] { return LeftWid(kanji, 99); }, "漢字A"},
        {"RightWid 1", [&] { return RightWid(kanji, 1); }, "A"},
        {"RightWid 2 (half of 字)", [&] { return RightWid(kanji, 2); }, "A"},
        {"RightWid 3", [&] { return RightWid(kanji, 3); }, "字A"},
        {"RightWid 99", [&] { return RightWid(kanji, 99); }, "漢字A"},
        {"RightWid 1 of A漢", [] { return RightWid("A漢", 1); }, ""},
        {"MidWid 3", [&] { return MidWid(kanji, 3); }, "字A"},
        {"MidWid 2 (starts in 漢)", [&] { return MidWid(kanji, 2); }, "字A"},
        {"MidWid 5", [&] { return MidWid(kanji, 5); }, "A"},
        {"MidWid 6", [&] { return MidWid(kanji, 6); }, ""},
        {"MidWid 1,3 (ends in 字)", [&] { return MidWid(kanji, 1, 3); }, "漢"},
        {"MidWid 3,2", [&] { return MidWid(kanji, 3, 2); }, "字"},
        {"MidWid 2,2 (both ends halves)", [&] { return MidWid(kanji, 2, 2); }, ""},
        {"MidWid 2,4", [&] { return MidWid(kanji, 2, 4); }, "字A"},
        {"MidWid 3,0", [&] { return MidWid(kanji, 3, 0); }, ""},
        {"MidWid half-width", [] { return MidWid("ｱｲｳｴ", 2, 2); }, "ｲｳ"},
        {"LeftWid 0x5C trail byte", [] { return LeftWid("A表B", 3); }, "A表"},
        {"RightWid mixed", [] { return RightWid("ｺｰﾄﾞ漢", 3); }, "ﾞ漢"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        EXPECT_EQ(c.run(), c.expected);
    }
}

// Whatever the cut, the result is made of whole characters of the text, as wide as
// asked or one narrower where a double-byte character straddled the cut.
TEST(WidthCuts, ResultsAreWholeCharactersOfTheText) {
    const std::string text = "Aｱ漢字B①ﾃﾞ～";
    const Long width = LenWid(text);
    ASSERT_EQ(width, 13);
    for (Long n = 0; n <= width + 1; ++n) {
        SCOPED_TRACE(n);
        const Long expected = std::min(n, width);
        std::string left = LeftWid(text, n);
        EXPECT_EQ(text.compare(0, left.size(), left), 0);
        EXPECT_GE(LenWid(left), expected - 1);
        EXPECT_LE(LenWid(left), expected);

        std::string right = RightWid(text, n);
        // Must hold before the next line, where the unsigned subtraction would otherwise wrap
        // around.
        ASSERT_LE(right.size(), text.size());
        EXPECT_EQ(text.compare(text.size() - right.size(), right.size(), right), 0);
        EXPECT_GE(LenWid(right), expected - 1);
        EXPECT_LE(LenWid(right), expected);

        // What LeftWid leaves is what MidWid gives from the next position, save at most
        // the one character cut in half.
        std::string rest = MidWid(text, n + 1);
        // A straddling character is lost from both sides, which costs two positions. At n = 3 the
        // cut splits 漢: left keeps 2, rest starts at 字 with 9, and 11 is 13 - 2.
        EXPECT_GE(LenWid(left) + LenWid(rest), width - 2);
        EXPECT_NO_THROW(utf8_to_cp932(left + rest));
    }
}

// MidWid counts positions from 1, so a start of 0 is already an error, while a length of 0 or a
// start past the end just gives an empty string.
TEST(WidthCuts, NegativeCountsRaiseError5) {
    EXPECT_EQ(vb_error_number([] { LeftWid("A", -1); }), kErrInvalidCall);
    EXPECT_EQ(vb_error_number([] { RightWid("A", -1); }), kErrInvalidCall);
    EXPECT_EQ(vb_error_number([] { MidWid("A", 0); }), kErrInvalidCall);
    EXPECT_EQ(vb_error_number([] { MidWid("A", 1, -1); }), kErrInvalidCall);
}

}  // namespace
}  // namespace korvale::vb
