// The korvale program run as a user runs it, with no display: the batch run of
// the example project on a copy of it, and the runs that must end at once.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "generated_form_text.h"
#include "support/generated_module_check.h"
#include "support/korvale_process.h"
#include "vb/cp932.h"
#include "vb/strings.h"

namespace {

namespace fs = std::filesystem;

const std::string kSeparator(80, '-');

struct Folder {
    Folder() {
        static int serial = 0;
        path = korvale::test_support::FreshTestDir("korvale_e2e_", "_" + std::to_string(++serial));
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path path;
};

using Outcome = korvale::test_support::KorvaleOutcome;

// Runs korvale with args, KORVALE_HOME = home, in folder cwd, without a
// display; killed after a minute (a run must never wait).
Outcome run_korvale(const std::vector<std::string>& args, const fs::path& home, const fs::path& cwd) {
    return korvale::test_support::RunKorvale(args, home, cwd, cwd / "stderr.txt");
}

std::vector<std::string> log_lines(const fs::path& file) { return korvale::test_support::SjisFileLines(file); }

// How often the text stands in s.
int count_sub(const std::string& s, const std::string& text) {
    int n = 0;
    for (std::size_t at = s.find(text); at != std::string::npos; at = s.find(text, at + text.size())) ++n;
    return n;
}

bool has_line(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// A line that is prefix followed by the log's date and time.
bool has_dated_line(const std::vector<std::string>& lines, const std::string& prefix) {
    static const std::regex stamp("^[0-9]{4}年[0-9]{2}月[0-9]{2}日[0-9]{2}:[0-9]{2}$");
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.rfind(prefix, 0) == 0 && std::regex_match(line.substr(prefix.size()), stamp);
    });
}

// What the generated-module checker finds in every module a run of the
// example writes (the framework's routines, which the example lacks, aside).
std::vector<std::string> example_module_problems(const fs::path& dir) {
    std::vector<korvale::test_support::ModuleText> modules;
    for (const char* file : {"URIAGE.FRM", "URIAGE.FPR", "URIAGE.PSI", "TOKUI.FRM", "TOKUI.FPR", "TOKUI.PSI", "TOKUI.Dxx",
                             "TOKUI.des"})
        modules.push_back(korvale::test_support::ReadModule(dir / file));
    return korvale::test_support::WithoutPendingLibraryCalls(modules, {"URIAGE", "TOKUI"});
}

// The example project on a copy in a temporary folder, which is also the
// program folder; the program runs from another folder.
struct ExampleRun : ::testing::Test {
    ExampleRun() {
        fs::copy(KORVALE_EXAMPLES_DIR, home.path, fs::copy_options::recursive);
        fs::create_directories(cwd);
    }
    // Appends the text (UTF-8) to a form of the copy; its new bytes.
    std::string append(const char* form, const std::string& text) const {
        std::string bytes = korvale::test_support::ReadFileBytes(home.path / form);
        if (bytes.size() >= 2 && bytes.compare(bytes.size() - 2, 2, "\r\n") != 0) bytes += "\r\n";
        bytes += korvale::vb::utf8_to_cp932(text);
        std::ofstream(home.path / form, std::ios::binary | std::ios::trunc) << bytes;
        return bytes;
    }
    Folder home;
    fs::path cwd = home.path / "cwd";
    std::string project = (home.path / "SAMPLE.VBP").string();
    fs::path log = home.path / "KORVALE.LOG";
};

TEST_F(ExampleRun, MakeRunsStartUpAnalysisAndTheBatchLoop) {
    const Outcome out = run_korvale({"/make", project}, home.path, cwd);
    ASSERT_NE(out.status, -1) << "the batch run did not end by itself";
    ASSERT_TRUE(fs::exists(log)) << out.errors;
    EXPECT_FALSE(fs::exists(cwd / "KORVALE.LOG"));
    const std::vector<std::string> lines = log_lines(log);
    ASSERT_GE(lines.size(), 3u);

    // The analysis of the project and of each selected form.
    EXPECT_EQ(lines.front(), kSeparator);
    EXPECT_TRUE(has_dated_line(lines, "◎ " + project + " の構成要素の解析処理を開始します。")) << lines[1];
    for (const char* form : {"URIAGE.FRM", "TOKUI.FRM"}) {
        const std::string at = project + "(" + form + ")";
        EXPECT_TRUE(has_dated_line(lines, "◎ " + at + " の解析処理が完了しました。")) << form;
        // The batch loop reached the form's generation.
        EXPECT_TRUE(has_dated_line(lines, "◎ " + at + " の構成要素の生成処理を開始します。")) << form;
    }
    // The summary tables were saved before generating.
    EXPECT_TRUE(fs::exists(home.path / "URIAGE.SMR"));
    EXPECT_TRUE(fs::exists(home.path / "TOKUI.SMR"));
    // The end of the run.
    EXPECT_EQ(lines.back(), kSeparator);

    // Every form generated, the run ends with status 0.
    EXPECT_EQ(out.status, 0) << out.errors;
    std::vector<korvale::test_support::ModuleText> modules;
    for (const char* form : {"URIAGE", "TOKUI"}) {
        EXPECT_TRUE(has_dated_line(lines, "◎ " + project + "(" + form + ".FRM) の生成処理が完了しました。")) << form;
        for (const char* ext : {".FRM", ".FPR", ".PSI"})
            modules.push_back(korvale::test_support::ReadModule(home.path / (std::string(form) + ext)));
        // The form-level procedures of the screen.
        const std::string text =
            korvale::vb::cp932_to_utf8(korvale::test_support::ReadFileBytes(home.path / (std::string(form) + ".FRM")));
        for (const char* header : {"Private Sub Form_Activate() 'Generated.\r\n", "Private Sub Form_Load() 'Generated.\r\n",
                                   "Private Sub Form_Resize() 'Generated.\r\n",
                                   "Private Sub Form_Unload(Cancel As Integer) 'Generated.\r\n"})
            EXPECT_NE(text.find(header), std::string::npos) << form << " " << header;
    }
    // The customer master asks for model code of a random file: its
    // screen-parts module and the access module of its data.
    for (const char* ext : {".Dxx", ".des"}) {
        ASSERT_TRUE(fs::exists(home.path / (std::string("TOKUI") + ext))) << ext;
        modules.push_back(korvale::test_support::ReadModule(home.path / (std::string("TOKUI") + ext)));
    }
    const auto problems = korvale::test_support::WithoutPendingLibraryCalls(modules, {"URIAGE", "TOKUI"});
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
    // The hand-made procedure of the example is kept as it was.
    const std::string uriage = korvale::vb::cp932_to_utf8(korvale::test_support::ReadFileBytes(home.path / "URIAGE.FRM"));
    EXPECT_NE(uriage.find("Private Sub LB_Gokei_DblClick() 'HANDMADE\r\n"
                          "    '「合計」の見出しをダブルクリックすると、税込みの金額を知らせる\r\n"),
              std::string::npos);
    // The items have their event procedures: a head item (item 0), a body
    // item (the third of five per row, four head controls before the rows)
    // and the tail item (after three shown rows of five body controls and two
    // of one extended-body control; cell 4 + 10 * 5 + 5 * 1), which sends the
    // cursor back to an incomplete head.
    for (const char* procedure :
         {"Private Sub HD_DenNo_KeyDown(KeyCode As Integer, Shift As Integer) 'Generated.\r\n"
          "   If QN_KeyDown_URIAGE(HD_DenNo, KeyCode, Shift, CP_URIAGE(0).TpStr) Then\r\n"
          "      Call QN_Check_URIAGE_DenNo(QN_Val3(CP_URIAGE(0), (HD_DenNo)), Cn_Status6, True, True)\r\n"
          "   End If\r\n"
          "End Sub\r\n\r\n",
          "Private Sub BD_SURYO_KeyPress(Index As Integer, KeyAscii As Integer) 'Generated.\r\n"
          "   If PP_URIAGE.Tx <> 6 + 5 * Index Then Beep: KeyAscii = 0: Exit Sub\r\n"
          "   Call QN_KeyPress(PP_URIAGE, CP_URIAGE(PP_URIAGE.Px), BD_SURYO(Index), KeyAscii)\r\n"
          "End Sub\r\n\r\n",
          "Private Sub TL_Gokei_GotFocus() 'Generated.\r\n"
          "   PP_URIAGE.ExTx = PP_URIAGE.Tx\r\n"
          "   If PP_URIAGE.ExTx = -1 Then TX_CursorRest.TabStop = False\r\n"
          "   PP_URIAGE.Tx = 21\r\n"
          "   PP_URIAGE.De2 = -1\r\n"
          "   PP_URIAGE.Px = 59\r\n"
          "   If Not PP_URIAGE.Operable Then Exit Sub\r\n"
          "   Wk_Int = QN_GotFocus(PP_URIAGE, CP_URIAGE(59), TL_Gokei)\r\n"
          "   If Wk_Int >= 0 Then Call QN_CursorSub_URIAGE(Wk_Int): Exit Sub\r\n"
          "   If PP_URIAGE.ExTx < 4 Then\r\n"
          "      If QN_CompleteCheck_URIAGE(True) > 0 Then\r\n"})
        EXPECT_NE(uriage.find(procedure), std::string::npos) << procedure;

    // Ten body rows of which at most three are shown, the extended body's
    // own scroll bar; the menus: an entry that forwards to its button, the
    // developer's recalculation entry that starts the derivations (the total,
    // and the amounts of the rows through the body's recalculation), the edit
    // menu switching the row command on the rows that hold data.
    for (const char* text :
         {"   .MaxDe = 9\r\n",
          "   If .MaxDspC > 2 Then .MaxDspC = 2\r\n",
          "   Set QN_EScrlBar(.ScX) = VS_EScrl\r\n",
          "Private Sub MN_Execute_Click() 'Generated.\r\n"
          "   If Not FR_URIAGE!CM_Execute.Enabled Then Beep: Exit Sub\r\n"
          "   PP_URIAGE.NeglectLostFocusCheck = True\r\n"
          "   On Error Resume Next\r\n"
          "   FR_URIAGE!CM_Execute.SetFocus\r\n"
          "   If Err = 0 Then SendMessage FR_URIAGE!CM_Execute.hwnd, 245, 0, 0\r\n"
          "   Err = 0\r\n"
          "End Sub\r\n\r\n",
          // The derivation pairs name the tail item as the analysis keeps it,
          // its prefix in lower case.
          "Private Sub MN_Keisan_Click() 'Generated.\r\n"
          "   If Not PP_URIAGE.Operable Then Exit Sub\r\n"
          "   PP_URIAGE.DerivedOrigin = \"MN_KEISAN\"\r\n"
          "   Call QN_Derived_URIAGE_tl_Gokei(0)\r\n"
          "   Call QN_RecalcBd_URIAGE\r\n"
          "End Sub\r\n\r\n",
          "Private Sub MN_EditMn_Click() 'Generated.\r\n"
          "Const CF_TEXT = 1\r\n"
          "   If Not PP_URIAGE.Operable Then Exit Sub\r\n"
          "   MN_DeleteDe = False\r\n"
          "   If PP_URIAGE.OnFocus And PP_URIAGE.Tx >= 4 And PP_URIAGE.Tx < 19 And PP_URIAGE.Mode <> Cn_Mode3 Then\r\n"
          "      If (PP_URIAGE.Tx - 4) \\ 5 + PP_URIAGE.TopDe < PP_URIAGE.LastDe Then\r\n"
          "         MN_DeleteDe = True\r\n"
          "      End If\r\n"
          "   End If\r\n"
          "   If PP_URIAGE.OnFocus And PP_URIAGE.Tx >= 19 And PP_URIAGE.Tx < 21 And PP_URIAGE.Mode <> Cn_Mode3 Then\r\n"
          "      If (PP_URIAGE.Tx - 19) \\ 1 + PP_URIAGE.TopEDe < PP_URIAGE.LastEDe Then\r\n"
          "         MN_DeleteDe = True\r\n"
          "      End If\r\n"
          "   End If\r\n"
          "   MN_Copy = False\r\n"})
        EXPECT_NE(uriage.find(text), std::string::npos) << text;
    EXPECT_EQ(count_sub(uriage, "Private Sub MN_"), 11);

    // The function keys of the summary file: the developer's recalculation
    // command and a menu opened by its access key.
    const std::string library =
        korvale::vb::cp932_to_utf8(korvale::test_support::ReadFileBytes(home.path / "URIAGE.FPR"));
    for (const char* text : {"   ElseIf Pm_KeyCode = vbKeyF5 And Pm_Shift = 0 Then\r\n"
                             "      PP_URIAGE.NeglectLostFocusCheck = True\r\n"
                             "   PP_URIAGE.DerivedOrigin = \"MN_KEISAN\"\r\n"
                             "   Call QN_Derived_URIAGE_tl_Gokei(0)\r\n"
                             "   Call QN_RecalcBd_URIAGE\r\n"
                             "      PP_URIAGE.NeglectLostFocusCheck = False\r\n"
                             "   ElseIf Pm_KeyCode = vbKeyF7 And Pm_Shift = 0 Then\r\n",
                             "   ElseIf Pm_KeyCode = vbKeyF1 And Pm_Shift = 1 Then\r\n"
                             "      SendKeys \"%O\"\r\n"})
        EXPECT_NE(library.find(text), std::string::npos) << text;

    // The customer's name feeds the furigana of its kana item.
    const std::string tokui = korvale::vb::cp932_to_utf8(korvale::test_support::ReadFileBytes(home.path / "TOKUI.FRM"));
    for (const char* text : {"   PP_TOKUI.Px = 2\r\n"
                             "   PP_TOKUI.hIMCHwnd = HD_TokuNm.hWnd\r\n"
                             "   PP_TOKUI.hIMC = ImmGetContext(PP_TOKUI.hIMCHwnd)\r\n"
                             "   If Not PP_TOKUI.Operable Then Exit Sub\r\n",
                             "   If PP_TOKUI.Tx <> 2 Then Beep: KeyAscii = 0: Exit Sub\r\n"
                             "   If 32 <= KeyAscii And KeyAscii < 127 Then\r\n"
                             "      Call QN_Furigana_TOKUI_hd_TokuKana(Chr$(KeyAscii))\r\n"
                             "   ElseIf KeyAscii = &H8140 Then\r\n"
                             "      Call QN_Furigana_TOKUI_hd_TokuKana(Space$(1))\r\n"
                             "   End If\r\n"
                             "   Call QN_KeyPress(PP_TOKUI, CP_TOKUI(2), HD_TokuNm, KeyAscii)\r\n",
                             "Private Sub HD_TokuNm_LostFocus() 'Generated.\r\n"
                             "   PP_TOKUI.OnFocus = False\r\n"
                             "   Call ImmReleaseContext(HD_TokuNm.hWnd, PP_TOKUI.hIMC)\r\n"
                             "   PP_TOKUI.hIMC = 0\r\n"})
        EXPECT_NE(tokui.find(text), std::string::npos) << text;

    // Its model code: the record of the random file, one field per summary
    // row, and the open routine of the screen parts.
    const std::string access =
        korvale::vb::cp932_to_utf8(korvale::test_support::ReadFileBytes(home.path / "TOKUI.des"));
    EXPECT_NE(access.find("Attribute VB_Name = \"TOKUI0200\"\r\n"
                          "Option Explicit\r\n"),
              std::string::npos);
    EXPECT_NE(access.find("'レコード定義のモデルコーディング\r\n"
                          "Type DB_TOKUIRecord\r\n"
                          "    Flag As String * 1        '\"1\": Valid\r\n"
                          "'●取捨選択および並べ替えが必要です。更に、足りないデータ項目は追加してください。\r\n"
                          "    TokuCd As String * 5\r\n"),
              std::string::npos);
    EXPECT_NE(access.find("    NL As String * 2          'New Line (CRLF) コード\r\n"
                          "End Type\r\n"),
              std::string::npos);
    const std::string parts =
        korvale::vb::cp932_to_utf8(korvale::test_support::ReadFileBytes(home.path / "TOKUI.Dxx"));
    EXPECT_NE(parts.find("Function TOKUI_開設() 'Generated.\r\n"), std::string::npos);
}

// The sales form with model code for a database, its slip number the key
// item: the form is generated whole, with its screen parts, the access module
// of its data and the selection list of its key, and every module loads.
struct DatabaseRun : ExampleRun, ::testing::WithParamInterface<const char*> {};

TEST_P(DatabaseRun, MakeWritesTheModelCodeOfTheSalesForm) {
    const bool jet = std::string(GetParam()) == "1";
    const fs::path smr = home.path / "URIAGE.SMR";
    std::string summary = korvale::test_support::ReadFileBytes(smr);
    for (const auto& [from, to] :
         {std::pair<std::string, std::string>{"CheckOpt = 100", "CheckOpt = 110"},
          {"FileSys = \"0\"", "FileSys = \"" + std::string(GetParam()) + "\""},
          {"Obj = HD_DenNo 2202 numb 6 - A R N 0 - - N 1", "Obj = HD_DenNo 2202 numb 6 - A R N 0 - K N 1"}}) {
        const std::size_t at = summary.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        summary.replace(at, from.size(), to);
    }
    std::ofstream(smr, std::ios::binary | std::ios::trunc) << summary;

    const Outcome out = run_korvale({"/make", project}, home.path, cwd);
    ASSERT_NE(out.status, -1) << "the batch run did not end by itself";
    EXPECT_EQ(out.status, 0) << out.errors;
    const std::vector<std::string> lines = log_lines(log);
    EXPECT_TRUE(has_dated_line(lines, "◎ " + project + "(URIAGE.FRM) の生成処理が完了しました。"));

    std::vector<korvale::test_support::ModuleText> modules;
    for (const char* file : {"URIAGE.FRM", "URIAGE.FPR", "URIAGE.PSI", "URIAGE.Dxx", "DenNo.des", "DenNo.FRS", "TOKUI.FRM",
                             "TOKUI.FPR", "TOKUI.PSI", "TOKUI.Dxx", "TOKUI.des"}) {
        ASSERT_TRUE(fs::exists(home.path / file)) << file;
        modules.push_back(korvale::test_support::ReadModule(home.path / file));
    }
    const auto problems = korvale::test_support::WithoutPendingLibraryCalls(modules, {"URIAGE", "TOKUI"});
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);

