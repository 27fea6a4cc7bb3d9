/*
 * Checks how the simulated VB controls answer a program that sets their properties and a user who
 * works the mouse. Property tests mostly build a single Control without a form, while tests of
 * focus, option groups or the mouse place controls on a Form of a Desktop. Events are recorded in
 * an EventLog through watch, or by a handler set on the control, and the order of the recorded
 * lines is part of what is checked. Handlers are attached after the setup whose events should stay
 * out of the log, and the form is shown before the mouse is used. Refused values are checked by
 * the number of the VB error they raise.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/desktop.h"
#include "platform/event_log.h"
#include "platform/form.h"
#include "platform/mouse.h"
#include "support/vb_error_number.h"
#include "vb/errors.h"

namespace korvale::platform {
namespace {

using test_support::vb_error_number;

using ::testing::ElementsAre;
using testing::EventLog;
using testing::watch;

TEST(TextProperty, ProgramWritesRaiseChangeWhenTheTextDiffers) {
    Desktop desktop;
    Form form(desktop, "FR_X");
    Control& t = form.add(ControlKind::TextBox, "TX");
    EventLog log;
    watch(t, log);
    t.Text("abc");
    t.Text("abc");  // the same text: no change
    // Moves the caret off 0, so that the check below can tell a reset from a caret that was never
    // moved.
    t.SelStart(2);
    t.Text("日本");
    EXPECT_THAT(log.lines, ElementsAre("TX.Change", "TX.Change"));
    EXPECT_EQ(t.SelStart(), 0);  // a new text puts the caret at the start
    EXPECT_EQ(t.text_length(), 2);
}

TEST(TextProperty, SelectionCountsCharactersAndIsClamped) {
    struct Case {
        const char* what;
        const char* text;
        int start, length;
        int want_start, want_length;
        const char* sel_text;
    };
    // Positions count characters, so a kanji and a half-width kana are one each. A start of 9 in a
    // text of three is cut to 3, which leaves no room for a length. A length of 9 from position 1
    // is cut to the 2 characters that remain.
    const Case cases[] = {
        {"inside", "年月日", 1, 1, 1, 1, "月"},
        {"start beyond the end", "年月日", 9, 1, 3, 0, ""},
        {"length beyond the end", "年月日", 1, 9, 1, 2, "月日"},
        {"half-width kana", "ｱｲｳｴ", 2, 2, 2, 2, "ｳｴ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Control t(nullptr, ControlKind::TextBox, "TX");
        t.Text(c.text);
        t.SelStart(c.start);
        // The length is limited by the room after the start, so the start has to be set first.
        t.SelLength(c.length);
        EXPECT_EQ(t.SelStart(), c.want_start);
        EXPECT_EQ(t.SelLength(), c.want_length);
        EXPECT_EQ(t.SelText(), c.sel_text);
    }
    Control t(nullptr, ControlKind::TextBox, "TX");
    // Values that are too large are clamped, but negative ones are refused with an error.
    EXPECT_EQ(vb_error_number([&] { t.SelStart(-1); }), kErrInvalidPropertyValue);
    EXPECT_EQ(vb_error_number([&] { t.SelLength(-1); }), kErrInvalidPropertyValue);
}

TEST(TextProperty, SelTextReplacesTheSelectionEvenInALockedBox) {
    Control t(nullptr, ControlKind::TextBox, "TX");
    int changes = 0;
    t.Change = [&] { ++changes; };
    t.Text("平成11年");
    t.Locked(true);
    t.SelStart(2);
    t.SelLength(2);
    // Characters 2 and 3, the "11", give way to one character. The caret lands behind it at 2 + 1
    // = 3 with nothing selected. Locked does not hold back a write by the program.
    t.SelText("元");
    EXPECT_EQ(t.Text(), "平成元年");
    EXPECT_EQ(t.SelStart(), 3);
    EXPECT_EQ(t.SelLength(), 0);
    // One change for the first text and one for the replacement; moving the selection and locking
    // the box raise none.
    EXPECT_EQ(changes, 2);
}

TEST(TextProperty, ControlsWithoutTextRefuseIt) {
    for (ControlKind k : {ControlKind::Label, ControlKind::CheckBox, ControlKind::Timer, ControlKind::VScrollBar}) {
        SCOPED_TRACE(kind_name(k));
        Control c(nullptr, k, "C");
        EXPECT_EQ(vb_error_number([&] { c.Text("x"); }), kErrNotSupported);
    }
}

TEST(ValueProperty, CheckBoxClicksWhenItsValueChanges) {
    Control c(nullptr, ControlKind::CheckBox, "CK");
    int clicks = 0;
    c.Click = [&] { ++clicks; };
    c.Value(vbChecked);
    c.Value(vbChecked);
    c.Value(vbUnchecked);
    // Writing the value it already has raises no click, so three writes give two.
    EXPECT_EQ(clicks, 2);
    // A VB check box knows 0, 1 and 2, for unchecked, checked and grayed.
    EXPECT_EQ(vb_error_number([&] { c.Value(3); }), kErrInvalidPropertyValue);
}

TEST(ValueProperty, SelectingAnOptionButtonClearsTheOthersOfItsContainerOnly) {
    Desktop desktop;
    Form form(desktop, "FR_X");
    Control& frame = form.add(ControlKind::Frame, "FM_Other");
    Control& a = form.add(ControlKind::OptionButton, "OP_A");
    Control& b = form.add(ControlKind::OptionButton, "OP_B");
    Control& other = form.add(ControlKind::OptionButton, "OP_Other");
    // Puts this button into the frame and so into another group, while OP_A and OP_B stay together
    // on the form.
    other.Container(&frame);
    EventLog log;
    watch(a, log);
    watch(b, log);
    a.Value(-1);
    other.Value(-1);
    b.Value(-1);
    b.Value(-1);  // already selected: no click
    EXPECT_EQ(a.Value(), 0);
    EXPECT_EQ(b.Value(), -1);
    EXPECT_EQ(other.Value(), -1);
    // Each click comes from the button that was selected; OP_A raises none when OP_B clears it.
    // OP_Other is not watched, so its own click is not in the log.
    EXPECT_THAT(log.lines, ElementsAre("OP_A.Click", "OP_B.Click"));
}

TEST(ValueProperty, ScrollBarValueStaysWithinItsRange) {
    Control bar(nullptr, ControlKind::VScrollBar, "VS_Body");
    std::vector<int> changes;
    bar.Change = [&] { changes.push_back(bar.Value()); };
    bar.Max(20);
    bar.Value(15);
    EXPECT_EQ(vb_error_number([&] { bar.Value(21); }), kErrInvalidPropertyValue);
    EXPECT_EQ(vb_error_number([&] { bar.Value(-1); }), kErrInvalidPropertyValue);
    bar.Max(10);  // the value follows a shrinking range
    // Pulling the value from 15 down to 10 raises Change like a direct write. The two refused
    // writes leave no entry.
    EXPECT_THAT(changes, ElementsAre(15, 10));
    bar.Min(30);  // Min above Max: the bar runs the other way, over 10..30
    EXPECT_EQ(bar.Value(), 10);
    bar.Value(20);
    EXPECT_EQ(bar.Value(), 20);
    EXPECT_EQ(vb_error_number([&] { bar.Value(5); }), kErrInvalidPropertyValue);
}

TEST(Lists, AddRemoveAndClearKeepTheSelectionOnItsEntry) {
    Control list(nullptr, ControlKind::ListBox, "LS");
    list.AddItem("b");
    list.AddItem("c");
    list.ListIndex(1);
    // Inserting before the selected entry moves the index from 1 to 2, so that it still points at
    // "c".
    list.AddItem("a", 0);
    EXPECT_EQ(list.ListIndex(), 2);
    EXPECT_EQ(list.Text(), "c");
    list.RemoveItem(0);
    EXPECT_EQ(list.ListIndex(), 1);
    // This removes the selected entry itself, which leaves no selection and an empty text.
    list.RemoveItem(1);
    EXPECT_EQ(list.ListIndex(), -1);
    EXPECT_EQ(list.Text(), "");
    // Reading beyond the end gives an empty string, while removing or selecting there is an error.
    // Only "b" is left at this point, so index 1 is already out of range.
    EXPECT_EQ(list.List(5), "");
    EXPECT_EQ(vb_error_number([&] { list.RemoveItem(5); }), kErrInvalidPropertyValue);
    EXPECT_EQ(vb_error_number([&] { list.ListIndex(1); }), kErrInvalidPropertyValue);
    list.Clear();
    EXPECT_EQ(list.ListCount(), 0);
}

TEST(Lists, ListIndexClicksAndAComboShowsTheEntry) {
    Control combo(nullptr, ControlKind::ComboBox, "CB");
    EventLog log;
    watch(combo, log);
    combo.AddItem("date");
    combo.AddItem("numb");
    combo.ListIndex(1);
    combo.ListIndex(1);
    EXPECT_EQ(combo.Text(), "numb");
    combo.ListIndex(-1);
    EXPECT_EQ(combo.Text(), "");
    // Read before the writes to Text below, whose Change events would otherwise be in the log too.
    EXPECT_THAT(log.lines, ElementsAre("CB.Click", "CB.Click"));
    combo.Text("date");  // an editable combo: Change, and the entry is found
    EXPECT_EQ(combo.ListIndex(), 0);
    combo.Text("other");
    EXPECT_EQ(combo.ListIndex(), -1);
}

TEST(Lists, ADropDownListTakesOnlyTextsOfItsEntries) {
    Control combo(nullptr, ControlKind::ComboBox, "CB");
    combo.Style(vbComboDropdownList);
    combo.AddItem("date");
    combo.AddItem("numb");
    combo.Text("numb");
    EXPECT_EQ(combo.ListIndex(), 1);
    // 383 is the VB error for setting a read-only property. The refused write must also leave the
    // selection on "numb".
    EXPECT_EQ(vb_error_number([&] { combo.Text("nothing"); }), 383);
    EXPECT_EQ(combo.ListIndex(), 1);
}

TEST(MouseInput, ClickMovesTheFocusThenRaisesMouseDownMouseUpClick) {
    Desktop desktop;
    Form form(desktop, "FR_X");
    Control& a = form.add(ControlKind::TextBox, "A");
    Control& b = form.add(ControlKind::TextBox, "B");
    form.Show();
    // Set before the controls are watched, so its Change stays out of the log.
    b.Text("abcdef");
    EventLog log;
    watch(a, log);
    watch(b, log);
    int caret_at_mouse_up = -1;
    // Assigned after watch, this takes the place of the logging handler, so it has to add its own
    // line to the log.
    b.MouseUp = [&](int, int, float, float) {
        log.add("B.MouseUp");
        caret_at_mouse_up = b.SelStart();
    };
    Mouse(desktop).click_at(b, 4);
    EXPECT_THAT(log.lines, ElementsAre("A.LostFocus", "B.GotFocus", "B.MouseDown 1", "B.MouseUp", "B.Click"));
    // The caret must already be at the clicked character when MouseUp is raised, not only after
    // the whole click.
    EXPECT_EQ(caret_at_mouse_up, 4);
}

TEST(MouseInput, CheckBoxToggleOptionSelectAndDisabledControlsIgnoreTheMouse) {
    Desktop desktop;
    Form form(desktop, "FR_X");
    Control& check = form.add(ControlKind::CheckBox, "CK");
    Control& off = form.add(ControlKind::CommandButton, "CM_Off");
    Control& menu = form.add(ControlKind::Menu, "MN_Exec");
    form.Show();
    off.Enabled(false);
    EventLog log;
    watch(check, log);
    watch(off, log);
    watch(menu, log);
    Mouse mouse(desktop);
    mouse.click(check);
    mouse.click(check);
    mouse.click(off);
    mouse.click(menu);
    // Two clicks on the check box switch it on and off again. The disabled button raises nothing,
    // and the menu entry raises Click without any mouse events.
    EXPECT_THAT(log.lines, ElementsAre("CK.MouseDown 1", "CK.MouseUp 1", "CK.Click", "CK.MouseDown 1", "CK.MouseUp 1",
                                       "CK.Click", "MN_Exec.Click"));
    EXPECT_EQ(check.Value(), vbUnchecked);
}

TEST(MouseInput, DoubleClickOrder) {
    Desktop desktop;
    Form form(desktop, "FR_X");
    Control& list = form.add(ControlKind::ListBox, "LS");
    form.Show();
    EventLog log;
    watch(list, log);
    Mouse(desktop).double_click(list);
    // The second press raises DblClick in place of MouseDown, and its release brings a MouseUp but
    // no second Click.
    EXPECT_THAT(log.lines, ElementsAre("LS.MouseDown 1", "LS.MouseUp 1", "LS.Click", "LS.DblClick", "LS.MouseUp 1"));
}

TEST(MouseInput, ScrollBarArrowsTroughAndThumb) {
    Desktop desktop;
    Form form(desktop, "FR_X");
    Control& bar = form.add(ControlKind::VScrollBar, "VS_Body");
    bar.Max(20);
    bar.SmallChange(1);
    bar.LargeChange(9);
    form.Show();
    EventLog log;
    watch(bar, log);
    Mouse mouse(desktop);
    mouse.scroll_lines(bar, 1);
    EXPECT_EQ(bar.Value(), 1);
    // Five pages of 9 from 1 would reach 46. The whole move is logged as a single Change.
    mouse.scroll_pages(bar, 5);  // stops at Max
    EXPECT_EQ(bar.Value(), 20);
    mouse.scroll_lines(bar, 1);  // at Max: no change
    mouse.drag_thumb(bar, 7);
    EXPECT_EQ(bar.Value(), 7);
    // Dragging the thumb raises Scroll first and then Change, while arrows and trough raise Change
    // alone.
    EXPECT_THAT(log.lines, ElementsAre("VS_Body.Change", "VS_Body.Change", "VS_Body.Scroll", "VS_Body.Change"));
}

TEST(MouseInput, ChoosingFromAComboDropsItDownAndClicks) {
    Desktop desktop;
    Form form(desktop, "FR_X");
    Control& combo = form.add(ControlKind::ComboBox, "CB");
    combo.AddItem("date");
    combo.AddItem("numb");
    form.Show();
    EventLog log;
    watch(combo, log);
    bool dropped_at_click = false;
    combo.Click = [&] {
        log.add("CB.Click");
        dropped_at_click = combo.DroppedDown();
    };
    Mouse(desktop).choose(combo, 1);
    EXPECT_THAT(log.lines, ElementsAre("CB.DropDown", "CB.Click"));
    // The list is still open while Click runs and closes afterwards, so a handler can see
    // DroppedDown as true.
    EXPECT_TRUE(dropped_at_click);
    EXPECT_FALSE(combo.DroppedDown());
    EXPECT_EQ(combo.Text(), "numb");
}

}  // namespace
}  // namespace korvale::platform
