/*
 * Checks reading and writing of Shift-JIS text files, whose lines are held in memory as UTF-8, and
 * reading of binary files. Reading yields the lines, a flag for the final line end and a record of
 * the byte forms the file used; handing that record back to the writer keeps unchanged lines
 * identical byte for byte. Failures surface as FileError with a path, a reason and a line number,
 * where 0 stands for the file as a whole.
 */
#include "vb/text_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "file_folder_fixture.h"
#include "vb/atomic_replace.h"
#include "vb/errors.h"

namespace korvale::vb {
namespace {

namespace fs = std::filesystem;

class TextFileTest : public test::FileFolderTest {};

struct Lines {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
    // Tells "a\nb" from "a\nb\n", which give the same two lines.
    bool ends_with_line_end;
};

TEST(TextFileLines, SplitAsLineInputDoes) {
    const Lines cases[] = {
        {"empty", "", {}, false},
        {"CR LF", "a\r\nb\r\n", {"a", "b"}, true},
        {"LF", "a\nb\n", {"a", "b"}, true},
        {"no final line end", "a\r\nb", {"a", "b"}, false},
        {"mixed", "a\r\nb\nc", {"a", "b", "c"}, false},
        {"blank lines", "\r\n\r\nx\r\n\r\n", {"", "", "x", ""}, true},
        {"lone CR stays in the line", "a\rb\r\n", {"a\rb"}, true},
        {"Shift-JIS", "\x8A\xBF\x8E\x9A\r\n\xB1\xB2\r\n", {"漢字", "ｱｲ"}, true},
        {"0x5C trail bytes", "\x95\x5C\x83\x5C\\\r\n", {"表ソ\\"}, true},
    };
    // Two-byte characters have to be decoded as pairs: the second byte of 表 (95 5C) equals a
    // backslash. A line end closes a line but opens no further one, so "a\r\nb\r\n" has two lines
    // and the empty file none.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TextFileContent content = decode_text_file(c.bytes, "X.FRM");
        EXPECT_EQ(content.lines, c.lines);
        EXPECT_EQ(content.ends_with_line_end, c.ends_with_line_end);
    }
}

TEST_F(TextFileTest, InvalidByteNamesFileAndLine) {
    struct Case {
        std::string bytes;
        int line;
        std::string detail;
    };
    const Case cases[] = {
        {"ok\r\n\x8A\xBF\r\nab\x80" "cd\r\nlast\r\n", 3, "0x80 があります (3 バイト目)"},
        {"a\r\n\x82\r\n", 2, "0x82 0x0D"},  // lead byte cut off by the line end
        {"a\nb\n\xFF", 3, "0xFF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        fs::path p = put("BAD.FRM", c.bytes);
        try {
            read_text_file(p);
            // Reached only if the read did not throw; it records a failure without throwing, so
            // the catch below does not see it.
            ADD_FAILURE() << "read";
        } catch (const FileError& e) {
            EXPECT_EQ(e.path(), p.string());
            EXPECT_EQ(e.line(), c.line);
            std::string what = e.what();
            EXPECT_EQ(what.rfind(p.string() + "(" + std::to_string(c.line) + "): ", 0), 0u) << what;
            EXPECT_NE(what.find(c.detail), std::string::npos) << what;
        }
    }
}

TEST_F(TextFileTest, UnreadableFilesAreFileErrors) {
    fs::create_directory(dir_ / "SUB.FRM");
    const std::pair<fs::path, std::string> cases[] = {
        {dir_ / "MISSING.FRM", "ファイルが見つかりません"},
        {dir_ / "NOFOLDER" / "A.FRM", "ファイルが見つかりません"},
        {dir_ / "SUB.FRM", "フォルダ"},
    };
    for (const auto& [path, reason] : cases) {
        SCOPED_TRACE(path);
        // Both readers have to report the same path and reason. The line is 0 because no line was
        // reached.
        for (bool binary : {false, true}) {
            try {
                if (binary)
                    read_binary_file(path);
                else
                    read_text_file(path);
                ADD_FAILURE() << "read";
            } catch (const FileError& e) {
                EXPECT_EQ(e.path(), path.string());
                EXPECT_EQ(e.line(), 0);
                EXPECT_NE(e.reason().find(reason), std::string::npos) << e.reason();
            }
        }
    }
}

// A pipe, a device or a file beyond any VB source's size is refused at once,
// never read without end.
TEST_F(TextFileTest, OnlyRegularFilesOfSaneSizeAreRead) {
    // Opening a pipe for reading normally waits for a writer, and none exists here, so a reader
    // that simply opened it would hang the test.
    ASSERT_EQ(::mkfifo((dir_ / "PIPE.FRX").c_str(), 0600), 0);
    const fs::path huge = dir_ / "HUGE.FRX";
    { std::ofstream(huge).put('x'); }
    // resize_file needs an existing file, hence the single byte written first. One byte over the
    // limit is refused here; exactly the limit, below, still has to be read.
    fs::resize_file(huge, static_cast<std::uintmax_t>(kMaxReadBytes) + 1);  // sparse: no disk used
    const fs::path at_limit = dir_ / "LIMIT.FRX";
    { std::ofstream(at_limit).put('x'); }
    fs::resize_file(at_limit, static_cast<std::uintmax_t>(kMaxReadBytes));
    const std::pair<fs::path, std::string> cases[] = {
        {dir_ / "PIPE.FRX", "通常のファイルではありません"},
        {"/dev/zero", "通常のファイルではありません"},
        {huge, "ファイルが大きすぎます (64 MiB を超えています)"},
    };
    for (const auto& [path, reason] : cases) {
        SCOPED_TRACE(path);
        try {
            read_binary_file(path);
            ADD_FAILURE() << "read";
        } catch (const FileError& e) {
            EXPECT_EQ(e.reason(), reason);
        }
    }
    EXPECT_EQ(read_binary_file(at_limit).size(), static_cast<std::size_t>(kMaxReadBytes));
}

TEST_F(TextFileTest, BinaryReadKeepsEveryByte) {
    std::string bytes;
    // All 256 values, written twice, so NUL, CR and LF are included; a translation of line ends or
    // a stop at NUL would change the result.
    for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
    bytes += bytes;
    EXPECT_EQ(read_binary_file(put("F.FRX", bytes)), bytes);
}

TEST_F(TextFileTest, WritesShiftJisWithCrLf) {
    fs::path p = dir_ / "OUT.BAS";
    write_text_file(p, {"漢字", "\\", "ｱ", "", "～①"});
    // Each line ends in CR LF, the last one too, and the empty line is a bare CR LF.
    EXPECT_EQ(bytes_of(p), "\x8A\xBF\x8E\x9A\r\n\\\r\n\xB1\r\n\r\n\x81\x60\x87\x40\r\n");
    EXPECT_EQ(read_text_file(p).lines, (std::vector<std::string>{"漢字", "\\", "ｱ", "", "～①"}));
    EXPECT_EQ(entries(), std::vector<std::string>{"OUT.BAS"});  // no work file left
}

TEST_F(TextFileTest, ReplacedFileKeepsTheByteFormsItUsed) {
    // 纊 in the NEC-selected form and Ⅰ in the IBM form; a regenerated line adds ①.
    const std::string old = "A = \"\xED\x40\"\r\nB = \"\xFA\x4A\"\r\n";
    fs::path p = put("FORM1.FRM", old);
    TextFileContent content = read_text_file(p);
    content.lines.push_back("C = \"①Ⅰ\"");
    // With the forms passed in, the old lines keep their bytes. In the new line Ⅰ takes FA 4A, the
    // form this file already used, while ①, not met before, gets the default 87 40.
    write_text_file(p, content.lines, &content.forms, dir_ / "FORM1.F~M");
    EXPECT_EQ(bytes_of(p), old + "C = \"\x87\x40\xFA\x4A\"\r\n");
    // Without the forms each character gets its default code: 纊 changes from ED 40 to FA 5C and Ⅰ
    // from FA 4A to 87 54.
    write_text_file(p, content.lines);
    EXPECT_EQ(bytes_of(p), "A = \"\xFA\x5C\"\r\nB = \"\x87\x54\"\r\nC = \"\x87\x40\x87\x54\"\r\n");
}

// A file that writes Ⅰ both ways (IBM FA 4A and NEC 87 54): every line that
// is written back unchanged keeps its own bytes; a new line takes the first
// form met.
TEST_F(TextFileTest, LinesKeepTheirBytesWhenAFileUsesBothFormsOfACharacter) {
    const std::string old = "A=\xFA\x4A\r\nB=\x87\x54\r\nC=\xFA\x4A\x87\x54\r\nD=\x87\x54\r\n";
    fs::path p = put("KORVALE.INI", old);
    TextFileContent content = read_text_file(p);
    // Line C holds both forms of Ⅰ, so one remembered form per character could not give these
    // bytes back; the bytes of the line itself are needed.
    EXPECT_EQ(encode_text_file(content.lines, p, &content.forms), old);
    content.lines.push_back("E=Ⅰ");
    write_text_file(p, content.lines, &content.forms, dir_ / "KORVALE.I~I");
    EXPECT_EQ(bytes_of(p), old + "E=\xFA\x4A\r\n");
}

TEST_F(TextFileTest, AppendAddsLinesAndCreatesTheFile) {
    fs::path log = dir_ / "KORVALE.LOG";
    append_text_file(log, {"◎ 開始"});
    append_text_file(log, {"X0 エラー", "● 中断"});
    EXPECT_EQ(read_text_file(log).lines, (std::vector<std::string>{"◎ 開始", "X0 エラー", "● 中断"}));
    // Two bytes each for ◎, 開 and 始, one for the blank and the CR make eight.
    EXPECT_EQ(bytes_of(log).substr(0, 8), "\x81\x9D \x8A\x4A\x8E\x6E\r");

    // The emoji has no Shift-JIS code, so the append has to fail before anything reaches the file.
    EXPECT_THROW(append_text_file(log, {"😀"}), FileError);
    EXPECT_EQ(read_text_file(log).lines.size(), 3u);  // nothing of the failed append
}

}  // namespace
}  // namespace korvale::vb