    // The screen parts work on the key's data through its access module and
    // open the key's selection list.
    const std::vector<std::string> parts = korvale::test_support::SjisFileLines(home.path / "URIAGE.Dxx");
    std::vector<std::string> expected = {"Attribute VB_Name = \"URIAGE0100\"",
                                         "    frmDenNo.Show VbModal '●フォーム名を変更してください。",
                                         "Sub URIAGE_fromDBtoED(ByVal MeisaiIndex As Integer) 'Generated.",
                                         "Function URIAGE_UpdateC() 'Generated."};
    if (jet) {
        expected.insert(expected.end(), {"Public Const URIAGE_IDX_Head = \"DenNo\" 'Headｲﾝﾃﾞｯｸｽ名",
                                         "Function URIAGE_Append(ByVal DenNo) 'Generated.",
                                         "        FD_URIAGE_DataID = DB_DenNo.DenNo"});
    } else {
        expected.insert(expected.end(), {"Public FD_URIAGE_BD_SQL As String '現画面表示データのSQL",
                                         "    URIAGE_Next = DB_DenNo_Change_Current(\"次\")"});
    }
    for (const std::string& line : expected) EXPECT_TRUE(has_line(parts, line)) << line;
    EXPECT_TRUE(has_line(korvale::test_support::SjisFileLines(home.path / "DenNo.des"),
                         jet ? "Function DB_DenNo_HD_Read(ByVal Mode, Optional ByVal KeyData) As Integer 'Generated."
                             : "Function DB_DenNo_Change_Current(ByVal Position$) As Integer 'Generated."));
}

