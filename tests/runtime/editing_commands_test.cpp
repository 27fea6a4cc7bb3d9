// Item and row editing commands of the main screen: item initialisation and
// undo, row initialisation, the selection list and help.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/editing_commands.h"
#include "runtime/item_checks.h"
#include "runtime/typing_screen.h"
#include "vb/errors.h"

namespace korvale::runtime {
namespace {

using testing::qnvb_px;
using testing::qnvb_tx;
using testing::TypingMainScreen;

// pp and sc refer into f, so f must stay the first member. Each test starts in update mode.
struct EditingTest : ::testing::Test {
    TypingMainScreen f;
    QN_PP& pp = f.pp();
    ScreenContext& sc = f.sc();

    void SetUp() override { f.enter_update_mode(4); }
    // A failed ASSERT_EQ ends only this helper, not the test that called it.
    void put(Integer Tx) {
        f.focus(Tx);
        ASSERT_EQ(f.focused_tx(), Tx);
    }
    // The text goes in by key strokes and Return, so it passes through the item's own checks.
    // Return can move the cursor on, so a test that acts on the item again focuses it first.
    void enter(Integer Tx, const std::string& text) {
        put(Tx);
        f.keyboard.type(text);
        f.keyboard.press(platform::vbKeyReturn);
    }
};

TEST_F(EditingTest, HelpWithoutHelpBeepsAndSaysSoInRed) {
    put(4);  // HD_DenbunC has no help
    // Beeps are compared with a count taken just before the call, as setup may already have made
    // some.
    const int beeps = f.sound.beeps();
    QN_Help(sc);
    EXPECT_EQ(f.sound.beeps(), beeps + 1);
    EXPECT_EQ(f.message_text(), " この項目にヘルプはありません。");
    EXPECT_EQ(f.message->ForeColor(), Cn_ClErrorStatus);

    // An item with help shows it and says nothing.
    int helps = 0;
    f.hooks.BD_TypeNm_Help = [&] {
        ++helps;
        return Variant();
    };
    put(qnvb_tx(1, 4));
    // The message of the first half would still be standing here, so it is emptied to show that
    // help itself writes nothing.
    f.message->Caption("");
    QN_Help(sc);
    EXPECT_EQ(helps, 1);
    EXPECT_EQ(f.message_text(), "");
    EXPECT_EQ(f.sound.beeps(), beeps + 1);
}

TEST_F(EditingTest, UndoTwiceRestoresTheValueBeforeTheFirstUndo) {
    const Integer Tx = qnvb_tx(0, 13);  // BD_FormatCh
    QN_CP& cp = f.cell(qnvb_px(0, 13));
    enter(Tx, "AAA");
    ASSERT_EQ(cp.CuVal, Variant(std::string("AAA")));
    f.focus(Tx);
    // The program empties the box with MaskMode on, so BBB is typed into an empty box instead of
    // being added to AAA. The flag is off again before the typing.
    pp.MaskMode = true;
    f.control(Tx).Text("");
    pp.MaskMode = false;
    f.keyboard.type("BBB");
    f.keyboard.press(platform::vbKeyReturn);
    ASSERT_EQ(cp.CuVal, Variant(std::string("BBB")));

    f.focus(Tx);
    // Undo exchanges the current and the earlier value: AAA comes back and BBB becomes the earlier
    // one, so the next undo returns BBB. The box pads its text, hence the RTrim.
    QN_UnDoItem(sc);
    EXPECT_EQ(cp.CuVal, Variant(std::string("AAA")));
    EXPECT_EQ(vb::RTrim(f.control(Tx).Text()), "AAA");
    QN_UnDoItem(sc);
    EXPECT_EQ(cp.CuVal, Variant(std::string("BBB")));
    EXPECT_EQ(vb::RTrim(f.control(Tx).Text()), "BBB");
    EXPECT_EQ(cp.StatusC, Cn_Status6);
    EXPECT_EQ(f.focused_tx(), Tx);
}

// Before a first entry the item had only its initial state, so undo gives Null, a blank box and
// Cn_Status8 rather than an older text.
TEST_F(EditingTest, UndoOfAFirstEntryInitialisesTheItem) {
    const Integer Tx = qnvb_tx(0, 13);
    QN_CP& cp = f.cell(qnvb_px(0, 13));
    enter(Tx, "AAA");
    f.focus(Tx);
    QN_UnDoItem(sc);
    EXPECT_TRUE(cp.CuVal.is_null());
    EXPECT_EQ(cp.StatusC, Cn_Status8);
    EXPECT_EQ(vb::Trim(f.control(Tx).Text()), "");
    // The second undo brings the entry back.
    QN_UnDoItem(sc);
    EXPECT_EQ(cp.CuVal, Variant(std::string("AAA")));
}

TEST_F(EditingTest, UndoWithoutEarlierValueDoesNothing) {
    QN_CP& cp = f.cell(qnvb_px(0, 13));
    put(qnvb_tx(0, 13));
    cp.CuVal = Variant(std::string("X"));
    cp.StatusC = cp.StatusF = Cn_Status6;
    // ExStatus 0 means no earlier value is kept, so undo has nothing to exchange and X stays.
    cp.ExStatus = 0;
    QN_UnDoItem(sc);
    EXPECT_EQ(cp.CuVal, Variant(std::string("X")));
}

TEST_F(EditingTest, ClearingAnItemOfAnEmptyRowRemovesTheEmptyRowAbove) {
    int abbr_checks = 0;
    f.hooks.BD_ObjAbbr_Check = [&](QN_PP&, const Variant&, const Variant&, Integer) {
        ++abbr_checks;
        return Variant();
    };
    // Rows 0 and 3 hold data, row 1 is empty, row 2 has a name typed and
    // not yet checked.
    enter(qnvb_tx(0, 13), "R0");
    enter(qnvb_tx(3, 13), "R3");
    put(qnvb_tx(2, 1));
    f.keyboard.type("NAME");
    ASSERT_EQ(f.cell(qnvb_px(2, 1)).StatusC, Cn_Status1);
    // Clearing leaves row 2 empty as well, and of the two empty rows the upper one goes. Row 2
    // becomes row 1 and row 3 becomes row 2, so the rows are R0, the cleared one and R3, and
    // LastDe, one past the last row, is 3.
    QN_ClearItm(sc, true);
    EXPECT_EQ(abbr_checks, 0);  // no check
    EXPECT_EQ(pp.LastDe, 3);    // the empty row 1 is gone
    EXPECT_EQ(f.focused_tx(), qnvb_tx(1, 1));  // the cursor moved up with its row
    EXPECT_EQ(vb::Trim(f.control(qnvb_tx(1, 1)).Text()), "");
    EXPECT_EQ(f.cell(qnvb_px(2, 13)).CuVal, Variant(std::string("R3")));
    EXPECT_EQ(pp.ActiveDe, 1);  // the cleared row is the row being added
}

// Rows 0 to 2 are filled and row 3 has only typed text. No filled row follows it, so it simply
// falls off the end: LastDe is 3 and ActiveDe is -1, unlike the case above, where the cleared row
// stays as the row being added.
TEST_F(EditingTest, ClearingTypedTextOfTheLastRowDropsTheRow) {
    for (Integer De = 0; De < 3; ++De) enter(qnvb_tx(De, 13), "R");
    put(qnvb_tx(3, 1));
    f.keyboard.type("NAME");
    QN_ClearItm(sc, true);
    EXPECT_EQ(pp.LastDe, 3);
    EXPECT_EQ(pp.ActiveDe, -1);
    EXPECT_EQ(f.cell(qnvb_px(3, 1)).StatusC, Cn_Status8);
    EXPECT_EQ(vb::Trim(f.control(qnvb_tx(3, 1)).Text()), "");
}

TEST_F(EditingTest, ClearingAnItemRunsItsCheckWithTheInitialValue) {
    const Integer Tx = qnvb_tx(0, 13);
    QN_CP& cp = f.cell(qnvb_px(0, 13));
    // The name keeps row 0 from becoming empty when its other item is cleared, so only the item's
    // own clearing is seen here.
    enter(qnvb_tx(0, 1), "NAME");
    enter(Tx, "AAA");
    f.message->Caption(" old message");
    // A different status is set first so that the change to Cn_ModeDataChanged can be seen.
    pp.InitValStatus = Cn_Mode4;
    put(Tx);
    QN_ClearItm(sc, false);
    EXPECT_TRUE(cp.CuVal.is_null());
    EXPECT_EQ(cp.StatusC, Cn_Status8);
    EXPECT_EQ(cp.ExVal, Variant(std::string("AAA")));
    EXPECT_EQ(f.message_text(), "");
    EXPECT_EQ(pp.InitValStatus, Cn_ModeDataChanged);
    EXPECT_FALSE(pp.CheckErrNglct);

    // With no current item the command must leave the cells alone, so KEEP survives.
    pp.Tx = -1;
    cp.CuVal = Variant(std::string("KEEP"));
    QN_ClearItm(sc, false);
    EXPECT_EQ(cp.CuVal, Variant(std::string("KEEP")));
}

TEST_F(EditingTest, RowInitialisationOfTheLastRowMovesTheCursorUp) {
    for (Integer De = 0; De < 3; ++De) enter(qnvb_tx(De, 13), "R");
    enter(qnvb_tx(3, 13), "R3");
    put(qnvb_tx(3, 13));
    // Row 3 is the last of four, so LastDe drops from 4 to 3 and the cursor goes to the same
    // column of row 2. UnDoDeNo remembers the row the undo belongs to.
    QN_ClearDe2(sc);
    EXPECT_EQ(pp.LastDe, 3);
    EXPECT_EQ(pp.UnDoDeOp, 1);
    EXPECT_EQ(pp.UnDoDeNo, 3);
    EXPECT_TRUE(f.cell(qnvb_px(3, 13)).CuVal.is_null());
    EXPECT_EQ(f.focused_tx(), qnvb_tx(2, 13));
    // The saved row keeps the value for row undo.
    EXPECT_EQ(f.cell(4510 + 13).CuVal, Variant(std::string("R3")));
    EXPECT_EQ(pp.InitValStatus, Cn_ModeDataChanged);
}

TEST_F(EditingTest, RowInitialisationWhileARowIsBeingAdded) {
    // Row 2 is being added while the cursor is in row 1. The command answers with one message box
    // and records nothing to undo.
    pp.ActiveDe = 2;
    put(qnvb_tx(1, 13));
    QN_ClearDe2(sc);
    ASSERT_EQ(f.box.shown().size(), 1u);
    EXPECT_NE(f.box.shown()[0].prompt.find("初期化された明細行を削除してから"), std::string::npos);
    EXPECT_EQ(pp.UnDoDeOp, 0);

    // In display mode only a beep.
    pp.ActiveDe = -1;
    QN_ModeChange(sc, Cn_Mode3);
    const int beeps = f.sound.beeps();
    QN_ClearDe2(sc);
    EXPECT_EQ(f.sound.beeps(), beeps + 1);
    EXPECT_EQ(pp.UnDoDeOp, 0);
}

TEST_F(EditingTest, SelectionListDeliversAValueAndMovesOn) {
    Variant answer = Variant(std::string("数値"));
    // The hook holds answer by reference, so changing the variable later turns the same hook from
    // a choice into a cancel.
    f.hooks.BD_TypeNm_SList = [&](QN_PP&) { return answer; };
    std::vector<std::string> checked;
    f.hooks.BD_TypeNm_Check = [&](const Variant& v, const Variant&, const Variant&) {
        checked.push_back(vb::CStr(v));
        return Variant();
    };
    const Integer Tx = qnvb_tx(1, 4);
    put(Tx);
    QN_Slist(sc);
    EXPECT_EQ(checked, std::vector<std::string>{"数値"});
    EXPECT_EQ(f.cell(qnvb_px(1, 4)).CuVal, Variant(std::string("数値")));
    // The cursor goes from column 4 to column 5 of the same row, as after a typed entry.
    EXPECT_EQ(f.focused_tx(), qnvb_tx(1, 5));
    EXPECT_EQ(pp.SlistPx, -1);
    EXPECT_TRUE(pp.SlistCom.is_null());
    EXPECT_FALSE(pp.NeglectLostFocusCheck);

    // Cancelled: the focus goes back to the item and nothing is checked.
    answer = Variant();
    put(Tx);
    QN_Slist(sc);
    // The count is still the 1 of the first choice, so the cancel ran no check.
    EXPECT_EQ(checked.size(), 1u);
    EXPECT_EQ(pp.NextTx, Tx);
    EXPECT_EQ(pp.CursorDest, 0);
}

TEST_F(EditingTest, SelectionListOnlyInTheTypeColumn) {
    put(qnvb_tx(1, 5));
    const int beeps = f.sound.beeps();
    QN_Slist(sc);
    EXPECT_EQ(f.sound.beeps(), beeps + 1);

    put(qnvb_tx(1, 4));
    // The focused control lies in row 1, so a De of 3 contradicts it and is reported as an
    // internal error, not with a beep.
    pp.De = 3;  // the control's row is not the current row
    EXPECT_THROW(QN_Slist(sc), vb::SystemError);
}

TEST_F(EditingTest, FormDerivationCallsTheFormsRoutine) {
    std::vector<Variant> seen;
    // The value must reach the form's routine once and unchanged.
    sc.events.Derived = [&](const Variant& v) {
        seen.push_back(v);
        return Variant();
    };
    QN_DerivedForm(sc, Variant(Integer{0}));
    EXPECT_EQ(seen, std::vector<Variant>{Variant(Integer{0})});
}

}  // namespace
}  // namespace korvale::runtime
