/*
 * Checks how item definition lines become the cells of a screen, from one line up to two whole
 * screens. QN_SetCp splits a line into tokens and fills a cell; a faulty token is reported to the
 * message box and parsing goes on, so the tests compare both the reports and the resulting cell.
 * QN_BuildCells does this for the lines held in QN_RSMR, and the cells of body row 0 are then
 * repeated for the remaining rows. Copies take over the definition but not the entry state. The
 * tests that build a screen themselves set the load values and call QN_FormInit before building.
 */
#include "runtime/item_line.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime_screen_fixture.h"
#include "vb/errors.h"

namespace korvale::runtime {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The box collects the prompts of every parse call within one test, in order. A test that parses
// several lines therefore sees their reports together.
struct ParseFixture : ::testing::Test {
    platform::ScriptedMessageBox box;
    std::string title = "uxa KORVALE";

    // Parses line (given as the load hands it over: trimmed, one blank after).
    QN_CP parse(const std::string& text, QN_CP cp = {}, Integer px = 12) {
        // QN_SetCp works on a local copy of the line, and the blank added here closes the last
        // token. The item name comes back through the member name. Because cp is taken by value
        // and returned, a test can preset members and see which of them the line left alone.
        std::string line = text + " ";
        QN_SetCp(ItemLineReport{box, title}, cp, px, line, name);
        return cp;
    }
    std::vector<std::string> reports() const {
        std::vector<std::string> out;
        for (const auto& b : box.shown()) out.push_back(b.prompt);
        return out;
    }
    std::string name;
};

// ---- One line --------------------------------------------------------------------

TEST_F(ParseFixture, FullLineFillsEveryMember) {
    // The tokens are, in order: name, in/out digits, display type, display length, number of
    // digits, auto-enter, alignment, fixed format, basic format, format, tab number, block and
    // object type. A "-" stands where nothing is specified.
    QN_CP cp = parse("HD_DataC 0003 numb 4 - M R N 0 ###0 - 1 -");
    EXPECT_EQ(name, "HD_DataC");
    // The four in/out digits are read in base 4 and the result is multiplied by 257, which puts
    // the same byte into both halves: 0003 gives 3, stored as 771.
    EXPECT_EQ(cp.InOutMode, 3 * 257);
    EXPECT_EQ(cp.FormatClass, 3);
    EXPECT_EQ(cp.MaxLength, 4);
    EXPECT_EQ(cp.AutoEnter, 0);
    EXPECT_EQ(cp.Alignment, 1);
    EXPECT_EQ(cp.FixedFormat, 0);
    // The class is kept as a character code, 48 for '0'. TypeA below works the same way, with 45
    // for "-".
    EXPECT_EQ(cp.KeyInOkClass, 48);
    EXPECT_EQ(cp.FormatChr, "###0");
    EXPECT_EQ(cp.TabTab, -1);
    EXPECT_EQ(cp.BlockNo, 1);
    EXPECT_EQ(cp.TypeA, 45);
    EXPECT_EQ(cp.StatusC, 0);
    EXPECT_EQ(cp.StatusF, 0);
    EXPECT_EQ(cp.CpPx, 12);
    EXPECT_EQ(cp.LineCount, 1);
    EXPECT_THAT(reports(), IsEmpty());
}

TEST_F(ParseFixture, KeywordsIgnoreCaseAndLowerCaseOStartsEntered) {
    QN_CP cp = parse("BD_When 0300 Date 10 - A R Y 0 YYYY/MM/DD 2 B o");
    // The second digit counts sixteens, so 0300 gives 3 * 16 = 48 before the multiplication by
    // 257.
    EXPECT_EQ(cp.InOutMode, 48 * 257);
    EXPECT_EQ(cp.FormatClass, 1);
    EXPECT_EQ(cp.AutoEnter, 1);
    EXPECT_EQ(cp.Alignment, 1);
    EXPECT_EQ(cp.FixedFormat, 1);
    EXPECT_EQ(cp.TabTab, 2);
    // Blocks run from 1 to 9 and go on with letters from A = 10, which makes B 11.
    EXPECT_EQ(cp.BlockNo, 11);
    // The letter is stored as its capital, 79, so afterwards TypeA no longer tells "o" from "O";
    // the starting status 8 is what remains of the difference.
    EXPECT_EQ(cp.TypeA, 79);
    EXPECT_EQ(cp.StatusC, 8);
    EXPECT_EQ(cp.StatusF, 8);
    // Upper-case "O" is an output-only item too, but does not start entered.
    QN_CP upper = parse("BD_When 0300 Date 10 - A R Y 0 - - B O");
    EXPECT_EQ(upper.TypeA, 79);
    EXPECT_EQ(upper.StatusC, 0);
}

TEST_F(ParseFixture, ElevenTokenLineReportsTheMissingBlockAndTakesDefaults) {
    QN_CP cp = parse("HD_DataC 0003 numb 4 - M R N 0 ###0 -");
    // Both the block and the object type are absent, but one report comes: a missing type silently
    // becomes "-".
    EXPECT_THAT(reports(), ElementsAre("Obj 文に誤り(ブロック番号の指定が足りない)。"));
    EXPECT_EQ(box.shown()[0].style, 48);
    EXPECT_EQ(box.shown()[0].caption, "uxa KORVALE");
    EXPECT_EQ(cp.BlockNo, 1);
    EXPECT_EQ(cp.TypeA, 45);
}

TEST_F(ParseFixture, EveryMissingTokenIsReportedInLineOrder) {
    QN_CP cp = parse("HD_Only");
    // Twelve tokens are missing and eleven reports follow, as the object type is optional. Parsing
    // does not stop at the first fault.
    EXPECT_THAT(reports(), ElementsAre("Obj 文に誤り(入出力区分が4文字でない)。", "Obj 文に誤り(表示形式の指定が足りない)。",
                                       "Obj 文に誤り(表示の長さの指定が足りない)。", "Obj 文に誤り(桁数の指定が足りない)。",
                                       "Obj 文に誤り(自動エンターの指定が足りない)。",
                                       "Obj 文に誤り(左揃え、右揃えの指定が足りない)。",
                                       "Obj 文に誤り(固定フォーマットの指定が足りない)。",
                                       "Obj 文に誤り(基本フォーマットの指定が指定が足りない)。",
                                       "Obj 文に誤り(フォーマットの指定が足りない)。", "Obj 文に誤り(Tab 番号の指定が足りない)。",
                                       "Obj 文に誤り(ブロック番号の指定が足りない)。"));
    EXPECT_EQ(cp.InOutMode, 0);
    EXPECT_EQ(cp.FormatClass, 0);
}

TEST_F(ParseFixture, OverlongTokensAreReportedAndStillUsed) {
    QN_CP fresh;
    // Preset to 1 so that "unchanged" can be seen. The doubled tokens AA and LL are reported and
    // leave these members alone.
    fresh.AutoEnter = 1;
    fresh.Alignment = 1;
    QN_CP cp = parse("HD_Long 00003 code 4 - AA LL NN 0x - - AB ox", fresh);
    EXPECT_THAT(reports(), ElementsAre("Obj 文に誤り(入出力区分が4文字でない)。",
                                       "Obj 文に誤り(自動エンターの指定が1文字でない)。",
                                       "Obj 文に誤り(左揃え、右揃えの指定が1文字でない)。",
                                       "Obj 文に誤り(固定フォーマットの指定が1文字でない)。",
                                       "Obj 文に誤り(基本フォーマットの指定が1文字でない)。",
                                       "Obj 文に誤り(ブロック番号の指定が1文字でない)。",
                                       "Obj 文に誤り(オブジェクトタイプの指定が1文字でない)。"));
    // Five digits are not cut down to four: the whole token is dropped and the mode is 0.
    EXPECT_EQ(cp.InOutMode, 0);
    EXPECT_EQ(cp.AutoEnter, 1);  // unchanged
    EXPECT_EQ(cp.Alignment, 1);  // unchanged
    // Here the first character is used in spite of the report, so "0x" gives the class '0'.
    EXPECT_EQ(cp.KeyInOkClass, '0');
    EXPECT_EQ(cp.BlockNo, 10);   // "AB" is a run of the alphabet
    EXPECT_EQ(cp.TypeA, 111);    // 'o', but not the entered output-only item
    EXPECT_EQ(cp.StatusC, 0);
}

TEST_F(ParseFixture, SingleCharacterTokens) {
    struct Case {
        const char* line;
        Integer auto_enter, alignment, fixed, block;
    };
    // 0 and 1 may stand in for the letters, and Q sets the alignment to 1 just as R does. Z is the
    // highest block, 9 + 26 = 35, while a lower-case letter or "-" gives block 0.
    const Case cases[] = {
        {"X 0000 code 1 - 0 - 0 A - - 1", 0, 0, 0, 1},
        {"X 0000 code 1 - M C N A - - 9", 0, 0, 0, 9},
        {"X 0000 code 1 - A Q Y A - - Z", 1, 1, 1, 35},
        {"X 0000 code 1 - 1 1 1 A - - a", 1, 1, 1, 0},
        {"X 0000 code 1 - X X X A - - -", 7, 7, 7, 0},  // unknown letters keep the member
    };
    for (const Case& c : cases) {
        QN_CP fresh;
        // None of the valid letters produces 7, so a 7 found after parsing means that the token
        // did not write the member.
        fresh.AutoEnter = fresh.Alignment = fresh.FixedFormat = 7;
        QN_CP cp = parse(c.line, fresh);
        EXPECT_EQ(cp.AutoEnter, c.auto_enter) << c.line;
        EXPECT_EQ(cp.Alignment, c.alignment) << c.line;
        EXPECT_EQ(cp.FixedFormat, c.fixed) << c.line;
        EXPECT_EQ(cp.BlockNo, c.block) << c.line;
    }
    // The unknown letter X is passed over without a report; a wrong length is what gets reported
    // for these tokens.
    EXPECT_THAT(reports(), IsEmpty());
}

TEST(QN_DisplayType, KeywordsAndJapaneseNames) {
    struct Case {
        const char* token;
        Integer type;
    };
    // The beginning of the token decides, so "numbers" still counts as numb, while "num" is too
    // short to match. Upper case is accepted, full-width letters are not, and a token without a
    // match gives 0.
    const Case cases[] = {
        {"date", 1}, {"日付", 1},  {"TIME", 2},    {"時刻", 2},   {"numb", 3},   {"数値", 3},    {"chnu", 8},
        {"字数値", 8}, {"snum", 4}, {"符数", 4},    {"schn", 9},   {"符字数", 9}, {"code", 5},    {"コード", 5},
        {"memo", 6}, {"メモ", 6},  {"name", 7},    {"名称", 7},   {"numbers", 3}, {"名称漢字", 7}, {"text", 0},
        {"", 0},     {"num", 0},   {"ｄａｔｅ", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(QN_DisplayType(c.token), c.type) << c.token;
}

TEST_F(ParseFixture, InOutDigitsAboveThreeCountAsNotEnterable) {
    QN_CP cp = parse("X 0392 code 1 - M L N A - - 1 -");
    // The 9 counts as 0 and no report is made: 0392 becomes 48 + 2 = 50, and 50 * 257 = 12850 is
    // stored.
    EXPECT_EQ(cp.InOutMode, (0 * 64 + 3 * 16 + 0 * 4 + 2) * 257);
    EXPECT_THAT(reports(), IsEmpty());
}

// ---- Copy of a body cell ------------------------------------------------------------

TEST(QN_CopyCp, CopiesTheDefinitionAndStartsTheCopyFresh) {
    ScreenFuncDef screen;
    QN_CP& base = screen.CP[0];
    base.InOutMode = 771;
    base.MaxLength = 8;
    base.FormatChr = "###0";
    base.AutoEnter = 1;
    base.Alignment = 1;
    base.KeyInOkClass = 'A';
    base.FixedFormat = 1;
    base.BlockNo = 3;
    base.FormatClass = 3;
    base.TabTab = 2;
    base.TypeA = 79;
    base.StatusC = base.StatusF = 8;
    QN_CP& target = screen.CP[6];
    // The target starts with values unlike those of the base, so the checks can separate three
    // groups: members copied from the base, members reset, and members left as they were.
    target.CuVal = Variant("kept");
    target.TpStr = "kept";
    target.ExVal = Variant("old");
    target.StatusC = target.StatusF = target.ExStatus = 6;
    target.ErrorFlag = true;
    target.LineCount = 4;
    target.FractionC = 2;
    screen.CL[6] = 19;

    // The target index comes before the source index: cell 6 is filled from cell 0.
    QN_CopyCp_FuncDef(screen, 6, 0);
    EXPECT_EQ(target.InOutMode, 771);
    EXPECT_EQ(target.MaxLength, 8);
    EXPECT_EQ(target.FormatChr, "###0");
    EXPECT_EQ(target.AutoEnter, 1);
    EXPECT_EQ(target.Alignment, 1);
    EXPECT_EQ(target.KeyInOkClass, 'A');
    EXPECT_EQ(target.FixedFormat, 1);
    EXPECT_EQ(target.BlockNo, 3);
    EXPECT_EQ(target.FormatClass, 3);
    EXPECT_EQ(target.TabTab, 2);
    EXPECT_EQ(target.TypeA, 79);
    // The copy is numbered by its own position; taking this member from the base would give 0.
    EXPECT_EQ(target.CpPx, 6);
    // Neither the 8 of the base nor the old 6 of the target survives, so a copied cell counts as
    // not entered.
    EXPECT_EQ(target.StatusC, 0);
    EXPECT_EQ(target.StatusF, 0);
    EXPECT_EQ(target.ExStatus, 0);
    EXPECT_TRUE(target.ExVal.is_null());
    EXPECT_FALSE(target.ErrorFlag);
    // Current value, shown text, line count, fraction and the CL entry are not part of the
    // definition, and the copy leaves them alone.
    EXPECT_EQ(target.CuVal, Variant("kept"));
    EXPECT_EQ(target.TpStr, "kept");
    EXPECT_EQ(target.LineCount, 4);
    EXPECT_EQ(target.FractionC, 2);
    EXPECT_EQ(screen.CL[6], 19);
}

// ---- Cells of a whole screen ---------------------------------------------------------------

TEST(BuildCells, MainScreenHas4509CellsWithRowZeroCopied) {
    testing::MainScreenOnForm main;
    ASSERT_TRUE(main.registered);
    EXPECT_THAT(main.box.shown(), IsEmpty());

    // CQ has one name per definition line, not per cell: 7 head, 15 body and 2 tail items. The
    // tail names are therefore at 22 and 23, although their cells are 4507 and 4508.
    const auto& cq = main.screen.CQ;
    EXPECT_EQ(cq[0], "HD_Project");
    EXPECT_EQ(cq[6], "HD_BodyB");
    EXPECT_EQ(cq[7], "BD_Prefix");
    EXPECT_EQ(cq[21], "BD_SLISTPRM");
    EXPECT_EQ(cq[22], "TL_RecordL");
    EXPECT_EQ(cq[23], "TV_MaxBlock");

    // Head cells: HD_AppTypeN is the input-only list.
    EXPECT_EQ(main.cell(2).TypeA, 'I');
    EXPECT_EQ(main.cell(2).MaxLength, 12);
    EXPECT_EQ(main.cell(3).FormatChr, "###0");

    // Every body row repeats row 0, each cell numbered by its own Px.
    for (int row : {1, 2, 150, 299}) {
        // A row spans 15 cells after the 7 head cells, so item k of a row is cell 7 + 15 * row +
        // k. The rows tried include the first copy and the last row.
        for (int k = 0; k < 15; ++k) {
            const QN_CP& base = main.cell(7 + k);
            const QN_CP& copy = main.cell(7 + 15 * row + k);
            EXPECT_EQ(copy.CpPx, 7 + 15 * row + k);
            EXPECT_EQ(copy.InOutMode, base.InOutMode) << row << "," << k;
            EXPECT_EQ(copy.FormatClass, base.FormatClass);
            EXPECT_EQ(copy.MaxLength, base.MaxLength);
            EXPECT_EQ(copy.Alignment, base.Alignment);
            EXPECT_EQ(copy.KeyInOkClass, base.KeyInOkClass);
            EXPECT_EQ(copy.FormatChr, base.FormatChr);
        }
    }
    // Row 299 begins at 7 + 4485 = 4492, which makes this cell 4497.
    const QN_CP& length1 = main.cell(7 + 15 * 299 + 5);
    EXPECT_EQ(length1.FormatClass, 3);
    EXPECT_EQ(length1.Alignment, 1);
    EXPECT_EQ(length1.FormatChr, "##0");
    EXPECT_EQ(main.cell(7 + 15 * 3 + 3).FormatChr, "0000");  // BD_InOutM
    EXPECT_EQ(main.cell(7 + 15 * 3 + 13).MaxLength, 0);      // BD_FormatCh

    // Tail cells follow the last body row.
    EXPECT_EQ(main.cell(4507).CpPx, 4507);
    // The 300 rows fill cells 7 to 4506, so the tail starts at 4507 and the two tail cells bring
    // the total to 4509.
    EXPECT_EQ(main.cell(4507).MaxLength, 5);
    EXPECT_EQ(main.cell(4507).FormatChr, "###0");
    EXPECT_EQ(main.cell(4508).CpPx, 4508);
    EXPECT_EQ(main.cell(4508).MaxLength, 1);
    EXPECT_EQ(main.cell(4508).Alignment, 0);
    EXPECT_EQ(main.cell(4506).CpPx, 4506);
    EXPECT_EQ(main.cell(4506).MaxLength, 1);  // BD_SLISTPRM of row 299
}

TEST(BuildCells, FunctionKeyScreenCopiesAfterTheLastLine) {
    QN_RSMR rsmr;
    ScreenFuncDef screen;
    set_load_values(screen);
    QN_FormInit(rsmr, screen.PP, "", 0, 0, 0, 0, "/opt");
    platform::ScriptedMessageBox box;
    const std::string title;
    // The first call binds the definitions and the report target and returns a builder, which is
    // then applied to the screen.
    cell_builder_FuncDef(rsmr, ItemLineReport{box, title})(screen);
    EXPECT_EQ(rsmr.QN_PSIC, 2);
    EXPECT_THAT(screen.CQ, ElementsAre("BD_FUNCNUM", "BD_EVENTNM"));
    // No tail line follows the body here, so the copies have to be made once the lines run out.
    // Cells 46 and 47 are the two items of row 23.
    EXPECT_EQ(screen.CP[46].MaxLength, 4);
    EXPECT_EQ(screen.CP[47].MaxLength, 8);
    EXPECT_EQ(screen.CP[47].CpPx, 47);
    EXPECT_EQ(screen.CP[47].InOutMode, 3 * 257);
    EXPECT_THAT(box.shown(), IsEmpty());
}

TEST(BuildCells, CopiedOutputItemStartsWithStatusZeroAndOtherPrefixesAreSkipped) {
    QN_RSMR rsmr;
    ScreenFuncDef screen;
    set_load_values(screen);
    QN_FormInit(rsmr, screen.PP, "", 0, 0, 0, 0, "/opt");
    // The first line has blanks around it and a lower-case prefix and is still taken as a body
    // item; LB_ gets neither a name nor a cell.
    rsmr.QN_PSI = {"  bd_NUM 0001 code 4 - A L N A - - 1 o  ", "LB_Skipped 0003 code 8 - M L N A - - 1 -",
                   "BD_NAME 0003 code 8 - M L N A - - 1 -"};
    // The count has to agree with the lines put into QN_PSI, the one to be skipped included.
    rsmr.QN_PSIC = 3;
    platform::ScriptedMessageBox box;
    const std::string title;
    QN_BuildCells(rsmr, screen, ItemLineReport{box, title});
    EXPECT_THAT(screen.CQ, ElementsAre("bd_NUM", "BD_NAME"));
    EXPECT_EQ(screen.CP[0].StatusC, 8);
    EXPECT_EQ(screen.CP[0].LineCount, 1);
    // With LB_ left out a row is two cells wide, so cell 2 is the copy of bd_NUM in row 1. A cell
    // for the skipped line would shift every later position.
    EXPECT_EQ(screen.CP[2].TypeA, 79);
    EXPECT_EQ(screen.CP[2].StatusC, 0);
    EXPECT_EQ(screen.CP[2].LineCount, 0);  // not copied
    EXPECT_EQ(screen.CP[46].TypeA, 79);
    EXPECT_EQ(screen.CP[47].MaxLength, 8);
}

}  // namespace
}  // namespace korvale::runtime
