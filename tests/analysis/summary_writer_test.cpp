#include "analysis/summary_writer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "driver_harness.h"
#include "vb/file_io.h"
#include "vb/file_layer.h"
#include "vb/file_store.h"

namespace korvale::analysis::driver_test {
namespace {

using Lines = std::vector<std::string>;

class SummaryWriterTest : public DriverTest {
protected:
    // Stores text into body column k of row r, as the editor does.
    void put(int row, int k, const std::string& text) {
        runtime::QN_StoreCell(table.rsmr, sound, table.screen, static_cast<vb::Integer>(7 + 15 * row + k), text);
    }
    // The item-definition lines of the module (the text between the quotes of
    // each QN_PSI$ line, as written).
    Lines psi_items(const std::string& file) const {
        Lines out;
        for (const auto& l : lines_of(form_path(file))) {
            const std::string head = "   QN_PSI$(";
            if (l.rfind(head, 0) != 0) continue;
            const std::size_t q = l.find("= \"");
            out.push_back(l.substr(q + 3, l.size() - q - 4));
        }
        return out;
    }
    Lines item_lines(const std::string& file) const {
        Lines out;
        for (const auto& l : lines_of(form_path(file)))
            if (l.rfind("Obj = ", 0) == 0 || l.rfind("VObj = ", 0) == 0) out.push_back(l);
        return out;
    }
    static bool read_only(const std::string& path) {
        return (fs::status(path).permissions() &
                (fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write)) == fs::perms::none;
    }
};

TEST_F(SummaryWriterTest, OptionGroupOfFourGivesFourModuleLines) {
    analyse("FROPT.FRM");
    ASSERT_EQ(load(), 1);
    write();
    EXPECT_EQ(item_lines("FROPT.SMR"), Lines{"Obj = HD_Pay 2202 code 1 - A L N A - - N 1"});
    EXPECT_EQ(psi_items("FROPT.PSI"), (Lines{"HD_Pay 2202 code 1 - A L N A - - 1 R", "HD_Pay 2202 code 1 - A L N A - - 1 r",
                                             "HD_Pay 2202 code 1 - A L N A - - 1 r",
                                             "HD_Pay 2202 code 1 - A L N A - - 1 r"}));
    const Lines module = lines_of(form_path("FROPT.PSI"));
    EXPECT_TRUE(std::find(module.begin(), module.end(), "   ReDim QN_PSI$(3)") != module.end());
    EXPECT_TRUE(std::find(module.begin(), module.end(), "   QN_PSIC = 4") != module.end());

    // Pre-check code X: every button is an output item that starts as entered.
    put(0, 11, "X");
    write();
    EXPECT_EQ(psi_items("FROPT.PSI"), (Lines{"HD_Pay 2202 code 1 - A L N A - - 1 o", "HD_Pay 2202 code 1 - A L N A - - 1 o",
                                             "HD_Pay 2202 code 1 - A L N A - - 1 o",
                                             "HD_Pay 2202 code 1 - A L N A - - 1 o"}));
}

TEST_F(SummaryWriterTest, FormWithoutItems) {
    analyse("FREMPTY.FRM");
    EXPECT_EQ(load(), 0);
    write();
    const Lines smr = lines_of(form_path("FREMPTY.SMR"));
    EXPECT_EQ(smr.front(), "Project = Empty");
    EXPECT_EQ(smr.back(), "FileSys = \"0\"");
    EXPECT_TRUE(item_lines("FREMPTY.SMR").empty());
    EXPECT_EQ(lines_of(form_path("FREMPTY.PSI")),
              (Lines{"Attribute VB_Name = \"Empty0002\"", "Option Explicit", "'プログラム総括情報プロシジャ", "",
                     "Sub QN_PSIR_Empty() 'Generated.", "   QN_PSIC = 0", "End Sub", ""}));
}

TEST_F(SummaryWriterTest, NoReDimWithoutLinesEvenWhenItemsAreCounted) {
    analyse("FRDATE.FRM");
    load();
    table.screen.PP.LastDe = 0;  // every row deleted on the screen
    ASSERT_NE(a.items.G_ItemTotalN, 0);
    write();
    const Lines module = lines_of(form_path("FRDATE.PSI"));
    for (const auto& l : module) EXPECT_EQ(l.find("ReDim"), std::string::npos) << l;
    EXPECT_TRUE(std::find(module.begin(), module.end(), "   QN_PSIC = 0") != module.end());
}

TEST_F(SummaryWriterTest, FunctionKeysAndModelNumber) {
    analyse("FRDATE.FRM");
    load();
    a.keys.G_FuncKey[1] = "NextLine";
    a.keys.G_FuncKey[12] = "-";
    a.keys.G_FuncKey[13] = "Help";
    a.keys.G_FuncKey[24] = "ClearDe";
    write();
    Lines smr = lines_of(form_path("FRDATE.SMR"));
    EXPECT_EQ(Lines(smr.end() - 3, smr.end()), (Lines{"F1 = NextLine", "SF1 = Help", "SF12 = ClearDe"}));
    EXPECT_TRUE(std::none_of(smr.begin(), smr.end(), [](const std::string& l) { return l.rfind("ModelNo", 0) == 0; }));

    SpecIdSet(a.settings, a.messages, "VARNOK");
    a.settings.G_ModelNo = "2";
    write();
    smr = lines_of(form_path("FRDATE.SMR"));
    auto at = std::find(smr.begin(), smr.end(), "FileSys = \"0\"");
    ASSERT_NE(at, smr.end());
    EXPECT_EQ(*(at + 1), "ModelNo = \"2\"");
}

TEST_F(SummaryWriterTest, EmptyCellsKeepTheTokensInPlace) {
    analyse("FRBODY.FRM");
    load();
    // A virtual body item with nothing but its required cells.
    const int r = table.screen.PP.LastDe;
    for (auto [k, text] : std::vector<std::pair<int, std::string>>{
             {0, "BV"}, {1, "Amount"}, {3, "0000"}, {4, "数値"}, {5, "8"}, {7, "A"}, {8, "R"}, {9, "N"}, {10, "0"}})
        put(r, k, text);
    table.screen.PP.LastDe = static_cast<vb::Integer>(r + 1);
    write();
    EXPECT_EQ(item_lines("FRBODY.SMR").back(), "VObj = BV_Amount 0000 numb 8 - A R N 0 - - - -");
    EXPECT_EQ(psi_items("FRBODY.PSI").back(), "BV_Amount 0000 numb 8 - A R N 0 - - - -");
}

TEST_F(SummaryWriterTest, DoubleQuotesAreDoubledInsideModuleStrings) {
    EXPECT_EQ(VbQuoted("#,##0\"円\""), "#,##0\"\"円\"\"");
    analyse("FRDATE.FRM");
    load();
    put(0, 13, "0\"件\"");
    put(0, 4, "x\"y");
    write();
    const Lines module = lines_of(form_path("FRDATE.PSI"));
    EXPECT_TRUE(std::find(module.begin(), module.end(),
                          "   QN_PSI$(0) = \"HD_Date 2202 x\"\"y 10 - A L Y 0 0\"\"件\"\" - 1 -\"") != module.end());
    // The summary file holds the values as they are.
    EXPECT_EQ(item_lines("FRDATE.SMR"), Lines{"Obj = HD_Date 2202 x\"y 10 - A L Y 0 0\"件\" - N 1"});
}

TEST_F(SummaryWriterTest, ReadOnlyModuleIsReplacedAndLeftReadOnly) {
    analyse("FRDATE.FRM");
    load();
    const std::string psi = form_path("FRDATE.PSI");
    vb::write_text_file(psi, {"old"});
    fs::permissions(psi, fs::perms::owner_read | fs::perms::group_read);
    write();
    EXPECT_EQ(lines_of(psi).front(), "Attribute VB_Name = \"Hizuke0002\"");
    EXPECT_TRUE(read_only(psi));
    EXPECT_FALSE(a.G_SeriousErr);
}

TEST_F(SummaryWriterTest, FailedSummaryFileLeavesTheOldOneWhole) {
    analyse("FRDATE.FRM");
    load();
    const std::string smr = form_path("FRDATE.SMR");
    vb::write_text_file(smr, {"Project = Hizuke", "Obj = HD_Date 2202 date 10 - A L Y 0 YYYY/MM/DD - N 1"});
    const std::string before = bytes_of(smr);
    put(0, 13, "YYYY/MM/DD😀");  // a character Shift-JIS cannot hold
    box.clear_shown();
    // The form is kept as it was; a write fault is not a serious error that
    // keeps the forms after it too.
    EXPECT_FALSE(write());
    EXPECT_EQ(bytes_of(smr), before);
    EXPECT_FALSE(a.G_SeriousErr);
    EXPECT_TRUE(a.messages.output_failed);
    ASSERT_FALSE(box.shown().empty());
    // A character the file cannot hold is no fault of the folder the INI
    // file names: the message names the file, the line and the reason only.
    EXPECT_EQ(box.shown()[0].prompt.rfind(smr + "(", 0), 0u) << box.shown()[0].prompt;
    EXPECT_NE(box.shown()[0].prompt.find("は Shift-JIS で書けません"), std::string::npos) << box.shown()[0].prompt;
    EXPECT_EQ(box.shown()[0].prompt.find("INI"), std::string::npos) << box.shown()[0].prompt;
    EXPECT_EQ(box.shown()[0].style, 48);
    // No work file is left beside it.
    for (const auto& e : fs::directory_iterator(dir / "proj"))
        EXPECT_EQ(e.path().filename().string().find('~'), std::string::npos) << e.path();
}

// A work file that cannot be written in a folder that takes files (a full
// disk): the message names the file and the reason, and says nothing of the
// INI file's folders.
TEST_F(SummaryWriterTest, AWorkFileThatCannotBeWrittenIsNamedWithItsReason) {
    analyse("FRDATE.FRM");
    load();
    const std::string smr = form_path("FRDATE.SMR");
    const std::string psi = a.G_ModBase + ".PSI";
    // The calls of a clean save, to find the first write of each work file.
    const fs::path journal = dir / "calls.journal";
    const auto fresh = [&] {  // files the save makes anew
        fs::remove(smr);
        fs::remove(psi);
    };
    fresh();
    vb::use_file_layer(vb::fault_layer(0, journal.string()));
    EXPECT_TRUE(write());
    vb::use_file_layer(nullptr);
    const auto first_write = [&](const std::string& file) {
        for (const std::string& line : vb::Split(bytes_of(journal.string()), "\n")) {
            const std::vector<std::string> words = vb::Split(line, " ");
            if (words.size() >= 3 && words[1] == "write" && words[2].starts_with(file + ".")) return std::stol(words[0]);
        }
        return 0L;
    };
    for (const std::string& file : {smr, psi}) {
        SCOPED_TRACE(file);
        box.clear_shown();
        a.messages.output_failed = false;
        const long call = first_write(file);
        ASSERT_GT(call, 0);
        fresh();
        vb::use_file_layer(vb::fault_layer(call, ""));
        EXPECT_FALSE(write());
        vb::use_file_layer(nullptr);
        EXPECT_TRUE(a.messages.output_failed);
        ASSERT_EQ(box.shown().size(), 1u);
        const std::string& prompt = box.shown()[0].prompt;
        EXPECT_EQ(prompt.rfind(file + ": 作業ファイル ", 0), 0u) << prompt;
        EXPECT_NE(prompt.find(" に書き込めません: " + vb::io::errno_reason(EIO)), std::string::npos) << prompt;
        EXPECT_EQ(prompt.find("INI"), std::string::npos) << prompt;
    }
}

// The INI key is named only where it is set: a folder no key names is not
// the key's fault.
TEST_F(SummaryWriterTest, ModuleThatCannotBeWrittenIsReported) {
    analyse("FRDATE.FRM");
    load();
    for (const bool key_set : {true, false}) {
        SCOPED_TRACE(key_set ? "ModPath set" : "ModPath not set");
        a.folders.G_ModPath = key_set ? (dir / "missing").string() + "\\" : "";
        a.G_ModBase = (dir / "missing" / "FRDATE").string();
        a.messages.output_failed = false;
        box.clear_shown();
        EXPECT_FALSE(write());
        EXPECT_FALSE(a.G_SeriousErr);
        EXPECT_TRUE(a.messages.output_failed);
        ASSERT_FALSE(box.shown().empty());
        const std::string& prompt = box.shown().back().prompt;
        if (key_set) {
            EXPECT_EQ(prompt.rfind("INI ファイルの ModPath の指定 " + a.G_ModBase + ".PSI に誤りがあります。", 0), 0u);
        } else {
            EXPECT_EQ(prompt.rfind(a.G_ModBase + ".PSI", 0), 0u) << prompt;
            EXPECT_EQ(prompt.find("INI"), std::string::npos) << prompt;
        }
        EXPECT_TRUE(fs::exists(form_path("FRDATE.SMR")));  // the summary file was written all the same
    }
}

// ---- Round trip ----------------------------------------------------------------------------

TEST_F(SummaryWriterTest, SavedTableReadsBackUnchanged) {
    analyse("FRBODY.FRM");
    const int rows = load();
    ASSERT_EQ(rows, 6);
    // The developer completes the table.
    put(2, 6, "3");            // digits of BD_Qty
    put(2, 13, "#,##0\"個\"");  // a mask with quotes
    put(3, 14, "S");           // selection list of BD_ItemName
    put(3, 12, "3");
    put(4, 11, "F");
    put(5, 10, "-");           // no input class
    // A virtual tail item typed at the end.
    for (auto [k, text] : std::vector<std::pair<int, std::string>>{{0, "TV"},
                                                                   {1, "Total"},
                                                                   {3, "0000"},
                                                                   {4, "符字数"},
                                                                   {5, "12"},
                                                                   {6, "9"},
                                                                   {7, "M"},
                                                                   {8, "R"},
                                                                   {9, "N"},
                                                                   {10, "0"},
                                                                   {11, "N"},
                                                                   {12, "2"},
                                                                   {13, "#,##0"}})
        put(rows, k, text);
    table.screen.PP.LastDe = static_cast<vb::Integer>(rows + 1);
    runtime::DP_QNVB_AppTypeN(table.rsmr, sound, table.screen, "ﾃﾞｰﾀ照会");
    a.settings.G_BodyRows = 9;
    a.settings.G_BodyDspRows = 4;
    a.settings.G_DenbunRows = 7;
    a.settings.G_BodyCols = 0;
    a.settings.G_TitleStr = "売上 \"明細\" 画面";
    a.keys.G_FuncKey[3] = "PrevItem";
    write();
    ASSERT_FALSE(a.G_SeriousErr);
    const Lines smr = lines_of(form_path("FRBODY.SMR"));
    EXPECT_TRUE(std::find(smr.begin(), smr.end(), "TitleStr = \"売上 \"明細\" 画面\"") != smr.end());

    // The quiet re-analysis reads the file just written.
    box.clear_shown();
    PrjAnalyze(env, "MsgLess");
    EXPECT_EQ(a.err.G_RunErr, 0);
    EXPECT_TRUE(box.shown().empty()) << box.shown().front().prompt;
    SummaryScreen again;
    ASSERT_EQ(load(again), rows + 1);
    for (int r = 0; r <= rows; ++r) EXPECT_EQ(again.row(r), table.row(r)) << "row " << r;
    for (int k : {0, 1, 2}) EXPECT_EQ(again.head(k), table.head(k)) << "head " << k;
    EXPECT_EQ(again.head(3), "10");
    EXPECT_EQ(again.head(4), "8");
    EXPECT_EQ(again.head(5), "5");
    EXPECT_EQ(a.keys.G_FuncKey[3], "PrevItem");
}

// A block number "-", "0" or none in the summary file loads as block 1, and
// block 1 is what the saved summary file and item-table module then hold.
TEST_F(SummaryWriterTest, ItemsWithoutABlockNumberBelongToBlockOne) {
    vb::write_text_file(form_path("FRBODY.SMR"),
                        {"Obj = HD_Code 2202 code 4 - A L N U - - N -", "Obj = HD_Kind 2202 code 1 - A L N A - - N 0",
                         "Obj = BD_Qty 2202 numb 5 - A R N 0 #,##0 - N", "Obj = BD_ItemName 2202 name 20 - M L N N - - N 2",
                         "Obj = TL_Way 2202 code 4 - A L N A - - X 1", "Obj = TL_Flag 2202 code 1 - A L N A - - N 1"});
    analyse("FRBODY.FRM");
    ASSERT_EQ(load(), 6);
    for (const auto& [row, block] : std::vector<std::pair<int, std::string>>{{0, "1"}, {1, "1"}, {2, "1"}, {3, "2"}})
        EXPECT_EQ(table.cell(row, 12), block) << row;
    write();
    const Lines items = item_lines("FRBODY.SMR");
    ASSERT_EQ(items.size(), 6u);
    EXPECT_EQ(items[0], "Obj = HD_Code 2202 code 4 - A L N U - - N 1");
    EXPECT_EQ(items[1], "Obj = HD_Kind 2202 code 1 - A L N A - - N 1");
    EXPECT_EQ(items[2], "Obj = BD_Qty 2202 numb 5 - A R N 0 #,##0 - N 1");
    EXPECT_EQ(items[3], "Obj = BD_ItemName 2202 name 20 - M L N N - - N 2");
    const Lines psi = psi_items("FRBODY.PSI");
    ASSERT_GE(psi.size(), 3u);
    for (int i : {0, 1, 2}) EXPECT_EQ(vb::Split(psi[static_cast<std::size_t>(i)], " ").at(11), "1") << psi[static_cast<std::size_t>(i)];
}

TEST_F(SummaryWriterTest, EmptyRequiredCellsReadBackEmpty) {
    analyse("FRDATE.FRM");
    load();
    for (int k : {3, 4, 5, 7, 8, 9}) put(0, k, "");
    write();
    EXPECT_EQ(item_lines("FRDATE.SMR"), Lines{"Obj = HD_Date - - - - - - - 0 YYYY/MM/DD - N 1"});
    PrjAnalyze(env, "MsgLess");
    SummaryScreen again;
    load(again);
    EXPECT_EQ(again.row(0), table.row(0));
}

}  // namespace
}  // namespace korvale::analysis::driver_test
