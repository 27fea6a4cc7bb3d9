// The batch generation run as a user runs it: korvale /make on small projects
// in Shift-JIS, copied into a temporary folder that is also the program folder.
// What the run leaves (summary files, item-table modules, the run log, the
// untouched form modules) and the exit status it reports.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "runtime/message_library.h"
#include "shell/gen_execute.h"
#include "generated_form_text.h"
#include "support/generated_module_check.h"
#include "support/fixture_run.h"
#include "support/korvale_process.h"
#include "vb/cp932.h"
#include "vb/strings.h"

namespace {

namespace fs = std::filesystem;

const std::string kSeparator(80, '-');

using korvale::test_support::ReadFileBytes;
using korvale::test_support::FixtureRun;
using korvale::test_support::SjisFileLines;


// A log line with the run's date and time at its end reads "<text><date>".
std::string undated(const std::string& line) {
    static const std::regex stamp("[0-9]{4}年[0-9]{2}月[0-9]{2}日[0-9]{2}:[0-9]{2}$");
    return std::regex_replace(line, stamp, "<date>");
}

// True when every expected line appears in lines, in this order (with other
// lines between them allowed).  Dated lines are compared with "<date>".
::testing::AssertionResult in_order(const std::vector<std::string>& lines, const std::vector<std::string>& expected) {
    auto at = lines.begin();
    for (const std::string& e : expected) {
        at = std::find_if(at, lines.end(), [&](const std::string& l) { return undated(l) == e; });
        if (at == lines.end()) return ::testing::AssertionFailure() << "missing in order: " << e;
        ++at;
    }
    return ::testing::AssertionSuccess();
}

int count(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

std::string generated(const std::string& project, const std::string& form) {
    return "◎ " + project + "(" + form + ") の生成処理が完了しました。<date>";
}

TEST(GenerationRun, MakeSavesEachSelectedFormsSummaryAndItemTable) {
    FixtureRun r("gen_shop");
    const std::string project = r.project("SHOP.VBP");
    const int status = r.run({"/make", project});
    ASSERT_NE(status, -1) << "the batch run did not end by itself";

    const std::vector<std::string> lines = r.log();
    EXPECT_TRUE(in_order(lines, {
                                    kSeparator,
                                    "◎ " + project + " の構成要素の解析処理を開始します。<date>",
                                    "◎ " + project + "(ITEM.FRM) の解析処理が完了しました。<date>",
                                    kSeparator,
                                    "◎ " + project + "(ITEM.FRM) の構成要素の生成処理を開始します。<date>",
                                    generated(project, "ITEM.FRM"),
                                    kSeparator,
                                    "◎ " + project + "(ORDER.FRM) の構成要素の解析処理を開始します。<date>",
                                    "◎ " + project + "(ORDER.FRM) の解析処理が完了しました。<date>",
                                    kSeparator,
                                    "◎ " + project + "(ORDER.FRM) の構成要素の生成処理を開始します。<date>",
                                    generated(project, "ORDER.FRM"),
                                }));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), kSeparator);
    EXPECT_EQ(status, 0) << r.errors;

    // The summary file as read comes back with its rows and function keys.
    const std::vector<std::string> item_smr = SjisFileLines(r.home / "ITEM.SMR");
    EXPECT_TRUE(in_order(item_smr, {"MaxDetails = 0 0 0 0 1 1 0 0 0 0", "TitleStr = \"販売管理\"",
                                    "Obj = HD_Code 2202 code 4 - A L N U - - N 1",
                                    "Obj = HD_Name 2202 name 20 - M L N N - - N 1",
                                    "Obj = HD_Price 2202 numb 7 - A R N 0 #,##0 - N 1", "F12 = Execute"}));
    // The item-table module, in Shift-JIS with CR LF, read-only.
    EXPECT_EQ(ReadFileBytes(r.home / "ITEM.PSI"),
              korvale::vb::utf8_to_cp932("Attribute VB_Name = \"ITEM0002\"\r\n"
                                         "Option Explicit\r\n"
                                         "'プログラム総括情報プロシジャ\r\n"
                                         "\r\n"
                                         "Sub QN_PSIR_ITEM() 'Generated.\r\n"
                                         "   ReDim QN_PSI$(2)\r\n"
                                         "   QN_PSIC = 3\r\n"
                                         "   QN_PSI$(0) = \"HD_Code 2202 code 4 - A L N U - - 1 -\"\r\n"
                                         "   QN_PSI$(1) = \"HD_Name 2202 name 20 - M L N N - - 1 -\"\r\n"
                                         "   QN_PSI$(2) = \"HD_Price 2202 numb 7 - A R N 0 #,##0 - 1 -\"\r\n"
                                         "End Sub\r\n"
                                         "\r\n"));
    EXPECT_EQ(fs::status(r.home / "ITEM.PSI").permissions() & fs::perms::owner_write, fs::perms::none);

