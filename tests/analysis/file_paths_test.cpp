/*
 * Exercises the path splitting functions, the lookup of Windows-style paths on a case-sensitive
 * disk, and the helpers that open, copy and delete files. The fixture builds a scratch folder; the
 * tests put raw bytes into it, call a helper through the shared disk and message log, and then
 * compare the files on disk, the recorded boxes and the log. Failed opens are told apart by the
 * Visual Basic error number that the helper returns, while a failed copy is checked through its
 * box and its log line.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "analysis/file_paths.h"
#include "analysis/message_log.h"
#include "platform/message_box.h"
#include "support/analysis_messages.h"
#include "support/test_files.h"
#include "vb/cp932.h"

namespace korvale::analysis {
namespace {

namespace fs = std::filesystem;
using platform::MessageBoxRequest;

// The extension is looked for after the last separator, so the dot of the folder in "C:\A.DIR\B"
// does not count and the path stays whole. A final dot gives an empty extension, yet PathExtCut
// still removes it: "B." becomes "B". Both "\" and "/" separate folders, even mixed in one path.
TEST(PathSplitting, FileNameExtensionAndComma) {
    struct Case {
        const char* path;
        const char* file_name;
        const char* ext;
        const char* ext_cut;
    } cases[] = {
        {"C:\\A\\B.FRM", "B.FRM", "FRM", "C:\\A\\B"},
        {"B.FRM", "B.FRM", "FRM", "B"},
        {"C:\\A\\", "", "", "C:\\A\\"},
        {"C:\\A.DIR\\B", "B", "", "C:\\A.DIR\\B"},
        {"B.", "B.", "", "B"},
        {"B.TAR.GZ", "B.TAR.GZ", "GZ", "B.TAR"},
        {".X", ".X", "X", ""},
        {"", "", "", ""},
        // host paths and project lines written with "/"
        {"/home/u/proj.d/A.VBP", "A.VBP", "VBP", "/home/u/proj.d/A"},
        {"/home/u/proj.d/README", "README", "", "/home/u/proj.d/README"},
        {"..\\common/x.bas", "x.bas", "bas", "..\\common/x"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PathFileName(c.path), c.file_name) << c.path;
        EXPECT_EQ(PathExtGet(c.path), c.ext) << c.path;
        EXPECT_EQ(PathExtCut(c.path), c.ext_cut) << c.path;
    }
    // One trailing comma is removed, not a run of them: "A,B,," keeps its first trailing comma.
    EXPECT_EQ(CommaCut("A,B,,"), "A,B,");
    EXPECT_EQ(CommaCut("A,B"), "A,B");
    EXPECT_EQ(CommaCut(","), "");
    EXPECT_EQ(CommaCut(""), "");
}

class FileHelpersTest : public ::testing::Test, protected test_support::AnalysisMessages {
protected:
    void SetUp() override {
        dir = test_support::FreshTestDir("korvale_paths_");
        fs::create_directories(dir / "Proj" / "Forms");
        log_in(dir);
    }
    // The log is closed before its folder goes. Restoring the owner's rights on the folder is
    // enough, because POSIX asks for write permission on the folder, not on the file, when a
    // read-only file is deleted.
    void TearDown() override {
        LogClose(log);
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir);
    }

    std::string d() const { return dir.string(); }
    void write(const fs::path& p, const std::string& bytes) {
        std::ofstream out(p, std::ios::binary);
        out << bytes;
    }
    static std::string read(const fs::path& p) { return test_support::ReadFileBytes(p); }
    static void make_read_only(const fs::path& p) {
        fs::permissions(p, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
    }
    // Closes the log first, so that what was written to it is in the file when it is read.
    std::string log_text() {
        LogClose(log);
        return read(dir / "KORVALE.LOG");
    }

    fs::path dir;
};

// Every part of the path is matched without regard to case, full-width letters included, and "\"
// becomes "/". A part that is not found keeps its given spelling while the parts before it are
// still corrected: "/proj/NoDir\X.frm" gives "/Proj/NoDir/X.frm".
TEST_F(FileHelpersTest, WindowsPathsResolveOnTheHostWithoutRegardToCase) {
    write(dir / "Proj" / "Forms" / "FR_Main.frm", "x");
    write(dir / "Proj" / "Ａｂ.txt", "x");
    struct Case {
        std::string given, resolved;
    } cases[] = {
        {d() + "/proj\\FORMS\\fr_main.FRM", d() + "/Proj/Forms/FR_Main.frm"},
        {d() + "\\Proj\\Forms\\FR_Main.frm", d() + "/Proj/Forms/FR_Main.frm"},
        {d() + "/PROJ/ａＢ.TXT", d() + "/Proj/Ａｂ.txt"},
        {d() + "/proj/Forms/New.frm", d() + "/Proj/Forms/New.frm"},  // a file to be made keeps its name
        {d() + "/proj/NoDir\\X.frm", d() + "/Proj/NoDir/X.frm"},
        {d() + "/proj/forms/", d() + "/Proj/Forms/"},
        {d() + "/proj/forms/../Forms/fr_main.frm", d() + "/Proj/Forms/../Forms/FR_Main.frm"},
        // Host paths whose folder exists as written.
        {d() + "/Proj/Forms/FR_Main.frm", d() + "/Proj/Forms/FR_Main.frm"},
        {d() + "/Proj/Forms/fr_MAIN.frm", d() + "/Proj/Forms/FR_Main.frm"},
        {d() + "/Proj/Forms/New.frm", d() + "/Proj/Forms/New.frm"},
        {d() + "/Proj/Forms/..", d() + "/Proj/Forms/.."},
        {d() + "/Proj/forms", d() + "/Proj/Forms"},
    };
    for (const Case& c : cases) EXPECT_EQ(resolve_path(disk, c.given), c.resolved) << c.given;
}

// No file is spelled "a.FRM", so all three match without case. Capitals come before small letters
// in byte order, which puts "A.FRM" ahead of "A.frm" and "a.frm"; the answer must not hang on the
// order in which the folder lists its files.
TEST_F(FileHelpersTest, ExactNameWinsAndOtherwiseTheFirstInByteOrder) {
    write(dir / "a.frm", "1");
    write(dir / "A.FRM", "2");
    write(dir / "A.frm", "3");
    EXPECT_EQ(resolve_path(disk, d() + "/a.frm"), d() + "/a.frm");
    EXPECT_EQ(resolve_path(disk, d() + "/a.FRM"), d() + "/A.FRM");
}

TEST_F(FileHelpersTest, FileExistCountsOnlyReadableFiles) {
    write(dir / "Proj" / "A.VBP", "x");
    EXPECT_TRUE(FileExist(disk, d() + "\\proj\\a.vbp"));
    EXPECT_FALSE(FileExist(disk, ""));
    EXPECT_FALSE(FileExist(disk, d() + "/Proj"));  // a folder
    EXPECT_FALSE(FileExist(disk, d() + "/Proj/B.VBP"));
}

TEST_F(FileHelpersTest, FileKillDeletesButPassesOverMissingAndReadOnlyFiles) {
    write(dir / "Proj" / "A.PSI", "x");
    write(dir / "Proj" / "B.PSI", "x");
    // The folder stays writable, so the system itself would allow the deletion. FileKill has to
    // look at the file's own permission for B.PSI to survive.
    make_read_only(dir / "Proj" / "B.PSI");
    FileKill(disk, d() + "/proj/a.psi");
    FileKill(disk, d() + "/proj/b.psi");
    FileKill(disk, d() + "/proj/c.psi");
    FileKill(disk, d() + "/Proj");
    EXPECT_FALSE(fs::exists(dir / "Proj" / "A.PSI"));
    EXPECT_TRUE(fs::exists(dir / "Proj" / "B.PSI"));
    EXPECT_TRUE(fs::is_directory(dir / "Proj"));
}

TEST_F(FileHelpersTest, FileCopyAttrCopiesBytesAndReadOnlyState) {
    // The length 5 is given because the text starts with a NUL, which would otherwise end it. The
    // NUL and the bytes above 0x7F would show up a copy made through a text conversion.
    write(dir / "Proj" / "A.FRX", std::string("\x00\x82\xa0\r\n", 5));
    make_read_only(dir / "Proj" / "A.FRX");
    write(dir / "Doc.frx", "old");
    // The target is spelled in another case on purpose: the copy must land in the existing Doc.frx
    // and not beside it.
    FileCopyAttr(m, disk, d() + "/proj/a.frx", d() + "/doc.FRX");
    EXPECT_EQ(read(dir / "Doc.frx"), std::string("\x00\x82\xa0\r\n", 5));
    EXPECT_EQ(fs::status(dir / "Doc.frx").permissions() & fs::perms::owner_write, fs::perms::none);
    EXPECT_TRUE(box.shown().empty());
}

TEST_F(FileHelpersTest, FailedCopyIsReportedAndLeavesTheTargetAsItWas) {
    write(dir / "T.frx", "old");
    make_read_only(dir / "T.frx");
    write(dir / "S.frx", "new");
    FileCopyAttr(m, disk, d() + "/missing.frx", d() + "/T.frx");
    FileCopyAttr(m, disk, d() + "/S.frx", d() + "/T.frx");  // read-only target
    EXPECT_EQ(read(dir / "T.frx"), "old");
    ASSERT_EQ(box.shown().size(), 2u);
    EXPECT_EQ(box.shown()[0].style, 48);
    EXPECT_EQ(box.shown()[0].prompt, "ファイル \"" + d() + "/missing.frx\" を \"" + d() +
                                         "/T.frx\" にコピーできません。\r\n   (ファイルが見つかりません。)");
    // A prefix test: rfind from position 0 succeeds only at the start. The reason in brackets is
    // left open for the read-only target.
    EXPECT_EQ(box.shown()[1].prompt.rfind("ファイル \"" + d() + "/S.frx\" を \"" + d() + "/T.frx\" にコピーできません。", 0),
              0u);
    EXPECT_EQ(log_text().substr(0, 3), "!0 ");
}

TEST_F(FileHelpersTest, OpenForInputOfAMissingFileReportsAndLogs) {
    VbFile file;
    // The numbers are those of Visual Basic: 53 for a missing file, 76 for a missing folder, 75
    // when the path names a folder. The box holds UTF-8, the log the same text in code page 932
    // after "!0 ".
    EXPECT_EQ(FileOpenMsg(m, disk, d() + "/Proj/A.VBP", OpenMode::Input, file, "ﾌﾟﾛｼﾞｪｸﾄ ﾌｧｲﾙ"), 53);
    EXPECT_FALSE(file.IsOpen());
    const std::string message =
        "ﾌﾟﾛｼﾞｪｸﾄ ﾌｧｲﾙ \"" + d() + "/Proj/A.VBP\" がオープンできません。\r\n   (ファイルが見つかりません。)";
    ASSERT_EQ(box.shown().size(), 1u);
    EXPECT_EQ(box.shown()[0], (MessageBoxRequest{message, 48, "KORVALE"}));
    const std::string logged = log_text();
    EXPECT_EQ(logged.substr(0, 3), "!0 ");
    EXPECT_EQ(logged, vb::utf8_to_cp932("!0 " + message) + "\r\n");

    EXPECT_EQ(FileOpenMsg(m, disk, d() + "/NoDir/A.VBP", OpenMode::Input, file, "x"), 76);
    EXPECT_EQ(FileOpenMsg(m, disk, d() + "/Proj", OpenMode::Input, file, "x"), 75);
}

// A named pipe is refused at once (never waited on for a writer), as is a device.
TEST_F(FileHelpersTest, OpenForInputOfAPipeOrADeviceIsRefused) {
    ASSERT_EQ(::mkfifo((dir / "P.SMR").c_str(), 0600), 0);
    // /dev/zero has no end, so a reader that took it for a text file would never return.
    for (const std::string& odd : {d() + "/P.SMR", std::string("/dev/zero")}) {
        VbFile file;
        box.clear_shown();
        EXPECT_EQ(FileOpenMsg(m, disk, odd, OpenMode::Input, file, "x"), 57) << odd;
        EXPECT_FALSE(file.IsOpen());
        ASSERT_EQ(box.shown().size(), 1u);
        EXPECT_NE(box.shown()[0].prompt.find("通常のファイルではありません"), std::string::npos) << box.shown()[0].prompt;
    }
}

// With 0 as the last argument the box also asks whether to go on reporting, and its style is 51,
// the usual 48 plus 3 for Yes, No and Cancel. No sets G_OpenErrQuiet: later failures still return
// 53 but go to the log alone.
TEST_F(FileHelpersTest, AnswerNoMakesLaterOpenFailuresLogOnlyAndCancelGivesMinusOne) {
    VbFile file;
    box.push_answer(platform::vbNo);
    EXPECT_EQ(FileOpenMsg(m, disk, d() + "/a.bas", OpenMode::Input, file, "ﾓｼﾞｭｰﾙ", 0), 53);
    ASSERT_EQ(box.shown().size(), 1u);
    EXPECT_EQ(box.shown()[0].style, 51);
    EXPECT_NE(box.shown()[0].prompt.find("\r\n\r\nところで、この種のエラーを引き続きご通知しますか？"), std::string::npos);
    EXPECT_TRUE(state.G_OpenErrQuiet);
    EXPECT_EQ(FileOpenMsg(m, disk, d() + "/b.bas", OpenMode::Input, file, "ﾓｼﾞｭｰﾙ", 0), 53);
    EXPECT_EQ(box.shown().size(), 1u);  // logged only
    EXPECT_NE(log_text().find(vb::utf8_to_cp932("!0 ﾓｼﾞｭｰﾙ \"" + d() + "/b.bas\"")), std::string::npos);

    // While the flag is set no box appears, so the Cancel answer would never be asked for. Cancel
    // replaces the error number with -1.
    state.G_OpenErrQuiet = false;
    box.push_answer(platform::vbCancel);
    EXPECT_EQ(FileOpenMsg(m, disk, d() + "/c.bas", OpenMode::Input, file, "ﾓｼﾞｭｰﾙ", 0), -1);
}

TEST_F(FileHelpersTest, ReportFileFailureIsACriticalBoxWithoutALogLineEvenInBatch) {
    shell.G_Batch = true;
    VbFile file;
    EXPECT_EQ(FileOpenMsg(m, disk, d() + "/NoDir/A.DOC", OpenMode::Output, file, "ﾚﾎﾟｰﾄ ﾌｧｲﾙ"), 76);
    ASSERT_EQ(box.shown().size(), 1u);
    EXPECT_EQ(box.shown()[0].style, 16);
    // The log file is absent although SetUp prepared the log, which proves that no line was
    // written.
    EXPECT_FALSE(fs::exists(dir / "KORVALE.LOG"));
}

TEST_F(FileHelpersTest, InputReadsShiftJisLinesAndOutputWritesThemOnClose) {
    write(dir / "Proj" / "A.BAS", vb::utf8_to_cp932("Attribute VB_Name = \"漢字\"\r\nEnd\n"));
    VbFile in;
    ASSERT_EQ(FileOpenMsg(m, disk, d() + "/proj/a.bas", OpenMode::Input, in, "ﾓｼﾞｭｰﾙ"), 0);
    EXPECT_EQ(in.Path(), dir / "Proj" / "A.BAS");
    EXPECT_EQ(in.LineInput(), "Attribute VB_Name = \"漢字\"");
    EXPECT_EQ(in.LineInput(), "End");
    EXPECT_TRUE(in.Eof());
    EXPECT_THROW(in.LineInput(), vb::VbError);

    VbFile out;
    ASSERT_EQ(FileOpenMsg(m, disk, d() + "/Proj/B.DOC", OpenMode::Output, out, "ﾄﾞｷｭﾒﾝﾄ"), 0);
    out.Print("一行目");
    out.Print("");
    EXPECT_FALSE(fs::exists(dir / "Proj" / "B.DOC"));  // nothing on disk before Close
    out.Close();
    EXPECT_EQ(read(dir / "Proj" / "B.DOC"), vb::utf8_to_cp932("一行目") + "\r\n\r\n");
    EXPECT_TRUE(box.shown().empty());
}

TEST_F(FileHelpersTest, OutputOverAReadOnlyFileOrIntoAMissingFolderFails) {
    // The old content must survive, so the refusal has to come before the file is emptied.
    write(dir / "RO.DOC", "keep");
    make_read_only(dir / "RO.DOC");
    VbFile out;
    EXPECT_EQ(FileOpenMsg(m, disk, d() + "/RO.DOC", OpenMode::Output, out, "x"), 70);
    EXPECT_EQ(FileOpenMsg(m, disk, d() + "/none/B.DOC", OpenMode::Output, out, "x"), 76);
    EXPECT_EQ(read(dir / "RO.DOC"), "keep");
}

TEST_F(FileHelpersTest, TextThatIsNotShiftJisFailsTheOpenNamingTheLine) {
    write(dir / "Bad.frm", "VERSION 5.00\r\nCaption = \"\x82\x20\"\r\n");
    VbFile in;
    EXPECT_EQ(FileOpenMsg(m, disk, d() + "/Bad.frm", OpenMode::Input, in, "ﾌｫｰﾑ"), 57);
    EXPECT_FALSE(in.IsOpen());
    ASSERT_EQ(box.shown().size(), 1u);
    EXPECT_NE(box.shown()[0].prompt.find("Bad.frm(2)"), std::string::npos) << box.shown()[0].prompt;
}

TEST_F(FileHelpersTest, RandomRecordsReadAndWriteBack) {
    write(dir / "Keys.TXT", "F1 = Help      F2 = Save      ");
    VbFile file;
    // With a record length of 15 the 30 bytes make two records, numbered from 1. Reading record 3
    // gives 15 NULs instead of an error, and writing the 9 characters of "F3 = Quit" there fills
    // the record with 6 NULs.
    ASSERT_EQ(FileOpenMsg(m, disk, d() + "/keys.txt", OpenMode::Random, file, "ﾌｧｲﾙ", 15), 0);
    EXPECT_EQ(file.RecordCount(), 2);
    EXPECT_EQ(file.Get(2), "F2 = Save      ");
    EXPECT_EQ(file.Get(3), std::string(15, '\0'));
    file.Put(3, "F3 = Quit");
    file.Close();
    EXPECT_EQ(read(dir / "Keys.TXT"),
              "F1 = Help      F2 = Save      F3 = Quit" + std::string(6, '\0'));
}

}  // namespace
}  // namespace korvale::analysis