INSTANTIATE_TEST_SUITE_P(JetAndOdbc, DatabaseRun, ::testing::Values("1", "2"));

// The framework modules the example lacks are not in the program folder
// either: neither run lists them in the project file.  The second run
// leaves the project file and the regenerated sources as they were.
TEST_F(ExampleRun, ASecondRunChangesNeitherTheProjectFileNorTheSources) {
    ASSERT_EQ(run_korvale({"/make", project}, home.path, cwd).status, 0);
    std::vector<std::string> firsts;
    const char* files[] = {"SAMPLE.VBP", "URIAGE.FRM", "URIAGE.FPR", "TOKUI.FRM", "TOKUI.FPR", "TOKUI.des"};
    for (const char* file : files) firsts.push_back(korvale::test_support::ReadFileBytes(home.path / file));
    const Outcome again = run_korvale({"/make", project}, home.path, cwd);
    EXPECT_EQ(again.status, 0) << again.errors;
    for (std::size_t i = 0; i < std::size(files); ++i)
        EXPECT_EQ(korvale::test_support::ReadFileBytes(home.path / files[i]), firsts[i]) << files[i];
    const std::string vbp = korvale::vb::cp932_to_utf8(firsts[0]);
    EXPECT_EQ(count_sub(vbp, "Module=QN_"), 0);
}

