// The gates of the main screen's row commands and the Edit menu's adjustment,
// on a whole session with the example form URIAGE loaded for editing: rows
// 0-3 "HD", 4-8 "BD", 9 "TL" (made the virtual tail item "TV" where a test
// needs one); row 10 is the first free row.
#include "shell/edit_events.h"

#include <gtest/gtest.h>

#include "editing_session.h"
#include "runtime/editing_commands.h"
#include "runtime/item_accessors.h"
#include "shell/tool_launchers.h"

namespace korvale::shell {
namespace {

using testing::EditingSession;

struct EditEventsTest {
    explicit EditEventsTest(bool virtual_items) : f(virtual_items) {
        platform::Form& form = f.screen().form();
        for (const char* name : {"MN_ClearDe", "MN_DeleteDe", "MN_InsertDe"}) {
            if (form.find(name) == nullptr) form.add(platform::ControlKind::Menu, name);
        }
    }
    platform::Control& entry(const char* name) { return f.screen().form().control(name); }
    RuleContext& rules() { return f.s().rules; }
    vb::Variant kind(int De) { return row_value(rules(), De, kBD_Prefix); }
    // Row De made a virtual item of the kind.
    void virtual_row(int De, const char* kind, const char* name) {
        runtime::DP_QNVB_Prefix(f.s().rsmr, *f.s().services.sound, f.s().qnvb, De, kind);
        runtime::DP_QNVB_ObjAbbr(f.s().rsmr, *f.s().services.sound, f.s().qnvb, De, name);
    }
    // The Edit menu opened, its handler having enabled every entry.
    void open_edit_menu() {
        for (const char* name : {"MN_ClearDe", "MN_DeleteDe", "MN_InsertDe"}) entry(name).Enabled(true);
        runtime::QN_DerivedForm(f.sc(), vb::Variant(vb::Integer{0}));
    }

    EditingSession f;
};

TEST(EditEvents, EditMenuWithdrawsWhatTheCurrentRowDoesNotAllow) {
    struct Case {
        bool virtual_items;
        int row;  // the focus in its BD_InOutM; -1: in a head item
        bool clear, insert;
    };
    const Case cases[] = {
        {true, 0, false, true},    // the first row, a control
        {true, 4, false, true},    // the first "BD" after the "HD" rows
        {true, 5, false, false},   // the second "BD": inside a run of one kind
        {true, 9, true, true},     // a virtual row
        {false, 9, true, false},   // no virtual items in this form
        {false, 4, false, false},
        {true, -1, true, true},    // no body row has the focus: untouched
    };
    for (const Case& c : cases) {
        EditEventsTest t(c.virtual_items);
        t.virtual_row(9, "TV", "Extra");
        if (c.row >= 0) {
            t.f.focus(t.f.body(c.row, 3));
            ASSERT_EQ(t.f.pp().De2, c.row) << c.row;
        } else {
            t.f.focus(t.f.screen().head(3));
        }
        t.open_edit_menu();
        const std::string what = std::to_string(c.row) + (c.virtual_items ? " virtual" : "");
        EXPECT_EQ(t.entry("MN_ClearDe").Enabled(), c.clear) << what;
        EXPECT_EQ(t.entry("MN_DeleteDe").Enabled(), c.clear) << what;
        EXPECT_EQ(t.entry("MN_InsertDe").Enabled(), c.insert) << what;
    }
}

TEST(EditEvents, InsertIsWithdrawnOnARowWithoutAName) {
    EditEventsTest t(true);
    t.f.screen().scroll_bar().Value(1);
    t.f.focus(t.f.body(9, 3));  // the first free row
    ASSERT_EQ(t.f.pp().De2, 10);
    t.open_edit_menu();
    EXPECT_FALSE(t.entry("MN_InsertDe").Enabled());
    EXPECT_TRUE(t.entry("MN_ClearDe").Enabled());
}

TEST(EditEvents, ClearAndDeleteOnlyVirtualRows) {
    EditEventsTest t(true);
    struct Case {
        vb::Variant kind;
        bool allowed;
    };
    const Case cases[] = {{vb::Variant("BD"), false}, {vb::Variant("HD"), false}, {vb::Variant("TL"), false},
                          {vb::Variant("BV"), true},  {vb::Variant("TV"), true},  {vb::Variant::null(), true}};
    for (const Case& c : cases) {
        for (auto gate : {ClearDe_Event, DeleteDe_Event}) {
            const std::size_t beeps = t.f.beeps();
            EXPECT_EQ(gate(t.rules(), c.kind), c.allowed) << vb::CStr(c.kind);
            EXPECT_EQ(t.f.beeps(), beeps + (c.allowed ? 0 : 1)) << vb::CStr(c.kind);
        }
    }
}

// A row is inserted at De: only in a form with virtual items, and never
// inside a run of rows of one control kind.
TEST(EditEvents, InsertOnlyAtTheBoundaryOfTwoKinds) {
    struct Case {
        bool virtual_items;
        int De;
        bool allowed;
    };
    const Case cases[] = {
        {true, 0, false},   // "HD" on the first row
        {true, 1, false},   // the second of the "HD" rows
        {true, 4, true},    // the first "BD" after the "HD" rows
        {true, 5, false},   // the second of two "BD" rows
        {true, 8, false},   // the last "BD"
        {true, 9, true},    // a virtual row
        {true, 10, true},   // an empty row
        {false, 4, false},
        {false, 9, false},
    };
    for (const Case& c : cases) {
        EditEventsTest t(c.virtual_items);
        t.virtual_row(9, "TV", "Extra");
        t.f.pp().De = c.De;
        const std::size_t beeps = t.f.beeps();
        EXPECT_EQ(InsertDe_Event(t.rules(), t.kind(c.De)), c.allowed) << c.De;
        EXPECT_EQ(t.f.beeps(), beeps + (c.allowed ? 0 : 1)) << c.De;
    }
}

TEST(EditEvents, RestoreAndProjectSelectMarkANewStartPosition) {
    for (auto gate : {Cancel_Event, SelectCm_Event}) {
        EditEventsTest t(false);
        t.f.s().open.G_JustSelected = false;
        EXPECT_TRUE(gate(t.rules()));
        EXPECT_TRUE(t.f.s().open.G_JustSelected);
    }
}

// The function-key screen's reset goes through the same gate.
TEST(EditEvents, FunctionKeyScreenResetMarksANewStartPosition) {
    EditEventsTest t(false);
    Session& s = t.f.s();
    s.open.G_JustSelected = false;
    s.desktop.modal_driver = [&](platform::Form& form) {
        ASSERT_EQ(&form, &s.tool_screens.funcdef_screen.form());
        s.desktop.pump().advance(1);
        s.tool_screens.funcdef_screen.menu("MN_Cancel").raise_click();
        s.tool_screens.funcdef_screen.ok_button().raise_click();
    };
    FuncDefShow(s.tool_screens.tool_launch);
    EXPECT_TRUE(s.open.G_JustSelected);
}

}  // namespace
}  // namespace korvale::shell
