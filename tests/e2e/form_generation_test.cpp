// korvale /make regenerating a form module as a user runs it: the developer's
// procedures kept byte for byte, the old generated ones replaced, a second run
// that changes nothing, and the runs that must leave the form as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "generated_form_text.h"
#include "support/fixture_run.h"
#include "support/generated_module_check.h"
#include "support/korvale_process.h"
#include "vb/cp932.h"
#include "vb/strings.h"

namespace {

namespace fs = std::filesystem;

using korvale::test_support::ReadFileBytes;
using korvale::test_support::SjisFileLines;

// The fixture project gen_merge in a fresh temporary folder, which is also the
// program folder of the run.
struct MergeRun : ::testing::Test {
    MergeRun() {
        static int serial = 0;
        home = korvale::test_support::FreshTestDir("korvale_form_", "_" + std::to_string(++serial));
        source = fs::path(KORVALE_FIXTURES_DIR) / "e2e" / "gen_merge";
        fs::copy(source, home, fs::copy_options::recursive);
        fs::create_directories(home / "cwd");
    }
    ~MergeRun() override {
        std::error_code ec;
        fs::remove_all(home, ec);
    }
    int make(const std::vector<std::pair<std::string, std::string>>& env = {}) {
        const auto out = korvale::test_support::RunKorvale({"/make", project()}, home, home / "cwd",
                                                           home / "cwd" / "stderr.txt", {}, {env});
        errors = out.errors;
        return out.status;
    }
    std::string project() const { return (home / "MERGE.VBP").string(); }
    std::string form() const { return (home / "ITEM.FRM").string(); }
    std::vector<std::string> log() const { return SjisFileLines(home / "KORVALE.LOG"); }
    // The fixture's form and summary file again, the text before in the
    // summary file replaced by after; no outputs of an earlier run, no log.
    void edit_summary(const std::string& before, const std::string& after) const {
        std::string bytes = ReadFileBytes(source / "ITEM.SMR");
        bytes.replace(bytes.find(before), before.size(), after);
        std::ofstream(home / "ITEM.SMR", std::ios::binary | std::ios::trunc) << bytes;
        fs::copy_file(source / "ITEM.FRM", form(), fs::copy_options::overwrite_existing);
        for (const char* made : {"ITEM.FPR", "ITEM.PSI", "KORVALE.LOG"}) fs::remove(home / made);
    }
    bool logged(const std::string& line) const {
        const auto lines = log();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    // Every file of the project folder but the run log, by name.
    std::map<std::string, std::string> files() const {
        std::map<std::string, std::string> all;
        for (const auto& e : fs::directory_iterator(home)) {
            const fs::path name = e.path().filename();
            if (e.is_regular_file() && name != "KORVALE.LOG")
                all[e.path().filename().string()] = ReadFileBytes(e.path());
        }
        return all;
    }

    fs::path home;
    fs::path source;
    std::string errors;
};

// The description of the regenerated form: the standard controls added
// before the first control (tab indexes after the form's largest, 3), the
// button taken out of the tab order, and each head text box given the
// alignment, font, input method and maximum length of its summary row
// (height 360 of a 360 row stays 360).
std::string ItemDescription() {
    std::vector<std::string> lines = korvale::test_support::ItemFormHead();
    // Client width 6000: the two-line message line, 615 high, 4815 wide at
    // the left edge; top (3000 - 615 - 330) \ 120 * 120.
    const auto std_ctrls = korvale::test_support::StandardControlBlocks({4, 615, 0, 2040, 4815});
    lines.insert(lines.end(), std_ctrls.begin(), std_ctrls.end());
    // The button's TabStop goes before the first line after it.
    for (const char* l : {
             "   Begin VB.CommandButton CM_OK ",
             "      Caption         =   \"登録\"",
             "      Height          =   375",
             "      Left            =   4680",
             "      TabIndex        =   3",
             "      TabStop         =   0   'False",
             "      Top             =   2400",
             "      Width           =   1095",
             "   End",
         })
        lines.push_back(l);
    const auto boxes = korvale::test_support::ItemHeadTextBoxes();
    lines.insert(lines.end(), boxes.begin(), boxes.end());
    lines.push_back("End");
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    return text;
}

// The code section of the regenerated form without its generated procedures:
// the driver's head, the old declarations, the hand-made event procedure, the
// developer's function with the comment in front of it (the old generated
// procedure before it is gone) and the Japanese-named procedure at the end.
const char* const kItemCode =
    "Attribute VB_Name = \"FR_ITEM\"\r\n"
    "Attribute VB_GlobalNameSpace = False\r\n"
    "Attribute VB_Creatable = False\r\n"
    "Attribute VB_PredeclaredId = True\r\n"
    "Attribute VB_Exposed = False\r\n"
    "Option Explicit\r\n"
    "'KORVALE 生成モジュール Copyright (C) KORVALE\r\n"
    "'商品マスタの保守画面\r\n"
    "Private Const MC_Tax As Currency = 0.1   '消費税率\r\n"
    "\r\n"
    "Private Sub CM_OK_Click() 'HANDMADE\r\n"
    "    '登録ボタン: 税込み価格を知らせる\r\n"
    "    MsgBox \"税込み \" & Format$(PriceGet() * (1 + MC_Tax), \"#,##0\") & \" 円\"\r\n"
    "End Sub\r\n"
    "\r\n"
    "'価格欄の表示（1,200 の形）から金額を取り出す\r\n"
    "Private Function PriceGet() As Currency\r\n"
    "    Dim S As String\r\n"
    "    S = Replace(HD_Price.Text, \",\", \"\")\r\n"
    "    If IsNumeric(S) Then PriceGet = CCur(S)\r\n"
    "End Function\r\n"
    "\r\n"
    "Private Sub 価格確認() 'HandMade\r\n"
    "    MsgBox \"価格 \" & HD_Price.Text\r\n"
    "End Sub\r\n"
    "\r\n";

// The text with every generated procedure (its header line through its End
// line and the empty line after it) left out; the headers in order.
struct CodeSplit {
    std::string kept;
    std::vector<std::string> generated;
};
CodeSplit SplitGenerated(const std::string& text) {
    CodeSplit s;
    std::size_t at = 0;
    bool in_generated = false;
    bool skip_empty = false;
    while (at < text.size()) {
        std::size_t end = text.find("\r\n", at);
        end = end == std::string::npos ? text.size() : end + 2;
        const std::string line = text.substr(at, end - at);
        at = end;
        const std::string bare = line.substr(0, line.find("\r\n"));
        if (in_generated) {
            if (bare.rfind("End ", 0) == 0 && bare.find(' ', 4) == std::string::npos) {
                in_generated = false;
                skip_empty = true;
            }
            continue;
        }
        if (skip_empty) {
            skip_empty = false;
            if (bare.empty()) continue;
        }
        if (bare.ends_with(" 'Generated.")) {
            in_generated = true;
            s.generated.push_back(bare);
            continue;
        }
        s.kept += line;
    }
    return s;
}

// The generated procedure of the text whose header line is header, through
// its End Sub line; empty when there is none.
std::string Procedure(const std::string& text, const std::string& header) {
    const std::size_t from = text.find(header + "\r\n");
    if (from == std::string::npos) return {};
    const std::size_t to = text.find("\r\nEnd Sub\r\n", from);
    return to == std::string::npos ? std::string() : text.substr(from, to + 11 - from);
}

// The load procedure of FR_ITEM: three head text boxes, no rows, the
// standard controls with the message line a text box; the summary file's
// title, CursorRR 1, block number 1, no edition in the INI file.
const char* const kItemFormLoad =
    "Private Sub Form_Load() 'Generated.\r\n"
    "Dim Wk_De As Integer, Wk_ww As Integer, Wk_Tx As Integer\r\n"
    "Dim Wk_TxBase As Integer\r\n"
    "Dim Wk_HeadN As Integer, Wk_BodyN As Integer, Wk_EBodyN As Integer, Wk_TailN As Integer\r\n"
    "Dim Wk_Top As Single, Wk_Height As Single\r\n"
    "Dim Wk_PxBase As Integer, Wk_Px As Integer\r\n"
    "Dim PY_TTop As Single\r\n"
    "   QN_Title$ = \"販売管理\"\r\n"
    "'初画面表示の性能チューニング用 ----------\r\n"
    "'Dim StartTime\r\n"
    "'   QN_MsgBox \"Start Point\", vbInformation, QN_Title$\r\n"
    "'   StartTime = Timer\r\n"
    "'-----------------------------------------\r\n"
    "   With PP_ITEM\r\n"
    "   .MaxDe = -1\r\n"
    "   .MaxDsp = -1\r\n"
    "   .HeadN = 3\r\n"
    "   .BodyN = 0\r\n"
    "   .BodyV = 0\r\n"
    "   .MaxEDe = -1\r\n"
    "   .MaxEDsp = -1\r\n"
    "   .EBodyN = 0\r\n"
    "   .EBodyV = 0\r\n"
    "   .TailN = 0\r\n"
    "   .BodyPx = 3\r\n"
    "   .EBodyPx = 3\r\n"
    "   .TailPx = 3\r\n"
    "   .PrpC = 3\r\n"
    "   .Operable = False\r\n"
    "   .BrightOnOff = Cn_ClNormalBack\r\n"
    "   .UniScrl = False\r\n"
    "   .SetCursorRR = True\r\n"
    "   .VisibleForItem = False\r\n"
    "   .AllowNullDes = False\r\n"
    "   .No2Scroll = False\r\n"
    "   .SpecSubID = \"\"\r\n"
    "   .UndoDeOp = 0\r\n"
    "   .ActiveBlockNo = -1\r\n"
    "   .MaxBlockNo = 1\r\n"
    "   If .MainForm = \"\" Then\r\n"
    "      .ScX = QN_ScX\r\n"
    "      QN_ScX = QN_ScX + 1\r\n"
    "      ReDim Preserve QN_Timer(.ScX)\r\n"
    "      ReDim Preserve QN_CursorRest(.ScX)\r\n"
    "      ReDim Preserve QN_ModeBar(.ScX)\r\n"
    "      ReDim Preserve QN_StatusBar(.ScX)\r\n"
    "      ReDim Preserve QN_StatusCodeBar(.ScX)\r\n"
    "      .CtB = QN_CtB\r\n"
    "      QN_CtB = QN_CtB + 3\r\n"
    "      ReDim Preserve QN_Controls(.CtB + 2)\r\n"
    "      .MainFormFile = \"ITEM.FRM\"\r\n"
    "      .MainFormObj = \"FR_ITEM\"\r\n"
    "      .SelValid = False\r\n"
    "      .ArrowLimit = False\r\n"
    "      .NullZero = False\r\n"
    "      .ErrorByBackColor = False\r\n"
    "      QN_PQMWin = False\r\n"
    "      .AL = False\r\n"
    "   End If\r\n"
    "   If QN_FormInit$(PP_ITEM, QN_Title$, Cn_ClIncomplete, Cn_ClCheckError, Cn_ClRelCheck, Cn_ClChecked) <> "
    "\"V5.50\" Then\r\n"
    "#If ActiveXcompile = 0 Then\r\n"
    "      QN_MsgBox \"再生成が必要です。\", vbCritical, \"KORVALE\": End\r\n"
    "#Else\r\n"
    "      QN_MsgBox \"再生成が必要です。\", vbCritical, \"KORVALE\"\r\n"
    "#End If\r\n"
    "   End If\r\n"
    "   If .MainForm = \"\" Then\r\n"
    "      .MainForm = \"ITEM\"\r\n"
    "      Call QN_PSIR_ITEM\r\n"
    "      Wk_ww = 0\r\n"
    "      Wk_De = 1\r\n"
    "      Wk_HeadN = 0: Wk_BodyN = 0: Wk_EBodyN = 0: Wk_TailN = 0\r\n"
    "      Do While Wk_ww < QN_PSIC\r\n"
    "         QN_SmrBuf$ = Trim$(QN_PSI$(Wk_ww)) & Space$(1)\r\n"
    "         Wk_ww = Wk_ww + 1\r\n"
    "         Select Case UCase$(Left$(QN_SmrBuf$, Cn_PrfxLen))\r\n"
    "            Case \"HD_\", \"HV_\"\r\n"
    "               Call QN_SetCp(CP_ITEM(Wk_HeadN), Wk_HeadN, QN_SmrBuf$, CQ_ITEM(Wk_HeadN))\r\n"
    "               Wk_HeadN = Wk_HeadN + 1\r\n"
    "         End Select\r\n"
    "      Loop\r\n"
    "   End If\r\n"
    "   HD_Code = \"\"\r\n"
    "   HD_Name = \"\"\r\n"
    "   HD_Price = \"\"\r\n"
    "   HD_Code.TabIndex = 0\r\n"
    "   Set QN_Controls(.CtB + 0) = HD_Code\r\n"
    "   HD_Name.TabIndex = 1\r\n"
    "   Set QN_Controls(.CtB + 1) = HD_Name\r\n"
    "   HD_Price.TabIndex = 2\r\n"
    "   Set QN_Controls(.CtB + 2) = HD_Price\r\n"
    "   TX_CursorRest.TabIndex = 3\r\n"
    "   Set QN_Timer(.ScX) = TM_StartUp\r\n"
    "   Set QN_CursorRest(.ScX) = TX_CursorRest\r\n"
    "   Set QN_ModeBar(.ScX) = TX_Mode\r\n"
    "   Set QN_StatusBar(.ScX) = TX_Message\r\n"
    "   Set QN_StatusCodeBar(.ScX) = TX_Message\r\n"
    "   .Mode = Cn_Mode1: .InitValStatus = Cn_Mode1: TX_Mode = \"追加\"\r\n"
    "   .PY_BTop = FR_ITEM.Height\r\n"
    "   .PY_EBTop = FR_ITEM.Height\r\n"
    "   PY_TTop = FR_ITEM.Height\r\n"
    "   .MaxDspC = 0\r\n"
    "   .NrBodyTx = 3\r\n"
    "   .ScrlMaxL = 1\r\n"
    "   .MaxEDspC = 0\r\n"
    "   .NrEBodyTx = 3\r\n"
    "   .EScrlMaxL = 1\r\n"
    "   Call QN_TabStop_ITEM(0, 2, True)\r\n"
    "   TX_CursorRest.TabStop = False\r\n"
    "   TX_Mode.TabStop = False\r\n"
    "   TX_Message.TabStop = False\r\n"
    "   TX_Message = \"\"\r\n"
    "   Wk_Int = VtqPurgeFilterReq(FR_ITEM.hWnd)\r\n"
    "   Wk_Int = VtqAddAltKeyCode(FR_ITEM.hWnd, CM_OK.hWnd, 2)\r\n"
    "   .FormWidth = FR_ITEM.Width\r\n"
    "   .FormHeight = FR_ITEM.Height\r\n"
    "'初画面表示の性能チューニング用 ----------\r\n"
    "'   QN_MsgBox Str$(Timer - StartTime), vbInformation, QN_Title$\r\n"
    "'-----------------------------------------\r\n"
    "   .TimerStartUp = True\r\n"
    "   End With\r\n"
    "   TM_StartUp = True\r\n"
    "End Sub\r\n";

TEST_F(MergeRun, KeepsTheDevelopersProceduresAndASecondRunChangesNoByte) {
    ASSERT_EQ(make(), 0) << errors;
    const std::string text = korvale::vb::cp932_to_utf8(ReadFileBytes(form()));
    const std::string description = ItemDescription();
    ASSERT_GE(text.size(), description.size());
    EXPECT_EQ(text.substr(0, description.size()), description);
    const CodeSplit code = SplitGenerated(text.substr(description.size()));
    EXPECT_EQ(code.kept, kItemCode);
    // The standard controls added to the description have their procedures,
    // among the developer's in name order.
    for (const char* header : {"Private Sub Form_Activate() 'Generated.", "Private Sub Form_Load() 'Generated.",
                               "Private Sub Form_Resize() 'Generated.",
                               "Private Sub Form_Unload(Cancel As Integer) 'Generated.",
                               "Private Sub TM_StartUp_Timer() 'Generated.",
                               "Private Sub TX_CursorRest_GotFocus() 'Generated.",
                               "Private Sub TX_CursorRest_KeyPress(KeyAscii As Integer) 'Generated.",
                               "Private Sub TX_Message_Click() 'Generated.",
                               "Private Sub TX_Mode_GotFocus() 'Generated."})
        EXPECT_NE(std::find(code.generated.begin(), code.generated.end(), header), code.generated.end()) << header;
    EXPECT_EQ(Procedure(text, "Private Sub Form_Load() 'Generated."), kItemFormLoad);
    EXPECT_LT(text.find("Private Sub CM_OK_Click()"), text.find("Private Sub Form_Activate()"));
    EXPECT_LT(text.find("Private Sub Form_Unload("), text.find("Private Function PriceGet()"));
    EXPECT_LT(text.find("Private Function PriceGet()"), text.find("Private Sub TM_StartUp_Timer()"));
    EXPECT_LT(text.find("Private Sub TX_Mode_KeyPress("), text.find("Private Sub 価格確認()"));
    EXPECT_FALSE(fs::exists(home / "ITEM.F~M"));
    const std::vector<std::string> lines = log();
    static const std::regex done("^◎ .*\\(ITEM\\.FRM\\) の生成処理が完了しました。[0-9]{4}年[0-9]{2}月[0-9]{2}日[0-9]{2}:[0-9]{2}$");
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return std::regex_match(l, done); }), 1);

    // Every module the run wrote loads.  The calls of the library's routines
    // are not checked yet: the library module calls routines of its own whose
    // writers are still being added.
    const auto problems = korvale::test_support::CheckGeneratedModules(
        {korvale::test_support::ReadModule(form()), korvale::test_support::ReadModule(home / "ITEM.FPR"),
         korvale::test_support::ReadModule(home / "ITEM.PSI")},
        {});
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);

    // The form, its library and item-table modules, its summary file, its
    // documentation and the project file come out of a second run as they
    // were.
    const auto first = files();
    ASSERT_EQ(make(), 0) << errors;
    EXPECT_EQ(files(), first);
}

