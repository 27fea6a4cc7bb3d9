/*
 * Checks string functions that count, cut, search and compare UTF-8 text by character while giving
 * VB's results and VB's error number for a bad argument. Most tests are tables of calls with
 * expected values, and refused calls run inside a lambda whose error number is compared. Case
 * mapping is also tested on random text: the comparisons that make no copies are held against
 * UCase, and UCase and LCase against a model working on code points. Bytes that form no UTF-8
 * character count one each and have to survive unchanged.
 */
#include "vb/strings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "support/vb_error_number.h"
#include "vb/case_compare.h"
#include "vb/errors.h"

namespace korvale::vb {
namespace {

using test_support::vb_error_number;

// ---- Counting by character ----------------------------------------------------

TEST(StringPartsTest, JapaneseTextCountsCharacters) {
    // Seven bytes of UTF-8 but three characters; positions and lengths in the calls below count
    // the same way.
    EXPECT_EQ(Len("漢字A"), 3);
    EXPECT_EQ(Len(""), 0);
    EXPECT_EQ(Len("ｱｲｳ"), 3);  // half-width katakana are one character each
    EXPECT_EQ(Mid("漢字A", 2, 1), "字");
    EXPECT_EQ(Mid("漢字A", 2), "字A");
    EXPECT_EQ(Left("漢字A", 1), "漢");
    EXPECT_EQ(Right("漢字A", 2), "字A");
}

TEST(StringPartsTest, LimitsAsVb) {
    const struct {
        std::string result, expected;
    } cases[] = {
        {Left("abc", 0), ""},      {Left("abc", 5), "abc"},  {Right("abc", 0), ""},
        {Right("abc", 9), "abc"},  {Mid("abc", 4), ""},      {Mid("abc", 9, 2), ""},
        {Mid("abc", 3, 9), "c"},   {Mid("abc", 1, 0), ""},   {Mid("", 1, 1), ""},
    };
    // The calls already ran while the table was being built, so the index is what identifies a
    // failing row.
    for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].result, cases[i].expected) << "case " << i;
    // Too large a start or length is cut to what the text has, but a start of 0 or a negative
    // length is an error.
    EXPECT_EQ(vb_error_number([] { (void)Mid("abc", 0, 1); }), kErrInvalidCall);
    EXPECT_EQ(vb_error_number([] { (void)Mid("abc", 1, -1); }), kErrInvalidCall);
    EXPECT_EQ(vb_error_number([] { (void)Left("abc", -1); }), kErrInvalidCall);
    EXPECT_EQ(vb_error_number([] { (void)Right("abc", -1); }), kErrInvalidCall);
    EXPECT_EQ(vb_error_number([] { (void)Space(-1); }), kErrInvalidCall);
}

TEST(StringPartsTest, MidAssignOverwritesInPlaceAndKeepsTheLength) {
    const struct {
        const char* target;
        Long start;
        Long length;  // -1: statement without a length
        const char* replacement;
        const char* expected;
    } cases[] = {
        {"abcdef", 2, -1, "XY", "aXYdef"},
        {"abcdef", 2, 1, "XY", "aXcdef"},
        {"abcdef", 5, -1, "XYZ", "abcdXY"},  // never grows the target
        {"abcdef", 1, 9, "", "abcdef"},
        {"漢字かな", 2, -1, "ABC", "漢ABC"},
        {"abc", 2, -1, "字", "a字c"},
    };
    // Positions and the kept length are counted in characters, so the byte size may change. In
    // 漢字かな from 2, "ABC" takes the place of three characters: 漢ABC still has four, though 12 bytes
    // became 6. Without a length, the shorter of the replacement and the rest of the target
    // decides how much is overwritten.
    for (const auto& c : cases) {
        std::string t = c.target;
        // A negative length in the table only selects the overload without a length; it is not
        // passed on.
        if (c.length < 0) MidAssign(t, c.start, c.replacement);
        else MidAssign(t, c.start, c.length, c.replacement);
        EXPECT_EQ(t, c.expected) << c.target << " " << c.start;
    }
    std::string t = "abc";
    // Position 4 is just past the end of "abc". Mid returns an empty string there, while MidAssign
    // has nothing to overwrite and raises the error, leaving the target as it was.
    EXPECT_EQ(vb_error_number([&] { MidAssign(t, 4, "x"); }), kErrInvalidCall);
    EXPECT_EQ(vb_error_number([&] { MidAssign(t, 0, "x"); }), kErrInvalidCall);
    EXPECT_EQ(t, "abc");
}

