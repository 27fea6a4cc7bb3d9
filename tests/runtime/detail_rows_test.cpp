// Detail rows of the headless main screen: cleared rows, save and restore,
// shifting, row insert and delete, and scrolling.
#include <gtest/gtest.h>

#include <string>

#include "support/main_screen_fixture.h"
#include "vb/errors.h"
#include "vb/strings.h"

namespace korvale::runtime {
namespace {

using testing::MainScreenFixture;

Integer body_tx(Integer w, Integer k) { return static_cast<Integer>(7 + 15 * w + k); }
Integer cell_of(Integer De, Integer k) { return static_cast<Integer>(7 + 15 * De + k); }

struct DetailRowsTest : ::testing::Test {
    MainScreenFixture f;
    QN_PP& pp = f.pp();
    ScreenContext& sc = f.sc();

    void load(int rows) { f.load_update_mode(rows); }
    // The value the loader gave row De ("R" + De), or what a row holds now.
    std::string value(Integer De, Integer k = 1) {
        const Variant& v = f.cell(cell_of(De, k)).CuVal;
        return v.is_null() ? std::string("(null)") : vb::CStr(v);
    }
    // Gives row De its initial values, as a row initialisation does.
    void clear_row(Integer De) {
        const Integer saved = pp.De;
        pp.De = De;
        sc.library.InitValBdDe(sc, -2, true, Cn_Status0);
        pp.De = saved;
    }
};

TEST_F(DetailRowsTest, ClearedRowTest) {
    load(5);
    clear_row(2);
    EXPECT_TRUE(QN_IsClearedDe(sc, 2));
    EXPECT_FALSE(QN_IsClearedDe(sc, 1));  // values accepted by hand

    // Typing one character: typed and unchecked, no longer the initial text.
    QN_CP& typed = f.cell(cell_of(2, 4));
    typed.TpStr = "a";
    typed.StatusC = Cn_Status1;
    EXPECT_FALSE(QN_IsClearedDe(sc, 2));
    typed.TpStr = typed.IniStr;
    EXPECT_TRUE(QN_IsClearedDe(sc, 2));
    // A derived value (status 7) keeps the row cleared.
    typed.CuVal = Variant(std::string("x"));
    typed.TpStr = "x";
    typed.StatusC = Cn_Status7;
    EXPECT_TRUE(QN_IsClearedDe(sc, 2));

    // Rows read in and rows beyond the last are never cleared.
    pp.LastReadDe = 3;
    EXPECT_FALSE(QN_IsClearedDe(sc, 2));
    EXPECT_FALSE(QN_IsClearedDe(sc, 300));
    pp.LastReadDe = 0;
    EXPECT_EQ(QN_ClearedDe(sc, -1), 2);
    EXPECT_EQ(QN_ClearedDe(sc, 2), -1);
}

TEST_F(DetailRowsTest, SaveAndRestoreUseASaveAreaBeyondTheCells) {
    load(5);
    EXPECT_GE(f.screen.CP.size(), static_cast<std::size_t>(4509 + 1 + 15));
    QN_DeSave(sc, 3);
    f.cell(cell_of(3, 1)).CuVal = Variant(std::string("changed"));
    f.cell(cell_of(3, 1)).TpStr = "changed";
    f.cell(cell_of(3, 1)).StatusC = Cn_Status2;
    QN_DeRestore(sc, 3);
    EXPECT_EQ(value(3), "R3");
    EXPECT_EQ(f.cell(cell_of(3, 1)).StatusC, Cn_Status6);
    EXPECT_EQ(f.items[body_tx(3, 1)]->Text(), f.cell(cell_of(3, 1)).TpStr);
    // Restoring into another row: the drag of a row.
    QN_DeRestore(sc, 0);
    EXPECT_EQ(value(0), "R3");
    EXPECT_FALSE(pp.MaskMode);
}

TEST_F(DetailRowsTest, ShiftingMovesValuesButNotRelationMarkersOrInitialTexts) {
    load(4);
    f.cell(cell_of(1, 3)).RelCheckStatus = "R1";
    f.cell(cell_of(1, 3)).IniStr = "ini1";
    f.cell(cell_of(1, 3)).InOutMode = QN_PackInOut(0, 0, 0, 2) + 256 * 3;
    QN_DeDown(sc, 1);
    EXPECT_EQ(pp.LastDe, 5);
    EXPECT_EQ(value(2, 3), "R1");
    EXPECT_EQ(value(1, 3), "R1");  // the gap keeps its content until the caller fills it
    EXPECT_EQ(value(4, 3), "R3");
    EXPECT_EQ(QN_CurrentInOut(f.cell(cell_of(2, 3)).InOutMode), QN_PackInOut(0, 0, 0, 2));
    EXPECT_EQ(f.cell(cell_of(2, 3)).RelCheckStatus, "");
    EXPECT_EQ(f.cell(cell_of(1, 3)).RelCheckStatus, "R1");
    EXPECT_EQ(f.cell(cell_of(1, 3)).IniStr, "ini1");
    EXPECT_EQ(f.items[body_tx(2, 3)]->Text(), f.cell(cell_of(2, 3)).TpStr);

    QN_DeUp(sc, 1);
    EXPECT_EQ(pp.LastDe, 4);
    EXPECT_EQ(value(1, 3), "R1");
    EXPECT_EQ(value(3, 3), "R3");
    EXPECT_EQ(value(4, 3), "(null)");  // the row that left the list: a row not in use
}

TEST_F(DetailRowsTest, KeptInitialValuesStayWithTheirRows) {
    load(3);
    // An initial value that depends on the row, as the function keys' labels.
    sc.items[7 + 1].init_value = [](ScreenContext& s) { return Variant(std::string("L") + std::to_string(s.pp().De)); };
    for (Integer De = 0; De < 4; ++De) clear_row(De);
    for (Integer De = 0; De < 3; ++De) {
        QN_CP& cp = f.cell(cell_of(De, 3));
        cp.CuVal = Variant(std::string("V") + std::to_string(De));
        cp.StatusC = cp.StatusF = Cn_Status6;
    }
    QN_DeDown(sc, 0);
    EXPECT_EQ(value(1, 3), "V0");
    EXPECT_EQ(value(1, 1), "L1");
    EXPECT_EQ(value(3, 1), "L3");
}

TEST_F(DetailRowsTest, OpeningAGapWithEveryRowInUseIsAnInternalError) {
    load(3);
    pp.LastDe = 300;
    try {
        QN_DeDown(sc, 0);
        FAIL() << "no error";
    } catch (const vb::SystemError& e) {
        EXPECT_NE(std::string(e.what()).find("QN_DeDown に"), std::string::npos);
    }
}

TEST_F(DetailRowsTest, InsertMovesTheKeptClearedRowToTheInsertionPoint) {
    load(10);
    clear_row(8);
    pp.ActiveDe = 8;
    f.focus(body_tx(5, 3));
    ASSERT_EQ(pp.De, 5);
    QN_InsertDe(sc);
    EXPECT_EQ(pp.LastDe, 10);
    EXPECT_EQ(pp.ActiveDe, 5);
    EXPECT_EQ(pp.De, 5);
    EXPECT_TRUE(QN_IsClearedDe(sc, 5));
    const char* expected[] = {"R0", "R1", "R2", "R3", "R4", "(null)", "R5", "R6", "R7", "R9"};
    for (Integer De = 0; De < 10; ++De) EXPECT_EQ(value(De), expected[De]) << "row " << De;
    EXPECT_EQ(pp.InitValStatus, Cn_ModeDataChanged);
    EXPECT_EQ(f.items[body_tx(5, 1)]->Text(), f.cell(cell_of(5, 1)).IniStr);
}

TEST_F(DetailRowsTest, InsertWithEveryRowInUseIsRefused) {
    load(300);
    f.focus(body_tx(1, 3));
    QN_InsertDe(sc);
    ASSERT_EQ(f.box.shown().size(), 1u);
    EXPECT_EQ(f.box.shown()[0].prompt, "ボディ部に余裕がないために、この操作はできません。");
    EXPECT_EQ(pp.LastDe, 300);
    EXPECT_EQ(value(1), "R1");
    EXPECT_EQ(value(299), "R299");
}

TEST_F(DetailRowsTest, DeleteBelowAKeptClearedRowAndBothInDisplayModeAreRefused) {
    load(3);
    f.focus(body_tx(1, 3));

    // A kept cleared row above the current one.
    pp.ActiveDe = 0;
    QN_DeleteDe(sc);
    ASSERT_EQ(f.box.shown().size(), 1u);
    EXPECT_EQ(f.box.shown()[0].prompt,
              "ボディ部に挿入されている初期化された明細行を削除してから、この操作を行ってください。");
    EXPECT_EQ(pp.LastDe, 3);
    pp.ActiveDe = -1;

    // Display mode: a beep, the cursor stays.
    QN_ModeChange(sc, Cn_Mode3);
    const int beeps = f.sound.beeps();
    QN_InsertDe(sc);
    QN_DeleteDe(sc);
    EXPECT_EQ(f.sound.beeps(), beeps + 2);
    EXPECT_EQ(pp.LastDe, 3);
    EXPECT_EQ(value(1), "R1");
}

TEST_F(DetailRowsTest, DeletingTheOnlyRowLeavesNoRowInUse) {
    load(1);
    int recalculated_rows = 0;
    sc.library.RecalcBdDe = [&](ScreenContext&) { ++recalculated_rows; };
    f.focus(body_tx(0, 3));
    QN_DeleteDe(sc);
    EXPECT_EQ(pp.LastDe, 0);
    EXPECT_EQ(recalculated_rows, 1);
    EXPECT_EQ(pp.UnDoDeOp, 2);
    EXPECT_EQ(pp.UnDoDeNo, 0);
    EXPECT_EQ(vb::CStr(f.cell(4509 + 1 + 1).CuVal), "R0");  // kept for undo in the save area
}

TEST_F(DetailRowsTest, DeletingARowWhoseSuccessorBecomesALastClearedRowDropsItToo) {
    load(5);
    pp.DeApendable = true;
    clear_row(4);
    pp.ActiveDe = 4;
    f.focus(body_tx(3, 5));
    QN_DeleteDe(sc);
    // Row 4 moved up to 3 and, cleared, left the rows in use; the cursor went up.
    EXPECT_EQ(pp.LastDe, 3);
    EXPECT_EQ(pp.CursorDirection, Cn_Direction4);
    EXPECT_EQ(f.focused_tx(), body_tx(2, 5));
    EXPECT_EQ(value(2), "R2");
    // No row outside the rows in use stays marked as the row being added:
    // otherwise the cursor could never reach the row after them again, and
    // no row could be appended.
    EXPECT_EQ(pp.ActiveDe, -1);
    EXPECT_TRUE(QN_CursorDown(sc, body_tx(2, 5)));
    EXPECT_EQ(f.focused_tx(), body_tx(3, 5));
}

TEST_F(DetailRowsTest, ScrollRepaintsTheShownRowsAndKeepsTheCursorsCell) {
    load(40);
    f.focus(body_tx(2, 4));
    QN_Scrl(sc, 10, true);
    EXPECT_EQ(pp.TopDe, 10);
    EXPECT_EQ(f.scroll->Value(), 10);
    EXPECT_EQ(f.items[body_tx(0, 1)]->Text(), f.cell(cell_of(10, 1)).TpStr);
    // Row 2 is off screen: the same column in the first shown row.
    EXPECT_EQ(f.focused_tx(), body_tx(0, 4));
    EXPECT_EQ(pp.De, 10);
    EXPECT_TRUE(pp.ScrlFlag);

    // The scroll bar moved by the user scrolls the same way.
    f.scroll->Value(3);
    EXPECT_EQ(pp.TopDe, 3);
    EXPECT_EQ(f.items[body_tx(0, 1)]->Text(), f.cell(cell_of(3, 1)).TpStr);
}

TEST_F(DetailRowsTest, ScrollWithTheCursorInTheHeadLeavesTheCursorThere) {
    load(40);
    f.focus(4);
    QN_Scrl(sc, 20, true);
    EXPECT_EQ(pp.TopDe, 20);
    EXPECT_EQ(f.focused_tx(), 4);
    EXPECT_EQ(f.items[body_tx(9, 1)]->Text(), f.cell(cell_of(29, 1)).TpStr);
}

TEST_F(DetailRowsTest, ScrollWithoutFocusStillSearchesButDoesNotMoveTheFocus) {
    load(40);
    f.focus(body_tx(5, 4));
    pp.CursorDirection = Cn_Direction1;
    QN_Scrl(sc, 2, false);
    EXPECT_EQ(pp.TopDe, 2);
    EXPECT_EQ(pp.CursorDirection, Cn_Direction3);
    EXPECT_TRUE(pp.ScrlFlag);
    EXPECT_EQ(f.focused_tx(), body_tx(5, 4));
    // Scrolling to the top row shown already does nothing at all.
    pp.ScrlFlag = false;
    QN_Scrl(sc, 2, true);
    EXPECT_FALSE(pp.ScrlFlag);
}

TEST_F(DetailRowsTest, RowsShownBeyondTheLastRowAreEmptyAndTouchNoOtherCells) {
    load(300);
    // A floor below the last row lets the window pass row 299.
    pp.ScrlFloor = 305;
    const std::string tail_text = f.items[157]->Text();
    QN_Scrl(sc, 296, false);
    EXPECT_EQ(pp.TopDe, 296);
    EXPECT_EQ(f.items[body_tx(3, 1)]->Text(), f.cell(cell_of(299, 1)).TpStr);
    for (Integer w = 4; w <= 9; ++w) {
        EXPECT_EQ(vb::Trim(f.items[body_tx(w, 1)]->Text()), "") << "shown row " << w;
    }
    EXPECT_EQ(f.items[157]->Text(), tail_text);
    EXPECT_EQ(vb::CStr(f.cell(cell_of(299, 1)).CuVal), "R299");
}

TEST_F(DetailRowsTest, ScrollSetsTabStopsFromTheShownCells) {
    load(20);
    f.cell(cell_of(12, 5)).InOutMode = QN_InOutModeOf(QN_PackInOut(0, 0, 0, 1));
    QN_Scrl(sc, 10, false);
    EXPECT_FALSE(f.items[body_tx(2, 5)]->TabStop());
    EXPECT_TRUE(f.items[body_tx(1, 5)]->TabStop());
    QN_Scrl(sc, 0, false);
    EXPECT_TRUE(f.items[body_tx(2, 5)]->TabStop());
}

}  // namespace
}  // namespace korvale::runtime