TEST_F(MergeRun, AFormThatDoesNotFitTheVersionIsLeftAsItWas) {
    // An End line before the form block: the description closes no block.
    std::string bytes = ReadFileBytes(form());
    bytes.insert(bytes.find("Begin VB.Form"), "End\r\n");
    std::ofstream(form(), std::ios::binary) << bytes;
    EXPECT_NE(make(), 0);
    EXPECT_EQ(ReadFileBytes(form()), bytes);
    EXPECT_FALSE(fs::exists(home / "ITEM.F~M"));
    EXPECT_TRUE(logged("X0 ﾌｫｰﾑ系ﾓｼﾞｭｰﾙ " + form() +
                       " が Visual Basic 5.0 の形式に合っていないため、生成処理を打ち切ります。"));
}

TEST_F(MergeRun, AFormWhoseDescriptionIsCutShortIsLeftAsItWas) {
    std::string bytes = ReadFileBytes(form());
    bytes = bytes.substr(0, bytes.find("   Begin VB.TextBox HD_Price"));
    std::ofstream(form(), std::ios::binary) << bytes;
    EXPECT_NE(make(), 0);
    EXPECT_EQ(ReadFileBytes(form()), bytes);
    EXPECT_FALSE(fs::exists(home / "ITEM.F~M"));
}