// ---- Search ------------------------------------------------------------------------

TEST(InStrTest, Table) {
    const struct {
        Long start;
        const char* s;
        const char* find;
        CompareMethod compare;
        Long expected;
    } cases[] = {
        {1, "漢字A字", "字", CompareMethod::Binary, 2},
        {3, "漢字A字", "字", CompareMethod::Binary, 4},
        {5, "漢字A字", "字", CompareMethod::Binary, 0},
        {1, "abc", "", CompareMethod::Binary, 1},
        {3, "abc", "", CompareMethod::Binary, 3},
        {4, "abc", "", CompareMethod::Binary, 0},
        {1, "", "", CompareMethod::Binary, 0},
        {1, "", "a", CompareMethod::Binary, 0},
        {1, "abc", "abcd", CompareMethod::Binary, 0},
        {1, "aBc", "b", CompareMethod::Binary, 0},
        {1, "aBc", "b", CompareMethod::Text, 2},
        {1, "ＡＢＣ", "b", CompareMethod::Text, 2},     // width and case
        {1, "カタカナ", "かな", CompareMethod::Text, 3},  // kana type
        {1, "ｶﾀｶﾅ", "かな", CompareMethod::Text, 3},      // half-width katakana
        {1, "ｶﾀｶﾅ", "かな", CompareMethod::Binary, 0},
    };
    // The result counts from the beginning of the text, not from start: in 漢字A字 a search from 3
    // answers 4. An empty search text is found at start itself as long as start lies within the
    // text, so "abc" gives 3 from 3 but 0 from 4.
    for (const auto& c : cases)
        EXPECT_EQ(InStr(c.start, c.s, c.find, c.compare), c.expected) << c.s << " / " << c.find << " from " << c.start;
    EXPECT_EQ(InStr("a.b.c", "."), 2);
    EXPECT_EQ(vb_error_number([] { (void)InStr(0, "abc", "a"); }), kErrInvalidCall);
}

TEST(InStrRevTest, Table) {
    const struct {
        const char* s;
        const char* find;
        Long start;
        Long expected;
    } cases[] = {
        {"a.b.c", ".", -1, 4}, {"a.b.c", ".", 3, 2},  {"a.b.c", ".", 1, 0},   {"漢字漢字", "漢字", -1, 3},
        {"漢字漢字", "漢字", 3, 1}, {"abc", "", -1, 3}, {"abc", "", 5, 0},  {"", "a", -1, 0},
        {"abc", "abcd", -1, 0},
    };
    // The whole match has to end at or before start, and -1 means the end of the text. In 漢字漢字
    // from 3, the match at 3 would reach character 4, so the one at 1 is the answer. An empty
    // search text gives start itself, 3 for "abc" from the end, and a start past the end gives 0.
    for (const auto& c : cases) EXPECT_EQ(InStrRev(c.s, c.find, c.start), c.expected) << c.s << " " << c.start;
    EXPECT_EQ(vb_error_number([] { (void)InStrRev("abc", "a", 0); }), kErrInvalidCall);
}

TEST(StrCompTest, BinaryAndText) {
    EXPECT_EQ(StrComp("a", "b"), -1);
    EXPECT_EQ(StrComp("b", "a"), 1);
    EXPECT_EQ(StrComp("abc", "abc"), 0);
    // Binary order puts every capital before the small letters (B is 0x42, a is 0x61); Text
    // ignores case, so the same pair turns round in the next line.
    EXPECT_EQ(StrComp("B", "a"), -1);
    EXPECT_EQ(StrComp("B", "a", CompareMethod::Text), 1);
    EXPECT_EQ(StrComp("abc", "ＡＢＣ", CompareMethod::Text), 0);
    // Without Text the full-width letters are distinct characters, and their code points from
    // U+FF21 up lie above ASCII.
    EXPECT_EQ(StrComp("abc", "ＡＢＣ"), -1);
    EXPECT_EQ(StrComp("ab", "abc"), -1);
    EXPECT_EQ(StrComp("z", "漢"), -1);  // code point order
}

