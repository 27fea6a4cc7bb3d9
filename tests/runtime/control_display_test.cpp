/*
 * Checks how values, colours, messages, scroll ranges and the focus reach the controls of a
 * screen. Most tests set fields of the screen's QN_PP, call one routine with it and the shared
 * QN_RSMR, then read the result back from the controls and from the same fields. The main screen
 * shows ten table rows of 15 items, so an item's place on screen depends on TopDe. Focus tests
 * show the form first, while the QN_ScrlDisp test needs no screen, only a filled QN_PP.
 */
#include "runtime/control_display.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "runtime_screen_fixture.h"
#include "vb/errors.h"

namespace korvale::runtime {
namespace {

using platform::Control;
using platform::ControlKind;

struct MainScreen : ::testing::Test {
    testing::MainScreenOnForm main;
    QN_PP& pp() { return main.pp(); }
    QN_RSMR& rsmr() { return main.rsmr; }
    Control& item(int tx) { return *main.items[static_cast<std::size_t>(tx)]; }
};

// ---- QN_CtSet -------------------------------------------------------------------------

TEST_F(MainScreen, CtSetWritesTheTextKeepingTheCaretAndMaskMode) {
    item(0).Text("OLD TEXT");
    item(0).SelStart(3);
    bool mask_during_change = false;
    // Change runs inside the assignment of the text, so this is the one place where the temporary
    // MaskMode can be seen. Afterwards the earlier False must be back.
    item(0).Change = [&] { mask_during_change = pp().MaskMode; };
    pp().MaskMode = false;
    QN_CtSet(rsmr(), pp(), 0, "NEW TEXT", Cn_NormalOrV, false);
    EXPECT_EQ(item(0).Text(), "NEW TEXT");
    EXPECT_EQ(item(0).SelStart(), 3);
    EXPECT_TRUE(mask_during_change);
    EXPECT_FALSE(pp().MaskMode);
}

TEST_F(MainScreen, CtSetIntoTheFirstFreeRowMakesItUsed) {
    pp().Mode = Cn_Mode4;
    pp().TopDe = 5;
    pp().LastDe = 12;
    // Row 12 equals LastDe, which makes it the first free row. With row 5 at the top it is shown
    // as window row 7, so the text lands in control 7 + 15 * 7 = 112 although the cell index is
    // 187.
    const Integer row12 = 7 + 15 * 12;
    QN_CtSet(rsmr(), pp(), row12, "BD", Cn_NormalOrV, true);
    EXPECT_EQ(pp().LastDe, 13);
    EXPECT_EQ(main.scroll->Max(), 12);
    EXPECT_EQ(item(7 + 15 * 7).Text(), "BD");

    // A row already in use changes nothing.
    main.scroll->Max(77);
    // Row 10 is below LastDe 13, so neither the row count nor the scroll bar is touched; the
    // marker 77 would be replaced if the maximum were worked out again.
    QN_CtSet(rsmr(), pp(), 7 + 15 * 10, "HD", Cn_NormalOrV, true);
    EXPECT_EQ(pp().LastDe, 13);
    EXPECT_EQ(main.scroll->Max(), 77);

    // The row being appended is complete once it gets a value.
    pp().ActiveDe = 13;
    QN_CtSet(rsmr(), pp(), 7 + 15 * 13, "TL", Cn_NormalOrV, true);
    EXPECT_EQ(pp().ActiveDe, -1);
    // The appended row does not raise the count here; only ActiveDe is closed. The maximum is
    // worked out afresh, and 77 gives way to 12.
    EXPECT_EQ(pp().LastDe, 13);
    EXPECT_EQ(main.scroll->Max(), 12);

    // A value beyond the first free row is an internal error.
    try {
        QN_CtSet(rsmr(), pp(), 7 + 15 * 14, "x", Cn_NormalOrV, true);
        FAIL() << "no error";
    } catch (const vb::SystemError& e) {
        // Place and number are both compared, so that a different SystemError does not pass for
        // this one.
        EXPECT_EQ(e.where(), "QN_CtSet に");
        EXPECT_EQ(e.number(), 122);
    }
}

TEST_F(MainScreen, CtSetOfACellNotOnScreenDoesNothing) {
    pp().LastDe = 20;
    // Row 20 is also the first free row, and on screen it would raise LastDe to 21. The test for a
    // shown control therefore has to come before the row is counted.
    QN_CtSet(rsmr(), pp(), 7 + 15 * 20, "x", Cn_NormalOrV, true);  // row 20 is below the shown rows
    QN_CtSet(rsmr(), pp(), 4508, "x", Cn_NormalOrV, true);         // the virtual tail item
    QN_CtSet(rsmr(), pp(), -8, "x", Cn_NormalOrV, true);
    EXPECT_EQ(pp().LastDe, 20);
    for (Control* c : main.items) EXPECT_EQ(c->Text(), "") << c->display_name();
}

TEST_F(MainScreen, CtSetSelectsAListEntryByItsTrimmedText) {
    QN_CtSet(rsmr(), pp(), 2, " マスター保守 ", Cn_InputOnly, false);
    EXPECT_EQ(item(2).ListIndex(), 1);
    QN_CtSet(rsmr(), pp(), 2, "その他", Cn_InputOnly, false);
    EXPECT_EQ(item(2).ListIndex(), -1);
    // Selects an entry again, so that the -1 after the blank text is a real change and not left
    // over from the unknown text above.
    QN_CtSet(rsmr(), pp(), 2, "一般", Cn_InputOnly, false);
    QN_CtSet(rsmr(), pp(), 2, "  ", Cn_InputOnly, false);
    EXPECT_EQ(item(2).ListIndex(), -1);
}

// The function-key screen's 24 controls: Tx 0-2 one option-button group, Tx 3
// a check box, Tx 4 a label, the rest text boxes.
struct SmallScreen : ::testing::Test {
    QN_RSMR rsmr;
    ScreenFuncDef screen;
    // Owns the controls, while the registration receives bare pointers to them; they have to stay
    // alive as long as the screen is used.
    std::vector<std::unique_ptr<Control>> controls;

