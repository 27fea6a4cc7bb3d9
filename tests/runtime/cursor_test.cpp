// The cursor engine on the headless main screen (7 head controls, 10 shown
// rows of 15 body controls, tail control 157) and the function-key screen.
// In update mode the enterable main-screen controls are HD_AppTypeN (2),
// HD_DataC (3), HD_DenbunC (4), HD_BodyC (5), HD_BodyB (6) and the body
// columns 1 and 3 to 14 of each row; BD_Prefix (column 0), BD_ObjExt (column
// 2) and TL_RecordL are not.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "runtime/control_display.h"
#include "support/main_screen_fixture.h"

namespace korvale::runtime {
namespace {

using testing::FuncDefScreenFixture;
using testing::MainScreenFixture;

// Control of body column k in shown row w.
Integer body_tx(Integer w, Integer k) { return static_cast<Integer>(7 + 15 * w + k); }

struct CursorTest : ::testing::Test {
    MainScreenFixture f;
    QN_PP& pp = f.pp();
    ScreenContext& sc = f.sc();

    void load(int rows, bool appendable = false) { f.load_update_mode(rows, appendable); }
    void put(Integer Tx) {
        f.focus(Tx);
        ASSERT_EQ(pp.Tx, Tx);
    }
};

TEST_F(CursorTest, UpFromFirstBodyRowGoesToLastHeadControl) {
    load(20);
    put(body_tx(0, 1));
    EXPECT_TRUE(QN_CursorUp(sc, body_tx(0, 0)));
    EXPECT_EQ(f.focused_tx(), 6);
    EXPECT_EQ(pp.Tx, 6);
}

TEST_F(CursorTest, UpFromFirstRowOnFunctionKeyScreenAnswersFalse) {
    FuncDefScreenFixture fk;
    fk.sc().events.Current = [] { return Variant(Integer{24}); };
    QN_UpdateC(fk.sc(), fk.pp().Mode, 0);
    fk.focus(1);
    EXPECT_FALSE(QN_CursorUp(fk.sc(), 1));
    EXPECT_EQ(fk.focused_tx(), 1);
}

TEST_F(CursorTest, DisplayModeEveryMovementParksTheCursor) {
    load(20);
    put(body_tx(1, 3));
    QN_ModeChange(sc, Cn_Mode3);
    const std::vector<std::pair<const char*, std::function<Boolean()>>> moves = {
        {"Next", [&] { return QN_CursorNext(sc, pp.Tx); }},
        {"Prev", [&] { return QN_CursorPrev(sc, pp.Tx); }},
        {"NextDsp", [&] { return QN_CursorNextDsp(sc, pp.Tx); }},
        {"PrevDsp", [&] { return QN_CursorPrevDsp(sc, pp.Tx); }},
        {"Down", [&] { return QN_CursorDown(sc, pp.Tx); }},
        {"Up", [&] { return QN_CursorUp(sc, pp.Tx); }},
    };
    for (const auto& [name, move] : moves) {
        SCOPED_TRACE(name);
        put(body_tx(1, 3));
        EXPECT_TRUE(move());
        EXPECT_EQ(f.focused_tx(), -1);
        EXPECT_EQ(pp.Tx, -1);
        // In display mode the box keeps the focus and takes part in the tab order.
        EXPECT_EQ(pp.CursorToWhere, Cn_CursorToRest);
        EXPECT_TRUE(f.rest->TabStop());
    }
}

TEST_F(CursorTest, NextPastLastShownRowScrollsOneRow) {
    load(20);
    put(body_tx(9, 14));
    EXPECT_TRUE(QN_CursorNext(sc, pp.Tx));
    EXPECT_EQ(pp.TopDe, 1);
    // The same controls now show rows 1 to 10: the first enterable control of
    // the newly shown row 10 is column 1 of the last shown row.
    EXPECT_EQ(f.focused_tx(), body_tx(9, 1));
    EXPECT_EQ(pp.De, 10);
    EXPECT_EQ(f.items[body_tx(9, 1)]->Text(), f.cell(7 + 15 * 10 + 1).TpStr);
}

TEST_F(CursorTest, NextFromLastRowInUseGoesToTheTailOnlyWhenItIsEnterable) {
    load(3);
    put(body_tx(2, 14));
    EXPECT_FALSE(QN_CursorNext(sc, pp.Tx));  // TL_RecordL is output-only in every mode
    EXPECT_EQ(f.focused_tx(), body_tx(2, 14));

    QN_InOutModeM(sc, "RecordL", "0003");
    EXPECT_TRUE(QN_CursorNext(sc, pp.Tx));
    EXPECT_EQ(f.focused_tx(), 157);
}

TEST_F(CursorTest, NextOnFunctionKeyScreenWithoutTailAnswersFalse) {
    FuncDefScreenFixture fk;
    fk.sc().events.Current = [] { return Variant(Integer{24}); };
    QN_UpdateC(fk.sc(), fk.pp().Mode, 0);
    QN_Scrl(fk.sc(), 12, false);
    ASSERT_EQ(fk.pp().TopDe, 12);
    fk.focus(23);  // event name of row 23, the last row
    EXPECT_FALSE(QN_CursorNext(fk.sc(), 23));
    EXPECT_EQ(fk.focused_tx(), 23);
}

TEST_F(CursorTest, AppendingEntersTheRowAfterTheRowsInUseUnlessOneIsBeingAdded) {
    load(3, true);
    put(body_tx(2, 14));
    EXPECT_TRUE(QN_CursorNext(sc, pp.Tx));
    EXPECT_EQ(f.focused_tx(), body_tx(3, 1));
    put(body_tx(2, 3));
    EXPECT_TRUE(QN_CursorDown(sc, pp.Tx));
    EXPECT_EQ(f.focused_tx(), body_tx(3, 3));

    // Row 3 is being added: the cursor stays out of row 4.
    pp.LastDe = 4;
    pp.ActiveDe = 3;
    put(body_tx(3, 14));
    EXPECT_FALSE(QN_CursorNext(sc, pp.Tx));
    put(body_tx(3, 3));
    EXPECT_FALSE(QN_CursorDown(sc, pp.Tx));
    EXPECT_EQ(f.focused_tx(), body_tx(3, 3));
}

TEST_F(CursorTest, PrevFromTheTailGoesToTheFirstEnterableControlOfTheLastRowInUse) {
    load(3);
    QN_InOutModeM(sc, "RecordL", "0003");
    put(157);
    EXPECT_TRUE(QN_CursorPrev(sc, 157));
    EXPECT_EQ(f.focused_tx(), body_tx(2, 1));
}

TEST_F(CursorTest, PrevFromTheFirstBodyControlScrollsUpToTheLastControlOfTheNewRow) {
    load(30);
    QN_Scrl(sc, 5, false);
    ASSERT_EQ(pp.TopDe, 5);
    put(body_tx(0, 1));
    EXPECT_TRUE(QN_CursorPrev(sc, body_tx(0, 0)));
    EXPECT_EQ(pp.TopDe, 4);
    EXPECT_EQ(f.focused_tx(), body_tx(0, 14));
    EXPECT_EQ(pp.De, 4);
}

TEST_F(CursorTest, DownAndUpKeepTheColumnAndScroll) {
    load(30);
    put(6);
    EXPECT_TRUE(QN_CursorDown(sc, 6));  // last head control: the first enterable body control
    EXPECT_EQ(f.focused_tx(), body_tx(0, 1));

    put(body_tx(9, 4));
    EXPECT_TRUE(QN_CursorDown(sc, pp.Tx));
    EXPECT_EQ(pp.TopDe, 1);
    EXPECT_EQ(f.focused_tx(), body_tx(9, 4));
    EXPECT_EQ(pp.De, 10);

    put(body_tx(0, 4));
    EXPECT_TRUE(QN_CursorUp(sc, pp.Tx));
    EXPECT_EQ(pp.TopDe, 0);
    EXPECT_EQ(f.focused_tx(), body_tx(0, 4));
    EXPECT_EQ(pp.De, 0);
}

TEST_F(CursorTest, MoveToTheFocusedControlGivesItAFreshArrival) {
    load(5);
    put(body_tx(1, 3));
    int arrivals = 0;
    f.on_item_got_focus = [&](Integer Tx) {
        ++arrivals;
        f.basic_got_focus(Tx);
    };
    QN_CursorMove(sc, body_tx(1, 3));
    EXPECT_EQ(arrivals, 1);
    EXPECT_EQ(f.focused_tx(), body_tx(1, 3));
    EXPECT_EQ(pp.CursorToWhere, Cn_CursorToRest);
    EXPECT_FALSE(f.rest->TabStop());
}

TEST_F(CursorTest, MoveToAControlThatCannotTakeTheCursorParks) {
    load(5);
    put(body_tx(1, 3));
    QN_CursorMove(sc, body_tx(1, 0));  // BD_Prefix: no tab stop in update mode
    EXPECT_EQ(f.focused_tx(), -1);
    EXPECT_EQ(pp.Tx, -1);
    QN_CursorMove(sc, 500);
    EXPECT_EQ(f.focused_tx(), -1);
}

TEST_F(CursorTest, IncompleteCellFortyRowsBelowIsScrolledIntoViewAndFocused) {
    load(60);
    put(body_tx(0, 1));
    pp.InCompletePx = static_cast<Integer>(7 + 15 * 45 + 3);
    QN_CursorSub(sc, Cn_CuInCompletePx);
    EXPECT_LE(pp.TopDe, 45);
    EXPECT_GE(pp.TopDe + pp.MaxDspC, 45);
    EXPECT_EQ(pp.Px, 7 + 15 * 45 + 3);
    EXPECT_EQ(pp.De, 45);
    EXPECT_EQ(f.focused_tx(), body_tx(45 - pp.TopDe, 3));
}

TEST_F(CursorTest, DirectivesOfCommands) {
    load(5);
    put(body_tx(2, 5));
    pp.ExTx = 4;
    QN_CursorSub(sc, Cn_CuExTx);
    EXPECT_EQ(f.focused_tx(), 4);

    // Init goes to the first error, status 2 before statuses 3 to 5.
    f.cell(7 + 15 * 1 + 6).StatusC = Cn_Status3;
    f.cell(7 + 15 * 3 + 4).StatusC = Cn_Status2;
    QN_CursorSub(sc, Cn_CuInit);
    EXPECT_EQ(f.focused_tx(), body_tx(3, 4));

    f.cell(7 + 15 * 3 + 4).StatusC = Cn_Status6;
    QN_CursorSub(sc, Cn_CuInit);
    EXPECT_EQ(f.focused_tx(), body_tx(1, 6));

    // Nothing wrong: the first enterable control, through the rest box.
    f.cell(7 + 15 * 1 + 6).StatusC = Cn_Status6;
    QN_CursorSub(sc, Cn_CuInit);
    EXPECT_EQ(f.focused_tx(), 2);

    QN_CursorSub(sc, Cn_CuNop);
    EXPECT_EQ(f.focused_tx(), 2);
}

TEST_F(CursorTest, SkipPlacesTheCursorByDestination) {
    load(3);
    struct Case {
        Integer dest, direction, from, expected;
    };
    const Case cases[] = {
        {2, 1, body_tx(1, 5), 2},              // first enterable control
        {3, 1, body_tx(0, 5), body_tx(2, 1)},  // last: Prev from past the tail
        {4, 1, body_tx(1, 5), body_tx(0, 5)},  // one row up
        {5, 1, body_tx(1, 5), body_tx(2, 5)},  // one row down
        {6, 1, body_tx(1, 5), body_tx(1, 6)},  // next control
        {7, 1, body_tx(1, 5), body_tx(1, 4)},  // previous control
        {0, 1, body_tx(1, 3), body_tx(1, 4)},  // by direction: next
        {0, 2, body_tx(1, 3), body_tx(1, 1)},  // previous, skipping BD_ObjExt
        {9, 3, body_tx(0, 7), body_tx(1, 7)},  // down
        {9, 4, body_tx(1, 7), body_tx(0, 7)},  // up
        {0, 2, 2, 2},                          // nothing before: the first enterable control
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("dest " + std::to_string(c.dest) + " direction " + std::to_string(c.direction));
        put(c.from);
        pp.CursorDest = c.dest;
        pp.CursorDirection = c.direction;
        EXPECT_TRUE(QN_CursorSkip(sc));
        EXPECT_EQ(f.focused_tx(), c.expected);
        EXPECT_FALSE(pp.UpDownFlag);
    }
}

TEST_F(CursorTest, SkipDownFromTheLastRowFallsBackToTheLastEnterableControl) {
    load(3);
    put(body_tx(2, 5));
    pp.CursorDest = 5;
    EXPECT_TRUE(QN_CursorSkip(sc));
    EXPECT_EQ(f.focused_tx(), body_tx(2, 1));
}

TEST_F(CursorTest, SkipWithNothingNextAnswersFalseUnlessTheControlLostItsTabStop) {
    load(3);
    put(body_tx(2, 14));
    pp.CursorDest = 9;
    pp.CursorDirection = Cn_Direction1;
    EXPECT_FALSE(QN_CursorSkip(sc));  // the item check runs Execute then
    EXPECT_EQ(f.focused_tx(), body_tx(2, 14));

    f.items[body_tx(2, 14)]->TabStop(false);
    EXPECT_TRUE(QN_CursorSkip(sc));
    EXPECT_EQ(f.focused_tx(), -1);
}

TEST_F(CursorTest, RestBoxSendsAStrayArrivalBackToTheCurrentControl) {
    load(3);
    put(body_tx(1, 5));
    // A move was ordered elsewhere, and the focus came to the box (Tab key).
    pp.NextTx = body_tx(2, 5);
    f.rest->SetFocus();
    EXPECT_EQ(f.focused_tx(), body_tx(1, 5));
    EXPECT_FALSE(f.rest->TabStop());

    f.items[body_tx(1, 5)]->TabStop(false);
    pp.NextTx = body_tx(2, 5);
    f.rest->SetFocus();
    EXPECT_EQ(f.focused_tx(), -1);
    EXPECT_EQ(pp.Tx, -1);
    EXPECT_TRUE(f.rest->TabStop());
}

TEST_F(CursorTest, ParkingWaitsWhileAMoveOrderedFromOutsideIsPending) {
    load(3);
    put(body_tx(1, 5));
    pp.CursorSet = true;
    QN_CursorRestSub(sc, Cn_CursorToHome);
    QN_CursorCurrent(sc);
    QN_CursorMove(sc, body_tx(1, 6));
    EXPECT_EQ(f.focused_tx(), body_tx(1, 5));
}

// A cursor set by the program (QN_CursorSet, to another control or through
// the rest box to the focused one) holds the other cursor returns off only
// until its focus arrives; once it has arrived, a later return of the cursor
// to the current item (after a row drag, say) gives it a fresh arrival.
TEST_F(CursorTest, ACursorSetHoldsOtherReturnsOnlyUntilItArrives) {
    struct Case {
        const char* what;
        Integer from;
    };
    for (const Case& c : {Case{"to another control", body_tx(1, 3)}, Case{"to the focused one", body_tx(1, 10)}}) {
        SCOPED_TRACE(c.what);
        MainScreenFixture g;
        g.load_update_mode(3, false);
        g.focus(c.from);
        int arrivals = 0;
        g.on_item_got_focus = [&](Integer Tx) {
            ++arrivals;
            g.basic_got_focus(Tx);
        };
        EXPECT_EQ(QN_CursorSet(g.rsmr, g.pp(), body_tx(1, 10)), -1);
        EXPECT_EQ(g.focused_tx(), body_tx(1, 10));
        EXPECT_EQ(arrivals, 1);
        EXPECT_FALSE(g.pp().CursorSet);
        QN_CursorCurrent(g.sc());
        EXPECT_EQ(g.focused_tx(), body_tx(1, 10));
        EXPECT_EQ(arrivals, 2);
    }
    // An arrival still to come: the returns wait for it.
    load(3);
    put(body_tx(1, 3));
    f.on_item_got_focus = [](Integer) {};
    EXPECT_EQ(QN_CursorSet(f.rsmr, pp, body_tx(1, 10)), -1);
    EXPECT_TRUE(pp.CursorSet);
    QN_CursorCurrent(sc);
    EXPECT_EQ(f.focused_tx(), body_tx(1, 10));
}

TEST_F(CursorTest, FocusReturnsToTheClickedControlAfterABoxInTheFocusLossCheck) {
    load(3);
    put(body_tx(1, 5));
    pp.LostFocusCheck = true;
    pp.MouseDownTx = body_tx(2, 8);
    pp.ModalFlag = true;
    QN_CursorRivise(sc);
    EXPECT_EQ(f.focused_tx(), body_tx(2, 8));
    EXPECT_EQ(pp.MouseDownTx, -1);
    EXPECT_FALSE(pp.LostFocusCheck);
    EXPECT_FALSE(pp.ModalFlag);

    // Without a check nothing moves, but the state is cleared.
    pp.MouseDownTx = body_tx(0, 8);
    pp.ModalFlag = true;
    QN_CursorRivise(sc);
    EXPECT_EQ(f.focused_tx(), body_tx(2, 8));
    EXPECT_EQ(pp.MouseDownTx, -1);
}

TEST_F(CursorTest, NextOnTheFunctionKeyScreenScrollsItsTwelveShownRows) {
    FuncDefScreenFixture fk;
    fk.sc().events.Current = [] { return Variant(Integer{24}); };
    QN_UpdateC(fk.sc(), fk.pp().Mode, 0);
    fk.focus(23);  // event name of row 11
    EXPECT_TRUE(QN_CursorNext(fk.sc(), 23));
    EXPECT_EQ(fk.pp().TopDe, 1);
    EXPECT_EQ(fk.focused_tx(), 23);  // BD_FUNCNUM is output: the event name of row 12
    EXPECT_EQ(fk.pp().De, 12);
}

}  // namespace
}  // namespace korvale::runtime