// ---- Blanks and case -------------------------------------------------------------------

TEST(TrimTest, OnlyTheHalfWidthBlank) {
    EXPECT_EQ(Trim("  a b  "), "a b");
    EXPECT_EQ(LTrim("  a  "), "a  ");
    EXPECT_EQ(RTrim("  a  "), "  a");
    EXPECT_EQ(Trim("   "), "");
    EXPECT_EQ(Trim("　漢　"), "　漢　");  // the full-width blank stays
    // A tab is not a blank for these functions either.
    EXPECT_EQ(Trim("\ta\t"), "\ta\t");
}

TEST(CaseTest, AsciiAndFullWidthLatin) {
    EXPECT_EQ(UCase("abcXYZ1"), "ABCXYZ1");
    // Runs of eight and more, every ASCII byte beside the letters' ranges.
    EXPECT_EQ(UCase("Dim abc_xyz As String ' @[`{~\x7F 09"), "DIM ABC_XYZ AS STRING ' @[`{~\x7F 09");
    EXPECT_EQ(LCase("Dim ABC_XYZ As String ' @[`{~\x7F 09"), "dim abc_xyz as string ' @[`{~\x7F 09");
    // Seven ASCII letters put the three bytes of ｚ at offsets 7 to 9, across the end of the first
    // eight bytes. Mapping by blocks of eight must not cut the character or skip the letters after
    // it.
    EXPECT_EQ(UCase("abcdefgｚhijklmnop"), "ABCDEFGＺHIJKLMNOP");
    EXPECT_EQ(LCase("ABCxyz1"), "abcxyz1");
    EXPECT_EQ(UCase("ａｂｚ"), "ＡＢＺ");
    EXPECT_EQ(LCase("ＡＢＺ"), "ａｂｚ");
    EXPECT_EQ(UCase("かなｶﾅ漢"), "かなｶﾅ漢");
    // The letters' neighbours keep their case; ASCII beside other text too.
    EXPECT_EQ(UCase("@[`{az"), "@[`{AZ");
    EXPECT_EQ(LCase("@[`{AZ"), "@[`{az");
    EXPECT_EQ(UCase("hd_名称ａz"), "HD_名称ＡZ");
    // Letters outside ASCII and the full-width Latin range keep their case, accented ones
    // included.
    EXPECT_EQ(UCase("é"), "é");
}