TEST_F(MergeRun, AWriteThatFailsLeavesTheOldFormWhole) {
    // The writing of the form's work file fails: a first run counts the
    // program's file calls, a second, on the same files, fails that one.
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(home))
        if (e.is_regular_file()) files[e.path().filename().string()] = ReadFileBytes(e.path());
    const fs::path journal = home / "cwd" / "calls.txt";
    ASSERT_EQ(make({{"KORVALE_FAULT_AT", "0"}, {"KORVALE_FAULT_JOURNAL", journal.string()}}), 0) << errors;
    std::string at;
    for (const std::string& call : korvale::vb::Split(ReadFileBytes(journal), "\n")) {
        const std::vector<std::string> words = korvale::vb::Split(call, " ");
        if (at.empty() && words.size() == 3 && words[1] == "write" && words[2].ends_with(".F~M")) at = words[0];
    }
    ASSERT_FALSE(at.empty());
    for (const auto& e : fs::directory_iterator(home))
        if (e.is_regular_file()) fs::remove(e.path());
    for (const auto& [name, bytes] : files) std::ofstream(home / name, std::ios::binary) << bytes;

    const std::string before = ReadFileBytes(form());
    EXPECT_NE(make({{"KORVALE_FAULT_AT", at}}), 0);
    EXPECT_EQ(ReadFileBytes(form()), before);
    EXPECT_TRUE(logged("X0 ﾌｫｰﾑ系ﾓｼﾞｭｰﾙ " + form() +
                       " の生成処理の最中に Read/Write エラーが発生したため、"
                       "このﾌｫｰﾑ系ﾓｼﾞｭｰﾙとその構成要素のファイルは元のままにしました。"));
    for (const auto& e : fs::directory_iterator(home)) {
        const std::string name = e.path().filename().string();
        EXPECT_EQ(name.find('~'), std::string::npos) << name;
    }
}

