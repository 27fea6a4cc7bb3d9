#include "vb/text_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <optional>
#include <string>
#include <vector>

#include "vb/errors.h"
#include "vb/file_layer.h"
#include "vb/held_run.h"

namespace korvale::vb {
namespace {

namespace fs = std::filesystem;

class TextFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "korvale-text-file-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
    }

    fs::path put(const std::string& name, const std::string& bytes) {
        fs::path p = dir_ / name;
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }
    static std::string bytes_of(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // The work file that another run (process pid, on this machine unless
    // host is given) uses for path: this run's name with its tag.
    static fs::path work_of_run(const fs::path& path, const fs::path& given, long pid, const std::string& host = "") {
        const std::string mine = work_file_path(path, given).filename().string();
        const std::string own_pid = std::to_string(::getpid());
        const std::size_t at = mine.find("." + own_pid + "@");
        std::string name = mine.substr(0, at + 1) + std::to_string(pid) + "@";
        const std::size_t host_end = mine.find('.', at + 1 + own_pid.size());
        const std::string own_host = mine.substr(at + 2 + own_pid.size(), host_end - at - 2 - own_pid.size());
        name += (host.empty() ? own_host : host) + mine.substr(host_end);
        return path.parent_path() / name;
    }
    // A process that has ended (its id not yet reused).
    static long ended_process() {
        const pid_t child = ::fork();
        if (child == 0) ::_exit(0);
        ::waitpid(child, nullptr, 0);
        return child;
    }

    fs::path dir_;
};

struct Lines {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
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
    ASSERT_EQ(::mkfifo((dir_ / "PIPE.FRX").c_str(), 0600), 0);
    const fs::path huge = dir_ / "HUGE.FRX";
    { std::ofstream(huge).put('x'); }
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
    for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
    bytes += bytes;
    EXPECT_EQ(read_binary_file(put("F.FRX", bytes)), bytes);
}

TEST_F(TextFileTest, WritesShiftJisWithCrLf) {
    fs::path p = dir_ / "OUT.BAS";
    write_text_file(p, {"漢字", "\\", "ｱ", "", "～①"});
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
    write_text_file(p, content.lines, &content.forms, dir_ / "FORM1.F~M");
    EXPECT_EQ(bytes_of(p), old + "C = \"\x87\x40\xFA\x4A\"\r\n");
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
    EXPECT_EQ(encode_text_file(content.lines, p, &content.forms), old);
    content.lines.push_back("E=Ⅰ");
    write_text_file(p, content.lines, &content.forms, dir_ / "KORVALE.I~I");
    EXPECT_EQ(bytes_of(p), old + "E=\xFA\x4A\r\n");
}

TEST_F(TextFileTest, WorkFileReplacesTheOldFileAndKeepsItsPermissions) {
    fs::path p = put("FORM1.FRM", "old\r\n");
    fs::permissions(p, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const fs::path left = work_of_run(p, dir_ / "FORM1.F~M", ended_process());
    put(left.filename().string(), "left over from a run that stopped\r\n");
    write_text_file(p, {"new"}, nullptr, dir_ / "FORM1.F~M");
    EXPECT_EQ(bytes_of(p), "new\r\n");
    EXPECT_EQ(fs::status(p).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(entries(), std::vector<std::string>{"FORM1.FRM"});
}

TEST_F(TextFileTest, FailedReplaceLeavesTheOldFile) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> write;
        int line;
        std::string reason;
    };
    const Case cases[] = {
        {"unencodable character",
         [](const fs::path& p) { write_text_file(p, {"ok", "顔😀"}); }, 2, "U+1F600"},
        {"work file in a missing folder",
         [this](const fs::path& p) { write_text_file(p, {"new"}, nullptr, dir_ / "NOFOLDER" / "FORM1.F~M"); }, 0,
         "フォルダが見つかりません"},
        {"work file is the file itself",
         [](const fs::path& p) {
             fs::create_hard_link(p, work_file_path(p));
             write_text_file(p, {"new"});
         },
         0, "作業ファイル"},
        {"work file name taken by a folder",
         [this](const fs::path& p) {
             fs::create_directory(work_file_path(p, dir_ / "FORM1.F~M"));
             write_text_file(p, {"new"}, nullptr, dir_ / "FORM1.F~M");
         },
         0, "作業ファイル"},
        {"read-only file",
         [](const fs::path& p) {
             fs::permissions(p, fs::perms::owner_read | fs::perms::group_read);
             write_text_file(p, {"new"});
         },
         0, "読み取り専用"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path p = put("FORM1.FRM", "old \x8A\xBF\r\n");
        try {
            c.write(p);
            ADD_FAILURE() << "written";
        } catch (const FileError& e) {
            EXPECT_EQ(e.path(), p.string());
            EXPECT_EQ(e.line(), c.line);
            EXPECT_NE(e.reason().find(c.reason), std::string::npos) << e.reason();
        }
        EXPECT_EQ(bytes_of(p), "old \x8A\xBF\r\n");
        std::error_code ec;
        fs::remove(work_file_path(p, dir_ / "FORM1.F~M"), ec);
        fs::remove(work_file_path(p), ec);
        fs::permissions(p, fs::perms::owner_write, fs::perm_options::add);
        EXPECT_EQ(entries(), std::vector<std::string>{"FORM1.FRM"});
    }
}

// Each run writes through work files of its own name.  What runs that have
// ended left is removed when a file of the folder is next replaced, at once
// or in a held run; what a run still going holds, or a run of another
// machine, or a file that only looks like a work file, is left alone.
TEST_F(TextFileTest, WorkFilesOfEndedRunsGoAndThoseOfOtherRunsStay) {
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "held run" : "at once");
        for (const auto& e : fs::directory_iterator(dir_)) fs::remove_all(e.path());
        const fs::path form = put("FORM1.FRM", "old\r\n");
        const fs::path other = dir_ / "OTHER.BAS";
        const long ended = ended_process();
        const struct {
            fs::path name;
            bool stays;
        } cases[] = {
            {work_of_run(form, dir_ / "FORM1.F~M", ended), false},
            {work_of_run(other, {}, ended), false},
            {dir_ / "OTHER.BAS.korvale-work", false},  // an earlier version's fixed name
            {work_of_run(form, dir_ / "FORM1.F~M", ::getppid()), true},
            {work_of_run(form, {}, ::getppid()), true},
            {work_of_run(form, dir_ / "FORM1.F~M", ended, "elsewhere"), true},
            {dir_ / "FORM1.F~M", true},
            {dir_ / "NOTES.korvale-work.txt", true},
            {dir_ / "A.12@x.BAS", true},
        };
        for (const auto& c : cases) put(c.name.filename().string(), "bytes of " + c.name.filename().string());
        const fs::path folder_like = work_of_run(other, dir_ / "OTHER.F~M", ended);
        fs::create_directory(folder_like);

        HeldRun run;
        DiskFiles disk;
        FileStore& store = held ? static_cast<FileStore&>(run) : disk;
        store.replace({{form, "new\r\n", dir_ / "FORM1.F~M"}});
        if (held) {
            EXPECT_TRUE(run.commit().empty());
        }
        EXPECT_EQ(bytes_of(form), "new\r\n");
        for (const auto& c : cases) {
            EXPECT_EQ(fs::exists(c.name), c.stays) << c.name;
            if (c.stays) {
                EXPECT_EQ(bytes_of(c.name), "bytes of " + c.name.filename().string()) << c.name;
            }
        }
        EXPECT_TRUE(fs::is_directory(folder_like));
    }
}