// The comparisons without copies agree with comparing UCase copies, on random
// strings of letters, full-width letters at the ends of their range, other
// characters and loose bytes of those characters; short ones, and long ones
// whose ASCII runs are taken eight bytes at a time with a character across
// the end of such a run.
TEST(CaseTest, ComparisonsWithoutCopiesAgreeWithUCase) {
    const std::vector<std::string> pieces = {"a", "A", "z", "_", " ", "ａ", "Ａ", "ｚ", "Ｚ", "｛", "｀", "漢", "ｶ",
                                             "\xEF", "\xBD", "\x81", "\x9A", "\x9B", "\xBC", "\xEF\xBD", "é"};
    // The fixed seed gives the same strings on each run, so a failing round can be repeated.
    std::uint32_t seed = 12345;
    // Declared before the lambda, which reads it by reference: even rounds join 0 to 4 pieces, odd
    // rounds 0 to 29.
    int round_no = 0;
    // The result is taken from the upper bits, as the low bits of such a generator repeat after
    // short periods and would make the choice of pieces regular.
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
    auto random_text = [&] {
        std::string s;
        for (std::uint32_t n = next() % (round_no % 2 == 0 ? 5 : 30); n > 0; --n) s += pieces[next() % pieces.size()];
        return s;
    };
    for (int round = 0; round < 20000; ++round) {
        round_no = round;
        const std::string a = random_text();
        // Two independent random strings are seldom equal, so every third round compares a with
        // its own lower-case copy to exercise the equal case.
        const std::string b = round % 3 == 0 ? LCase(a) : random_text();
        const int expected = UCase(a).compare(UCase(b));
        EXPECT_EQ(SameUpper(a, b), expected == 0) << a << " / " << b;
        // Only the sign is compared, since the size of a nonzero result carries no meaning.
        EXPECT_EQ(CompareUpper(a, b) < 0, expected < 0) << a << " / " << b;
        EXPECT_EQ(CompareUpper(a, b) > 0, expected > 0) << a << " / " << b;
        // StartsUpper folds its first argument only and takes the prefix as it stands. For a =
        // "az" the prefix "A" matches, but "a" does not, because UCase(a) is "AZ". The next two
        // checks cover a prefix already in upper case and a raw one.
        const std::string upper_b = UCase(b);
        EXPECT_EQ(StartsUpper(a, upper_b), UCase(a).rfind(upper_b, 0) == 0) << a << " / " << b;
        EXPECT_EQ(StartsUpper(a, b), UCase(a).rfind(b, 0) == 0) << a << " / " << b;
    }
}

// UCase and LCase map the letters among the characters, whatever bytes stand
// around them: loose bytes of UTF-8 characters are kept as they are.
TEST(CaseTest, LettersAreMappedAmongLooseBytes) {
    // The slow model to compare with: decode everything, shift the letters by 0x20, encode again.
    // In UTF-8 that shift changes two bytes of a full-width letter, as ａ is EF BD 81 and Ａ is EF
    // BC A1, so a mapping that works on bytes has to adjust both.
    auto by_characters = [](std::string_view s, bool upper) {
        std::u32string cps = to_code_points(s);
        for (char32_t& c : cps) {
            if (upper && ((c >= U'a' && c <= U'z') || (c >= 0xFF41 && c <= 0xFF5A))) c -= 0x20;
            if (!upper && ((c >= U'A' && c <= U'Z') || (c >= 0xFF21 && c <= 0xFF3A))) c += 0x20;
        }
        return from_code_points(cps);
    };
    // Separate pieces can join into a letter: EF BD followed by 81 is ａ and has to be mapped,
    // while the same bytes apart stay as they are. ｀ ｛ ＠ ［ are the characters just outside the two
    // letter ranges.
    const std::vector<std::string> pieces = {"a", "Z", "ａ", "ｚ", "Ａ", "Ｚ", "｀", "｛", "＠", "［", "漢", "\xEF",
                                             "\xBD", "\xBC", "\x81", "\x9A", "\xA1", "\xBA", "\xEF\xBD", "\xF0\x9F"};
    std::uint32_t seed = 4321;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
    for (int round = 0; round < 20000; ++round) {
        std::string s;
        for (std::uint32_t n = next() % (round % 2 == 0 ? 6 : 30); n > 0; --n) s += pieces[next() % pieces.size()];
        EXPECT_EQ(UCase(s), by_characters(s, true)) << s;
        EXPECT_EQ(LCase(s), by_characters(s, false)) << s;
    }
}

TEST(RepeatTest, SpaceAndString) {
    EXPECT_EQ(Space(3), "   ");
    EXPECT_EQ(Space(0), "");
    // Only the first character of the text is repeated, and it is a whole character, not a byte.
    // With an empty text there is none to repeat, hence the error below.
    EXPECT_EQ(String(3, "ab"), "aaa");
    EXPECT_EQ(String(2, "漢字"), "漢漢");
    EXPECT_EQ(String(0, "x"), "");
    EXPECT_EQ(vb_error_number([] { (void)String(2, ""); }), kErrInvalidCall);
    EXPECT_EQ(vb_error_number([] { (void)String(-1, "x"); }), kErrInvalidCall);
}

// ---- Replace, Split, Join ----------------------------------------------------------------

