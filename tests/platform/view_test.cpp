// The attached view is told of every change a renderer must mirror, whether
// the program or the person's keys made it, and the forms behave the same with
// or without a view.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/desktop.h"
#include "platform/form.h"
#include "platform/keyboard.h"
#include "platform/keys.h"
#include "platform/mouse.h"
#include "platform/view.h"
#include "vb/errors.h"

namespace korvale::platform {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

const char* change_name(ViewChange c) {
    switch (c) {
    case ViewChange::Text: return "Text";
    case ViewChange::Selection: return "Selection";
    case ViewChange::Caption: return "Caption";
    case ViewChange::Colors: return "Colors";
    case ViewChange::Font: return "Font";
    case ViewChange::Geometry: return "Geometry";
    case ViewChange::Visible: return "Visible";
    case ViewChange::Enabled: return "Enabled";
    case ViewChange::Locked: return "Locked";
    case ViewChange::Value: return "Value";
    case ViewChange::List: return "List";
    case ViewChange::ZOrder: return "ZOrder";
    case ViewChange::Picture: return "Picture";
    case ViewChange::Focus: return "Focus";
    case ViewChange::ImeMode: return "ImeMode";
    case ViewChange::Pointer: return "Pointer";
    }
    return "?";
}

// Records "who:what" for each notification.
struct RecordingView : View {
    std::vector<std::string> seen;
    void control_added(Control& c) override { seen.push_back(c.display_name() + ":added"); }
    void control_changed(Control& c, ViewChange what) override {
        seen.push_back(c.display_name() + ":" + change_name(what));
    }
    void form_changed(Form& f, ViewChange what) override { seen.push_back(f.Name() + ":" + change_name(what)); }
    void form_removed(Form& f) override { seen.push_back(f.Name() + ":removed"); }
    void screen_pointer_changed() override { seen.push_back("Screen:Pointer"); }
    void update_screen() override { seen.push_back("Screen:Update"); }
};

struct ViewWorld {
    ViewWorld() {
        desktop.set_view(&view);
        form.add(ControlKind::TextBox, "A");
        form.add(ControlKind::TextBox, "B");
        form.add(ControlKind::ComboBox, "C");
        form.add(ControlKind::VScrollBar, "S");
    }
    Control& ctl(const char* n) { return form.control(n); }
    RecordingView view;  // outlives the form, which is told to it as it goes
    Desktop desktop;
    Form form{desktop, "FR_View"};
};

struct ViewTest : ::testing::Test, ViewWorld {};

TEST_F(ViewTest, ControlsJoiningAFormAreAnnounced) {
    EXPECT_THAT(view.seen, ElementsAre("A:added", "B:added", "C:added", "S:added"));
}

TEST_F(ViewTest, ProgramWritesTellWhatChangedAndUnchangedWritesTellNothing) {
    struct Case {
        std::function<void(Control&)> write;
        const char* expected;
    };
    const Case cases[] = {
        {[](Control& c) { c.Text("abc"); }, "A:Text"},
        {[](Control& c) { c.ForeColor(0xFF); }, "A:Colors"},
        {[](Control& c) { c.BackColor(0xFF00); }, "A:Colors"},
        {[](Control& c) { c.Move(10, 20, 30, 40); }, "A:Geometry"},
        {[](Control& c) { c.Top(99); }, "A:Geometry"},
        {[](Control& c) { c.Visible(false); }, "A:Visible"},
        {[](Control& c) { c.Enabled(false); }, "A:Enabled"},
        {[](Control& c) { c.Locked(true); }, "A:Locked"},
        {[](Control& c) { c.FontSize(12); }, "A:Font"},
        {[](Control& c) { c.IMEMode(vbIMEDisable); }, "A:ImeMode"},
    };
    for (const Case& k : cases) {
        ViewWorld t;
        t.view.seen.clear();
        k.write(t.ctl("A"));
        EXPECT_THAT(t.view.seen, Contains(k.expected)) << k.expected;
        t.view.seen.clear();
        k.write(t.ctl("A"));  // the same value again
        if (std::string(k.expected) != "A:Geometry") {
            EXPECT_THAT(t.view.seen, IsEmpty()) << k.expected;
        }
    }
}

TEST_F(ViewTest, TypingTellsTheTextAndTheCaretKeysTellTheSelection) {
    form.Show();
    Keyboard keys(desktop);
    view.seen.clear();
    keys.type("x");
    EXPECT_THAT(view.seen, Contains("A:Text"));
    view.seen.clear();
    keys.press(vbKeyHome);
    EXPECT_THAT(view.seen, Contains("A:Selection"));
    view.seen.clear();
    keys.press(vbKeyTab);
    EXPECT_THAT(view.seen, Contains("FR_View:Focus"));
    EXPECT_EQ(form.ActiveControl(), &ctl("B"));
}

TEST_F(ViewTest, ListsAndScrollValuesAreTold) {
    Control& c = ctl("C");
    view.seen.clear();
    c.AddItem("one");
    c.AddItem("two");
    c.ListIndex(1);
    c.RemoveItem(0);
    c.Clear();
    EXPECT_THAT(view.seen, Contains("C:List"));
    EXPECT_EQ(std::count(view.seen.begin(), view.seen.end(), "C:List"), 5) << ::testing::PrintToString(view.seen);
    view.seen.clear();
    Control& s = ctl("S");
    s.Max(10);
    s.Value(4);
    form.Show();
    Mouse(desktop).drag_thumb(s, 7);
    EXPECT_EQ(s.Value(), 7);
    EXPECT_THAT(view.seen, Contains("S:Value"));
}

TEST(ListMarks, SeveralEntriesAreMarkedAndTheMarksFollowTheList) {
    Desktop desktop;
    Form form(desktop, "FR_List");
    Control& list = form.add(ControlKind::ListBox, "L");
    list.MultiSelect(2);
    for (const char* e : {"a", "b", "c"}) list.AddItem(e);
    list.Selected(0, true);
    list.Selected(2, true);
    EXPECT_TRUE(list.Selected(0));
    EXPECT_FALSE(list.Selected(1));
    EXPECT_FALSE(list.Selected(7));
    list.AddItem("first", 0);  // the marks move with their entries
    EXPECT_FALSE(list.Selected(0));
    EXPECT_TRUE(list.Selected(1));
    EXPECT_TRUE(list.Selected(3));
    list.RemoveItem(1);
    EXPECT_FALSE(list.Selected(0));
    EXPECT_TRUE(list.Selected(2));
    EXPECT_THROW(list.Selected(3, true), vb::VbError);
    EXPECT_THROW(list.MultiSelect(3), vb::VbError);
    list.Clear();
    list.AddItem("x");
    EXPECT_FALSE(list.Selected(0));
}

TEST_F(ViewTest, FormLifeAndTheScreenPointerAreTold) {
    view.seen.clear();
    form.Caption("T");
    form.Show();
    form.Hide();
    form.Show();
    form.unload();
    desktop.MousePointer(vbHourglass);
    EXPECT_THAT(view.seen, ElementsAre("FR_View:Caption", "FR_View:Visible", "FR_View:Focus", "FR_View:Focus",
                                       "FR_View:Visible", "FR_View:Visible", "FR_View:Focus", "FR_View:Visible",
                                       "Screen:Pointer"));
    {
        Form other(desktop, "FR_Other");
        view.seen.clear();
    }
    EXPECT_THAT(view.seen, ElementsAre("FR_Other:removed"));
}

// DoEvents lets the screen draw before it runs what is queued, also from
// inside a handler; without a view nothing is asked.
TEST_F(ViewTest, DoEventsLetsTheScreenCatchUpFirst) {
    view.seen.clear();
    desktop.pump().post([this] { view.seen.push_back("queued"); });
    desktop.DoEvents();
    EXPECT_THAT(view.seen, ElementsAre("Screen:Update", "queued"));
    desktop.set_view(nullptr);
    view.seen.clear();
    desktop.DoEvents();
    EXPECT_THAT(view.seen, IsEmpty());
}

// The input method's mode follows the focus: a control with its own mode sets
// it, and the mode from before comes back when the focus goes to a control
// without one.  The active form's view is told each change.
TEST_F(ViewTest, TheInputMethodModeIsSetByTheFocusedControlAndRestoredAfter) {
    ctl("A").IMEMode(vbIMEHiragana);
    ctl("B").IMEMode(vbIMEAlphaSng);
    Control& plain = form.add(ControlKind::TextBox, "D");
    form.Show();
    plain.SetFocus();
    desktop.IMEMode(vbIMEOn);  // the person's own switch
    struct Step {
        const char* to;
        int mode;
    };
    const Step steps[] = {{"A", vbIMEHiragana}, {"B", vbIMEAlphaSng}, {"D", vbIMEOn}, {"B", vbIMEAlphaSng},
                          {"D", vbIMEOn}};
    for (const Step& step : steps) {
        view.seen.clear();
        ctl(step.to).SetFocus();
        EXPECT_EQ(desktop.IMEMode(), step.mode) << step.to;
        EXPECT_THAT(view.seen, Contains("FR_View:ImeMode")) << step.to;
    }
    // The focus leaving every control (the last one hidden) restores it too.
    ctl("A").SetFocus();
    for (const char* n : {"B", "C", "D", "S"}) ctl(n).Visible(false);
    ctl("A").Visible(false);
    EXPECT_EQ(desktop.IMEMode(), vbIMEOn);
}

// A second form whose cell sets a mode of its own closes with the cursor in
// that cell: the first form's cell gets the keyboard back, with its own mode,
// or the mode from before the second form's cell when it has none.
TEST_F(ViewTest, TheInputMethodModeComesBackWithTheFormThatGetsTheActivationBack) {
    struct Case {
        const char* name;
        int first_cell_mode;  // of the first form's cell with the cursor
        int expected;
    };
    const Case cases[] = {
        {"a cell without its own mode", vbIMENoOp, vbIMEOn},
        {"a cell with its own mode", vbIMEHiragana, vbIMEHiragana},
    };
    for (const Case& c : cases) {
        Desktop desk;
        Form first(desk, "FR_First");
        Control& cell = first.add(ControlKind::TextBox, "A");
        cell.IMEMode(c.first_cell_mode);
        Form second(desk, "FR_Second");
        Control& other = second.add(ControlKind::TextBox, "B");
        other.IMEMode(vbIMEOff);
        first.Show();
        cell.SetFocus();
        desk.IMEMode(vbIMEOn);  // the person's own switch (or the first cell's handler)
        if (c.first_cell_mode != vbIMENoOp) desk.IMEMode(c.first_cell_mode);
        second.Show();
        other.SetFocus();
        ASSERT_EQ(desk.IMEMode(), vbIMEOff) << c.name;
        second.Hide();
        ASSERT_EQ(desk.ActiveForm(), &first) << c.name;
        EXPECT_EQ(desk.IMEMode(), c.expected) << c.name;
    }
}

}  // namespace
}  // namespace korvale::platform