// Two items whose short names differ only in case would get two check
// routines of one name: the analysis reports it as a serious error, and the
// form and its companion modules are left as they were.
TEST_F(MergeRun, ItemsSharingAShortNameLeaveTheFormUngenerated) {
    std::string form_bytes = ReadFileBytes(form());
    form_bytes.insert(form_bytes.find("End\r\nAttribute VB_Name"),
                      "   Begin VB.TextBox TL_CODE \r\n"
                      "      Height          =   360\r\n"
                      "      Left            =   1800\r\n"
                      "      TabIndex        =   4\r\n"
                      "      Top             =   1800\r\n"
                      "      Width           =   735\r\n"
                      "   End\r\n");
    std::ofstream(form(), std::ios::binary) << form_bytes;
    const fs::path smr = home / "ITEM.SMR";
    std::string smr_bytes = ReadFileBytes(smr);
    const std::string price = "Obj = HD_Price";
    smr_bytes.insert(smr_bytes.find("\r\n", smr_bytes.find(price)) + 2, "Obj = TL_CODE 2202 code 4 - A L N U - - N 1\r\n");
    std::ofstream(smr, std::ios::binary) << smr_bytes;

    EXPECT_NE(make(), 0);
    EXPECT_EQ(ReadFileBytes(form()), form_bytes);
    EXPECT_FALSE(fs::exists(home / "ITEM.FPR"));
    EXPECT_FALSE(fs::exists(home / "ITEM.F~M"));
    EXPECT_TRUE(logged("!0 項目名（略称）が重なっています。(HD_Code, TL_CODE)"));
}