TEST_F(TextFileTest, FailedRenameRemovesTheWorkFile) {
    // The target's folder is missing: the work file is written, the rename fails.
    fs::path work = dir_ / "NEW.F~M";
    EXPECT_THROW(write_text_file(dir_ / "NOFOLDER" / "NEW.FRM", {"x"}, nullptr, work), FileError);
    EXPECT_TRUE(entries().empty());
}

TEST_F(TextFileTest, SeveralFilesAreReplacedTogether) {
    fs::path form = put("FORM1.FRM", "old form\r\n");
    replace_files({{form, "new form\r\n", dir_ / "FORM1.F~M"}, {dir_ / "FORM10001.FPR", "new library\r\n"}});
    EXPECT_EQ(bytes_of(form), "new form\r\n");
    EXPECT_EQ(bytes_of(dir_ / "FORM10001.FPR"), "new library\r\n");
    EXPECT_EQ(entries(), (std::vector<std::string>{"FORM1.FRM", "FORM10001.FPR"}));
}

TEST_F(TextFileTest, AFailureHalfWayLeavesEveryFileAsItWas) {
    // The last file's folder is missing: its work file is written beside the
    // others, and its rename fails after the first two files were replaced.
    fs::path form = put("FORM1.FRM", "old form\r\n");
    fs::permissions(form, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const std::vector<FileText> texts = {
        {form, "new form\r\n", dir_ / "FORM1.F~M"},
        {dir_ / "FORM10001.FPR", "new library\r\n"},
        {dir_ / "NOFOLDER" / "PROJ.VBP", "new project\r\n", dir_ / "PROJ.V~P"},
    };
    try {
        replace_files(texts);
        ADD_FAILURE() << "replaced";
    } catch (const FileError& e) {
        EXPECT_EQ(e.path(), (dir_ / "NOFOLDER" / "PROJ.VBP").string());
        EXPECT_EQ(e.reason().find("元に戻せません"), std::string::npos) << e.reason();
    }
    EXPECT_EQ(bytes_of(form), "old form\r\n");
    EXPECT_EQ(fs::status(form).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(entries(), std::vector<std::string>{"FORM1.FRM"});

    // A file that cannot even be prepared stops the replacement before any rename.
    EXPECT_THROW(replace_files({{form, "new form\r\n", dir_ / "FORM1.F~M"},
                                {dir_ / "NOFOLDER" / "X.FPR", "x\r\n"}}),
                 FileError);
    EXPECT_EQ(bytes_of(form), "old form\r\n");
    EXPECT_EQ(entries(), std::vector<std::string>{"FORM1.FRM"});
}

TEST_F(TextFileTest, AFileKeptReadOnlyIsReplacedAndStaysReadOnly) {
    fs::path lib = put("FORM10001.FPR", "old\r\n");
    fs::permissions(lib, fs::perms::owner_read | fs::perms::group_read);
    replace_files({{lib, "new\r\n", {}, true}, {dir_ / "FORM1.DXX", "model\r\n", {}, true}});
    EXPECT_EQ(bytes_of(lib), "new\r\n");
    EXPECT_EQ(fs::status(lib).permissions(), fs::perms::owner_read | fs::perms::group_read);
    EXPECT_EQ(fs::status(dir_ / "FORM1.DXX").permissions() &
                  (fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write),
              fs::perms::none);
}

TEST_F(TextFileTest, AnUnlockedFileIsReplacedAndWritableAgain) {
    fs::path des = put("ORDER.DES", "old\r\n");
    fs::permissions(des, fs::perms::owner_read | fs::perms::group_read);
    replace_files({{des, "new\r\n", {}, false, true}});
    EXPECT_EQ(bytes_of(des), "new\r\n");
    EXPECT_EQ(fs::status(des).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // Without the mark a read-only file is refused and kept.
    fs::permissions(des, fs::perms::owner_read | fs::perms::group_read);
    EXPECT_THROW(replace_files({{des, "newer\r\n"}}), FileError);
    EXPECT_EQ(bytes_of(des), "new\r\n");
}

TEST_F(TextFileTest, FolderIsNotReplaced) {
    fs::create_directory(dir_ / "SUB");
    EXPECT_THROW(write_text_file(dir_ / "SUB", {"x"}), FileError);
    EXPECT_TRUE(fs::is_directory(dir_ / "SUB"));
}

TEST_F(TextFileTest, LinkedFileIsReplacedThroughTheLink) {
    fs::path real = put("REAL.BAS", "old\r\n");
    fs::create_symlink(real, dir_ / "LINK.BAS");
    write_text_file(dir_ / "LINK.BAS", {"new"});
    EXPECT_TRUE(fs::is_symlink(dir_ / "LINK.BAS"));
    EXPECT_EQ(bytes_of(real), "new\r\n");
}

// A form shared by two projects is a link to a file in another folder, or on
// another file system: its work file (a name of its own, as a form's) is made
// beside the target, so that the rename stays on the target's file system;
// the link is kept and the target replaced, at once and in a held run.
TEST_F(TextFileTest, ALinkToAnotherFolderOrFileSystemIsKeptAndItsTargetReplaced) {
    std::vector<fs::path> elsewhere = {dir_ / "SHARED"};
    if (fs::is_directory("/dev/shm")) elsewhere.push_back(fs::path("/dev/shm") / dir_.filename());
    for (const fs::path& folder : elsewhere) {
        SCOPED_TRACE(folder.string());
        fs::create_directories(folder);
        const fs::path real = folder / "FORM1.FRM";
        std::ofstream(real, std::ios::binary) << "old\r\n";
        const fs::path link = dir_ / "FORM1.FRM";
        fs::create_symlink(real, link);
        replace_files({{link, "new\r\n", dir_ / "FORM1.F~M"}});
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(bytes_of(real), "new\r\n");
        {
            HeldRun run;
            run.replace({{link, "newer\r\n", dir_ / "FORM1.F~M"}});
            EXPECT_TRUE(run.commit().empty());
        }
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(bytes_of(real), "newer\r\n");
        EXPECT_FALSE(fs::exists(dir_ / "FORM1.F~M"));
        EXPECT_FALSE(fs::exists(folder / "FORM1.F~M"));
        fs::remove(link);
        fs::remove_all(folder);
    }
}

TEST_F(TextFileTest, AppendAddsLinesAndCreatesTheFile) {
    fs::path log = dir_ / "KORVALE.LOG";
    append_text_file(log, {"◎ 開始"});
    append_text_file(log, {"X0 エラー", "● 中断"});
    EXPECT_EQ(read_text_file(log).lines, (std::vector<std::string>{"◎ 開始", "X0 エラー", "● 中断"}));
    EXPECT_EQ(bytes_of(log).substr(0, 8), "\x81\x9D \x8A\x4A\x8E\x6E\r");

    EXPECT_THROW(append_text_file(log, {"😀"}), FileError);
    EXPECT_EQ(read_text_file(log).lines.size(), 3u);  // nothing of the failed append
}

}  // namespace
}  // namespace korvale::vb

namespace korvale::vb {
namespace {

// A batch of a read-only library, a writable form with its own work file and
// a new project file, run once for each of its writes, flushes, syncs, closes
// and renames with that one call failing: every file is then as it was, with
// its permissions, and no work file is left; past the renames (the sync of
// the folder failing) and past the last call it is replaced whole.
TEST_F(TextFileTest, EveryFailingCallOfABatchLeavesEveryFileAsItWas) {
    const auto ro = fs::perms::owner_read | fs::perms::group_read;
    const auto rw = fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read;
    const fs::path journal = fs::temp_directory_path() / ("korvale-fault-journal-" + std::to_string(::getpid()));
    for (long n = 1;; ++n) {
        ASSERT_LT(n, 100);
        for (const auto& e : fs::directory_iterator(dir_)) {
            fs::permissions(e.path(), fs::perms::owner_write, fs::perm_options::add);
            fs::remove(e.path());
        }
        const fs::path lib = put("FORM10001.FPR", "old library\r\n");
        const fs::path form = put("FORM1.FRM", "old form\r\n");
        fs::permissions(lib, ro);
        fs::permissions(form, rw);
        fs::remove(journal);
        use_file_layer(fault_layer(n, journal.string()));
        bool failed = false;
        std::string unsynced;
        try {
            DiskFiles disk;
            disk.replace({{lib, "new library\r\n", {}, true},
                          {form, "new form\r\n", dir_ / "FORM1.F~M"},
                          {dir_ / "PROJ.VBP", "new project\r\n"}});
            unsynced = disk.sync_folders();
        } catch (const FileError&) {
            failed = true;
        }
        use_file_layer(nullptr);
        const std::string calls = bytes_of(journal);
        SCOPED_TRACE(calls);
        EXPECT_EQ(failed || !unsynced.empty(), calls.find(" FAIL\n") != std::string::npos);
        if (!unsynced.empty()) {
            EXPECT_EQ(unsynced.find(dir_.string()), 0u) << unsynced;
        }
        if (!failed) {
            EXPECT_EQ(bytes_of(lib), "new library\r\n");
            EXPECT_EQ(bytes_of(form), "new form\r\n");
            EXPECT_EQ(fs::status(lib).permissions(), ro);
            EXPECT_EQ(fs::status(form).permissions(), rw);
            EXPECT_EQ(entries(), (std::vector<std::string>{"FORM1.FRM", "FORM10001.FPR", "PROJ.VBP"}));
            if (!unsynced.empty()) continue;
            EXPECT_GT(n, 10);
            break;
        }
        EXPECT_EQ(bytes_of(lib), "old library\r\n");
        EXPECT_EQ(bytes_of(form), "old form\r\n");
        EXPECT_EQ(fs::status(lib).permissions(), ro);
        EXPECT_EQ(fs::status(form).permissions(), rw);
        EXPECT_EQ(entries(), (std::vector<std::string>{"FORM1.FRM", "FORM10001.FPR"}));
    }
    fs::remove(journal);
}

}  // namespace
}  // namespace korvale::vb

namespace korvale::vb {
namespace {

struct Identity {
    ino_t inode;
    timespec mtime;
};

Identity identity_of(const fs::path& p) {
    struct stat st {};
    EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
    return {st.st_ino, st.st_mtim};
}

bool same_identity(const Identity& a, const Identity& b) {
    return a.inode == b.inode && a.mtime.tv_sec == b.mtime.tv_sec && a.mtime.tv_nsec == b.mtime.tv_nsec;
}

// A file whose bytes stay as they are is not written: no work file, no new
// inode, no new time; only a change of permissions is made, in place.  A work
// file a stopped run left for it is removed all the same.
TEST_F(TextFileTest, AFileWithTheSameBytesIsNotWritten) {
    const fs::path form = put("FORM1.FRM", "form\r\n");
    const fs::path lib = put("FORM10001.FPR", "library\r\n");
    put(work_of_run(form, dir_ / "FORM1.F~M", ended_process()).filename().string(), "left by a stopped run");
    const Identity form_before = identity_of(form), lib_before = identity_of(lib);
    replace_files({{form, "form\r\n", dir_ / "FORM1.F~M"}, {lib, "library\r\n", {}, true}});
    EXPECT_TRUE(same_identity(identity_of(form), form_before));
    EXPECT_TRUE(same_identity(identity_of(lib), lib_before));
    EXPECT_EQ(fs::status(lib).permissions() & fs::perms::owner_write, fs::perms::none);  // made read-only in place
    EXPECT_EQ(entries(), (std::vector<std::string>{"FORM1.FRM", "FORM10001.FPR"}));

    // One changed file of the batch is replaced; the other keeps its inode.
    replace_files({{form, "form\r\n", dir_ / "FORM1.F~M"}, {lib, "library 2\r\n", {}, true}});
    EXPECT_TRUE(same_identity(identity_of(form), form_before));
    EXPECT_EQ(bytes_of(lib), "library 2\r\n");
    EXPECT_NE(identity_of(lib).inode, lib_before.inode);
}

class HeldRunTest : public TextFileTest {
protected:
    void TearDown() override {
        use_file_layer(nullptr);
        TextFileTest::TearDown();
    }
};

std::string fold_ascii(std::string_view name) {
    std::string out(name);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// A held run writes work files only; the program's reads see the new texts
// (and new files in the folder's listing) at once, and commit() replaces
// every file in one go.
TEST_F(HeldRunTest, FilesAreReplacedAtTheCommitAndReadBeforeIt) {
    const fs::path form = put("FORM1.FRM", "old form\r\n");
    const Identity before = identity_of(form);
    HeldRun run;
    EXPECT_EQ(run.folder_entry(dir_.string(), "form1.frm", fold_ascii), "FORM1.FRM");
    run.replace({{form, "new form\r\n", dir_ / "FORM1.F~M"}, {dir_ / "FORM10001.FPR", "library\r\n"}});
    EXPECT_TRUE(same_identity(identity_of(form), before));
    EXPECT_FALSE(fs::exists(dir_ / "FORM10001.FPR"));
    EXPECT_EQ(run.read(form), "new form\r\n");
    EXPECT_EQ(run.read(dir_ / "FORM10001.FPR"), "library\r\n");
    EXPECT_TRUE(run.holds(dir_ / "FORM10001.FPR"));
    EXPECT_EQ(run.folder_entry(dir_.string(), "form10001.fpr", fold_ascii), "FORM10001.FPR");
    // A folder listed after the file was held lists it too.
    fs::create_directory(dir_ / "SUB");
    run.replace({{dir_ / "SUB" / "New.BAS", "module\r\n"}});
    EXPECT_EQ(run.folder_entry((dir_ / "SUB").string() + "/", "new.bas", fold_ascii), "New.BAS");
    EXPECT_EQ(run.folder_entry((dir_ / "SUB").string(), "old.bas", fold_ascii), std::nullopt);

    EXPECT_TRUE(run.commit().empty());
    EXPECT_EQ(bytes_of(form), "new form\r\n");
    EXPECT_EQ(bytes_of(dir_ / "FORM10001.FPR"), "library\r\n");
    EXPECT_EQ(entries(), (std::vector<std::string>{"FORM1.FRM", "FORM10001.FPR", "SUB"}));
    EXPECT_EQ(bytes_of(dir_ / "SUB" / "New.BAS"), "module\r\n");
    EXPECT_TRUE(run.sync_folders().empty());
}

// Each group of a held run is replaced or kept whole at the commit: a group
// whose rename fails gets its old files back, the groups before and after it
// are replaced.
TEST_F(HeldRunTest, AGroupThatFailsAtTheCommitKeepsItsOldFiles) {
    const fs::path a = dir_ / "A.FRM", b = dir_ / "B.FRM";
    const fs::path journal = fs::temp_directory_path() / ("korvale-held-journal-" + std::to_string(::getpid()));
    // The run: group A, then group B; the commit under a fault layer failing
    // its n-th call.
    auto run_once = [&](long n) {
        for (const auto& e : fs::directory_iterator(dir_)) fs::remove(e.path());
        put("A.FRM", "old a\r\n");
        put("B.FRM", "old b\r\n");
        HeldRun run;
        run.replace({{a, "new a\r\n"}, {dir_ / "A.FPR", "a library\r\n"}});
        run.replace({{b, "new b\r\n"}, {dir_ / "B.FPR", "b library\r\n"}});
        fs::remove(journal);
        use_file_layer(fault_layer(n, journal.string()));
        std::vector<FileError> failures = run.commit();
        use_file_layer(nullptr);
        return failures;
    };
    ASSERT_TRUE(run_once(0).empty());
    EXPECT_EQ(bytes_of(a), "new a\r\n");
    EXPECT_EQ(bytes_of(b), "new b\r\n");
    long n = 0;
    {
        std::ifstream lines(journal);
        for (std::string line; std::getline(lines, line);) {
            if (line.find("rename " + work_file_path(a).string()) != std::string::npos) n = std::stol(line);
        }
    }
    ASSERT_GT(n, 0);

    const std::vector<FileError> failures = run_once(n);
    ASSERT_EQ(failures.size(), 1u) << bytes_of(journal);
    EXPECT_NE(std::string(failures[0].what()).find(work_file_path(a).string()), std::string::npos)
        << failures[0].what();
    EXPECT_EQ(bytes_of(a), "old a\r\n");
    EXPECT_FALSE(fs::exists(dir_ / "A.FPR"));
    EXPECT_EQ(bytes_of(b), "new b\r\n");
    EXPECT_EQ(bytes_of(dir_ / "B.FPR"), "b library\r\n");
    EXPECT_EQ(entries(), (std::vector<std::string>{"A.FRM", "B.FPR", "B.FRM"}));
    fs::remove(journal);
}

// A later group that holds a newer text for a held file takes its place; when
// that group cannot be held, the earlier one has lost its work file and keeps
// its old files at the commit.
TEST_F(HeldRunTest, ANewerTextOfAHeldFileTakesItsPlace) {
    const fs::path module = put("A.BAS", "old\r\n");
    HeldRun run;
    run.replace({{module, "first\r\n"}});
    run.replace({{module, "second\r\n"}, {dir_ / "B.BAS", "b\r\n"}});
    EXPECT_EQ(run.read(module), "second\r\n");
    run.replace({{module, "second\r\n"}});  // the same text: nothing to do
    EXPECT_TRUE(run.commit().empty());
    EXPECT_EQ(bytes_of(module), "second\r\n");
    EXPECT_EQ(entries(), (std::vector<std::string>{"A.BAS", "B.BAS"}));

    run.replace({{module, "third\r\n"}});
    EXPECT_THROW(run.replace({{module, "fourth\r\n"}, {dir_ / "NOFOLDER" / "C.BAS", "c\r\n"}}), FileError);
    const std::vector<FileError> failures = run.commit();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].path(), module.string());
    EXPECT_EQ(bytes_of(module), "second\r\n");
    EXPECT_EQ(entries(), (std::vector<std::string>{"A.BAS", "B.BAS"}));
}

// A held run destroyed before its commit leaves every file as it was and no
// work file.
TEST_F(HeldRunTest, AnUncommittedRunLeavesNoWorkFile) {
    const fs::path form = put("FORM1.FRM", "old form\r\n");
    {
        HeldRun run;
        run.replace({{form, "new form\r\n", dir_ / "FORM1.F~M"}, {dir_ / "NEW.BAS", "new\r\n"}});
        EXPECT_EQ(entries(), (std::vector<std::string>{work_file_path(form, dir_ / "FORM1.F~M").filename().string(),
                                                       "FORM1.FRM",
                                                       work_file_path(dir_ / "NEW.BAS").filename().string()}));
    }
    EXPECT_EQ(bytes_of(form), "old form\r\n");
    EXPECT_EQ(entries(), std::vector<std::string>{"FORM1.FRM"});
}

// Groups held after a mark are dropped by back_to_mark: their work files
// removed, the texts before them read again, nothing of theirs replaced at
// the commit; a held file whose work file such a group took keeps its old
// text at the commit, and says so.
TEST_F(HeldRunTest, GroupsHeldAfterAMarkAreDroppedAsIfNeverHeld) {
    const fs::path a = put("A.BAS", "a old\r\n");
    const fs::path b = put("B.BAS", "b old\r\n");
    const fs::path c = put("C.BAS", "c old\r\n");
    HeldRun run;
    run.replace({{a, "a new\r\n"}});
    run.replace({{c, "c new\r\n"}});
    run.mark();
    run.replace({{b, "b new\r\n"}, {dir_ / "D.BAS", "d\r\n"}});
    run.replace({{c, "c newer\r\n"}});  // takes the work file of C.BAS
    EXPECT_EQ(run.read(c), "c newer\r\n");
    run.back_to_mark();
    EXPECT_EQ(run.read(a), "a new\r\n");
    EXPECT_TRUE(run.holds(c));
    EXPECT_EQ(run.read(b), "b old\r\n");
    EXPECT_FALSE(run.holds(dir_ / "D.BAS"));
    EXPECT_EQ(entries(),
              (std::vector<std::string>{"A.BAS", work_file_path(a).filename().string(), "B.BAS", "C.BAS"}));
    const std::vector<FileError> failures = run.commit();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].path(), c.string());
    EXPECT_EQ(bytes_of(a), "a new\r\n");
    EXPECT_EQ(bytes_of(b), "b old\r\n");
    EXPECT_EQ(bytes_of(c), "c old\r\n");
    EXPECT_EQ(entries(), (std::vector<std::string>{"A.BAS", "B.BAS", "C.BAS"}));

    // Dropping the mark keeps what was held since.
    run.mark();
    run.replace({{b, "b new\r\n"}});
    run.drop_mark();
    run.back_to_mark();
    EXPECT_TRUE(run.commit().empty());
    EXPECT_EQ(bytes_of(b), "b new\r\n");
}

