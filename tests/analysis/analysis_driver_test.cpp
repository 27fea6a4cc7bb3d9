/*
 * Takes a project's form from its choice to the saved summary table and checks the state, files,
 * log lines and message boxes left on the way. PrjFormExtract reads the project and form into the
 * shared state a, PrjAnalyze works on what it finds there, load fills a table from the result and
 * write saves it, so the tests keep that order. The log and the list of shown boxes grow from call
 * to call; a test that looks at a later step clears or counts them first. PartCountsCompute and
 * IniFolder are checked on plain values, without the fixture.
 */
#include "analysis/analysis_driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "driver_harness.h"
#include "vb/file_store.h"

namespace korvale::analysis::driver_test {
namespace {

// The closing space belongs to the text: the path of the .SMR file follows it at once, in the box
// and in the log line of a batch run.
const std::string kSmrQuestionStart = "総括表(SMR) ";

// Matches a part of a line, so callers can leave out times and prefixes; an empty list gives
// false.
bool contains(const std::vector<std::string>& lines, const std::string& part) {
    for (const auto& l : lines)
        if (l.find(part) != std::string::npos) return true;
    return false;
}

// ---- A new summary table ---------------------------------------------------------

TEST_F(DriverTest, NewTableIsProposedFromTheDisplayExample) {
    analyse("FRDATE.FRM");

    // The missing file was offered for creation (OK, information icon) and answered OK.
    ASSERT_EQ(box.shown().size(), 1u);
    // 65 is 64 for the information icon plus 1 for the OK and Cancel pair, so the creation can
    // also be refused.
    EXPECT_EQ(box.shown()[0].style, 65);
    // rfind from position 0 can match only at the start, so this tests the beginning of the prompt
    // and leaves the words after the path open.
    EXPECT_EQ(box.shown()[0].prompt.rfind(kSmrQuestionStart + form_path("FRDATE.SMR"), 0), 0u);
    EXPECT_TRUE(a.G_SmrMissing);
    EXPECT_EQ(a.err.G_RunErr, 0);
    EXPECT_FALSE(a.G_SeriousErr);

    // load returns the number of rows; without this one, reading row 0 below would mean nothing.
    ASSERT_EQ(load(), 1);
    EXPECT_EQ(table.row(0), (std::vector<std::string>{"HD", "Date", "", "2202", "日付", "10", "", "A", "L", "Y", "0",
                                                      "N", "1", "YYYY/MM/DD", ""}));
    EXPECT_EQ(table.head(0), "Hizuke");
    EXPECT_EQ(table.head(1), "BAS");  // Hizuke_Update lives in MAIN.BAS
    EXPECT_EQ(table.head(2), "ﾃﾞｰﾀｴﾝﾄﾘ");
    // The single item is a header item, so the count of its part and the total agree.
    EXPECT_EQ(a.items.G_HdN, 1);
    EXPECT_EQ(a.items.G_ItemTotalN, 1);
    EXPECT_EQ(a.form.G_HdN, 1);
}

// Both files are compared whole, so a setting that is added, dropped or moved, or a changed
// default, fails here.
TEST_F(DriverTest, NewTableIsSavedAsSummaryFileAndItemTableModule) {
    analyse("FRDATE.FRM");
    load();
    write();

    const std::vector<std::string> smr = lines_of(form_path("FRDATE.SMR"));
    // The Obj line is the table row in another order: HD and Date join to HD_Date, 日付 becomes
    // date, an empty cell becomes "-", and the format YYYY/MM/DD comes before N 1 although it
    // follows them in the row.
    const std::vector<std::string> expected_smr = {
        "Project = Hizuke",
        "MaxDetails = 0 0 0 0 1 1 0 0 0 0",
        "AppType = ﾃﾞｰﾀｴﾝﾄﾘ",
        "Height = 360",
        "FontName = ＭＳ ゴシック",
        "FontSize = 12",
        "CheckOpt = 111",
        "VirtualCtrl = 0",
        "InitValDerived = 0",
        "NullZero = 0",
        "TermCheck = 0",
        "BrightOn = 0",
        "LongItemN = 1",
        "WidCompati = 1",
        "NotYetInput = 0",
        "SprsHdClr = 0",
        "InitValTag = 0",
        "Auxili = 0101110010",
        "TabKey = 0",
        "RRelCheck = 0",
        "BdEdHigher = 1",
        "ItemColor = 0",
        "InitValOpt = 1",
        "HeadInFirst = 1",
        "UniScrl = 0",
        "NullDeUp = 1",
        "CursorScrl = 1",
        "CursorRR = 1",
        "No2Scroll = 0",
        "TitleStr = \"ドライバ試験\"",
        "SpecID = \"KORVALE\"",
        "FileSys = \"0\"",
        "Obj = HD_Date 2202 date 10 - A L Y 0 YYYY/MM/DD - N 1",
    };
    EXPECT_EQ(smr, expected_smr);

    const std::string psi = form_path("FRDATE.PSI");
    // The array counts from 0, so one item gives ReDim (0) beside a count of 1. Its text is that
    // of the Obj line up to the format, but then ends in "- 1 -", without the N.
    const std::string expected_psi =
        "Attribute VB_Name = \"Hizuke0002\"\r\n"
        "Option Explicit\r\n" +
        vb::utf8_to_cp932("'プログラム総括情報プロシジャ") +
        "\r\n"
        "\r\n"
        "Sub QN_PSIR_Hizuke() 'Generated.\r\n"
        "   ReDim QN_PSI$(0)\r\n"
        "   QN_PSIC = 1\r\n"
        "   QN_PSI$(0) = \"HD_Date 2202 date 10 - A L Y 0 YYYY/MM/DD - 1 -\"\r\n"
        "End Sub\r\n"
        "\r\n";
    // Compared as bytes because the CR LF line ends and the Shift-JIS comment are part of the
    // result, and reading by lines would hide both.
    EXPECT_EQ(bytes_of(psi), expected_psi);
    // Of all these masks only the three write bits remain, and none may be set: the module is left
    // read-only for owner, group and others.
    EXPECT_EQ(fs::status(psi).permissions() & fs::perms::all & ~(fs::perms::owner_exec | fs::perms::group_exec |
                                                                  fs::perms::others_exec) &
                  (fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write),
              fs::perms::none);
    EXPECT_FALSE(a.G_SeriousErr);
}

// The expected times are constants, so this holds only while the run's clock stands still.
TEST_F(DriverTest, AnalysisIsLoggedWithDateAndTime) {
    analyse("FRDATE.FRM");
    const std::vector<std::string> lines = log_lines();
    // Guards the indexes below, which would read past the end of a shorter log.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], std::string(80, '-'));
    EXPECT_EQ(lines[1], "◎ " + project() + " の構成要素の解析処理を開始します。2024年03月05日09:07");
    EXPECT_EQ(lines.back(), "◎ " + project() + "(FRDATE.FRM) の解析処理が完了しました。2024年03月05日09:07");
    // The label takes the file name alone, after a space, while the ini entry keeps the full path.
    EXPECT_EQ(label, " DRV.VBP");
    EXPECT_EQ(ini["Project"], project());
    EXPECT_TRUE(contains(status, ") の解析中です(50)。"));
}

TEST_F(DriverTest, QuietReanalysisLogsNoCompletion) {
    analyse("FRDATE.FRM");
    load();
    write();
    // Counted after the save, so that only lines added by the second analysis can make a
    // difference.
    const std::size_t before = log_lines().size();
    box.clear_shown();
    // Called without PrjFormExtract: the analysis works on the form still held in a. The single
    // item below shows that a repeat does not add to the items of the first pass.
    PrjAnalyze(env, "MsgLess");
    EXPECT_EQ(log_lines().size(), before);
    EXPECT_TRUE(box.shown().empty());  // the file now exists
    EXPECT_EQ(a.items.G_ItemN(), 1);
}

// ---- Busy state ----------------------------------------------------------------------

TEST_F(DriverTest, BusyStateIsLeftAsFound) {
    // Keeps each pointer change in order. The first must turn the hourglass on and the last must
    // turn it off; how often it changes in between is left open.
    std::vector<bool> pointer;
    screen.MousePointer = [&pointer](bool hourglass) { pointer.push_back(hourglass); };
    // Set before the run, so that an analysis that ended by always switching it off would be
    // caught.
    table.screen.PP.Operable = true;
    analyse("FRDATE.FRM");
    EXPECT_TRUE(table.screen.PP.Operable);
    ASSERT_FALSE(pointer.empty());
    EXPECT_TRUE(pointer.front());
    EXPECT_FALSE(pointer.back());
}

// ---- Folders and paths ---------------------------------------------------------------

TEST_F(DriverTest, CompanionFilesLieBesideTheFormWithoutIniFolders) {
    analyse("FRDATE.FRM");
    // An ini without folders gives a lone backslash, which stands for the form's own folder.
    EXPECT_EQ(a.folders.G_SmrPath, "\\");
    EXPECT_EQ(a.folders.G_ModPath, "\\");
    EXPECT_EQ(a.G_SmrFile, form_path("FRDATE.SMR"));
    // The base has no extension; the module's .PSI is put after it when the table is saved.
    EXPECT_EQ(a.G_ModBase, form_path("FRDATE"));
}

TEST_F(DriverTest, IniFoldersAreUpperCasedAndResolvedWithoutRegardToCase) {
    fs::create_directories(dir / "smrfiles");
    fs::create_directories(dir / "Modules");
    ini["SmrPath"] = (dir / "smrfiles").string();
    // One folder is given with a closing backslash and the other without; both must end in exactly
    // one.
    ini["ModPath"] = (dir / "Modules").string() + "\\";
    analyse("FRDATE.FRM");
    // The state keeps the upper-cased text, which on a case-sensitive disk names no folder; the
    // file paths below must therefore carry the names found on disk.
    EXPECT_EQ(a.folders.G_SmrPath, vb::UCase((dir / "smrfiles").string()) + "\\");
    EXPECT_EQ(a.folders.G_ModPath, vb::UCase((dir / "Modules").string()) + "\\");
    EXPECT_EQ(a.folders.G_DocPath, "\\");
    // The folders as they are on disk; the file keeps the form's own name.
    EXPECT_EQ(a.G_SmrFile, (dir / "smrfiles" / "FRDATE.SMR").string());
    EXPECT_EQ(a.G_ModBase, (dir / "Modules" / "FRDATE").string());

    load();
    write();
    // The files must land in the folders made above, under their real spelling.
    EXPECT_TRUE(fs::exists(dir / "smrfiles" / "FRDATE.SMR"));
    EXPECT_TRUE(fs::exists(dir / "Modules" / "FRDATE.PSI"));
}

TEST(IniFolderTest, FolderTexts) {
    const struct {
        const char* value;
        const char* folder;
    } cases[] = {{"", "\\"}, {"d:\\smr", "D:\\SMR\\"}, {"d:\\smr\\", "D:\\SMR\\"}, {"/home/x", "/HOME/X\\"}};
    for (const auto& c : cases) EXPECT_EQ(IniFolder(c.value), c.folder) << c.value;
}

// ---- Counts --------------------------------------------------------------------------

TEST(PartCountsTest, FirstIndexesOfTheParts) {
    // The row settings hold the last row's index, so 4 means 5 rows and 19 means 20. Each part
    // starts where the one before it ends: the Tx indexes use the C counts and the displayed rows,
    // the Px indexes the N counts and all rows.
    AnalysisState a;
    a.form.G_HdC = 3;
    a.form.G_BdC = 2;
    a.form.G_EdC = 1;
    a.form.G_TlC = 2;
    a.settings.G_BodyDspRows = 4;
    a.settings.G_BodyRows = 19;
    a.settings.G_EBodyDspRows = 1;
    a.settings.G_EBodyRows = 2;
    a.items.G_HdN = 4;
    a.items.G_BdN = 3;
    a.items.G_EdN = 1;
    a.items.G_TlN = 2;
    PartCountsCompute(a);
    const PartCounts& c = a.counts;
    // The body starts after the 3 header controls, counted from 0.
    EXPECT_EQ(c.G_BdTx, 3);
    EXPECT_EQ(c.G_EdTx, 13);                 // 3 + 5 x 2
    EXPECT_EQ(c.G_TlTx, 15);                 // 13 + 2 x 1
    // The end of the last part is the total: 15 + 2 here, and 67 + 2 for G_PxC.
    EXPECT_EQ(c.G_TxC, 17);
    EXPECT_EQ(c.G_BdPx, 4);
    EXPECT_EQ(c.G_EdPx, 64);                 // 4 + 20 x 3
    EXPECT_EQ(c.G_TlPx, 67);                 // 64 + 3 x 1
    EXPECT_EQ(c.G_PxC, 69);
    // The text forms are bare digits, without the leading space that VB's Str puts before a
    // positive number.
    EXPECT_EQ(c.G_EdTxStr, "13");
    EXPECT_EQ(c.G_EdPxStr, "64");
    EXPECT_EQ(c.G_PxCStr, "69");
    EXPECT_EQ(c.G_HdCStr, "3");
    EXPECT_EQ(c.G_BdNStr, "3");
    EXPECT_EQ(c.G_BodyRowsStr, "19");
    EXPECT_EQ(c.G_EBodyRowsStr, "2");
}

// 32767 rows of 15 items and one header item make 491506, far beyond a 16-bit VB Integer, so the
// product has to be formed in a wider type.
TEST(PartCountsTest, LargeRowCountsDoNotOverflow) {
    AnalysisState a;
    a.items.G_HdN = 1;
    a.items.G_BdN = 15;
    a.settings.G_BodyRows = 32766;
    PartCountsCompute(a);
    EXPECT_EQ(a.counts.G_PxC, 1 + 32767 * 15);
}

TEST_F(DriverTest, CountsAfterAnalysis) {
    analyse("FRBODY.FRM");
    // Each option button counts as a control of its own, which also moves the first body index to
    // 3.
    EXPECT_EQ(a.form.G_HdC, 3);  // HD_Code and two option buttons
    EXPECT_EQ(a.form.G_BdC, 2);
    EXPECT_EQ(a.counts.G_BdTx, 3);
    EXPECT_EQ(a.counts.G_BdTxStr, "3");
}

// ---- Failures --------------------------------------------------------------------------

TEST_F(DriverTest, CancelledCreationEndsTheRun) {
    // The answer has to be queued before the question comes up.
    box.push_answer(platform::vbCancel);
    choose = {form_path("FRDATE.FRM")};
    PrjFormExtract(env, "0", project());
    // The two steps are called one by one to show that the form is read normally and that only the
    // analysis, where the question is asked, ends the run.
    EXPECT_THROW(PrjAnalyze(env, "Msg"), vb::ProgramEnd);
    // finished receives true for a run that is broken off, and false for one that ends after its
    // last form.
    EXPECT_EQ(finished, std::vector<bool>{true});
    EXPECT_EQ(log_lines().back(), "● " + project() + " に関する処理が中断されました。");
}

TEST_F(DriverTest, BatchRunAnswersTheCreationQuestionOkAndLogsIt) {
    shell.G_Batch = true;
    analyse("FRDATE.FRM");
    EXPECT_TRUE(box.shown().empty());
    EXPECT_TRUE(a.G_SmrMissing);
    // With no box to show, the question goes to the log behind a "*1 " mark, and the run goes on
    // as if OK had been pressed.
    EXPECT_TRUE(contains(log_lines(), "*1 " + kSmrQuestionStart + form_path("FRDATE.SMR")));
    EXPECT_EQ(load(), 1);
}

TEST_F(DriverTest, WrongFormExtensionAsksForAnotherProject) {
    next_projects = {project()};
    // The first form start meets MAIN.BAS; the second project takes FRDATE.FRM.
    bool first = true;
    // Runs at each form start. The choice changes after the first call; with MAIN.BAS again the
    // second project would be refused as well.
    hooks.FormSlctInit = [this, &first] {
        selected = {form_path(first ? "MAIN.BAS" : "FRDATE.FRM")};
        first = false;
    };
    PrjFormExtract(env, "0", project());
    ASSERT_FALSE(box.shown().empty());
    const std::string text = box.shown()[0].prompt;
    EXPECT_NE(text.find("ﾌｫｰﾑ系ﾓｼﾞｭｰﾙ MAIN.BAS の拡張子が正しくありません。"), std::string::npos);
    EXPECT_NE(text.find("DOB のユーザドキュメントを指定してください。"), std::string::npos);
    EXPECT_NE(text.find("がプロジェクトファイルでないというエラーも考えられます。"), std::string::npos);
    // The error of the first project must not outlast the successful reading of the second.
    EXPECT_EQ(a.err.G_RunErr, 0);
    EXPECT_EQ(dialogs, std::vector<vb::Integer>{-1});
    EXPECT_EQ(a.project.G_FormFile, "FRDATE.FRM");
}

TEST_F(DriverTest, BatchRunEndsWhereItWouldAskForAnotherProject) {
    const struct {
        const char* name;
        std::vector<std::string> selected;
        const char* message;
    } cases[] = {
        {"wrong extension", {"MAIN.BAS"}, "の拡張子が正しくありません。"},
        {"no selected form", {}, "ﾌｫｰﾑ系ﾓｼﾞｭｰﾙがありません。"},
    };
    for (const auto& c : cases) {
        shell.G_Batch = true;
        // The cases share one fixture, so what the one before recorded is cleared. The log is not,
        // which does no harm: each case looks for a message of its own and for the last line.
        finished.clear();
        dialogs.clear();
        std::vector<std::string> paths;
        for (const auto& f : c.selected) paths.push_back(form_path(f));
        hooks.FormSlctInit = [this, paths] { selected = paths; };
        EXPECT_THROW(PrjFormExtract(env, "0", project()), vb::ProgramEnd) << c.name;
        EXPECT_TRUE(dialogs.empty()) << c.name;
        EXPECT_EQ(finished, std::vector<bool>{true}) << c.name;
        EXPECT_TRUE(box.shown().empty()) << c.name;
        const auto lines = log_lines();
        EXPECT_TRUE(contains(lines, c.message)) << c.name;
        EXPECT_EQ(lines.back(), "● " + project() + " に関する処理が中断されました。") << c.name;
    }
}

// A batch run passes over a selected form it cannot read: the message names
// the file, the line and the bytes, the next selected form is read with its
// own banner, and when none is left the run ends there as after its last
// form, with the serious-error status and no abort line.
TEST_F(DriverTest, BatchRunPassesOverAFormItCannotRead) {
    shell.G_Batch = true;
    std::ofstream(dir / "proj" / "BAD.FRM", std::ios::binary)
        << "VERSION 5.00\r\nBegin VB.Form FR_Bad \r\n   Caption         =   \"Caf\xE9 menu\"\r\nEnd\r\n";
    std::vector<vb::Integer> passed_over_at;
    // Removing the form from the list moves the next one into its place, which is why the index is
    // still 0 after the first form is passed over.
    hooks.FormSlctPassOver = [this, &passed_over_at](vb::Integer index) {
        passed_over_at.push_back(index);
        selected.erase(selected.begin() + index);
    };
    const std::string says = "!0 ﾌｫｰﾑ系ﾓｼﾞｭｰﾙ " + form_path("BAD.FRM") + " の 3 行目を読めません。";
    const std::string bytes = "(Shift-JIS として読めないバイト 0xE9 0x20 があります (28 バイト目))";

    // The first of two: the second is read.
    choose = {form_path("BAD.FRM"), form_path("FRDATE.FRM")};
    PrjFormExtract(env, "0", project());
    EXPECT_EQ(a.project.G_FormFile, "FRDATE.FRM");
    EXPECT_EQ(a.form.G_FormName, "FR_Hizuke");
    EXPECT_EQ(passed_over_at, std::vector<vb::Integer>{0});
    EXPECT_EQ(next_form_idx, 0);
    EXPECT_TRUE(a.messages.member_skipped);
    EXPECT_TRUE(finished.empty());
    std::vector<std::string> lines = log_lines();
    auto at = std::find(lines.begin(), lines.end(), says);
    // The message must be there with a line after it before at[1] is read.
    ASSERT_LT(at + 1, lines.end()) << ::testing::PrintToString(lines);
    EXPECT_EQ(at[1], bytes);
    // Searched from the message onwards, so the banner of the next form must follow the message
    // and not come before it.
    EXPECT_TRUE(contains(std::vector<std::string>(at, lines.end()),
                         "◎ " + project() + "(FRDATE.FRM) の構成要素の解析処理を開始します。"));

    // The last: the run ends.
    passed_over_at.clear();
    a.messages.member_skipped = false;
    choose = {form_path("FRDATE.FRM"), form_path("BAD.FRM")};
    PrjFormExtract(env, "0", project());
    PrjAnalyze(env, "Msg");
    next_form_idx = 1;
    // Caught by hand rather than with EXPECT_THROW, because the status inside the exception is
    // checked too.
    try {
        PrjFormExtract(env, "1", "");
        ADD_FAILURE() << "the run did not end";
    } catch (const vb::ProgramEnd& end) {
        EXPECT_EQ(end.status(), 2);
    }
    EXPECT_EQ(passed_over_at, std::vector<vb::Integer>{1});
    EXPECT_TRUE(a.messages.member_skipped);
    EXPECT_EQ(finished, std::vector<bool>{false});
    lines = log_lines();
    // The log holds both runs, with one message from each.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), says), 2);
    EXPECT_FALSE(contains(lines, "に関する処理が中断されました。"));
    EXPECT_TRUE(dialogs.empty());
}

TEST_F(DriverTest, ProjectThatCannotBeReadEndsABatchRun) {
    shell.G_Batch = true;
    EXPECT_THROW(PrjFormExtract(env, "0", project("NONE.VBP")), vb::ProgramEnd);
    EXPECT_EQ(finished, std::vector<bool>{true});
    // With no other project to turn to, the error code stays set, unlike in the runs that go on
    // with a second project.
    EXPECT_EQ(a.err.G_RunErr, kErrProjectOpen);
}

TEST_F(DriverTest, ProjectWithoutFormsOffersTheOpenDialog) {
    // The project lists a module but no form, so nothing is left to choose from.
    vb::write_text_file(dir / "proj" / "NOFORM.VBP", {"Type=Exe", "Module=MAIN; MAIN.BAS", "Startup=\"Sub Main\""});
    next_projects = {project()};
    PrjFormExtract(env, "0", project("NOFORM.VBP"));
    ASSERT_FALSE(box.shown().empty());
    const std::string none_found = "生成対象のﾌｫｰﾑ系ﾓｼﾞｭｰﾙが見つかりません。\r\nプロジェクトの指定 " +
                                   project("NOFORM.VBP") + " が誤っているかもりません。";
    EXPECT_EQ(box.shown()[0].prompt, none_found);
    EXPECT_EQ(dialogs, std::vector<vb::Integer>{-1});
    // The second project lists only its own forms.
    EXPECT_EQ(offered.size(), 4u);
    EXPECT_EQ(a.project.G_ProjPath, project());

    // Form modules passed over are named below the message, with the rule.
    box.clear_shown();
    passed_over = "Form1.frm (オブジェクト名 Form1 が FR_ で始まっていません)";
    // Filled again for the second round, which asks for a project once more.
    next_projects = {project()};
    PrjFormExtract(env, "0", project("NOFORM.VBP"));
    ASSERT_FALSE(box.shown().empty());
    EXPECT_EQ(box.shown()[0].prompt, none_found + "\r\n\r\n" +
                                         "次のﾌｫｰﾑ系ﾓｼﾞｭｰﾙは生成の対象になりません(対象となるのは、オブジェクト名が FR_ "
                                         "で始まるフォームとユーザドキュメントです)。\r\n" +
                                         passed_over);
}

// ---- Modes "1" and "2" ----------------------------------------------------------------------

TEST_F(DriverTest, NextFormLogsItsBanner) {
    choose = {form_path("FRDATE.FRM"), form_path("FROPT.FRM")};
    PrjFormExtract(env, "0", project());
    PrjAnalyze(env, "Msg");
    next_form_idx = 1;
    // Mode "1" is given no project path: it goes on in the open project with the form at
    // next_form_idx.
    PrjFormExtract(env, "1", "");
    EXPECT_EQ(a.project.G_FormFile, "FROPT.FRM");
    EXPECT_EQ(a.form.G_FormName, "FR_Opt");
    EXPECT_TRUE(contains(log_lines(), "◎ " + project() + "(FROPT.FRM) の構成要素の解析処理を開始します。"));
    // The analysis of the first form had set it, as that form had no .SMR file.
    EXPECT_FALSE(a.G_SmrMissing);  // reset for the new form
}

TEST_F(DriverTest, FormReadAgainKeepsItsControlsWithoutDuplicates) {
    analyse("FRBODY.FRM");
    std::vector<std::string> names;
    for (const auto& r : a.controls.G_Obj) names.push_back(r.ObjName);
    // Mode "2" reads the current form again over the controls already held.
    PrjFormExtract(env, "2", "");
    std::vector<std::string> again;
    for (const auto& r : a.controls.G_Obj) again.push_back(r.ObjName);
    // Joined and upper-cased, the names may differ in case but not in number or order.
    EXPECT_EQ(vb::UCase(vb::Join(again, ",")), vb::UCase(vb::Join(names, ",")));
    EXPECT_FALSE(a.G_SeriousErr);
}

// ---- Module scan ---------------------------------------------------------------------

TEST_F(DriverTest, ModelModuleExtensionsGetAdviceOnlyInMsgMode) {
    vb::write_text_file(dir / "proj" / "MODEL.DXX", {"Attribute VB_Name = \"MODEL\"", "Option Explicit"});
    vb::write_text_file(dir / "proj" / "LIST.FRS", {"VERSION 5.00"});
    vb::write_text_file(dir / "proj" / "ADV.VBP",
                        {"Type=Exe", "Form=FRDATE.FRM", "Module=MODEL; MODEL.DXX", "Form=LIST.FRS",
                         "Startup=\"FR_Hizuke\""});
    choose = {form_path("FRDATE.FRM")};
    PrjFormExtract(env, "0", project("ADV.VBP"));
    // Drops whatever the reading of the form has shown, so that the boxes below come from the
    // analysis alone.
    box.clear_shown();
    PrjAnalyze(env, "Msg");
    const auto shown = boxes();
    EXPECT_TRUE(contains(shown, "\"MODEL.DXX\" の拡張子を \"d01\", \"d02\" または \"d03\" などに変更することをお勧めいたします。"));
    EXPECT_TRUE(contains(shown, "\"LIST.FRS\" の拡張子を \"dem\", \"dbm\" または \"frm\" に変更することをお勧めいたします。"));

    box.clear_shown();
    PrjAnalyze(env, "MsgLess");
    EXPECT_FALSE(contains(boxes(), "お勧めいたします"));
}

TEST_F(DriverTest, VirtualControlsOfAnEarlierMergeAreDropped) {
    analyse("FRDATE.FRM");
    CtrlRec rec;
    rec.ObjName = "HV_Extra";
    rec.ObjClass = "VirtualCtrl";
    // Stands in for what a merge leaves behind: a control that is not in the form file, marked by
    // its class.
    a.controls.G_Obj.insert(a.controls.G_Obj.begin(), rec);
    PrjAnalyze(env, "MsgLess");
    for (const auto& r : a.controls.G_Obj) EXPECT_NE(vb::UCase(r.ObjName), "HV_EXTRA");
}

TEST_F(DriverTest, ToolModeEndsForTovbRuns) {
    // Both flags are set, since the test is about a tool mode that a /TOVB run has to leave.
    shell.G_ToolMode = true;
    shell.G_TovbRun = true;
    command = "/TOVB " + project();
    analyse("FRDATE.FRM");
    EXPECT_FALSE(shell.G_ToolMode);
}

}  // namespace
}  // namespace korvale::analysis::driver_test