// A data control whose short name is under three characters is no item: the
// analysis says so and goes on without it, and the generation leaves its
// properties as they are (it has no summary row to take them from).
TEST_F(MergeRun, AControlWhoseShortNameIsTooShortIsLeftAsItIs) {
    const std::string box =
        "   Begin VB.TextBox HD_NL \r\n"
        "      Height          =   360\r\n"
        "      Left            =   3000\r\n"
        "      TabIndex        =   4\r\n"
        "      Text            =   \"AB\"\r\n"
        "      Top             =   1800\r\n"
        "      Width           =   495\r\n"
        "   End\r\n";
    std::string form_bytes = ReadFileBytes(form());
    form_bytes.insert(form_bytes.find("End\r\nAttribute VB_Name"), box);
    std::ofstream(form(), std::ios::binary) << form_bytes;

    ASSERT_EQ(make(), 0) << errors;
    EXPECT_NE(ReadFileBytes(form()).find(box), std::string::npos);
    EXPECT_TRUE(logged("!0 データ項目 NL のコントロール略称の長さを３文字以上にしてください。"));
    const auto problems = korvale::test_support::CheckGeneratedModules(
        {korvale::test_support::ReadModule(form()), korvale::test_support::ReadModule(home / "ITEM.FPR"),
         korvale::test_support::ReadModule(home / "ITEM.PSI")},
        {});
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
}

