/*
 * Checks where the keyboard focus goes, which events its moves raise, and how forms are shown,
 * closed and searched for controls. Tests build a form on a Desktop, act on it directly or through
 * a simulated keyboard or mouse, and compare the logged events in order. Controls can take the
 * focus only once their form is shown, so showing comes first and the log is then cleared to leave
 * just the step under test. Errors with a number are caught as vb::VbError, and the other failures
 * are expected as std::logic_error.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/desktop.h"
#include "platform/form.h"
#include "platform/keyboard.h"
#include "platform/keys.h"
#include "platform/mouse.h"
#include "platform/event_log.h"
#include "vb/errors.h"

namespace korvale::platform {
namespace {

using ::testing::ElementsAre;
using testing::EventLog;
using testing::watch;

// A shown form with three text boxes A, B, C (tab order A, B, C); A has the focus.
struct ThreeBoxes {
    ThreeBoxes() : form(desktop, "FR_Test") {
        // The order of adding sets the tab order, which is why A receives the focus when the form
        // is shown.
        for (const char* n : {"A", "B", "C"}) {
            Control& c = form.add(ControlKind::TextBox, n);
            watch(c, log);
        }
        form.Show();
        // Drops the events of opening the form, such as A.GotFocus, so each test starts from an
        // empty log.
        log.clear();
    }
    Control& ctl(const char* n) { return form.control(n); }

    // Has to come before the form, whose constructor needs it.
    Desktop desktop;
    Form form;
    EventLog log;
};

// Every TEST_F gets its own boxes and log. A table test builds a further ThreeBoxes for each row,
// because a row leaves controls or the form hidden or disabled.
class FocusTest : public ::testing::Test, public ThreeBoxes {};

TEST_F(FocusTest, SetFocusRaisesLostFocusOnTheOldControlThenGotFocusOnTheNew) {
    ASSERT_EQ(form.ActiveControl(), &ctl("A"));
    std::string active_during_lost;
    // Takes the place of the handler set by watch, so it has to log its own line to keep the trace
    // complete.
    ctl("A").LostFocus = [&] {
        log.add("A.LostFocus");
        active_during_lost = form.ActiveControl()->Name();
    };
    ctl("B").SetFocus();
    EXPECT_THAT(log.lines, ElementsAre("A.LostFocus", "B.GotFocus"));
    EXPECT_EQ(active_during_lost, "B");  // as VB: ActiveControl already names the receiver
    EXPECT_EQ(form.ActiveControl(), &ctl("B"));
    EXPECT_TRUE(ctl("B").has_focus());
    EXPECT_FALSE(ctl("A").has_focus());
}

TEST_F(FocusTest, SetFocusOnTheControlThatHasItRaisesNothing) {
    ctl("A").SetFocus();
    EXPECT_TRUE(log.lines.empty());
}

// The move from A to B is still under way when A's handler sends the focus to C. The inner move
// completes, and the outer one must then give up. B never really had the focus, so it gets neither
// GotFocus nor LostFocus.
TEST_F(FocusTest, LostFocusHandlerThatMovesTheFocusWins) {
    ctl("A").LostFocus = [&] {
        log.add("A.LostFocus");
        ctl("C").SetFocus();
    };
    ctl("B").SetFocus();
    EXPECT_THAT(log.lines, ElementsAre("A.LostFocus", "C.GotFocus"));
    EXPECT_EQ(form.ActiveControl(), &ctl("C"));
}

// Here B has received the focus before its handler passes it on, so B also gets LostFocus. The
// move to C runs to its end inside B's handler, and the outer SetFocus must add nothing
// afterwards.
TEST_F(FocusTest, GotFocusHandlerThatMovesTheFocusOnIsNested) {
    ctl("B").GotFocus = [&] {
        log.add("B.GotFocus");
        ctl("C").SetFocus();
    };
    ctl("B").SetFocus();
    EXPECT_THAT(log.lines, ElementsAre("A.LostFocus", "B.GotFocus", "B.LostFocus", "C.GotFocus"));
    EXPECT_EQ(form.ActiveControl(), &ctl("C"));
}

TEST_F(FocusTest, SetFocusWhereTheControlCannotTakeItIsInvalidProcedureCall) {
    struct Case {
        const char* what;
        std::function<void(ThreeBoxes&)> arrange;
        int error;
    };
    // The bar may lie in the control itself, in its container or in the form, and each gives the
    // same error.
    const Case cases[] = {
        {"invisible", [](ThreeBoxes& t) { t.ctl("B").Visible(false); }, 5},
        {"disabled", [](ThreeBoxes& t) { t.ctl("B").Enabled(false); }, 5},
        {"in an invisible frame",
         [](ThreeBoxes& t) {
             Control& frame = t.form.add(ControlKind::Frame, "FM_Box");
             // B itself stays visible and enabled inside the frame, so the error can come only
             // from the frame's state.
             t.ctl("B").Container(&frame);
             frame.Visible(false);
         },
         5},
        {"in a disabled frame",
         [](ThreeBoxes& t) {
             Control& frame = t.form.add(ControlKind::Frame, "FM_Box");
             t.ctl("B").Container(&frame);
             frame.Enabled(false);
         },
         5},
        {"on a hidden form", [](ThreeBoxes& t) { t.form.Hide(); }, 5},
        {"on a disabled form", [](ThreeBoxes& t) { t.form.Enabled(false); }, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ThreeBoxes t;
        c.arrange(t);
        // The arranging may raise events of its own, for instance when the form is hidden. Only
        // those of the failing SetFocus matter here.
        t.log.clear();
        try {
            t.ctl("B").SetFocus();
            // Reached only when SetFocus did not throw. It records a failure without throwing, so
            // the catch below is not involved.
            ADD_FAILURE() << "no error";
        } catch (const vb::VbError& e) {
            EXPECT_EQ(e.number(), c.error);
        }
        EXPECT_TRUE(t.log.lines.empty());
        // A refused SetFocus must leave no trace, neither in the log nor in the form's record of
        // the focus.
        EXPECT_NE(t.form.focused(), &t.ctl("B"));
    }
}

TEST_F(FocusTest, SetFocusOnAControlThatNeverTakesTheFocusIsNotSupported) {
    Control& label = form.add(ControlKind::Label, "LB_Name");
    try {
        // The label is visible and enabled on a form that is shown, so what is refused is its kind
        // and not its state. That is why the number differs from the 5 of the test above.
        label.SetFocus();
        ADD_FAILURE() << "no error";
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.number(), kErrNotSupported);
    }
}

TEST_F(FocusTest, HidingTheFocusedControlMovesTheFocusOn) {
    // The focus passes to the next control in the tab order, with the same pair of events as a
    // SetFocus on B.
    ctl("A").Visible(false);
    EXPECT_THAT(log.lines, ElementsAre("A.LostFocus", "B.GotFocus"));
    log.clear();
    // Disabling keeps the focus where it is: the screens move it themselves.
    ctl("B").Enabled(false);
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(form.ActiveControl(), &ctl("B"));
}

// Tab and Shift+Tab visit the tab stops by TabIndex, skipping what cannot take the focus.
TEST(TabOrder, SkipsInvisibleDisabledAndNonTabStopControls) {
    Desktop desktop;
    Form form(desktop, "FR_Tab");
    struct Spec {
        const char* name;
        ControlKind kind;
        // The timer has -1 here, which the loop from 0 to 6 never matches, so no index is set on
        // it.
        int tab_index;
        bool visible, enabled, tab_stop;
    };
    // The rows are out of order on purpose, with T0 last, so that the order of adding cannot pass
    // for the tab order. LB_Caption and T0 both ask for 0. T0 comes later in the table, so it
    // takes the place and pushes the label back.
    const Spec specs[] = {
        {"T5", ControlKind::TextBox, 5, true, true, true},
        {"T1", ControlKind::TextBox, 1, true, true, true},
        {"Hidden", ControlKind::TextBox, 2, false, true, true},
        {"Off", ControlKind::TextBox, 3, true, false, true},
        {"NoStop", ControlKind::TextBox, 4, true, true, false},
        {"LB_Caption", ControlKind::Label, 0, true, true, true},
        {"CM_Ok", ControlKind::CommandButton, 6, true, true, true},
        {"TM_Tick", ControlKind::Timer, -1, true, true, true},
        {"T0", ControlKind::TextBox, 0, true, true, true},
    };
    for (const Spec& s : specs) {
        Control& c = form.add(s.kind, s.name);
        c.Visible(s.visible);
        c.Enabled(s.enabled);
        c.TabStop(s.tab_stop);
    }
    // Set the indexes in ascending order, as a form description does.
    for (int i = 0; i <= 6; ++i) {
        for (const Spec& s : specs) {
            // Setting an index shifts other controls. Going upwards, each control is pulled
            // forward from behind, so the places already given out stay as they are.
            if (s.tab_index == i) form.control(s.name).TabIndex(i);
        }
    }
    form.Show();
    ASSERT_EQ(form.ActiveControl(), &form.control("T0"));
    Keyboard keys(desktop);
    std::vector<std::string> forward;
    // Three presses reach the last stop, CM_Ok, and the fourth wraps round to T0. Backwards, the
    // very first press wraps from T0 to CM_Ok.
    for (int i = 0; i < 4; ++i) {
        keys.press(vbKeyTab);
        forward.push_back(form.ActiveControl()->Name());
    }
    EXPECT_THAT(forward, ElementsAre("T1", "T5", "CM_Ok", "T0"));
    std::vector<std::string> backward;
    for (int i = 0; i < 4; ++i) {
        keys.press(vbKeyTab, vbShiftMask);
        backward.push_back(form.ActiveControl()->Name());
    }
    EXPECT_THAT(backward, ElementsAre("CM_Ok", "T5", "T1", "T0"));
}

TEST(TabOrder, SettingTabIndexRenumbersTheOthers) {
    Desktop desktop;
    Form form(desktop, "FR_Tab");
    Control& a = form.add(ControlKind::TextBox, "A");
    Control& b = form.add(ControlKind::TextBox, "B");
    Control& c = form.add(ControlKind::TextBox, "C");
    // The order A, B, C becomes C, A, B, so the two that were in front each move back by one.
    c.TabIndex(0);
    EXPECT_EQ(c.TabIndex(), 0);
    EXPECT_EQ(a.TabIndex(), 1);
    EXPECT_EQ(b.TabIndex(), 2);
    a.TabIndex(99);  // beyond the end: the last place
    EXPECT_EQ(a.TabIndex(), 2);
    // The order is now C, B, A, with B closing the gap that A left.
    EXPECT_EQ(b.TabIndex(), 1);
}

TEST(TabOrder, AGroupOfOptionButtonsIsOneStopAtTheSelectedButton) {
    Desktop desktop;
    Form form(desktop, "FR_Opt");
    form.add(ControlKind::TextBox, "T0");
    Control& o0 = form.add(ControlKind::OptionButton, "OP_Kind", 0);
    Control& o1 = form.add(ControlKind::OptionButton, "OP_Kind", 1);
    form.add(ControlKind::TextBox, "T1");
    // Selects the second button with -1, the value of True in VB. Tab must then enter the group
    // there, although the first button comes earlier in the tab order.
    o1.Value(-1);
    form.Show();
    Keyboard keys(desktop);
    keys.press(vbKeyTab);
    EXPECT_EQ(form.ActiveControl(), &o1);
    keys.press(vbKeyTab);
    EXPECT_EQ(form.ActiveControl()->Name(), "T1");
    // Passing through the group with Tab must not select the button that was skipped.
    EXPECT_EQ(o0.Value(), 0);
}

TEST(TabOrder, TabKeyRaisesOnlyKeyUpAtTheControlThatReceivedTheFocus) {
    ThreeBoxes t;
    Keyboard keys(t.desktop);
    keys.press(vbKeyTab);
    // The focus moves while Tab (code 9) goes down, and no KeyDown is raised for it. By the time
    // the key is released B has the focus, so B gets the KeyUp.
    EXPECT_THAT(t.log.lines, ElementsAre("A.LostFocus", "B.GotFocus", "B.KeyUp 9 0"));
}

TEST(FormLife, ShowLoadsResizesActivatesAndFocusesTheFirstTabStop) {
    Desktop desktop;
    Form form(desktop, "FR_Main");
    EventLog log;
    watch(form, log);
    Control& label = form.add(ControlKind::Label, "LB_Title");
    Control& off = form.add(ControlKind::TextBox, "TX_Off");
    Control& first = form.add(ControlKind::TextBox, "TX_First");
    // With the label unable to take the focus and this box no tab stop, the third control is the
    // first candidate. All three are watched, so a wrong choice would show up in the trace.
    off.TabStop(false);
    watch(label, log);
    watch(off, log);
    watch(first, log);
    form.Show();
    EXPECT_THAT(log.lines, ElementsAre("FR_Main.Load", "FR_Main.Resize", "FR_Main.Activate", "TX_First.GotFocus"));
    EXPECT_EQ(desktop.ActiveForm(), &form);
    EXPECT_EQ(desktop.ActiveControl(), &first);
    log.clear();
    form.Show();  // already shown: nothing more
    EXPECT_TRUE(log.lines.empty());
}

TEST(FormLife, SetFocusDuringLoadFailsBecauseTheFormIsNotShownYet) {
    Desktop desktop;
    Form form(desktop, "FR_Main");
    Control& t = form.add(ControlKind::TextBox, "T");
    int error = 0;
    form.Load = [&] {
        // Caught inside the handler, because an exception leaving Load would cut Show short and
        // the check after it would mean nothing.
        try {
            t.SetFocus();
        } catch (const vb::VbError& e) {
            error = e.number();
        }
    };
    form.Show();
    EXPECT_EQ(error, 5);
    EXPECT_EQ(form.ActiveControl(), &t);  // Show gave it the focus afterwards
}

TEST(FormLife, QueryUnloadOrUnloadMayCancel) {
    struct Case {
        const char* what;
        bool cancel_query, cancel_unload;
        bool unloaded;
        std::vector<std::string> events;
    };
    // QueryUnload comes first, and cancelling there means Unload is not raised at all. A cancel in
    // either event leaves the form both loaded and visible.
    const Case cases[] = {
        {"nobody cancels", false, false, true, {"QueryUnload 1", "Unload"}},
        {"QueryUnload cancels", true, false, false, {"QueryUnload 1"}},
        {"Unload cancels", false, true, false, {"QueryUnload 1", "Unload"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Desktop desktop;
        Form form(desktop, "FR_X");
        std::vector<std::string> events;
        form.QueryUnload = [&](int& cancel, int mode) {
            events.push_back("QueryUnload " + std::to_string(mode));
            // Cancels with -1, while Unload below uses 1, so that neither value alone passes for
            // the sign to cancel.
            if (c.cancel_query) cancel = -1;
        };
        form.Unload = [&](int& cancel) {
            events.push_back("Unload");
            if (c.cancel_unload) cancel = 1;
        };
        form.Show();
        EXPECT_EQ(form.unload(), c.unloaded);
        EXPECT_EQ(form.Loaded(), !c.unloaded);
        EXPECT_EQ(form.Visible(), !c.unloaded);
        EXPECT_EQ(events, c.events);
    }
}

TEST(FormLife, TheCloseBoxUnloadsWithTheControlMenuMode) {
    Desktop desktop;
    Form form(desktop, "FR_X");
    EventLog log;
    watch(form, log);
    form.Show();
    log.clear();
    Mouse mouse(desktop);
    EXPECT_TRUE(mouse.close(form));
    // Mode 0 marks the close box, whereas a call of form.unload() gives mode 1.
    EXPECT_THAT(log.lines, ElementsAre("FR_X.QueryUnload 0", "FR_X.Unload"));
    EXPECT_EQ(desktop.ActiveForm(), nullptr);
}

TEST(FormLife, ModalShowReturnsWhenTheDriverClosesTheFormAndTheOwnerIsActiveAgain) {
    Desktop desktop;
    Form main(desktop, "FR_Main");
    Form dialog(desktop, "FR_Dialog");
    Control& name = dialog.add(ControlKind::TextBox, "TX_Name");
    EventLog log;
    watch(main, log);
    watch(dialog, log);
    main.Show();
    log.clear();
    // Plays the user's part: the modal Show calls it while the dialog is open, and returns once it
    // has closed the dialog.
    desktop.modal_driver = [&](Form& f) {
        log.add("driver " + f.Name());
        EXPECT_TRUE(f.shown_modally());
        EXPECT_EQ(desktop.ActiveControl(), &name);
        Keyboard(desktop).type("ok");
        // Hiding is enough to end the modal state. The dialog is not unloaded, so the typed text
        // can still be read after Show returns.
        f.Hide();
    };
    dialog.Show(vbModal);
    EXPECT_EQ(name.Text(), "ok");
    // The dialog is loaded and resized while the main form is still active. The main form is
    // deactivated just before the dialog is activated, and becomes active again when the dialog is
    // hidden.
    EXPECT_THAT(log.lines, ElementsAre("FR_Dialog.Load", "FR_Dialog.Resize", "FR_Main.Deactivate",
                                       "FR_Dialog.Activate", "driver FR_Dialog", "FR_Dialog.Deactivate",
                                       "FR_Main.Activate"));
    EXPECT_EQ(desktop.ActiveForm(), &main);
}

TEST(FormLife, AModalFormThatNothingClosesIsAFaultNotAHang) {
    Desktop desktop;
    Form dialog(desktop, "FR_Dialog");
    EXPECT_THROW(dialog.Show(vbModal), std::logic_error);  // no driver
    // Put away first, since a modal Show of a form that is still shown raises error 400 and not
    // the fault wanted here.
    dialog.Hide();
    desktop.modal_driver = [](Form&) {};
    EXPECT_THROW(dialog.Show(vbModal), std::logic_error);  // left open
}

TEST(FormLife, ShowingAShownFormModallyIsError400) {
    Desktop desktop;
    Form dialog(desktop, "FR_Dialog");
    dialog.Show();
    try {
        dialog.Show(vbModal);
        ADD_FAILURE() << "no error";
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.number(), 400);
    }
}

TEST(FormControls, NamesIgnoreCaseAndArraysAreReachedByIndex) {
    Desktop desktop;
    Form form(desktop, "FR_X");
    Control& a0 = form.add(ControlKind::TextBox, "BD_Prefix", 0);
    Control& a1 = form.add(ControlKind::TextBox, "BD_Prefix", 1);
    EXPECT_EQ(&form.control("bd_prefix", 1), &a1);
    EXPECT_THAT(form.array("BD_PREFIX"), ElementsAre(&a0, &a1));
    try {
        // A missing index of an existing array is a numbered VB error, 340, whereas an unknown
        // name, as in the last line of this test, is a std::logic_error.
        form.control("BD_Prefix", 7);
        ADD_FAILURE() << "no error";
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.number(), 340);
    }
    // The name matches in spite of its case, so index 1 is taken. The next line fails as well,
    // because a name used by an array cannot also be given to a single control.
    EXPECT_THROW(form.add(ControlKind::TextBox, "bd_prefix", 1), std::logic_error);
    EXPECT_THROW(form.add(ControlKind::TextBox, "BD_Prefix"), std::logic_error);
    EXPECT_THROW(form.control("NoSuch"), std::logic_error);
}

TEST(FormControls, ZOrderBringsToFrontOrSendsBack) {
    Desktop desktop;
    Form form(desktop, "FR_X");
    Control& a = form.add(ControlKind::Label, "A");
    Control& b = form.add(ControlKind::Label, "B");
    EXPECT_THAT(form.z_order(), ElementsAre(&b, &a));  // the last added is in front
    // An argument of 0 brings the control to the front and 1 sends it to the back. z_order lists
    // the front control first.
    a.ZOrder(0);
    EXPECT_THAT(form.z_order(), ElementsAre(&a, &b));
    a.ZOrder(1);
    EXPECT_THAT(form.z_order(), ElementsAre(&b, &a));
}

}  // namespace
}  // namespace korvale::platform