    void SetUp() override {
        set_load_values(screen);
        ScreenRegistration reg;
        reg.MainFormFile = "FUNCDEF.FRM";
        reg.MainFormObj = "FR_FUNCDEF";
        reg.MainForm = "FUNCDEF";
        for (int tx = 0; tx < ScreenFuncDef::kControls; ++tx) {
            ControlKind kind = ControlKind::TextBox;
            std::string name = "BD_Text";
            if (tx < 3) {
                kind = ControlKind::OptionButton;
                name = "BD_Kind";
            } else if (tx == 3) {
                kind = ControlKind::CheckBox;
                name = "BD_Flag";
            } else if (tx == 4) {
                kind = ControlKind::Label;
                name = "BD_Out";
            }
            // Tx 0-2 get the same name and kind. Tx 3 differs in both, which marks the end of the
            // option group.
            controls.push_back(std::make_unique<Control>(nullptr, kind, name, tx));
            reg.controls.push_back(controls.back().get());
        }
        ASSERT_TRUE(register_screen(rsmr, screen, reg, "/opt"));
    }
    Control& c(int tx) { return *controls[static_cast<std::size_t>(tx)]; }
};

TEST_F(SmallScreen, OptionButtonsCheckBoxesAndLabels) {
    // The value is the offset from the first button of the group: "2" given for Tx 0 turns on Tx
    // 2. A button that is on reads -1, the Visual Basic True.
    QN_CtSet(rsmr, screen.PP, 0, "2", Cn_OptionButtonH, false);
    EXPECT_EQ(c(2).Value(), -1);

    // One button is switched on first, so that the blank value has something to clear.
    c(0).Value(-1);
    QN_CtSet(rsmr, screen.PP, 0, " ", Cn_OptionButtonH, false);
    for (int tx = 0; tx < 3; ++tx) {
        EXPECT_EQ(c(tx).Value(), 0) << tx;
        EXPECT_FALSE(c(tx).TabStop()) << tx;
    }
    EXPECT_TRUE(c(3).TabStop());  // another control: the group ended

    QN_CtSet(rsmr, screen.PP, 3, " 1", Cn_CheckBox, false);
    EXPECT_EQ(c(3).Value(), platform::vbChecked);
    QN_CtSet(rsmr, screen.PP, 3, "2", Cn_CheckBox, false);
    EXPECT_EQ(c(3).Value(), platform::vbUnchecked);

    QN_CtSet(rsmr, screen.PP, 4, "out", Cn_OutputOnly, false);
    EXPECT_EQ(c(4).Caption(), "out");
    QN_CtSet(rsmr, screen.PP, 5, "out", Cn_OutputOnly, false);  // not a label: left alone
    EXPECT_EQ(c(5).Text(), "");
}

// ---- Colours ---------------------------------------------------------------------------------

TEST_F(MainScreen, ColoursFollowStatusAndColourCode) {
    rsmr().QN_ForeColor[1] = 0x111111;
    rsmr().QN_BackColor[9] = 0x999999;
    QN_CP& cp = main.cell(3);
    Control& c = item(3);

    cp.StatusC = Cn_Status6;
    QN_ColorSub(rsmr(), pp(), cp, 0);
    EXPECT_EQ(c.ForeColor(), 0x0);
    EXPECT_EQ(c.BackColor(), 0xFFFFFF);
    // The colour code is split into digits: 19 takes text colour 1 and background 9. Code 0 gives
    // black on white.
    QN_ColorSub(rsmr(), pp(), cp, 19);
    EXPECT_EQ(c.ForeColor(), 0x111111);
    EXPECT_EQ(c.BackColor(), 0x999999);

    // A check error shows as the background while the control is empty, else
    // as the text colour.
    cp.StatusC = Cn_Status2;
    QN_ColorSub2(rsmr(), pp(), cp, 0, 3);
    EXPECT_EQ(c.ForeColor(), 0x0);
    EXPECT_EQ(c.BackColor(), Cn_ClCheckError);
    c.Text("12");
    QN_ColorSub2(rsmr(), pp(), cp, 0, 3);
    EXPECT_EQ(c.ForeColor(), Cn_ClCheckError);
    EXPECT_EQ(c.BackColor(), 0xFFFFFF);
    pp().ErrorByBackColor = true;
    cp.StatusC = 4;
    // With ErrorByBackColor the error goes to the background even though the control still holds
    // "12"; without it, the text would be coloured.
    QN_ColorSub2(rsmr(), pp(), cp, 0, 3);
    EXPECT_EQ(c.BackColor(), Cn_ClRelCheck);

    // Statuses 0 and 1 are coloured by the typing handlers.
    c.ForeColor(0x123456);
    cp.StatusC = Cn_Status1;
    QN_ColorSub2(rsmr(), pp(), cp, 19, 3);
    EXPECT_EQ(c.ForeColor(), 0x123456);

    // Output-only items: white ground when errors show as background.
    cp.TypeA = Cn_OutputOnly;
    QN_ColorSub2(rsmr(), pp(), cp, 19, 3);
    EXPECT_EQ(c.ForeColor(), 0x111111);
    EXPECT_EQ(c.BackColor(), 0xFFFFFF);
}

// ---- Message line -------------------------------------------------------------------------

TEST_F(MainScreen, ClearingAPromptLeavesAnErrorStanding) {
    QN_StatusOut(rsmr(), pp(), "数値を入力してください。", Cn_ClErrorStatus);
    EXPECT_EQ(main.message->Caption(), " 数値を入力してください。");
    EXPECT_EQ(main.message->ForeColor(), Cn_ClErrorStatus);
    // Clearing goes by colour: the line is emptied only if its colour matches the one given, and
    // Cn_AllClear matches whatever stands there.
    QN_StatusClear(rsmr(), pp(), Cn_ClPromptStatus);
    EXPECT_EQ(main.message->Caption(), " 数値を入力してください。");
    QN_StatusClear(rsmr(), pp(), Cn_ClErrorStatus);
    EXPECT_EQ(main.message->Caption(), "");

    QN_StatusOut(rsmr(), pp(), "案内", Cn_ClPromptStatus, std::string("P01"));
    EXPECT_EQ(main.message->Caption(), " 案内");  // the line is the code box too: written last
    QN_StatusClear(rsmr(), pp(), Cn_AllClear);
    EXPECT_EQ(main.message->Caption(), "");
}

TEST_F(MainScreen, CodeBoxGetsTheCodeOrIsEmptied) {
    Control code_box(nullptr, ControlKind::TextBox, "TX_Code");
    // Replaces the code box of this screen, which is otherwise the message line itself, so that
    // code and message can be read separately.
    rsmr().QN_StatusCodeBar[static_cast<std::size_t>(pp().ScX)] = &code_box;
    QN_StatusOut(rsmr(), pp(), "誤り", Cn_ClErrorStatus, std::string("E12"));
    EXPECT_EQ(code_box.Text(), "E12");
    EXPECT_EQ(code_box.ForeColor(), Cn_ClErrorStatus);
    pp().KeepStatusCode = true;
    // No code is passed here. KeepStatusCode decides whether the old one stays, as now, or is
    // emptied, as in the next call.
    QN_StatusOut(rsmr(), pp(), "続き", Cn_ClErrorStatus);
    EXPECT_EQ(code_box.Text(), "E12");
    pp().KeepStatusCode = false;
    QN_StatusOut(rsmr(), pp(), "続き", Cn_ClErrorStatus);
    EXPECT_EQ(code_box.Text(), "");
    // Puts a code back, since the box is already empty and the clear below would prove nothing.
    QN_StatusOut(rsmr(), pp(), "誤り", Cn_ClErrorStatus, std::string("E12"));
    QN_StatusClear(rsmr(), pp(), Cn_ClErrorStatus);
    EXPECT_EQ(code_box.Text(), "");
    EXPECT_EQ(main.message->Caption(), "");
}

// ---- Scroll bars ---------------------------------------------------------------------------

TEST_F(MainScreen, ScrollMaximum) {
    struct Case {
        const char* what;
        Integer last, top, active, floor;
        bool apendable, allow_null;
        Integer expected;
    };
    // With ten rows shown, floor 15 gives 6 because a page starting there ends at row 15. Without
    // append the last page stays full: 30 - 10 = 20. Empty rows open the whole table: 300 - 10 =
    // 290. A row still being appended is not counted, so 13 with row 12 active gives 11, the same
    // as 12 rows.
    const Case cases[] = {
        {"rows fit the page", 4, 0, -1, 0, true, false, 0},
        {"the floor keeps a range", 4, 0, -1, 15, true, false, 6},
        {"scrolled, rows in use", 12, 5, -1, 0, true, false, 11},
        {"no append in update mode", 30, 3, -1, 0, false, false, 20},
        {"row being appended", 13, 5, 12, 0, true, false, 11},
        {"empty rows may show", 4, 0, -1, 0, true, true, 290},
    };
    pp().Mode = Cn_Mode4;
    for (const Case& c : cases) {
        pp().LastDe = c.last;
        pp().TopDe = c.top;
        pp().ActiveDe = c.active;
        pp().ScrlFloor = c.floor;
        pp().DeApendable = c.apendable;
        pp().AllowNullDes = c.allow_null;
        QN_ScrlMax(rsmr(), pp());
        EXPECT_EQ(main.scroll->Max(), c.expected) << c.what;
    }
}

TEST(QN_ScrlDisp, RowsToScrollForARequest) {
    struct Case {
        const char* what;
        Integer last, top, request, shown;
        bool apendable, allow_null;
        Integer expected;
    };
    // The result is a distance from TopDe, not a row. Request 60 is cut to the last used row 49,
    // and 49 - 10 = 39; request -5 is cut to row 0, giving -10. Without append the top row may not
    // pass 50 - 10 = 40. With a single row shown, a request beyond the rows is not cut but refused
    // with 0.
    const Case cases[] = {
        {"all rows on the page", 5, 0, 3, 9, true, false, 0},
        {"a row further down", 50, 0, 20, 9, true, false, 20},
        {"beyond the rows in use", 50, 10, 60, 9, true, false, 39},
        {"above the first row", 50, 10, -5, 9, true, false, -10},
        {"held at the last page", 50, 0, 45, 9, false, false, 40},
        {"empty rows may show", 5, 0, 100, 9, true, true, 100},
        {"one row shown, beyond the rows", 50, 0, 60, 0, true, false, 0},
        {"one row shown", 50, 0, 30, 0, true, false, 30},
    };
    for (const Case& c : cases) {
        QN_PP pp;
        pp.MaxDe = 299;
        pp.Mode = Cn_Mode4;
        pp.No2Scroll = true;
        pp.ActiveDe = -1;
        pp.LastDe = c.last;
        pp.TopDe = c.top;
        // Holds the index of the last shown row, not a count: 9 means ten rows.
        pp.MaxDspC = c.shown;
        pp.DeApendable = c.apendable;
        pp.AllowNullDes = c.allow_null;
        EXPECT_EQ(QN_ScrlDisp(pp, c.request), c.expected) << c.what;
    }
}

// ---- Focus -------------------------------------------------------------------------------------

struct ShownScreen : MainScreen {
    void SetUp() override {
        // The form must be visible before a control on it can take the focus.
        main.form.Show();
        pp().Mode = Cn_Mode4;
    }
};

TEST_F(ShownScreen, CursorSetMovesTheFocusOrRefusesToTry) {
    // Three results are told apart: 1 for an index outside the items, 0 for an item that may not
    // take the cursor because of its tab stop or display mode, and -1 once the focus has been
    // moved.
    EXPECT_EQ(QN_CursorSet(rsmr(), pp(), 158), 1);
    EXPECT_EQ(QN_CursorSet(rsmr(), pp(), -1), 1);
    item(5).TabStop(false);
    EXPECT_EQ(QN_CursorSet(rsmr(), pp(), 5), 0);
    item(5).TabStop(true);
    pp().Mode = Cn_Mode3;
    EXPECT_EQ(QN_CursorSet(rsmr(), pp(), 5), 0);
    pp().Mode = Cn_Mode4;

    // Turned on first, so that the last check shows QN_CursorSet taking the rest box out of the
    // tab order again.
    main.rest->TabStop(true);
    EXPECT_EQ(QN_CursorSet(rsmr(), pp(), 5), -1);
    EXPECT_TRUE(item(5).has_focus());
    EXPECT_EQ(pp().NextTx, 5);
    EXPECT_TRUE(pp().CursorSet);
    EXPECT_FALSE(main.rest->TabStop());
}

TEST_F(ShownScreen, CursorSetOnTheFocusedControlGoesThroughTheRestBox) {
    item(5).SetFocus();
    // Setting the focus where it already is raises no GotFocus event. The focus is therefore
    // parked in the rest box, and CursorToWhere keeps 5 as the place to return to.
    EXPECT_EQ(QN_CursorSet(rsmr(), pp(), 5), -1);
    EXPECT_TRUE(main.rest->has_focus());
    EXPECT_TRUE(main.rest->TabStop());
    EXPECT_EQ(pp().CursorToWhere, 5);
    EXPECT_EQ(pp().NextTx, Cn_NextTxCleared);
    EXPECT_TRUE(pp().CursorSet);
}

TEST_F(ShownScreen, ParkingAndReturningTheCursor) {
    pp().Tx = 4;
    QN_CursorRestInit(rsmr(), pp());
    EXPECT_TRUE(pp().CursorSet);
    EXPECT_EQ(pp().CursorSave, 4);
    EXPECT_EQ(pp().CursorToWhere, Cn_CursorToRest);
    EXPECT_EQ(pp().NextTx, Cn_NextTxCleared);
    EXPECT_TRUE(main.rest->has_focus());

    // The way back runs by timer: work 8 is noted and the timer started with interval 10, because
    // a cursor position was saved.
    QN_StartWorkTimer(rsmr(), pp());
    EXPECT_EQ(pp().TimerWorkId, 8);
    EXPECT_EQ(main.timer->Interval(), 10);
    EXPECT_TRUE(main.timer->timer_running());
}

TEST_F(ShownScreen, NothingToParkWhenTheRestBoxHasTheFocus) {
    item(6).SetFocus();
    // -1 says the cursor is already in the rest box. The routine goes by this field and not by the
    // real focus, which is why item 6 keeps it. With nothing parked, no timer is started either.
    pp().Tx = -1;
    pp().TimerWorkId = 0;
    QN_CursorRestInit(rsmr(), pp());
    EXPECT_EQ(pp().CursorSave, -1);
    EXPECT_TRUE(item(6).has_focus());
    QN_StartWorkTimer(rsmr(), pp());
    EXPECT_EQ(pp().TimerWorkId, 0);
    EXPECT_FALSE(main.timer->timer_running());
}

}  // namespace
}  // namespace korvale::runtime