// A display length or digits of five digits: within what the generated
// application's types hold (its Integer MaxLength, the text box's MaxLength
// plus 4 read into an Integer, a random file's record length) the line is
// taken as it stands, the form generated and a second run changes nothing;
// beyond, the form is refused with a serious error naming the line and the
// value and stays as it was.  No line of the summary file is lost either way.
TEST_F(MergeRun, AFiveDigitLengthIsTakenWhereItFitsAndNoSummaryLineIsLost) {
    struct Case {
        const char* what;
        std::string before;  // the summary line edited
        std::string after;   // its new text
        std::string message;  // the serious error, empty when the form is generated
    };
    const std::string smr = (home / "ITEM.SMR").string();
    const std::string memo = "VObj = HV_Memo 2202 name ";
    const std::string price = "Obj = HD_Price 2202 numb 7 - A R N 0 #,##0 - N 1\r\n";
    const Case cases[] = {
        {"12345 on a control", "Obj = HD_Name 2202 name 20 ", "Obj = HD_Name 2202 name 12345 ", ""},
        {"12345 on a virtual item", price, price + memo + "12345 - M L N N - - N 1\r\n", ""},
        {"digits 30000 on a virtual item", price, price + memo + "20 30000 M L N N - - N 1\r\n", ""},
        {"40000 on a virtual item", price, price + memo + "40000 - M L N N - - N 1\r\n",
         "!0 Smr ファイル " + smr +
             " の 36 行目の VObj 文のオブジェクト HV_Memo の表示の長さ 40000 が 32763 を越えているので、"
             "このﾌｫｰﾑ系ﾓｼﾞｭｰﾙは生成できません。"},
        {"70000 on a control", "Obj = HD_Name 2202 name 20 ", "Obj = HD_Name 2202 name 70000 ",
         "!0 Smr ファイル " + smr +
             " の 34 行目の Obj 文のオブジェクト HD_Name の表示の長さ 70000 が 32763 を越えているので、"
             "このﾌｫｰﾑ系ﾓｼﾞｭｰﾙは生成できません。"},
        {"digits 40000 on a control", "Obj = HD_Name 2202 name 20 - ", "Obj = HD_Name 2202 name 20 40000 ",
         "!0 Smr ファイル " + smr +
             " の 34 行目の Obj 文のオブジェクト HD_Name の桁数 40000 が 32767 を越えているので、"
             "このﾌｫｰﾑ系ﾓｼﾞｭｰﾙは生成できません。"},
        {"an absurd length", "Obj = HD_Name 2202 name 20 ", "Obj = HD_Name 2202 name 99999999999 ",
         "!0 Smr ファイル " + smr +
             " の 34 行目の Obj 文のオブジェクト HD_Name の表示の長さ 99999999999 が 32763 を越えているので、"
             "このﾌｫｰﾑ系ﾓｼﾞｭｰﾙは生成できません。"},
        {"absurd lengths of double-byte text", "Obj = HD_Name 2202 name 20 - M L N N ",
         "Obj = HD_Name 2202 name 99999999999 99999999999999 M L N M ",
         "!0 Smr ファイル " + smr +
             " の 34 行目の Obj 文のオブジェクト HD_Name の表示の長さ 99999999999 が 32763 を越えているので、"
             "このﾌｫｰﾑ系ﾓｼﾞｭｰﾙは生成できません。"},
    };
    const std::string original_form = ReadFileBytes(form());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        edit_summary(c.before, c.after);
        // The item lines of the summary file.
        const auto item_lines = [&smr] {
            std::vector<std::string> lines;
            for (const std::string& line : SjisFileLines(smr))
                if (line.rfind("Obj = ", 0) == 0 || line.rfind("VObj = ", 0) == 0) lines.push_back(line);
            return lines;
        };
        const std::vector<std::string> read = item_lines();
        const int status = make();
        // Every item line read is in the summary file after the run, as it was read.
        EXPECT_EQ(item_lines(), read);
        if (c.message.empty()) {
            ASSERT_EQ(status, 0) << errors;
            const auto after_first = files();
            ASSERT_EQ(make(), 0) << errors;
            EXPECT_EQ(files(), after_first);
            const auto problems = korvale::test_support::CheckGeneratedModules(
                {korvale::test_support::ReadModule(form()), korvale::test_support::ReadModule(home / "ITEM.FPR"),
                 korvale::test_support::ReadModule(home / "ITEM.PSI")},
                {});
            EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
        } else {
            EXPECT_EQ(status, 2) << errors;
            EXPECT_TRUE(logged(c.message)) << ::testing::PrintToString(log());
            EXPECT_EQ(ReadFileBytes(form()), original_form);
            EXPECT_FALSE(fs::exists(home / "ITEM.FPR"));
        }
    }
}