    // A form without a summary file gets one made from its display examples.
    const std::vector<std::string> order_smr = SjisFileLines(r.home / "ORDER.SMR");
    for (const char* name : {"Obj = HD_OrderNo ", "Obj = TL_Total "}) {
        EXPECT_TRUE(std::any_of(order_smr.begin(), order_smr.end(),
                                [&](const std::string& l) { return l.rfind(name, 0) == 0; }))
            << name;
    }
    const std::vector<std::string> order_psi = SjisFileLines(r.home / "ORDER.PSI");
    EXPECT_TRUE(in_order(order_psi, {"Attribute VB_Name = \"ORDER0002\"", "Sub QN_PSIR_ORDER() 'Generated.",
                                     "   QN_PSIC = 2", "End Sub"}));

    // ITEM.FRM is regenerated: the standard controls added before its first
    // control (tab indexes after its largest, 2; client width 6000 and
    // height 3000 give the two-line message line at the left edge, top
    // (3000 - 615 - 330) \ 120 * 120), its head text boxes brought into line
    // with the summary rows.
    std::vector<std::string> item = korvale::test_support::ItemFormHead();
    for (const auto& block : {korvale::test_support::StandardControlBlocks({3, 615, 0, 2040, 4815}),
                              korvale::test_support::ItemHeadTextBoxes()})
        item.insert(item.end(), block.begin(), block.end());
    item.push_back("End");
    std::string item_description;
    for (const std::string& l : item) item_description += korvale::vb::utf8_to_cp932(l) + "\r\n";
    EXPECT_EQ(ReadFileBytes(r.home / "ITEM.FRM").substr(0, item_description.size()), item_description);
    // ORDER.FRM has no summary file: its new settings ask for model code, and
    // the random-file screen parts and access module of its data are written
    // beside it (no row is a key row, so the data are named after the form).
    EXPECT_NE(ReadFileBytes(r.home / "ORDER.FRM"), ReadFileBytes(r.source / "ORDER.FRM"));
    EXPECT_TRUE(in_order(SjisFileLines(r.home / "ORDER.Dxx"),
                         {"Attribute VB_Name = \"ORDER0100\"", "Sub ORDER_fromDB(ByVal 明細インデックス As Integer) 'Generated.",
                          "    Call DD_ORDER_HD_OrderNo(DB_ORDER.OrderNo)", "    Call DD_ORDER_TL_Total(DB_ORDER.Total)",
                          "Function ORDER_閉鎖() 'Generated."}));
    EXPECT_TRUE(in_order(SjisFileLines(r.home / "ORDER.des"),
                         {"Attribute VB_Name = \"ORDER0200\"", "Type DB_ORDERRecord", "    OrderNo As String * 5",
                          "    Total As String * 6", "Const DB_ORDER_RecordLen = 11 + 3 '●レコード長に関して適当な修正が必要です。",
                          "Sub DB_ORDER_レコード特殊選択(ReturnCode, ByVal KeyInf) 'Generated."}));
    // Every module written loads.
    std::vector<korvale::test_support::ModuleText> modules;
    for (const char* module :
         {"ITEM.FRM", "ITEM.FPR", "ITEM.PSI", "ORDER.FRM", "ORDER.FPR", "ORDER.PSI", "ORDER.Dxx", "ORDER.des"})
        modules.push_back(korvale::test_support::ReadModule(r.home / module));
    const auto problems = korvale::test_support::WithoutPendingLibraryCalls(modules, {"ITEM", "ORDER"});
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
}

