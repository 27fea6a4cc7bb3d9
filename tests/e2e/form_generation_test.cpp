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
    int make() {
        const auto out =
            korvale::test_support::RunKorvale({"/make", project()}, home, home / "cwd", home / "cwd" / "stderr.txt");
        errors = out.errors;
        return out.status;
    }
    std::string project() const { return (home / "MERGE.VBP").string(); }
    std::string form() const { return (home / "ITEM.FRM").string(); }
    std::vector<std::string> log() const { return SjisFileLines(home / "KORVALE.LOG"); }
    bool logged(const std::string& line) const {
        const auto lines = log();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    // Every file of the project folder but the run log and the documentation
    // file (whose module list follows the project file the first run
    // completed), by name.
    std::map<std::string, std::string> files() const {
        std::map<std::string, std::string> all;
        for (const auto& e : fs::directory_iterator(home)) {
            const fs::path name = e.path().filename();
            if (e.is_regular_file() && name != "KORVALE.LOG" && name != "ITEM.DOC")
                all[e.path().filename().string()] = ReadFileBytes(e.path());
        }
        return all;
    }
    // The form as the fixture holds it, up to its code section.
    std::string fixture_description() const {
        const std::string bytes = ReadFileBytes(source / "ITEM.FRM");
        return bytes.substr(0, bytes.find("Attribute VB_Name"));
    }

    fs::path home;
    fs::path source;
    std::string errors;
};

// The code section of the regenerated form: the driver's head, the old
// declarations, the hand-made event procedure, the developer's function with
// the comment in front of it (the old generated procedure before it is gone)
// and the Japanese-named procedure at the end.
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

TEST_F(MergeRun, KeepsTheDevelopersProceduresAndASecondRunChangesNoByte) {
    ASSERT_EQ(make(), 0) << errors;
    EXPECT_EQ(ReadFileBytes(form()), fixture_description() + korvale::vb::utf8_to_cp932(kItemCode));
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

    // The form, its library and item-table modules, its summary file and the
    // project file come out of a second run as they were.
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
    // Something that is no file stands where the form's work file is written.
    fs::create_directory(home / "ITEM.F~M");
    const std::string before = ReadFileBytes(form());
    EXPECT_NE(make(), 0);
    EXPECT_EQ(ReadFileBytes(form()), before);
    EXPECT_TRUE(logged("X0 Read/Write エラーが発生したため、生成処理を打ち切ります。"));
    EXPECT_TRUE(fs::is_directory(home / "ITEM.F~M"));
    for (const auto& e : fs::directory_iterator(home)) {
        const std::string name = e.path().filename().string();
        EXPECT_EQ(name.find('~'), name == "ITEM.F~M" ? 6u : std::string::npos) << name;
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

}  // namespace