namespace korvale::analysis::driver_test {
namespace {

// The example project: every form analysed, loaded, saved and read back.
TEST_F(DriverTest, ExampleProjectRoundTrip) {
    const fs::path examples = fs::path(KORVALE_FIXTURES_DIR).parent_path().parent_path() / "examples";
    // Works on a copy, because saving writes files beside the forms.
    fs::copy(examples, dir / "example", fs::copy_options::recursive);
    const std::string vbp = (dir / "example" / "SAMPLE.VBP").string();
    for (const char* form : {"URIAGE.FRM", "TOKUI.FRM"}) {
        SCOPED_TRACE(form);
        choose = {(dir / "example" / form).string()};
        PrjFormExtract(env, "0", vbp);
        PrjAnalyze(env, "Msg");
        ASSERT_EQ(a.err.G_RunErr, 0);
        // The two passes use separate screens, so cells left from the first load cannot pass for
        // those of the second.
        SummaryScreen first;
        const int rows = load(first);
        ASSERT_GT(rows, 0);
        write(first);
        ASSERT_FALSE(a.G_SeriousErr);
        // Analyses again after the save, so that the second load has to give back what was
        // written.
        PrjAnalyze(env, "MsgLess");
        SummaryScreen again;
        // The row counts must agree before the rows are compared one by one.
        ASSERT_EQ(load(again), rows);
        for (int r = 0; r < rows; ++r) EXPECT_EQ(again.row(r), first.row(r)) << "row " << r;
    }
}

}  // namespace
}  // namespace korvale::analysis::driver_test