// The excuse for library routines still to come covers their calls only while
// no module defines them: a routine on the list that is defined now fails the
// test, and a call of a routine not on the list is never excused.
TEST(PendingLibraryCalls, AnExcuseGoneStaleFails) {
    const std::vector<korvale::test_support::ModuleText> modules = {
        {"ITEM.FRM",
         {"Attribute VB_Name = \"FR_ITEM\"", "Private Sub CM_Cancel_Click() 'Generated.", "   Call QN_Later_ITEM",
          "   Wk_Cursor = QN_Cancel_ITEM()", "   Call QN_Other_ITEM", "End Sub"}},
        {"ITEM.FPR",
         {"Attribute VB_Name = \"ITEM0001\"", "Option Explicit", "Static Function QN_Cancel_ITEM() As Integer 'Generated.",
          "End Function"}},
    };
    const std::vector<std::string> problems = korvale::test_support::WithoutPendingLibraryCalls(modules, {"ITEM"}, {"CANCEL", "LATER"});
    ASSERT_EQ(problems.size(), 2u) << ::testing::PrintToString(problems);
    EXPECT_NE(problems[0].find("QN_OTHER_ITEM"), std::string::npos) << problems[0];
    EXPECT_EQ(problems[1], "ITEM.FPR: QN_CANCEL_ITEM is defined now: take it off the pending library calls");
}

TEST(GenerationRun, EditionDzhRefusesBlockNumbersOutOfOrderAndAborts) {
    FixtureRun r("gen_dzh");
    const std::string project = r.project("BLOCK.VBP");
    const int status = r.run({"/make", project});
    ASSERT_NE(status, -1) << "the batch run did not end by itself";
    EXPECT_EQ(status, korvale::runtime::kExitAborted) << r.errors;

    const std::vector<std::string> lines = r.log();
    const std::string block_line = "!0 ブロック番号が昇順になるようにしてください。";
    ASSERT_EQ(count(lines, block_line), 1);
    // The message, the abort line and the closing separator end the log.
    const std::size_t at = static_cast<std::size_t>(std::find(lines.begin(), lines.end(), block_line) - lines.begin());
    EXPECT_EQ(std::vector<std::string>(lines.begin() + static_cast<long>(at), lines.end()),
              (std::vector<std::string>{block_line, "● " + project + " に関する処理が中断されました。", kSeparator}));
    EXPECT_FALSE(in_order(lines, {"◎ " + project + "(BLOCK.FRM) の構成要素の生成処理を開始します。<date>"}));

    // Standard error says why, in UTF-8, and where the log is.
    EXPECT_NE(r.errors.find("korvale: ブロック番号が昇順になるようにしてください。\n"), std::string::npos) << r.errors;
    EXPECT_NE(r.errors.find("korvale: ● " + project + " に関する処理が中断されました。\n"
                            "korvale: (1 個のﾌｫｰﾑ系ﾓｼﾞｭｰﾙは生成されていません)\n"),
              std::string::npos)
        << r.errors;
    EXPECT_NE(r.errors.find("korvale: 終了ステータス 1 で終わりました。ログファイルは " + (r.home / "KORVALE.LOG").string() +
                            " です。\n"),
              std::string::npos)
        << r.errors;

    // A refused generation writes nothing: the form and its summary file are
    // left byte for byte, and no item-table module is made.
    EXPECT_EQ(ReadFileBytes(r.home / "BLOCK.FRM"), ReadFileBytes(r.source / "BLOCK.FRM"));
    EXPECT_EQ(ReadFileBytes(r.home / "BLOCK.SMR"), ReadFileBytes(r.source / "BLOCK.SMR"));
    EXPECT_FALSE(fs::exists(r.home / "BLOCK.PSI"));
}