// A run whose log is not whole ends with status 2 and names the log file, the
// same whether the log cannot be opened or loses its lines; the forms are
// generated all the same.
TEST(ExampleLog, ARunWithoutAWholeLogEndsWithStatusTwo) {
    const struct {
        const char* what;
        std::function<void(const fs::path&)> arrange;
        std::string told;
    } cases[] = {
        {"a log that cannot be opened", [](const fs::path& log) { fs::create_directory(log); },
         " を開けません (ファイルではなくフォルダです)。ログなしで処理を続けます。\n"},
        {"a log whose lines are lost", [](const fs::path& log) { fs::create_symlink("/dev/full", log); },
         " に書き込めません (ディスクの空きが足りません)。ログの行が失われました。\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Folder home;
        fs::copy(KORVALE_EXAMPLES_DIR, home.path, fs::copy_options::recursive);
        const fs::path cwd = home.path / "cwd";
        fs::create_directories(cwd);
        const fs::path log = home.path / "KORVALE.LOG";
        c.arrange(log);
        const Outcome out = run_korvale({"/make", (home.path / "SAMPLE.VBP").string()}, home.path, cwd);
        EXPECT_EQ(out.status, 2) << out.errors;
        EXPECT_EQ(count_sub(out.errors, "korvale: ログファイル " + log.string() + c.told), 1) << out.errors;
        EXPECT_TRUE(fs::exists(home.path / "URIAGE.PSI"));
        EXPECT_TRUE(fs::exists(home.path / "TOKUI.PSI"));
    }
}

// A run with nothing changed writes no file at all: every file of the project
// keeps its inode and its time (the run log alone grows), and no work file
// is left.  The runs compared are the first and the second.
TEST_F(ExampleRun, ARunWithNothingChangedRewritesNoFile) {
    ASSERT_EQ(run_korvale({"/make", project}, home.path, cwd).status, 0);
    struct Stamp {
        ino_t inode;
        fs::file_time_type time;
        bool operator==(const Stamp&) const = default;
    };
    auto stamps = [&] {
        std::map<std::string, Stamp> out;
        for (const auto& e : fs::directory_iterator(home.path)) {
            const std::string name = e.path().filename().string();
            if (!e.is_regular_file() || name == "KORVALE.LOG") continue;
            struct stat st {};
            EXPECT_EQ(::stat(e.path().c_str(), &st), 0);
            out[name] = {st.st_ino, e.last_write_time()};
        }
        return out;
    };
    const auto before = stamps();
    const Outcome again = run_korvale({"/make", project}, home.path, cwd);
    EXPECT_EQ(again.status, 0) << again.errors;
    const auto after = stamps();
    std::vector<std::string> names, changed;
    for (const auto& [name, stamp] : after) {
        names.push_back(name);
        const auto old = before.find(name);
        if (old == before.end() || !(old->second == stamp)) changed.push_back(name);
    }
    EXPECT_EQ(changed, std::vector<std::string>{});
    EXPECT_EQ(after.size(), before.size()) << ::testing::PrintToString(names);
}

// The developer's procedures survive regeneration: appended to the example,
// a form's key and unload events and a procedure named like a prefix stay
// byte for byte, as does a conditional block with the procedures in it; the
// developer's Form_Load without a mark is replaced, the log says so and the
// old module stays beside the form.  A second run changes no byte.
TEST_F(ExampleRun, TheDevelopersProceduresSurviveAndASecondRunChangesNothing) {
    const std::string tokui_added =
        "Private Sub Form_Load()\r\n"
        "    Me.Caption = \"得意先\"\r\n"
        "End Sub\r\n"
        "\r\n"
        "Private Sub Form_KeyDown(KeyCode As Integer, Shift As Integer)\r\n"
        "    'F1 で説明を出す\r\n"
        "    If KeyCode = vbKeyF1 Then MsgBox \"得意先マスタの保守\"\r\n"
        "End Sub\r\n"
        "\r\n"
        "Private Sub Form_QueryUnload(Cancel As Integer, UnloadMode As Integer)\r\n"
        "    If UnloadMode = vbFormControlMenu Then Cancel = (MsgBox(\"終了しますか？\", vbYesNo) = vbNo)\r\n"
        "End Sub\r\n"
        "\r\n"
        "Private Sub DB_Open()\r\n"
        "    Open App.Path & \"\\TOKUI.DAT\" For Random As #1 Len = 64\r\n"
        "End Sub\r\n";
    const std::string uriage_added =
        "#Const USE_HELP = True\r\n"
        "#If USE_HELP Then\r\n"
        "Private Sub Form_KeyDown(KeyCode As Integer, Shift As Integer)\r\n"
        "    If KeyCode = vbKeyF1 Then ShowHelp\r\n"
        "End Sub\r\n"
        "\r\n"
        "Private Sub ShowHelp()\r\n"
        "    MsgBox \"売上入力の説明\"\r\n"
        "End Sub\r\n"
        "#End If\r\n";
    const std::string tokui_old = append("TOKUI.FRM", tokui_added);
    append("URIAGE.FRM", uriage_added);

    const Outcome first = run_korvale({"/make", project}, home.path, cwd);
    ASSERT_NE(first.status, -1) << "the batch run did not end by itself";
    EXPECT_EQ(first.status, 0) << first.errors;
    auto text_of = [&](const char* file) {
        return korvale::vb::cp932_to_utf8(korvale::test_support::ReadFileBytes(home.path / file));
    };
    const std::string tokui = text_of("TOKUI.FRM");
    EXPECT_NE(tokui.find(tokui_added.substr(tokui_added.find("Private Sub Form_KeyDown"))), std::string::npos) << tokui;
    EXPECT_EQ(tokui.find("Private Sub Form_Load()\r\n"), std::string::npos);
    EXPECT_EQ(count_sub(tokui, "Private Sub Form_Load() 'Generated.\r\n"), 1);
    EXPECT_NE(text_of("URIAGE.FRM").find(uriage_added), std::string::npos);
    EXPECT_EQ(korvale::test_support::ReadFileBytes(home.path / "TOKUI.FRM.korvale-old"), tokui_old);
    EXPECT_FALSE(fs::exists(home.path / "URIAGE.FRM.korvale-old"));

    const std::vector<std::string> lines = log_lines(log);
    // The project names the form ".\TOKUI.FRM"; the messages name the file.
    const std::string tokui_path = (home.path / "TOKUI.FRM").string();
    const std::string tokui_form = "ﾌｫｰﾑ系ﾓｼﾞｭｰﾙ " + tokui_path;
    EXPECT_TRUE(has_line(lines, "*0 " + tokui_form +
                                    " のプロシジャ Form_KeyDown、Form_QueryUnload、DB_Open は、生成するプロシジャがないので、"
                                    "そのまま残しました。"))
        << ::testing::PrintToString(lines);
    EXPECT_TRUE(has_line(lines, "!0 " + tokui_form +
                                    " の 'HANDMADE のないプロシジャ Form_Load を生成したプロシジャに置き換えました。"
                                    "元のモジュールを " +
                                    tokui_path + ".korvale-old に残しておきます。"));
    EXPECT_NE(first.errors.find("korvale: " + tokui_form + " の 'HANDMADE のないプロシジャ Form_Load"), std::string::npos)
        << first.errors;
    for (const std::string& line : lines) EXPECT_EQ(line.find("URIAGE.FRM のプロシジャ"), std::string::npos) << line;

    const auto problems = example_module_problems(home.path);
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);

    std::vector<std::string> firsts;
    const char* files[] = {"URIAGE.FRM", "TOKUI.FRM", "TOKUI.FRM.korvale-old"};
    for (const char* file : files) firsts.push_back(korvale::test_support::ReadFileBytes(home.path / file));
    const Outcome second = run_korvale({"/make", project}, home.path, cwd);
    EXPECT_EQ(second.status, 0) << second.errors;
    for (std::size_t i = 0; i < std::size(files); ++i)
        EXPECT_EQ(korvale::test_support::ReadFileBytes(home.path / files[i]), firsts[i]) << files[i];
}

