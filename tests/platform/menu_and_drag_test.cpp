// Menu shortcut keys and drag and drop on a headless form.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/desktop.h"
#include "platform/event_log.h"
#include "platform/form.h"
#include "platform/keyboard.h"
#include "platform/keys.h"
#include "platform/mouse.h"

namespace korvale::platform {
namespace {

using ::testing::ElementsAre;
using testing::EventLog;
using testing::watch;

// Members are built in declaration order, so the desktop exists before the form and the form
// before the control references taken from it. The Click handlers capture this, so a MenuScreen
// has to stay where it was built.
struct MenuScreen {
    MenuScreen()
        : form(desktop, "FR_Menu"),
          item(form.add(ControlKind::TextBox, "TX_Item")),
          edit(form.add(ControlKind::Menu, "MN_Edit")),
          copy(form.add(ControlKind::Menu, "MN_Copy")),
          keys(desktop),
          mouse(desktop) {
        // The container makes MN_Copy an entry of MN_Edit. That link is what lets a disabled menu
        // silence its entry's shortcut, and what makes choosing the entry click the menu first.
        copy.Container(&edit);
        copy.Shortcut('C', vbCtrlMask);
        edit.Click = [this] { log.lines.push_back("MN_Edit.Click"); };
        copy.Click = [this] { log.lines.push_back("MN_Copy.Click"); };
        form.Show();
        // Watching starts after Show, so events the showing raises on the text box stay out of the
        // log and the expected lists begin with the test's own action.
        watch(item, log);
    }
    Desktop desktop;
    Form form;
    Control& item;
    Control& edit;
    Control& copy;
    Keyboard keys;
    Mouse mouse;
    EventLog log;
};

TEST(MenuShortcut, TheKeyChoosesItsEntryBeforeAnyControlSeesIt) {
    MenuScreen s;
    s.keys.press('C', vbCtrlMask);
    // 'C' is 67 and vbCtrlMask is 2, hence "67 2". The shortcut takes only the KeyDown: the KeyUp
    // still reaches the focused text box. MN_Edit.Click is absent because a shortcut does not open
    // the menu.
    EXPECT_THAT(s.log.lines, ElementsAre("MN_Copy.Click", "TX_Item.KeyUp 67 2"));
}

TEST(MenuShortcut, ADisabledOrHiddenEntryOrMenuLeavesTheKeyToTheControl) {
    struct Case {
        const char* what;
        bool entry_enabled, entry_visible, menu_enabled;
    };
    // Each case turns off exactly one of the three flags, on a fresh screen, so a failure points
    // at that flag alone.
    for (const Case& c : {Case{"entry disabled", false, true, true}, Case{"entry hidden", true, false, true},
                          Case{"menu disabled", true, true, false}}) {
        MenuScreen s;
        s.copy.Enabled(c.entry_enabled);
        s.copy.Visible(c.entry_visible);
        s.edit.Enabled(c.menu_enabled);
        s.keys.press('C', vbCtrlMask);
        EXPECT_THAT(s.log.lines, ElementsAre("TX_Item.KeyDown 67 2", "TX_Item.KeyUp 67 2")) << c.what;
    }
    MenuScreen s;
    s.keys.press('C', vbShiftMask);  // another shift state: no shortcut
    // Only the first line is compared, whatever else the press logs after it. A KeyDown there
    // already shows that the shortcut did not take the key.
    EXPECT_EQ(s.log.lines.front(), "TX_Item.KeyDown 67 1");
}

TEST(MenuShortcut, ChoosingInTheMenuOpensItFirst) {
    MenuScreen s;
    s.mouse.choose_menu(s.copy);
    EXPECT_THAT(s.log.lines, ElementsAre("MN_Edit.Click", "MN_Copy.Click"));
    s.log.lines.clear();
    // A disabled entry does not stop its menu from opening, so the menu's Click is still logged
    // and the entry's is not.
    s.copy.Enabled(false);
    s.mouse.choose_menu(s.copy);
    EXPECT_THAT(s.log.lines, ElementsAre("MN_Edit.Click"));
}

// Alt with the letter a menu's caption marks names that menu; an entry's
// letter, "&&", a hidden or disabled menu and other keys name none.
TEST(MenuAccessKey, TheMarkedLetterOfAMenuOfTheBar) {
    MenuScreen s;
    s.edit.Caption("編集(&E&ﾍ)");
    s.copy.Caption("コピー(&C)");
    Control& file = s.form.add(ControlKind::Menu, "MN_File");
    // The doubled ampersand is a literal one, so D is not marked. The mark is on the small f,
    // which has to match the key code 'F'.
    file.Caption("R&&D &f1");
    struct Case {
        int key;
        Control* menu;
    };
    // 'C' is marked, but on an entry inside MN_Edit and not on a menu of the bar. The F1 key must
    // not be confused with the caption's text "f1".
    const Case cases[] = {{'E', &s.edit}, {'F', &file}, {'C', nullptr}, {'D', nullptr}, {vbKeyF1, nullptr}};
    for (const Case& c : cases) EXPECT_EQ(s.form.menu_of_access_key(c.key), c.menu) << c.key;
    s.edit.Enabled(false);
    EXPECT_EQ(s.form.menu_of_access_key('E'), nullptr);
    // Enabled again before hiding, so the second null can come only from the visibility.
    s.edit.Enabled(true);
    s.edit.Visible(false);
    EXPECT_EQ(s.form.menu_of_access_key('E'), nullptr);
}

// A button held down: MouseDown at the press, MouseUp and Click at the
// release, on the control that took the press.
TEST(MouseButton, PressAndReleaseAreTwoHalvesOfTheClick) {
    MenuScreen s;
    Control& button = s.form.add(ControlKind::CommandButton, "CM_Go");
    Control& check = s.form.add(ControlKind::CheckBox, "CH_Box");
    watch(button, s.log);
    s.mouse.press(button, 1, vbShiftMask);
    // The focus moves at the press, before MouseDown. Click is not here yet, since it waits for
    // the release.
    EXPECT_THAT(s.log.lines, ElementsAre("TX_Item.LostFocus", "CM_Go.GotFocus", "CM_Go.MouseDown 1"));
    s.log.clear();
    s.mouse.release(1, vbShiftMask);
    EXPECT_THAT(s.log.lines, ElementsAre("CM_Go.MouseUp 1", "CM_Go.Click"));
    s.log.clear();
    s.mouse.release();  // no button is down
    EXPECT_THAT(s.log.lines, ::testing::IsEmpty());
    s.mouse.press(check);
    EXPECT_EQ(check.Value(), vbUnchecked);  // a check box changes at the release
    s.mouse.release();
    EXPECT_EQ(check.Value(), vbChecked);
    s.mouse.press(button, 2);  // the right button clicks nothing
    // Cleared after the press, so the focus change and the MouseDown are dropped and only what the
    // release raises is compared.
    s.log.clear();
    s.mouse.release(2);
    EXPECT_THAT(s.log.lines, ElementsAre("CM_Go.MouseUp 2"));
}

TEST(DragAndDrop, EnterLeaveOverAndDropInTheirOrder) {
    Desktop desktop;
    Form form(desktop, "FR_Drag");
    Control& source = form.add(ControlKind::TextBox, "TX_Source");
    Control& target = form.add(ControlKind::TextBox, "TX_Target");
    std::vector<std::string> log;
    // Builds a DragOver handler that logs the receiver, the dragged control, y and the state: 0 on
    // entering, 1 on leaving, 2 on moving within. It keeps the bare pointer who, so callers must
    // pass text that outlives the handler, as the literals here do.
    auto over = [&log](const char* who) {
        return [&log, who](Control& src, float, float y, int state) {
            log.push_back(std::string(who) + " over " + src.Name() + " " + std::to_string(static_cast<int>(y)) + " " +
                          std::to_string(state));
        };
    };
    source.DragOver = over("source");
    target.DragOver = over("target");
    form.DragOver = over("form");
    target.DragDrop = [&log](Control& src, float, float) { log.push_back("target drop " + src.Name()); };
    form.Show();
    Mouse mouse(desktop);

    mouse.begin_drag(source);  // manual drag mode: nothing
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(mouse.dragging());

    source.DragMode(vbAutomatic);
    // Starting the drag already enters the source itself, giving "5 0".
    mouse.begin_drag(source, 0, 5);
    // A null target stands for the form's own surface. The source is left at its last y, 5, before
    // the form is entered at 100.
    mouse.drag_over(nullptr, 0, 100);
    mouse.drag_over(nullptr, 0, 120);
    // The form's leave carries the form's last y, 120, and not the new position 7, which belongs
    // to the target.
    mouse.drag_over(&target, 0, 7);
    // The drop raises DragDrop alone: the target gets no leave before it.
    mouse.drop(&target, 0, 7);
    EXPECT_THAT(log, ElementsAre("source over TX_Source 5 0", "source over TX_Source 5 1", "form over TX_Source 100 0",
                                 "form over TX_Source 120 2", "form over TX_Source 120 1", "target over TX_Source 7 0",
                                 "target drop TX_Source"));
    EXPECT_FALSE(mouse.dragging());
}

// A person's drag: the press on the text box starts it, the release drops
// where the pointer was last seen; a release outside the window, or a
// cancel, drops nothing and tells the form by a MouseMove.
TEST(DragAndDrop, PressAndReleaseDropWhereThePointerWasLastSeen) {
    Desktop desktop;
    Form form(desktop, "FR_Drag");
    Control& source = form.add(ControlKind::TextBox, "TX_Source");
    Control& target = form.add(ControlKind::TextBox, "TX_Target");
    Control& other = form.add(ControlKind::TextBox, "TX_Other");
    std::vector<std::string> log;
    auto over = [&log](const char* who) {
        return [&log, who](Control&, float, float y, int state) {
            log.push_back(std::string(who) + " over " + std::to_string(static_cast<int>(y)) + " " + std::to_string(state));
        };
    };
    auto dropped = [&log](const char* who) {
        return [&log, who](Control&, float, float y) { log.push_back(std::string(who) + " drop " + std::to_string(static_cast<int>(y))); };
    };
    source.DragOver = over("source");
    target.DragOver = over("target");
    source.DragDrop = dropped("source");
    target.DragDrop = dropped("target");
    form.DragDrop = dropped("form");
    // "source down" appears in no expected list: with automatic drag mode the press starts the
    // drag and MouseDown is not raised.
    source.MouseDown = [&log](int, int, float, float) { log.push_back("source down"); };
    form.MouseMove = [&log](int, int, float, float) { log.push_back("form move"); };
    source.DragMode(vbAutomatic);
    form.Show();
    // The focus is put on a third control so that a press wrongly moving it to the source would
    // show in the ActiveControl check.
    form.set_focus(other);
    Mouse mouse(desktop);

    struct Case {
        const char* what;
        std::function<void()> between;
        std::vector<std::string> expected;
    };
    // The cases share one form and one mouse, so each must end its drag before the next begins.
    // The last case logs no "form move", which shows that leaving the window does not end the
    // drag: only a release out there does.
    const std::vector<Case> cases = {
        {"no move: dropped on the source", [] {}, {"source over 0 0", "source drop 0"}},
        {"onto the target",
         [&] {
             mouse.drag_over(&target, 0, 30);
             // The second move stays on the target, so it gives state 2. The release names no
             // position, yet the drop comes at 40, the last y seen.
             mouse.drag_over(&target, 0, 40);
         },
         {"source over 0 0", "source over 0 1", "target over 30 0", "target over 40 2", "target drop 40"}},
        {"out of the window",
         [&] {
             mouse.drag_over(&target, 0, 30);
             mouse.drag_outside();
         },
         {"source over 0 0", "source over 0 1", "target over 30 0", "target over 30 1", "form move"}},
        {"out and back onto the target",
         [&] {
             mouse.drag_outside();
             mouse.drag_over(&target, 0, 50);
         },
         {"source over 0 0", "source over 0 1", "target over 50 0", "target drop 50"}},
    };
    for (const Case& c : cases) {
        log.clear();
        mouse.press_at(source, 2);
        c.between();
        mouse.release();
        EXPECT_EQ(log, c.expected) << c.what;
        EXPECT_FALSE(mouse.dragging()) << c.what;
        EXPECT_EQ(form.ActiveControl(), &other) << c.what;  // the focus stays where it was
    }

    log.clear();
    mouse.press_at(source, 0);
    mouse.drag_over(&target, 0, 30);
    mouse.cancel_drag();  // Esc
    // The button is still down after the cancel. Its release must add neither a drop nor a second
    // "form move".
    mouse.release();
    EXPECT_EQ(log, (std::vector<std::string>{"source over 0 0", "source over 0 1", "target over 30 0", "target over 30 1",
                                             "form move"}));
}

}  // namespace
}  // namespace korvale::platform