// Hand edits of the summary file that the generators cannot take are told
// with the file and line, and the form is generated: a virtual item before a
// control of its part is put after it (the generators take a part's first
// entries for its controls).
TEST_F(MergeRun, SummaryLinesTheGeneratorsCannotTakeAreToldAndTheFormIsGenerated) {
    struct Case {
        const char* what;
        std::string before;  // the summary line edited
        std::string after;   // its new text
        std::string message;
    };
    const std::string smr = (home / "ITEM.SMR").string();
    const Case cases[] = {
        {"a virtual item before a control", "Obj = HD_Name", "VObj = HV_Memo 2202 code 5 - A L N U - - N 1\r\nObj = HD_Name",
         "*0 Smr ファイル " + smr +
             " の 35 行目のオブジェクト HD_Name は、同じ部のバーチャルオブジェクトの後ろにあるので、"
             "バーチャルオブジェクトの前に並べ替えます。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        edit_summary(c.before, c.after);

        ASSERT_EQ(make(), 0) << errors;
        EXPECT_TRUE(logged(c.message));
        const auto problems = korvale::test_support::CheckGeneratedModules(
            {korvale::test_support::ReadModule(form()), korvale::test_support::ReadModule(home / "ITEM.FPR"),
             korvale::test_support::ReadModule(home / "ITEM.PSI")},
            {});
        EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
    }
}

}  // namespace

