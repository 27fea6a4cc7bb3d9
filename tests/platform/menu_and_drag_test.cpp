// Menu shortcut keys and drag and drop on a headless form.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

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

struct MenuScreen {
    MenuScreen()
        : form(desktop, "FR_Menu"),
          item(form.add(ControlKind::TextBox, "TX_Item")),
          edit(form.add(ControlKind::Menu, "MN_Edit")),
          copy(form.add(ControlKind::Menu, "MN_Copy")),
          keys(desktop),
          mouse(desktop) {
        copy.Container(&edit);
        copy.Shortcut('C', vbCtrlMask);
        edit.Click = [this] { log.lines.push_back("MN_Edit.Click"); };
        copy.Click = [this] { log.lines.push_back("MN_Copy.Click"); };
        form.Show();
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
    EXPECT_THAT(s.log.lines, ElementsAre("MN_Copy.Click", "TX_Item.KeyUp 67 2"));
}

TEST(MenuShortcut, ADisabledOrHiddenEntryOrMenuLeavesTheKeyToTheControl) {
    struct Case {
        const char* what;
        bool entry_enabled, entry_visible, menu_enabled;
    };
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
    EXPECT_EQ(s.log.lines.front(), "TX_Item.KeyDown 67 1");
}

TEST(MenuShortcut, ChoosingInTheMenuOpensItFirst) {
    MenuScreen s;
    s.mouse.choose_menu(s.copy);
    EXPECT_THAT(s.log.lines, ElementsAre("MN_Edit.Click", "MN_Copy.Click"));
    s.log.lines.clear();
    s.copy.Enabled(false);
    s.mouse.choose_menu(s.copy);
    EXPECT_THAT(s.log.lines, ElementsAre("MN_Edit.Click"));
}

TEST(DragAndDrop, EnterLeaveOverAndDropInTheirOrder) {
    Desktop desktop;
    Form form(desktop, "FR_Drag");
    Control& source = form.add(ControlKind::TextBox, "TX_Source");
    Control& target = form.add(ControlKind::TextBox, "TX_Target");
    std::vector<std::string> log;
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
    mouse.begin_drag(source, 0, 5);
    mouse.drag_over(nullptr, 0, 100);
    mouse.drag_over(nullptr, 0, 120);
    mouse.drag_over(&target, 0, 7);
    mouse.drop(&target, 0, 7);
    EXPECT_THAT(log, ElementsAre("source over TX_Source 5 0", "source over TX_Source 5 1", "form over TX_Source 100 0",
                                 "form over TX_Source 120 2", "form over TX_Source 120 1", "target over TX_Source 7 0",
                                 "target drop TX_Source"));
    EXPECT_FALSE(mouse.dragging());
}

}  // namespace
}  // namespace korvale::platform