// The comment lines in front of a procedure go where it goes: in front of the
// developer's procedure in the place the merge gives it, or of the generated
// procedure that replaced it; the lines after the last procedure stay at the
// end.  A second run changes no byte.
TEST_F(ExampleRun, CommentLinesStayWithTheirProcedures) {
    // The sales form does not write the key and unload events: they stay;
    // it writes its own Form_Resize: the developer's, without a mark, is replaced.
    const std::string added =
        "\r\n"
        "'F キーの処理\r\n"
        "Private Sub Form_KeyDown(KeyCode As Integer, Shift As Integer)\r\n"
        "    If KeyCode = vbKeyF1 Then MsgBox \"売上入力\"\r\n"
        "End Sub\r\n"
        "\r\n"
        "'目的：入力チェック\r\n"
        "Private Function CheckAll() As Boolean\r\n"
        "    CheckAll = True\r\n"
        "End Function\r\n"
        "\r\n"
        "'目的：得意先コンボボックスの作成\r\n"
        "'作成者：山田\r\n"
        "Private Sub MakeCombo()\r\n"
        "    HD_TokuNm.Text = \"\"\r\n"
        "End Sub\r\n"
        "\r\n"
        "Private Sub Form_QueryUnload(Cancel As Integer, UnloadMode As Integer)\r\n"
        "    Cancel = 0\r\n"
        "End Sub\r\n"
        "\r\n"
        "'画面の大きさ\r\n"
        "Private Sub Form_Resize()\r\n"
        "    Me.Width = 9000\r\n"
        "End Sub\r\n"
        "\r\n"
        "'以上、手書きの処理\r\n";
    const std::string bytes = append("URIAGE.FRM", added);
    // The customer form: a procedure marked generated that nothing writes
    // again, and the form's load event only inside a conditional block.
    const std::string tokui = append("TOKUI.FRM",
                                     "Private Sub cmdExit_Click() 'Generated.\r\n"
                                     "    Unload Me\r\n"
                                     "End Sub\r\n"
                                     "\r\n"
                                     "#If DEBUG_ Then\r\n"
                                     "Private Sub Form_Load() 'HANDMADE\r\n"
                                     "    Debug.Print \"得意先\"\r\n"
                                     "End Sub\r\n"
                                     "#End If\r\n");

    const Outcome first = run_korvale({"/make", project}, home.path, cwd);
    ASSERT_NE(first.status, -1) << "the batch run did not end by itself";
    EXPECT_EQ(first.status, 0) << first.errors;
    const std::vector<std::string> lines =
        korvale::vb::Split(korvale::vb::cp932_to_utf8(korvale::test_support::ReadFileBytes(home.path / "URIAGE.FRM")),
                           "\r\n");
    // Each comment block with what stands right before and after it.
    const std::vector<std::vector<std::string>> blocks = {
        {"End Function", "", "'F キーの処理", "Private Sub Form_KeyDown(KeyCode As Integer, Shift As Integer)",
         "    If KeyCode = vbKeyF1 Then MsgBox \"売上入力\"", "End Sub", "", "'目的：入力チェック",
         "Private Function CheckAll() As Boolean", "    CheckAll = True", "End Function", ""},
        {"", "'目的：得意先コンボボックスの作成", "'作成者：山田", "Private Sub MakeCombo()", "    HD_TokuNm.Text = \"\"",
         "End Sub", "", "Private Sub Form_QueryUnload(Cancel As Integer, UnloadMode As Integer)", "    Cancel = 0",
         "End Sub", ""},
        {"", "'画面の大きさ", "Private Sub Form_Resize() 'Generated."},
        {"", "'以上、手書きの処理", "", ""},  // the end of the file
    };
    for (const auto& block : blocks) {
        EXPECT_NE(std::search(lines.begin(), lines.end(), block.begin(), block.end()), lines.end())
            << ::testing::PrintToString(block) << "\n" << ::testing::PrintToString(lines);
    }
    EXPECT_TRUE(std::equal(blocks.back().rbegin(), blocks.back().rend(), lines.rbegin()));
    for (const char* comment : {"'F キーの処理", "'目的：入力チェック", "'目的：得意先コンボボックスの作成", "'作成者：山田",
                                "'画面の大きさ", "'以上、手書きの処理"})
        EXPECT_EQ(std::count(lines.begin(), lines.end(), comment), 1) << comment;
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Private Sub Form_Resize()"), 0);
    EXPECT_EQ(korvale::test_support::ReadFileBytes(home.path / "URIAGE.FRM.korvale-old"), bytes);
    // Both of the customer form's are named, in the log and on standard error;
    // the old module stays beside the form.
    const std::string tokui_path = (home.path / "TOKUI.FRM").string();
    const std::string tokui_form = "ﾌｫｰﾑ系ﾓｼﾞｭｰﾙ " + tokui_path;
    for (const std::string& message :
         {tokui_form + " の 'Generated. の付いたプロシジャ cmdExit_Click は、生成するプロシジャがないので、削除しました。"
                       "元のモジュールを " + tokui_path + ".korvale-old に残しておきます。",
          tokui_form + " のプロシジャ Form_Load は、同じ名前のプロシジャが条件付きコンパイルの中にあるので、"
                       "生成しませんでした。元のモジュールを " + tokui_path + ".korvale-old に残しておきます。"}) {
        EXPECT_TRUE(has_line(log_lines(log), "!0 " + message)) << message;
        EXPECT_NE(first.errors.find("korvale: " + message), std::string::npos) << first.errors;
    }
    EXPECT_EQ(korvale::test_support::ReadFileBytes(home.path / "TOKUI.FRM.korvale-old"), tokui);

    const auto problems = example_module_problems(home.path);
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);

    std::map<std::string, std::string> before;
    for (const auto& entry : fs::directory_iterator(home.path))
        if (entry.is_regular_file() && entry.path().filename() != "KORVALE.LOG")
            before[entry.path().filename().string()] = korvale::test_support::ReadFileBytes(entry.path());
    const Outcome second = run_korvale({"/make", project}, home.path, cwd);
    EXPECT_EQ(second.status, 0) << second.errors;
    for (const auto& [name, old] : before)
        EXPECT_EQ(korvale::test_support::ReadFileBytes(home.path / name), old) << name;
}

// A conditional block that a procedure leaves half way cannot be kept as it
// stands: the form is not rewritten, the run says which line, and it ends
// non-zero; the other form is generated.
TEST_F(ExampleRun, AConditionalBlockThatCannotBeKeptLeavesItsFormAsItWas) {
    std::string bytes = korvale::test_support::ReadFileBytes(home.path / "URIAGE.FRM");
    if (bytes.compare(bytes.size() - 2, 2, "\r\n") != 0) bytes += "\r\n";
    const int line = static_cast<int>(std::count(bytes.begin(), bytes.end(), '\n')) + 3;
    bytes += "#If USE_HELP Then\r\nPrivate Sub ShowHelp(N As Integer)\r\n#Else\r\nPrivate Sub ShowHelp(N As Long)\r\n"
             "#End If\r\nEnd Sub\r\n";
    std::ofstream(home.path / "URIAGE.FRM", std::ios::binary | std::ios::trunc) << bytes;

    const Outcome out = run_korvale({"/make", project}, home.path, cwd);
    ASSERT_NE(out.status, -1) << "the batch run did not end by itself";
    EXPECT_NE(out.status, 0);
    EXPECT_EQ(korvale::test_support::ReadFileBytes(home.path / "URIAGE.FRM"), bytes);
    EXPECT_FALSE(fs::exists(home.path / "URIAGE.F~M"));
    EXPECT_FALSE(fs::exists(home.path / "URIAGE.FPR"));
    const std::string message = "ﾌｫｰﾑ系ﾓｼﾞｭｰﾙ " + (home.path / "URIAGE.FRM").string() + " の " + std::to_string(line) +
                                " 行目の条件付きコンパイルをそのまま残せないため、生成処理を打ち切ります。";
    EXPECT_TRUE(has_line(log_lines(log), "X0 " + message));
    EXPECT_NE(out.errors.find("korvale: " + message), std::string::npos) << out.errors;
    EXPECT_TRUE(has_dated_line(log_lines(log), "◎ " + project + "(TOKUI.FRM) の生成処理が完了しました。"));
}

TEST_F(ExampleRun, MakeWithoutAProjectEndsWithAMessage) {
    const Outcome out = run_korvale({"/make"}, home.path, cwd);
    ASSERT_NE(out.status, -1);
    EXPECT_NE(out.status, 0);
    // Said once, and the abort line, which names no project, only in the log.
    EXPECT_EQ(out.errors,
              "korvale: コマンドラインの /make の後にプロジェクトファイルの指定がありません。\n"
              "korvale: korvale /make <プロジェクトファイル>.VBP の形で指定してください。\n"
              "korvale: 終了ステータス 1 で終わりました。ログファイルは " + log.string() + " です。\n");
    const std::vector<std::string> lines = log_lines(log);
    EXPECT_TRUE(has_line(lines, "X0 コマンドラインの /make の後にプロジェクトファイルの指定がありません。"));
    EXPECT_TRUE(has_line(lines, "●  に関する処理が中断されました。"));
}

TEST_F(ExampleRun, HelpPrintsTheCommandLineAndUnknownSwitchesAreRefused) {
    for (const char* help : {"--help", "-h", "/?"}) {
        const Outcome out =
            korvale::test_support::RunKorvale({help}, home.path, cwd, cwd / "stderr.txt", cwd / "stdout.txt");
        EXPECT_EQ(out.status, 0) << help;
        EXPECT_NE(out.output.find("korvale /make [/omitinf] <project>.VBP"), std::string::npos) << out.output;
        EXPECT_EQ(out.errors, "") << help;
    }
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"/mkae", project}, std::vector<std::string>{"/omitinf", "/make", project}}) {
        const Outcome out =
            korvale::test_support::RunKorvale(args, home.path, cwd, cwd / "stderr.txt", cwd / "stdout.txt");
        EXPECT_NE(out.status, 0) << args[0];
        EXPECT_EQ(out.output, "") << args[0];
        EXPECT_EQ(out.errors.rfind("korvale: " + args[0] + " は知らないスイッチです。\n使い方:\n", 0), 0u) << out.errors;
    }
    // Nothing ran: no log, no item-table module, the summary file as it was.
    EXPECT_FALSE(fs::exists(log));
    EXPECT_FALSE(fs::exists(home.path / "URIAGE.PSI"));
    EXPECT_EQ(korvale::test_support::ReadFileBytes(home.path / "URIAGE.SMR"),
              korvale::test_support::ReadFileBytes(fs::path(KORVALE_EXAMPLES_DIR) / "URIAGE.SMR"));
}