TEST(GenerationRun, WithoutItsLogABatchRunStillSaysWhyAndPointsAtNoLog) {
    FixtureRun r("gen_dzh");
    fs::create_directory(r.home / "KORVALE.LOG");  // the run log cannot be opened
    const std::string project = r.project("BLOCK.VBP");
    const int status = r.run({"/make", project});
    ASSERT_NE(status, -1);
    EXPECT_EQ(status, korvale::runtime::kExitAborted);
    EXPECT_NE(r.errors.find("korvale: ログファイル " + (r.home / "KORVALE.LOG").string() +
                            " を開けません (ファイルではなくフォルダです)。ログなしで処理を続けます。\n"),
              std::string::npos)
        << r.errors;
    EXPECT_NE(r.errors.find("korvale: ブロック番号が昇順になるようにしてください。\n"), std::string::npos) << r.errors;
    EXPECT_EQ(r.errors.find("ログファイルは"), std::string::npos) << r.errors;
}

TEST(GenerationRun, OtherEditionsDoNotCompareBlockNumbers) {
    FixtureRun r("gen_dzh");
    fs::remove(r.home / "KORVALE.INI");
    const std::string project = r.project("BLOCK.VBP");
    const int status = r.run({"/make", project});
    ASSERT_NE(status, -1);
    const std::vector<std::string> lines = r.log();
    EXPECT_EQ(count(lines, "!0 ブロック番号が昇順になるようにしてください。"), 0);
    EXPECT_TRUE(in_order(lines, {"◎ " + project + "(BLOCK.FRM) の構成要素の生成処理を開始します。<date>",
                                 generated(project, "BLOCK.FRM"), kSeparator}));
}

TEST(GenerationRun, NotAProjectFileIsLoggedAndAbortsWithoutABox) {
    FixtureRun r("gen_notproj");
    const std::string project = r.project("MEMO.VBP");
    const int status = r.run({"/make", project});
    ASSERT_NE(status, -1);
    EXPECT_NE(status, 0);

    std::vector<std::string> lines = r.log();
    for (std::string& l : lines) l = undated(l);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         kSeparator,
                         "◎ " + project + " の構成要素の解析処理を開始します。<date>",
                         "!0 " + project + " は、プロジェクトファイルとはみなせません。",
                         "● " + project + " に関する処理が中断されました。",
                         kSeparator,
                     }));
    // Nothing was made beside the project.
    EXPECT_FALSE(fs::exists(r.home / "MEMO.SMR"));
}

// A project none of whose forms is named FR_: the run says which forms it
// passed over and why, in the log and on standard error, and aborts.
TEST(GenerationRun, ProjectWithoutKorvaleFormsNamesTheFormsPassedOver) {
    FixtureRun r("gen_legacy");
    const std::string project = r.project("LEGACY.VBP");
    const int status = r.run({"/make", project});
    ASSERT_NE(status, -1);
    EXPECT_EQ(status, korvale::runtime::kExitAborted);
    const std::vector<std::string> expected = {
        "!0 生成対象のﾌｫｰﾑ系ﾓｼﾞｭｰﾙが見つかりません。",
        "プロジェクトの指定 " + project + " が誤っているかもりません。",
        "",
        "次のﾌｫｰﾑ系ﾓｼﾞｭｰﾙは生成の対象になりません(対象となるのは、オブジェクト名が FR_ "
        "で始まるフォームとユーザドキュメントです)。",
        r.project("Form1.frm") + " (オブジェクト名 Form1 が FR_ で始まっていません)",
        r.project("frmMain.frm") + " (オブジェクト名 frmMain が FR_ で始まっていません)",
        "● " + project + " に関する処理が中断されました。",
    };
    EXPECT_TRUE(in_order(r.log(), expected));
    for (const std::string& line : {expected[4], expected[5]}) {
        EXPECT_NE(r.errors.find("korvale: " + line + "\n"), std::string::npos) << r.errors;
    }
}

TEST(GenerationRun, ProjectThatIsNoRegularFileIsRefusedAtOnce) {
    FixtureRun r("gen_notproj");
    const fs::path pipe = r.home / "PIPE.VBP";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const int status = r.run({"/make", pipe.string()});
    ASSERT_NE(status, -1) << "the run waited on the named pipe";
    EXPECT_EQ(status, korvale::runtime::kExitAborted);
    const std::vector<std::string> lines = r.log();
    EXPECT_TRUE(in_order(lines, {"!0 プロジェクトファイル " + pipe.string() + " がオープンできません。",
                                 "(通常のファイルではありません)", "● " + pipe.string() + " に関する処理が中断されました。"}));
}

}  // namespace