// What a mark puts back besides the groups: the entries of a folder listed
// before the mark that files made since added, a folder listed since, and a
// listing dropped since.
TEST_F(HeldRunTest, AMarkPutsBackTheFolderListings) {
    fs::create_directory(dir_ / "SUB");
    fs::create_directory(dir_ / "GONE");
    put("GONE/X.BAS", "x\r\n");
    HeldRun run;
    const auto entry = [&](const fs::path& folder, const std::string& name) {
        return run.folder_entry(folder.string(), name, fold_ascii);
    };
    run.replace({{dir_ / "A.FPR", "a\r\n"}});
    EXPECT_EQ(entry(dir_, "a.fpr"), "A.FPR");
    EXPECT_EQ(entry(dir_ / "GONE", "x.bas"), "X.BAS");
    run.mark();
    run.replace({{dir_ / "B.FPR", "b\r\n"}});
    run.replace({{dir_ / "SUB" / "C.BAS", "c\r\n"}});
    EXPECT_EQ(entry(dir_, "b.fpr"), "B.FPR");
    EXPECT_EQ(entry(dir_ / "SUB", "c.bas"), "C.BAS");
    EXPECT_TRUE(run.remove(dir_ / "GONE" / "X.BAS"));
    EXPECT_EQ(entry(dir_ / "GONE", "x.bas"), std::nullopt);
    run.back_to_mark();
    EXPECT_FALSE(run.holds(dir_ / "B.FPR"));
    EXPECT_EQ(entry(dir_, "b.fpr"), std::nullopt);
    EXPECT_EQ(entry(dir_, "a.fpr"), "A.FPR");
    EXPECT_EQ(entry(dir_ / "SUB", "c.bas"), std::nullopt);
    // The run goes on from there.
    run.replace({{dir_ / "D.FPR", "d\r\n"}});
    EXPECT_TRUE(run.commit().empty());
    EXPECT_EQ(entries(), (std::vector<std::string>{"A.FPR", "D.FPR", "GONE", "SUB"}));
}