TEST_F(ExampleRun, InteractiveRunWithoutADisplayEndsAndSaysSo) {
    const Outcome out = run_korvale({}, home.path, cwd);
    ASSERT_NE(out.status, -1) << "the run waited for a person";
    EXPECT_NE(out.status, 0);
    EXPECT_NE(out.errors.find("korvale: プロジェクトを選ぶ画面がありません。"), std::string::npos) << out.errors;
    EXPECT_NE(out.errors.find("korvale: 終了ステータス " + std::to_string(out.status) + " で終わりました。ログファイルは " +
                              log.string() + " です。\n"),
              std::string::npos)
        << out.errors;
    EXPECT_EQ(log_lines(log), (std::vector<std::string>{"●  に関する処理が中断されました。", kSeparator}));
}

TEST_F(ExampleRun, ProjectOfTheIniFileIsRemembered) {
    ASSERT_NE(run_korvale({"/make", project}, home.path, cwd).status, -1);
    // The analysis wrote the project into the INI file when there is one.
    std::ofstream(home.path / "KORVALE.INI", std::ios::binary) << "[KORVALE]\r\nLib=kef\r\n";
    ASSERT_NE(run_korvale({"/make", project}, home.path, cwd).status, -1);
    std::ifstream in(home.path / "KORVALE.INI", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    EXPECT_EQ(s.str(), "[KORVALE]\r\nLib=kef\r\nProject=\"" + project + "\"\r\n");
}

// The setting NullZero asks for the null routines only as "1": a value edited
// in by hand such as "2" is generated as "0" by every routine (the library has
// no QN_IsNull_URIAGE and nothing calls it), and the summary file keeps it.
TEST(NullZeroRun, OnlyOneAsksForTheNullRoutines) {
    struct Case {
        const char* value;
        bool on;
    };
    for (const Case& c : {Case{"0", false}, Case{"1", true}, Case{"2", false}}) {
        SCOPED_TRACE(c.value);
        Folder home;
        fs::copy(KORVALE_EXAMPLES_DIR, home.path, fs::copy_options::recursive);
        fs::create_directories(home.path / "cwd");
        const fs::path smr = home.path / "URIAGE.SMR";
        const std::string setting = std::string("NullZero = ") + c.value + "\r\n";
        std::string bytes = korvale::test_support::ReadFileBytes(smr);
        ASSERT_EQ(count_sub(bytes, "NullZero = 0\r\n"), 1);
        bytes.replace(bytes.find("NullZero = 0\r\n"), setting.size(), setting);
        std::ofstream(smr, std::ios::binary | std::ios::trunc) << bytes;

        const Outcome out = run_korvale({"/make", (home.path / "SAMPLE.VBP").string()}, home.path, home.path / "cwd");
        EXPECT_EQ(out.status, 0) << out.errors;
        std::vector<korvale::test_support::ModuleText> modules;
        for (const char* file : {"URIAGE.FRM", "URIAGE.FPR", "URIAGE.PSI"})
            modules.push_back(korvale::test_support::ReadModule(home.path / file));
        const auto problems = korvale::test_support::WithoutPendingLibraryCalls(modules, {"URIAGE"});
        EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);

        const std::string library = korvale::test_support::ReadFileBytes(home.path / "URIAGE.FPR");
        EXPECT_EQ(count_sub(library, "Function QN_IsNull_URIAGE(ByVal Valu) 'Generated.\r\n") == 1, c.on);
        EXPECT_EQ(count_sub(library, "QN_IsNull_URIAGE(") > 1, c.on);
        const std::string form = korvale::test_support::ReadFileBytes(home.path / "URIAGE.FRM");
        EXPECT_EQ(count_sub(form, "      .NullZero = True\r\n"), c.on ? 1 : 0);
        EXPECT_EQ(count_sub(form, "      .NullZero = False\r\n"), c.on ? 0 : 1);
        EXPECT_EQ(count_sub(korvale::test_support::ReadFileBytes(smr), setting), 1);
    }
}

// A control whose size is far beyond any screen (the form reader holds it in
// range, the description keeps its text): the form is kept as it was with a
// message naming it and the control, the run goes on to the next form and
// ends as every run ends, with the status of a serious error.
TEST_F(ExampleRun, AControlSizeBeyondAnyScreenKeepsItsFormAsItWas) {
    for (const char* value : {"8E308", "-1E12"}) {
        SCOPED_TRACE(value);
        const fs::path frm = home.path / "URIAGE.FRM";
        fs::copy_file(fs::path(KORVALE_EXAMPLES_DIR) / "URIAGE.FRM", frm, fs::copy_options::overwrite_existing);
        std::string bytes = korvale::test_support::ReadFileBytes(frm);
        const std::size_t control = bytes.find("Begin VB.TextBox HD_TokuCd");
        ASSERT_NE(control, std::string::npos);
        const std::string height = "      Height          =   360\r\n";
        const std::size_t at = bytes.find(height, control);
        ASSERT_NE(at, std::string::npos);
        bytes.replace(at, height.size(), std::string("      Height          =   ") + value + "\r\n");
        std::ofstream(frm, std::ios::binary | std::ios::trunc) << bytes;
        fs::remove(log);

        const Outcome out = run_korvale({"/make", project}, home.path, cwd);
        EXPECT_EQ(out.status, 2) << out.errors;
        EXPECT_EQ(korvale::test_support::ReadFileBytes(frm), bytes);
        EXPECT_FALSE(fs::exists(home.path / "URIAGE.FPR"));
        const std::vector<std::string> lines = log_lines(log);
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
            return l.find("フォーム URIAGE.FRM のコントロール HD_TokuCd の Height の値が画面の範囲を越えています。") !=
                   std::string::npos;
        })) << ::testing::PrintToString(lines);
        EXPECT_TRUE(has_line(lines, "● " + project +
                                        "(URIAGE.FRM) の解析中または生成中にお知らせしたエラーを修正してから生成し直してください。"));
        EXPECT_TRUE(has_dated_line(lines, "◎ " + project + "(TOKUI.FRM) の構成要素の解析処理を開始します。"));
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), kSeparator);
    }
}

// The example's project file with a line put before its line that begins with
// before.
void insert_project_line(const fs::path& vbp, const std::string& before, const std::string& line) {
    std::string bytes = korvale::test_support::ReadFileBytes(vbp);
    const std::size_t at = bytes.find("\r\n" + before);
    ASSERT_NE(at, std::string::npos) << before;
    bytes.insert(at + 2, line + "\r\n");
    std::ofstream(vbp, std::ios::binary | std::ios::trunc) << bytes;
}

// The example's forms generated as every run generates them: their completion
// lines, and every module of theirs read by the checker.
// The bytes of the files of a folder (not of its subfolders), by name; the
// run log and the program's own files are not the project's.
std::map<std::string, std::string> folder_bytes(const fs::path& dir) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (!e.is_regular_file() || name == "KORVALE.LOG" || name == "KORVALE.INI") continue;
        out[name] = korvale::test_support::ReadFileBytes(e.path());
    }
    return out;
}

void expect_example_forms_generated(const fs::path& dir, const std::string& project,
                                    const std::vector<std::string>& lines) {
    std::vector<korvale::test_support::ModuleText> modules;
    for (const char* form : {"URIAGE", "TOKUI"}) {
        EXPECT_TRUE(has_dated_line(lines, "◎ " + project + "(" + form + ".FRM) の生成処理が完了しました。")) << form;
        for (const char* ext : {".FRM", ".FPR", ".PSI"})
            modules.push_back(korvale::test_support::ReadModule(dir / (std::string(form) + ext)));
    }
    for (const char* file : {"TOKUI.Dxx", "TOKUI.des"}) modules.push_back(korvale::test_support::ReadModule(dir / file));
    const auto problems = korvale::test_support::WithoutPendingLibraryCalls(modules, {"URIAGE", "TOKUI"});
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
}

