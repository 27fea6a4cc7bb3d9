// Cutting long generated lines after ", " outside string literals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generate/library/gen_line_writer.h"
#include "generate/library/output_sink.h"
#include "vb/cp932.h"

namespace korvale::generate {
namespace {

std::vector<std::string> printed(const std::string& text) {
    OutputSink out;
    PrintGenLine(out, text);
    std::string utf8 = vb::cp932_to_utf8(out.bytes());
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < utf8.size()) {
        std::size_t e = utf8.find("\r\n", at);
        lines.push_back(utf8.substr(at, e - at));
        at = e + 2;
    }
    return lines;
}

// n arguments "a0001, a0002, ..." (each argument 5 characters, 7 with ", ").
std::string args(int n) {
    std::string s;
    for (int i = 1; i <= n; ++i) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "a%04d", i);
        s += (i > 1 ? ", " : "") + std::string(buf);
    }
    return s;
}

TEST(PrintGenLine, ShortLinesAndLinesWithoutBreakPointsStayWhole) {
    const std::string s499 = "Call X(" + std::string(486, 'b') + ", \"c\")";
    ASSERT_EQ(s499.size(), 499u);
    EXPECT_EQ(printed(s499), std::vector<std::string>{s499});
    const std::string plain(800, 'x');
    EXPECT_EQ(printed(plain), std::vector<std::string>{plain});
}

TEST(PrintGenLine, ExactlyFiveHundredCharactersComesOutAsOneLine) {
    // "Call F(" (7) + 70 args of 7 (490) less the last ", " (488) ... pad to 500.
    std::string s = "Call F(" + args(70);
    s += std::string(500 - 1 - s.size(), 'z') + ")";
    ASSERT_EQ(s.size(), 500u);
    EXPECT_EQ(printed(s), std::vector<std::string>{s});
}

TEST(PrintGenLine, LongArgumentListBreaksAfterTheLastFittingCommaBreak) {
    // 7 + 7 * 85 characters: the pieces "Call F(a0001, " (14) then 7 each.
    const std::string s = "Call F(" + args(90) + ")";
    auto lines = printed(s);
    ASSERT_EQ(lines.size(), 2u);
    // 14 + 69 * 7 = 497: the 71st piece would make 504.
    EXPECT_EQ(lines[0], "Call F(" + args(70) + ", _");
    EXPECT_EQ(lines[0].size(), 498u);
    std::string rest = args(90).substr(args(70).size() + 2) + ")";
    EXPECT_EQ(lines[1], rest);
}

TEST(PrintGenLine, StringLiteralsAreNeverCutAndShieldTheirCommaBreaks) {
    // A literal holding ", " and a doubled quote, long enough to pass the limit.
    const std::string lit = "\"x, y \"\"q\"\" " + std::string(520, 'w') + ", z\"";
    const std::string s = "Call G(a, " + lit + ", b)";
    auto lines = printed(s);
    ASSERT_EQ(lines.size(), 2u);
    // The literal is taken whole; the comma break after it no longer fits.
    EXPECT_EQ(lines[0], "Call G(a, " + lit + " _");
    EXPECT_EQ(lines[1], ", b)");
}

TEST(PrintGenLine, BreakRightAfterALiteralAddsBlankAndMark) {
    const std::string lit = "\"" + std::string(495, 'k') + "\"";
    const std::string s = "X = " + lit + "&" + std::string(20, 'r');
    auto lines = printed(s);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "X = " + lit + " _");
    EXPECT_EQ(lines[1], "&" + std::string(20, 'r'));
}

TEST(PrintGenLine, QuoteWithoutPartnerShieldsNothing) {
    const std::string s = "Call H(\"" + args(80) + ")";
    auto lines = printed(s);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].substr(lines[0].size() - 3), ", _");
    EXPECT_EQ(lines[0].substr(0, lines[0].size() - 1) + lines[1], s);
}

TEST(PrintGenLine, CountsCharactersNotBytes) {
    // 300 double-byte characters are 300 characters: under the limit.
    std::string kanji;
    for (int i = 0; i < 300; ++i) kanji += "漢";
    const std::string s = "Call 受注(" + kanji + ", \"a\")";
    EXPECT_EQ(printed(s), std::vector<std::string>{s});
}

TEST(OutputSink, KeepsRawBytesAndReportsUnwritableCharacters) {
    OutputSink out("/tmp/x.FRM");
    out.print("Option Explicit");
    out.print_raw(std::string("\x87\x54", 2));  // NEC form of a roman numeral, copied as is
    out.put("A");
    out.print("B");
    EXPECT_EQ(out.bytes(), std::string("Option Explicit\r\n\x87\x54\r\nAB\r\n"));
    EXPECT_EQ(out.lines(), 3);
    EXPECT_FALSE(out.failed());
    out.print("x😀y");
    EXPECT_TRUE(out.failed());
    EXPECT_EQ(out.fault_line(), 4);
    EXPECT_EQ(out.bytes().substr(out.bytes().size() - 5), "x?y\r\n");
}

}  // namespace
}  // namespace korvale::generate