// A run of many files makes them durable side by side; a group whose work
// file is gone by then fails alone, named by that file, and keeps its old
// files; the others are replaced.
TEST_F(HeldRunTest, ManyWorkFilesAreMadeDurableTogetherAndAFailureStaysWithItsGroup) {
    HeldRun run;
    std::vector<fs::path> forms;
    for (int i = 0; i < 40; ++i) {
        const std::string base = "F" + std::to_string(i);
        forms.push_back(put(base + ".FRM", "old\r\n"));
        run.replace({{forms.back(), "new " + base + "\r\n"}, {dir_ / (base + ".FPR"), "library\r\n"}});
    }
    ASSERT_EQ(::unlink(work_file_path(dir_ / "F17.FPR").c_str()), 0);
    const std::vector<FileError> failures = run.commit();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].path(), (dir_ / "F17.FPR").string());
    EXPECT_NE(std::string(failures[0].what()).find(work_file_path(dir_ / "F17.FPR").filename().string()), std::string::npos) << failures[0].what();
    for (int i = 0; i < 40; ++i) {
        const std::string base = "F" + std::to_string(i);
        EXPECT_EQ(bytes_of(forms[static_cast<std::size_t>(i)]), i == 17 ? "old\r\n" : "new " + base + "\r\n") << base;
        EXPECT_EQ(fs::exists(dir_ / (base + ".FPR")), i != 17) << base;
    }
    EXPECT_FALSE(fs::exists(work_file_path(dir_ / "F17.FRM")));
}


}  // namespace
}  // namespace korvale::vb