TEST(ReplaceTest, Table) {
    const struct {
        std::string result, expected;
    } cases[] = {
        {Replace("a-b-c", "-", "+"), "a+b+c"},
        {Replace("a-b-c", "-", ""), "abc"},
        {Replace("a-b-c", "-", "--"), "a--b--c"},
        {Replace("a-b-c", "-", "+", 1, 1), "a+b-c"},
        {Replace("a-b-c", "-", "+", 3), "b+c"},  // the result starts at start
        {Replace("a-b-c", "-", "+", 9), ""},
        {Replace("abc", "", "x"), "abc"},
        {Replace("aaa", "aa", "b"), "ba"},
        {Replace("漢字漢字", "字", "x"), "漢x漢x"},
        {Replace("AbAB", "ab", "x", 1, -1, CompareMethod::Text), "xx"},
        {Replace("AbAB", "ab", "x"), "AbAB"},
        // Loose bytes match loose bytes only, never the bytes of a character.
        {Replace("\xE6\xBC\xA2\xBC", "\xBC", "x"), "\xE6\xBC\xA2x"},
        {Replace("漢字", "\xBC\xA2", "x"), "漢字"},
        {Replace("漢\xBC\xA2字", "\xBC\xA2", "x"), "漢x字"},
    };
    // Matches are taken from left to right without overlapping, so "aaa" with "aa" replaced gives
    // "ba", and inserted text is not searched again, or "-" to "--" would never end. An empty
    // search text changes nothing.
    for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].result, cases[i].expected) << "case " << i;
}

TEST(SplitJoinTest, Table) {
    using V = std::vector<std::string>;
    EXPECT_EQ(Split("a,b,,c", ","), (V{"a", "b", "", "c"}));
    EXPECT_EQ(Split("a b"), (V{"a", "b"}));
    // An empty text gives no elements at all, not one empty element, whereas an empty delimiter
    // returns the whole text as a single element.
    EXPECT_EQ(Split(""), V{});
    EXPECT_EQ(Split("abc", ""), V{"abc"});
    // The limit counts elements, and the last one keeps the rest with its delimiters.
    EXPECT_EQ(Split("a,b,c", ",", 2), (V{"a", "b,c"}));
    EXPECT_EQ(Split("漢、字", "、"), (V{"漢", "字"}));
    EXPECT_EQ(Split("aXbxc", "x", -1, CompareMethod::Text), (V{"a", "b", "c"}));
    EXPECT_EQ(Join(V{"a", "b", ""}, ","), "a,b,");
    EXPECT_EQ(Join(V{}, ","), "");
    EXPECT_EQ(Join(Split("a,b,,c", ","), ","), "a,b,,c");
}

// ---- UTF-8 helpers ----------------------------------------------------------------------

TEST(Utf8Test, CodePointsRoundTripAndBadBytesSurvive) {
    EXPECT_EQ(to_code_points("a漢😀"), (std::u32string{U'a', U'漢', U'😀'}));
    EXPECT_EQ(from_code_points(U"a漢😀"), "a漢😀");
    // The second argument is a number of characters to step over: a and 漢 take 1 + 3 = 4 bytes. A
    // number beyond the end stops at the byte length, 5.
    EXPECT_EQ(byte_offset("a漢b", 2), 4u);
    EXPECT_EQ(byte_offset("a漢b", 9), 5u);
    // Bytes that are not UTF-8 count one each and come back unchanged.
    const std::string bad = std::string("a\x82\xA0", 3) + "b\xE6\xBC";
    // a, 82, A0 and b, then E6 and BC singly, because the character they begin lacks its third
    // byte.
    EXPECT_EQ(Len(bad), 6);
    EXPECT_EQ(from_code_points(to_code_points(bad)), bad);
    EXPECT_EQ(Mid(bad, 2, 2), std::string("\x82\xA0", 2));
    // The literals are split because a hex escape takes in every hex digit that follows, and B is
    // one.
    EXPECT_EQ(UCase(bad), std::string("A\x82\xA0", 3) + "B\xE6\xBC");
}

}  // namespace
}  // namespace korvale::vb