// A message said once by the run, in the log and on standard error: its first
// line (after the log's "!0 ") begins with head; when forms is not 0, the line
// after its reason counts the forms whose processing met it.
void expect_said_once(const std::vector<std::string>& lines, const std::string& errors, const std::string& head,
                      int forms) {
    const auto starts = [&](const std::string& line) { return line.rfind("!0 " + head, 0) == 0; };
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), starts), 1) << head << "\n" << ::testing::PrintToString(lines);
    EXPECT_EQ(count_sub(errors, "korvale: " + head), 1) << errors;
    const std::string counted = "このメッセージは ";
    if (forms == 0) {
        EXPECT_EQ(count_sub(errors, counted), 0) << errors;
        return;
    }
    const std::string count_line = "(" + counted + std::to_string(forms) + " 個のﾌｫｰﾑ系ﾓｼﾞｭｰﾙの処理に関わります)";
    const auto at = std::find_if(lines.begin(), lines.end(), starts);
    ASSERT_LT(at + 2, lines.end());
    EXPECT_EQ(at[2], count_line);
    EXPECT_EQ(count_sub(errors, "korvale: " + count_line + "\n"), 1) << errors;
}

// A member the project lists that the run cannot read, or the project file it
// cannot write: the run says so once, with the number of forms whose
// processing met it (none where only the reading of the project met it),
// and ends with the status of a run that went to its end with a serious
// error.  It generates the other forms; but a form's lines in the project
// file belong to it, so a form whose lines the project file lacks and cannot
// get is kept as it was and named.
TEST(SkippedMemberRun, EndsNonZeroAndSaysItOnce) {
    struct Case {
        const char* what;
        // Lays the fault out in the example's folder; gives the head of its message.
        std::function<std::string(const fs::path& dir, const fs::path& vbp)> lay;
        int forms;
        // The line after the head, where it is known: the reason, worded as
        // for any member.
        std::string reason = {};
        bool kept = false;  // the example's forms are kept as they were
    };
    const std::string form_module = "ﾌｫｰﾑ系ﾓｼﾞｭｰﾙ ";
    const auto listed_form = [&](const char* file, std::function<void(const fs::path&)> make, const char* says) {
        return [=](const fs::path& dir, const fs::path& vbp) {
            if (make) make(dir / file);
            insert_project_line(vbp, "Module=", std::string("Form=") + file);
            return form_module + (dir / file).string() + says;
        };
    };
    const auto write = [](std::string bytes) {
        return [bytes](const fs::path& file) { std::ofstream(file, std::ios::binary) << bytes; };
    };
    std::string random_bytes;
    std::mt19937 generator(7);
    for (int i = 0; i < 4096; ++i) random_bytes += static_cast<char>(generator() & 0xff);
    const Case cases[] = {
        {"a missing form", listed_form("GONE.FRM", {}, " がオープンできません。"), 0, "(ファイルが見つかりません)"},
        {"a missing module",
         [](const fs::path& dir, const fs::path& vbp) {
             insert_project_line(vbp, "IconForm=", "Module=GONE; GONE.BAS");
             return "モジュール " + (dir / "GONE.BAS").string() + " がオープンできません。";
         },
         2, "(ファイルが見つかりません)"},
        {"a module that is a folder",
         [](const fs::path& dir, const fs::path& vbp) {
             fs::create_directory(dir / "DIR.BAS");
             insert_project_line(vbp, "IconForm=", "Module=DIR; DIR.BAS");
             return "モジュール " + (dir / "DIR.BAS").string() + " がオープンできません。";
         },
         2, "(ファイルではなくフォルダです)"},
        {"a folder", listed_form("DIR.FRM", [](const fs::path& f) { fs::create_directory(f); }, " がオープンできません。"), 0,
         "(ファイルではなくフォルダです)"},
        {"a FIFO", listed_form("PIPE.FRM", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); },
                               " がオープンできません。"),
         0},
        {"a dangling link",
         listed_form("LINK.FRM", [](const fs::path& f) { fs::create_symlink(f.parent_path() / "NOWHERE.FRM", f); },
                     " がオープンできません。"),
         0},
        {"random bytes", listed_form("RANDOM.FRM", write(random_bytes), " "), 0},
        {"NUL bytes", listed_form("NUL.FRM", write(std::string(4096, '\0')), " が Visual Basic 5.0 の形式に合っていません｡ "),
         0},
        {"a module that is not Shift-JIS",
         [](const fs::path& dir, const fs::path& vbp) {
             std::ofstream(dir / "BAD.BAS", std::ios::binary)
                 << "Attribute VB_Name = \"BAD\"\r\nOption Explicit\r\n' \x82\x20\r\n";
             insert_project_line(vbp, "IconForm=", "Module=BAD; BAD.BAS");
             return "モジュール " + (dir / "BAD.BAS").string() + " がオープンできません。";
         },
         2},
        {"a read-only project file",
         [](const fs::path&, const fs::path& vbp) {
             fs::permissions(vbp, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
             return "プロジェクトファイル " + vbp.string() + " がオープンできません。";
         },
         2, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Folder home;
        fs::copy(KORVALE_EXAMPLES_DIR, home.path, fs::copy_options::recursive);
        const fs::path cwd = home.path / "cwd";
        fs::create_directories(cwd);
        const fs::path vbp = home.path / "SAMPLE.VBP";
        const std::map<std::string, std::string> before = folder_bytes(home.path);
        const std::string head = c.lay(home.path, vbp);
        const std::string vbp_bytes = korvale::test_support::ReadFileBytes(vbp);

        const Outcome out = run_korvale({"/make", vbp.string()}, home.path, cwd);
        ASSERT_NE(out.status, -1) << "the batch run did not end by itself";
        EXPECT_EQ(out.status, 2) << out.errors;
        const std::vector<std::string> lines = log_lines(home.path / "KORVALE.LOG");
        expect_said_once(lines, out.errors, head, c.forms);
        if (!c.reason.empty()) {
            EXPECT_NE(out.errors.find("korvale: " + head + "\nkorvale: " + c.reason + "\n"), std::string::npos)
                << out.errors;
        }
        if (c.kept) {
            EXPECT_EQ(folder_bytes(home.path), before);
            for (const char* form : {"URIAGE", "TOKUI"})
                EXPECT_EQ(count_sub(out.errors, "● " + vbp.string() + "(" + form +
                                                    ".FRM) の解析中または生成中にお知らせしたエラーを修正してから生成し直してください。"),
                          1)
                    << form << "\n" << out.errors;
        } else {
            expect_example_forms_generated(home.path, vbp.string(), lines);
        }
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), kSeparator);
        // The read-only project file is left as it was.
        if (c.what == std::string("a read-only project file")) {
            EXPECT_EQ(korvale::test_support::ReadFileBytes(vbp), vbp_bytes);
        }
    }
}

