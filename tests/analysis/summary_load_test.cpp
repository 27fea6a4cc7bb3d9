/*
 * Checks how a form's summary file and its analysed controls are merged into the rows and head
 * cells of a summary screen. A test writes the summary lines, analyses the form and then loads, in
 * that order, and compares cells, counts and reported messages. Controls that the file does not
 * name get provisional rows with attributes derived from the control itself. The lookup tests at
 * the end need none of this setup and call the helper functions directly.
 */
#include "analysis/summary_load.h"

#include <gtest/gtest.h>

#include "driver_harness.h"
#include "vb/file_store.h"

namespace korvale::analysis::driver_test {
namespace {

using Row = std::vector<std::string>;

class SummaryLoadTest : public DriverTest {
protected:
    // The summary file of a form, in Shift-JIS with CR LF.
    void write_smr(const std::string& file, const std::vector<std::string>& lines) {
        vb::write_text_file(dir / "proj" / file, lines);
    }
    // Joins part and name, columns 0 and 1, back into the item name, such as HD and Date into
    // HD_Date.
    std::vector<std::string> rows_names() const {
        std::vector<std::string> out;
        for (int r = 0; r < table.screen.PP.LastDe; ++r) out.push_back(table.cell(r, 0) + "_" + table.cell(r, 1));
        return out;
    }
};

// ---- Item lines into rows ---------------------------------------------------------------

TEST_F(SummaryLoadTest, ItemLineTokensBecomeCells) {
    // The cells do not follow the token order: the format and the token after it come before the
    // pre-check and the final number in the line, but after them in the row. So "#,##0 S X 2" is
    // stored as X, 2, #,##0, S. A second length equal to the first is left empty (10 10), a
    // different one is kept (10 5). A missing pre-check becomes N, and a final number that is 0 or
    // absent becomes 1. Values of the wrong length are reported but still stored.
    const struct {
        const char* line;
        Row row;  // InOutM .. SLISTPRM, the columns after BD_ObjExt
        std::vector<std::string> reports;
    } cases[] = {
        {"Obj = HD_Date 2202 numb 10 10 A R N 0 - - - 0",
         {"2202", "数値", "10", "", "A", "R", "N", "0", "N", "1", "", ""},
         {}},
        {"Obj = HD_Date 2202 数値 10 5 M L N 0 #,##0 S X 2",
         {"2202", "数値", "10", "5", "M", "L", "N", "0", "X", "2", "#,##0", "S"},
         {}},
        {"Obj = HD_Date 2202 date 10 - A L Y 0 YYYY/MM/DD",
         {"2202", "日付", "10", "", "A", "L", "Y", "0", "N", "1", "YYYY/MM/DD", ""},
         {}},
        {"Obj = HD_Date 2202 abcd 10 - A L Y 0 - - F -",
         {"2202", "abcd", "10", "", "A", "L", "Y", "0", "F", "1", "", ""},
         {}},
        {"Obj = HD_Date 22 code 10 - AA L Y 0 -",
         {"22", "コード", "10", "", "AA", "L", "Y", "0", "N", "1", "", ""},
         {"Obj 文に誤り(入出力区分が4文字でない)。", "Obj 文に誤り(自動エンターの指定が1文字でない)。"}},
        // "-" where a value is required reads as an empty cell; the class "-" is a class.
        {"Obj = HD_Date - - - - - - - - - - - -",
         {"", "", "", "", "", "", "", "-", "N", "1", "", ""},
         {"Obj 文に誤り(入出力区分が4文字でない)。", "Obj 文に誤り(表示形式の指定が足りない)。",
          "Obj 文に誤り(表示の長さの指定が足りない)。", "Obj 文に誤り(自動エンターの指定が足りない)。",
          "Obj 文に誤り(左揃え、右揃えの指定が足りない)。", "Obj 文に誤り(固定フォーマットの指定が足りない)。"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        write_smr("FRDATE.SMR", {c.line});
        analyse("FRDATE.FRM");
        // Messages from the analysis are dropped, so that the comparison below sees those of the
        // load alone.
        box.clear_shown();
        SummaryScreen fresh;
        // The count must be right before row 0 is read.
        ASSERT_EQ(load(fresh), 1);
        Row got = fresh.row(0);
        EXPECT_EQ(got[0], "HD");
        EXPECT_EQ(got[1], "Date");
        EXPECT_EQ(Row(got.begin() + 3, got.end()),
                  (Row{c.row[0], c.row[1], c.row[2], c.row[3], c.row[4], c.row[5], c.row[6], c.row[7], c.row[8],
                       c.row[9], c.row[10], c.row[11]}));
        EXPECT_EQ(boxes(), c.reports);
    }
}

// Qty and Way are named in the file, the other four rows are provisional. Way comes before Flag
// here because the named row leads its part; without a file the next test finds Flag first.
TEST_F(SummaryLoadTest, RowsFollowThePartsWithUnnamedControlsInScreenOrder) {
    write_smr("FRBODY.SMR", {"Obj = BD_Qty 2202 numb 5 - A R N 0 #,##0 - N 1",
                             "Obj = TL_Way 2202 code 4 - A L N A - - X 1"});
    analyse("FRBODY.FRM");
    load();
    // Screen order: top, then left (the option buttons stand at the left of their frame).
    EXPECT_EQ(rows_names(),
              (std::vector<std::string>{"HD_Kind", "HD_Code", "BD_Qty", "BD_ItemName", "TL_Way", "TL_Flag"}));
    // Provisional rows are counted with their part.
    EXPECT_EQ(a.items.G_HdN, 2);
    EXPECT_EQ(a.items.G_BdN, 2);
    EXPECT_EQ(a.items.G_TlN, 2);
    // Two rows in each of three parts make six, and the form's own total has to agree.
    EXPECT_EQ(a.items.G_ItemTotalN, 6);
    EXPECT_EQ(a.form.G_ItemTotalN, 6);
    EXPECT_EQ(a.counts.G_BdPx, 2);
    EXPECT_EQ(a.counts.G_BdPxStr, "2");
}

// No summary line is written here, so all six rows are provisional. Qty still gets numeric type,
// right alignment and the format #,##0.
TEST_F(SummaryLoadTest, ProvisionalRowsTakeTheirAttributesFromTheControls) {
    analyse("FRBODY.FRM");
    ASSERT_EQ(load(), 6);
    const struct {
        int row;
        const char* name;
        const char* in_out;
        const char* type;
        const char* auto_enter;
        const char* align;
        const char* pre_check;
    } cases[] = {
        {0, "Kind", "2202", "コード", "A", "L", "N"},  // an option-button group: one row
        {1, "Code", "2202", "コード", "A", "L", "N"},
        {2, "Qty", "2202", "数値", "A", "R", "N"},
        {3, "ItemName", "2202", "名称", "M", "L", "N"},
        {4, "Flag", "2202", "コード", "A", "L", "N"},
        {5, "Way", "2202", "コード", "A", "L", "N"},  // a drop-down list in the tail
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(table.cell(c.row, 1), c.name);
        EXPECT_EQ(table.cell(c.row, 3), c.in_out);
        EXPECT_EQ(table.cell(c.row, 4), c.type);
        EXPECT_EQ(table.cell(c.row, 7), c.auto_enter);
        EXPECT_EQ(table.cell(c.row, 8), c.align);
        EXPECT_EQ(table.cell(c.row, 11), c.pre_check);
        EXPECT_EQ(table.cell(c.row, 12), "1");
    }
    EXPECT_EQ(table.cell(2, 13), "#,##0");
}

TEST_F(SummaryLoadTest, OptionGroupNamedInTheFileGivesOneRowAtEveryLoad) {
    write_smr("FROPT.SMR", {"Obj = HD_Pay 2202 code 1 - A L N A - - N 1"});
    analyse("FROPT.FRM");
    // The analysis keeps four buttons apart; folding them into one row happens during the load.
    EXPECT_EQ(a.items.G_ItemN(), 4);  // one entry per button
    EXPECT_EQ(load(), 1);
    // Loaded again (the shell rebuilds the rows): the group is not swallowed.
    SummaryScreen again;
    // There is no new analysis in between, so nothing the first load did to the shared state may
    // make the group disappear.
    EXPECT_EQ(load(again), 1);
    EXPECT_EQ(again.cell(0, 1), "Pay");
}

// The body count is the second number divided by the fifth: 10 / 3 shows as 3.3333 with four
// decimals, 5 / 1 as 5. A fifth number of 0 allows no division, and the three count cells then all
// read 1, even though the line says 20 and 5.
TEST_F(SummaryLoadTest, HeadCellsFromTheRowCounts) {
    const struct {
        const char* max_details;
        const char* body_c;
        const char* data_c;
        const char* denbun_c;
        const char* body_b;
    } cases[] = {
        // 10 / 3 in single precision, as the numeric cell holds it
        {"MaxDetails = 10 10 0 0 3 1 10 0 0 0", "3.3333", "10", "", "3"},
        {"MaxDetails = 20 5 0 0 1 1 8 0 0 0", "5", "20", "8", "1"},
        {"MaxDetails = 20 5 0 0 0 1 0 0 0 0", "1", "1", "1", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.max_details);
        write_smr("FRBODY.SMR", {c.max_details});
        analyse("FRBODY.FRM");
        SummaryScreen fresh;
        load(fresh);
        EXPECT_EQ(fresh.head(5), c.body_c);
        EXPECT_EQ(fresh.head(3), c.data_c);
        EXPECT_EQ(fresh.head(4), c.denbun_c);
        EXPECT_EQ(fresh.head(6), c.body_b);
    }
}

TEST_F(SummaryLoadTest, LongItemNamesAreReportedAtTheFirstLoad) {
    write_smr("FRDATE.SMR", {"LongItemN = 0", "Obj = HD_Date 2202 date 10 - A L Y 0 YYYY/MM/DD - N 1",
                             "VObj = HV_VeryLongName 0000 code 4 - A L N A - - N 1"});
    analyse("FRDATE.FRM");
    box.clear_shown();
    // The load clears this flag itself, so it must be set again before another load can count as
    // the first.
    shell.G_FirstSmrLoad = true;
    load();
    EXPECT_FALSE(shell.G_FirstSmrLoad);
    EXPECT_TRUE(detail_menu);
    EXPECT_EQ(detail_caption, "名前 (F5)");
    ASSERT_EQ(box.shown().size(), 1u);
    // Only the start of the prompt is compared. VeryLongName has twelve characters against a limit
    // of eight, while Date fits and is not reported.
    EXPECT_EQ(box.shown()[0].prompt.rfind("データ項目 VeryLongName のコントロール略称の長さを８文字以下にしてください。", 0), 0u);
}

// One Obj line and 300 VObj lines give 301 rows, one above the limit. The load shows a single
// message, signals the finish once and leaves by exception instead of returning a count.
TEST_F(SummaryLoadTest, MoreThanThreeHundredRowsEndTheRun) {
    std::vector<std::string> lines = {"Obj = HD_Date 2202 date 10 - A L Y 0 YYYY/MM/DD - N 1"};
    // Counting from 1000 keeps the names distinct and all five characters long.
    for (int i = 0; i < 300; ++i) lines.push_back("VObj = HV_V" + std::to_string(1000 + i) + " 0000 code 4 - A L N A - - N 1");
    write_smr("FRDATE.SMR", lines);
    analyse("FRDATE.FRM");
    box.clear_shown();
    EXPECT_THROW(load(), vb::ProgramEnd);
    ASSERT_EQ(box.shown().size(), 1u);
    EXPECT_EQ(box.shown()[0].prompt, "項目数が 300 を越えているため処理できません。");
    // 16 is the Visual Basic style for a critical message.
    EXPECT_EQ(box.shown()[0].style, 16);
    EXPECT_EQ(finished, std::vector<bool>{true});
}

// ---- Lookups ---------------------------------------------------------------------------

TEST_F(SummaryLoadTest, PreCheckOfALoadedItem) {
    write_smr("FRBODY.SMR", {"Obj = HD_Code 2202 code 5 - A L N A - - X 1"});
    analyse("FRBODY.FRM");
    load();
    // Seven cells come ahead of the rows and a row has 15 columns, so row 2, column 11 is index
    // 48.
    table.screen.CP.at(7 + 15 * 2 + 11).CuVal = vb::Variant::null();  // BD_Qty's pre-check emptied
    EXPECT_EQ(ItemPreCheckGet(table.screen, "hd_code"), "X");
    // The emptied cell reads as the default N, whereas an unknown item gives an empty text. Names
    // match without regard to case but need their prefix, so Code alone finds nothing.
    EXPECT_EQ(ItemPreCheckGet(table.screen, "BD_Qty"), "N");
    EXPECT_EQ(ItemPreCheckGet(table.screen, "BD_None"), "");
    EXPECT_EQ(ItemPreCheckGet(table.screen, "Code"), "");
}

TEST(SummaryLookupTest, TypeNamesAndCodes) {
    const struct {
        const char* name;
        const char* code;
    } pairs[] = {{"数値", "numb"}, {"字数値", "chnu"}, {"符数", "snum"}, {"符字数", "schn"}, {"コード", "code"},
                 {"日付", "date"}, {"時刻", "time"}, {"名称", "name"},  {"メモ", "memo"}};
    for (const auto& p : pairs) {
        EXPECT_EQ(TypeNmToCode(p.name), p.code);
        EXPECT_EQ(TypeCodeToNm(p.code), p.name);
        EXPECT_EQ(TypeNmToCode(std::string(" ") + p.name + " "), p.code);
    }
    // Blanks are ignored for matching, but an unknown name comes back unchanged, blanks included.
    // Codes match by exact case, so NUMB is not translated.
    EXPECT_EQ(TypeNmToCode(" other "), " other ");
    EXPECT_EQ(TypeCodeToNm("NUMB"), "NUMB");
}

TEST(SummaryLookupTest, NumericTypesExactly) {
    for (const char* t : {"数値", "字数値", "符数", "符字数", "numb", "chnu", "snum", "schn"}) EXPECT_TRUE(NumClassFun(t)) << t;
    // Callers trim: a trailing blank, another case or another type is no numeric type.
    for (const char* t : {"Numb", "数値 ", "NUMB", "コード", "date", ""}) EXPECT_FALSE(NumClassFun(t)) << t;
}

// IsOptionCtrl accepts mixed case, but IsTextCtrl rejects textbox, so a class name must be in
// capitals before it goes there. Longer names such as COMBOBOX2 pass as well, and LABEL counts as
// text only when the second argument is true.
TEST(SummaryLookupTest, ControlClasses) {
    EXPECT_TRUE(IsOptionCtrl("OptionButton"));
    EXPECT_TRUE(IsOptionCtrl("SSOPTION"));
    EXPECT_FALSE(IsOptionCtrl("CHECKBOX"));
    for (const char* cls : {"TEXTBOX", "SSSTEXT", "TEXTBOXX", "COMBOBOX", "COMBOBOX2"}) {
        EXPECT_TRUE(IsTextCtrl(cls, false)) << cls;
    }
    EXPECT_FALSE(IsTextCtrl("textbox", false));
    EXPECT_FALSE(IsTextCtrl("LABEL", false));
    EXPECT_TRUE(IsTextCtrl("LABEL", true));
    EXPECT_FALSE(IsTextCtrl("LISTBOX", true));
}

// A single is written with up to seven significant digits and no trailing zeros, unlike the four
// decimals of the head cell above.
TEST(SummaryLookupTest, SingleTexts) {
    EXPECT_EQ(SingleText(10.0f / 3.0f), "3.333333");
    EXPECT_EQ(SingleText(5.0f), "5");
    EXPECT_EQ(SingleText(2.5f), "2.5");
}

// The V kind of a part shares its rank with the next part: HV_ and BD_ are both 2, EV_ and TL_
// both 4. A prefix outside the parts, such as CM_, ranks 0.
TEST(SummaryLookupTest, KindRanks) {
    const struct {
        const char* kind;
        int rank;
    } cases[] = {{"HD_", 1}, {"HV_", 2}, {"BD_", 2}, {"BV_", 3}, {"ED_", 3},
                 {"EV_", 4}, {"TL_", 4}, {"TV_", 5}, {"CM_", 0}};
    for (const auto& c : cases) EXPECT_EQ(ItemKindRank(c.kind), c.rank) << c.kind;
}

}  // namespace
}  // namespace korvale::analysis::driver_test