namespace {

// A form with a menu and keys assigned in its summary file: the menu entries'
// procedures in the form, the key routine in its library.
TEST(MenuRun, MenusAndFunctionKeysAreGenerated) {
    korvale::test_support::FixtureRun r("gen_menu");
    ASSERT_EQ(r.run({"/make", r.project("MERGE.VBP")}), 0) << r.errors;
    const auto in_a_row = [](const std::vector<std::string>& lines, const std::vector<std::string>& block) {
        return std::search(lines.begin(), lines.end(), block.begin(), block.end()) != lines.end();
    };

    const std::vector<std::string> form = SjisFileLines(r.home / "ITEM.FRM");
    // The copy of the selection, the data menu (no navigation entries: an
    // empty switch) and the execution, which presses its button.
    EXPECT_TRUE(in_a_row(form, {
                                   "Private Sub MN_Copy_Click() 'Generated.",
                                   "   If Not PP_ITEM.Operable Then Exit Sub",
                                   "   Clipboard.Clear",
                                   "   If TypeOf Screen.ActiveControl Is TextBox Then",
                                   "      Clipboard.SetText Screen.ActiveControl.SelText",
                                   "   End If",
                                   "End Sub",
                                   "",
                                   "Private Sub MN_DataMn_Click() 'Generated.",
                                   "   If Not PP_ITEM.Operable Then Exit Sub",
                                   "   If PP_ITEM.Mode >= Cn_Mode3 Then",
                                   "   Else",
                                   "   End If",
                                   "End Sub",
                                   "",
                                   "Private Sub MN_Execute_Click() 'Generated.",
                                   "   If Not FR_ITEM!CM_Execute.Enabled Then Beep: Exit Sub",
                                   "   PP_ITEM.NeglectLostFocusCheck = True",
                                   "   On Error Resume Next",
                                   "   FR_ITEM!CM_Execute.SetFocus",
                                   "   If Err = 0 Then SendMessage FR_ITEM!CM_Execute.hwnd, 245, 0, 0",
                                   "   Err = 0",
                                   "End Sub",
                                   "",
                               }))
        << ::testing::PrintToString(form);

    // F12 presses the button of Execute; Shift+F1 copies.
    const std::vector<std::string> library = SjisFileLines(r.home / "ITEM.FPR");
    EXPECT_TRUE(in_a_row(library, {
                                      "Static Function QN_FuncKey_ITEM(ByVal Pm_KeyCode As Integer, ByVal Pm_Shift As "
                                      "Integer) As Integer 'Generated.",
                                      "Dim Wk_Cursor As Integer",
                                      "   QN_FuncKey_ITEM = True",
                                      "   If Not PP_ITEM.Operable Then Exit Function",
                                      "   Wk_Cursor = Cn_CuCurrent",
                                      "   If False Then",
                                      "   ElseIf Pm_KeyCode = vbKeyF12 And Pm_Shift = 0 Then",
                                      "      If Not FR_ITEM!CM_Execute.Enabled Then Beep: Exit Function",
                                      "      PP_ITEM.NeglectLostFocusCheck = True",
                                      "      On Error Resume Next",
                                      "      FR_ITEM!CM_Execute.SetFocus",
                                      "      If Err = 0 Then SendMessage FR_ITEM!CM_Execute.hwnd, 245, 0, 0",
                                      "      Err = 0",
                                      "   ElseIf Pm_KeyCode = vbKeyF1 And Pm_Shift = 1 Then",
                                      "      Clipboard.Clear",
                                      "      If TypeOf Screen.ActiveControl Is TextBox Then",
                                      "         Clipboard.SetText Screen.ActiveControl.SelText",
                                      "      End If",
                                      "   End If",
                                      "End Function",
                                      "",
                                  }))
        << ::testing::PrintToString(library);

    std::vector<korvale::test_support::ModuleText> modules;
    for (const char* module : {"ITEM.FRM", "ITEM.FPR", "ITEM.PSI"})
        modules.push_back(korvale::test_support::ReadModule(r.home / module));
    const auto problems = korvale::test_support::WithoutPendingLibraryCalls(modules, {"ITEM"});
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);

    // A second run changes none of them.
    std::vector<std::string> first;
    for (const char* file : {"ITEM.FRM", "ITEM.FPR", "ITEM.PSI", "ITEM.SMR"}) first.push_back(ReadFileBytes(r.home / file));
    ASSERT_EQ(r.run({"/make", r.project("MERGE.VBP")}), 0) << r.errors;
    std::vector<std::string> second;
    for (const char* file : {"ITEM.FRM", "ITEM.FPR", "ITEM.PSI", "ITEM.SMR"}) second.push_back(ReadFileBytes(r.home / file));
    EXPECT_EQ(second, first);
}

}  // namespace