// A read-only project file that already lists every form's modules needs no
// writing: the forms are generated and the run ends as a clean one.
TEST_F(ExampleRun, AReadOnlyProjectFileThatHoldsTheFormsLinesLetsThemBeGenerated) {
    ASSERT_EQ(run_korvale({"/make", project}, home.path, cwd).status, 0);
    const std::string vbp_bytes = korvale::test_support::ReadFileBytes(project);
    const std::string form = append("URIAGE.FRM", "' 追加した行");
    fs::permissions(project, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const Outcome out = run_korvale({"/make", project}, home.path, cwd);
    EXPECT_EQ(out.status, 0) << out.errors;
    EXPECT_EQ(korvale::test_support::ReadFileBytes(project), vbp_bytes);
    const std::string now = korvale::vb::cp932_to_utf8(korvale::test_support::ReadFileBytes(home.path / "URIAGE.FRM"));
    EXPECT_NE(now.find("' 追加した行"), std::string::npos);
    EXPECT_TRUE(example_module_problems(home.path).empty()) << ::testing::PrintToString(example_module_problems(home.path));
}

// A summary table that the check before a form's generation refuses (a shown
// extended-body row count of 0) stops a batch run at that form: the log ends
// with the abort line, and standard error tells it too, followed by the
// number of selected forms the run did not generate.  The forms before it
// are generated.
TEST(SummaryCheckAbort, TellsTheAbortAndTheFormsNotGenerated) {
    struct Case {
        const char* summary;  // the summary file refused
        int not_generated;
        bool first_generated;
    };
    for (const Case& c : {Case{"URIAGE.SMR", 3, false}, Case{"URIAGE2.SMR", 2, true}}) {
        SCOPED_TRACE(c.summary);
        Folder home;
        fs::copy(KORVALE_EXAMPLES_DIR, home.path, fs::copy_options::recursive);
        const fs::path cwd = home.path / "cwd";
        fs::create_directories(cwd);
        // A second sales form between the two of the example.
        std::string sales = korvale::test_support::ReadFileBytes(home.path / "URIAGE.FRM");
        for (std::size_t at = sales.find("FR_URIAGE"); at != std::string::npos; at = sales.find("FR_URIAGE", at + 10))
            sales.replace(at, 9, "FR_URIAGE2");
        std::ofstream(home.path / "URIAGE2.FRM", std::ios::binary) << sales;
        fs::copy_file(home.path / "URIAGE.SMR", home.path / "URIAGE2.SMR");
        const fs::path vbp = home.path / "SAMPLE.VBP";
        insert_project_line(vbp, "Form=.\\TOKUI.FRM", "Form=URIAGE2.FRM");
        const fs::path refused = home.path / c.summary;
        std::string bytes = korvale::test_support::ReadFileBytes(refused);
        const std::string shown = "MaxDetails = 10 3 5 2 1 1 1 0 0 0";
        const std::size_t at = bytes.find(shown);
        ASSERT_NE(at, std::string::npos);
        bytes.replace(at, shown.size(), "MaxDetails = 10 3 5 2 0 1 1 0 0 0");
        std::ofstream(refused, std::ios::binary | std::ios::trunc) << bytes;

        const Outcome out = run_korvale({"/make", vbp.string()}, home.path, cwd);
        EXPECT_EQ(out.status, 1) << out.errors;  // aborted
        const std::string abort = "● " + vbp.string() + " に関する処理が中断されました。";
        EXPECT_EQ(count_sub(out.errors, "korvale: " + abort + "\nkorvale: (" + std::to_string(c.not_generated) +
                                            " 個のﾌｫｰﾑ系ﾓｼﾞｭｰﾙは生成されていません)\n"),
                  1)
            << out.errors;
        const std::vector<std::string> lines = log_lines(home.path / "KORVALE.LOG");
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[lines.size() - 2], abort);
        EXPECT_EQ(fs::exists(home.path / "URIAGE.FPR"), c.first_generated);
        EXPECT_FALSE(fs::exists(home.path / "URIAGE2.FPR"));
        EXPECT_FALSE(fs::exists(home.path / "TOKUI.FPR"));
    }
}

// The module that holds the high-level event routines is missing: every form
// that needs one of them says so in the log, under its own start line, and
// standard error tells each such message once, as the run ends, with the
// number of forms whose processing met it.
TEST_F(ExampleRun, AMessageThatFollowsFromAMissingModuleIsToldOnceWithItsCount) {
    // A second sales form: the first under a name of its own.
    std::string sales = korvale::test_support::ReadFileBytes(home.path / "URIAGE.FRM");
    for (std::size_t at = sales.find("FR_URIAGE"); at != std::string::npos; at = sales.find("FR_URIAGE", at + 10))
        sales.replace(at, 9, "FR_URIAGE2");
    std::ofstream(home.path / "URIAGE2.FRM", std::ios::binary) << sales;
    fs::copy_file(home.path / "URIAGE.SMR", home.path / "URIAGE2.SMR");
    insert_project_line(home.path / "SAMPLE.VBP", "Form=.\\TOKUI.FRM", "Form=URIAGE2.FRM");
    fs::remove(home.path / "SAMPLE.BAS");

    const Outcome out = run_korvale({"/make", project}, home.path, cwd);
    ASSERT_NE(out.status, -1) << "the batch run did not end by itself";
    EXPECT_EQ(out.status, 2) << out.errors;
    const std::string menu = "メニュー MN_Keisan に対応する高級イベントルーチンが必要です。";
    const std::vector<std::string> lines = log_lines(log);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "!0 " + menu), 2) << ::testing::PrintToString(lines);
    EXPECT_EQ(count_sub(out.errors, menu), 1) << out.errors;
    EXPECT_EQ(count_sub(out.errors, "korvale: " + menu +
                                        "\nkorvale: (このメッセージは 2 個のﾌｫｰﾑ系ﾓｼﾞｭｰﾙの処理に関わります)\n"),
              1)
        << out.errors;
    // No message is told twice.
    std::map<std::string, int> told;
    std::istringstream error_lines(out.errors);
    for (std::string line; std::getline(error_lines, line);)
        if (!line.starts_with("korvale: (このメッセージは ")) ++told[line];
    for (const auto& [line, times] : told) EXPECT_EQ(times, 1) << line;

    std::vector<korvale::test_support::ModuleText> modules;
    for (const char* form : {"URIAGE", "URIAGE2", "TOKUI"}) {
        EXPECT_TRUE(has_dated_line(lines, "◎ " + project + "(" + form + ".FRM) の生成処理が完了しました。")) << form;
        for (const char* ext : {".FRM", ".FPR", ".PSI"})
            modules.push_back(korvale::test_support::ReadModule(home.path / (std::string(form) + ext)));
    }
    for (const char* file : {"TOKUI.Dxx", "TOKUI.des"})
        modules.push_back(korvale::test_support::ReadModule(home.path / file));
    const auto problems = korvale::test_support::WithoutPendingLibraryCalls(modules, {"URIAGE", "URIAGE2", "TOKUI"});
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
}

// A multiple-document form named with the form prefix, listed before the
// others: the form reader knows no such form, so it is passed over with a
// message that names it and says why, its file is left as it is, and the
// other forms are generated; the run ends with the serious-error status.
TEST_F(ExampleRun, AnMdiFormIsPassedOverAndTheOthersAreGenerated) {
    const fs::path mdi = home.path / "MAIN.FRM";
    const std::string mdi_bytes = korvale::vb::utf8_to_cp932(
        "VERSION 5.00\r\n"
        "Begin VB.MDIForm FR_Main \r\n"
        "   Caption         =   \"売上管理\"\r\n"
        "   ClientHeight    =   4500\r\n"
        "   ClientWidth     =   6000\r\n"
        "   Begin VB.Menu MN_File \r\n"
        "      Caption         =   \"ファイル(&F)\"\r\n"
        "   End\r\n"
        "End\r\n"
        "Attribute VB_Name = \"FR_Main\"\r\n"
        "Attribute VB_GlobalNameSpace = False\r\n"
        "Attribute VB_Creatable = False\r\n"
        "Attribute VB_PredeclaredId = True\r\n"
        "Attribute VB_Exposed = False\r\n"
        "Option Explicit\r\n");
    std::ofstream(mdi, std::ios::binary) << mdi_bytes;
    insert_project_line(home.path / "SAMPLE.VBP", "Form=URIAGE.FRM", "Form=MAIN.FRM");

    const Outcome out = run_korvale({"/make", project}, home.path, cwd);
    ASSERT_NE(out.status, -1) << "the batch run did not end by itself";
    EXPECT_EQ(out.status, 2) << out.errors;
    const std::vector<std::string> lines = log_lines(log);
    const std::string head = "ﾌｫｰﾑ系ﾓｼﾞｭｰﾙ " + mdi.string() + " のオブジェクト FR_Main は MDI フォーム (Begin VB.MDIForm) です。";
    expect_said_once(lines, out.errors, head, 0);
    const auto at = std::find(lines.begin(), lines.end(), "!0 " + head);
    ASSERT_LT(at + 1, lines.end());
    EXPECT_EQ(at[1], "MDI フォームは生成の対象にならないため、このﾌｫｰﾑ系ﾓｼﾞｭｰﾙは生成しません。");
    for (const std::string& line : lines) EXPECT_EQ(line.find("(Begin VB.Form) がありません"), std::string::npos) << line;
    expect_example_forms_generated(home.path, project, lines);
    EXPECT_EQ(korvale::test_support::ReadFileBytes(mdi), mdi_bytes);
    for (const char* file : {"MAIN.SMR", "MAIN.PSI", "MAIN.FPR"}) EXPECT_FALSE(fs::exists(home.path / file)) << file;
    EXPECT_TRUE(has_line(korvale::test_support::SjisFileLines(home.path / "SAMPLE.VBP"), "Form=MAIN.FRM"));
}

}  // namespace
