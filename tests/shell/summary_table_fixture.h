// The main screen FR_QNVB on a headless form, registered as its load handler
// registers it (item controls named as on the real screen, their TabIndex the
// control index), with the analysis state of a form being edited and a
// RuleContext over all of it.  The help window, the lamp and the message line
// are recorded.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "analysis/control_table.h"
#include "analysis/form_settings.h"
#include "analysis/item_table.h"
#include "generate/library/emit_helpers.h"
#include "platform/desktop.h"
#include "platform/form.h"
#include "platform/message_box.h"
#include "platform/sound.h"
#include "runtime/item_accessors.h"
#include "runtime/item_line.h"
#include "runtime/screen_record.h"
#include "runtime/shell_hooks.h"
#include "shell/rule_context.h"
#include "support/hook_fakes.h"

namespace korvale::shell::testing {

// A text cell value; nullptr stands for Null.
inline vb::Variant V(const char* s) { return s ? vb::Variant(s) : vb::Variant::null(); }
// The message code a rule returned; 0 when it returned nothing.
inline int code_of(const vb::Variant& v) { return v.is_empty() || v.is_null() ? 0 : vb::CInt(v); }

// The order fixes the control index: these seven take 0 to 6, and the body controls follow.
inline constexpr const char* kHeadNames[] = {"HD_Project", "HD_ProjExt", "HD_AppTypeN", "HD_DataC",
                                             "HD_DenbunC", "HD_BodyC",   "HD_BodyB"};
// The place in this list is the column offset within a row: BD_Align, at 8, is control 7 + 15 * 2
// + 8 = 45 in row 2.
inline constexpr const char* kBodyNames[] = {"BD_Prefix",  "BD_ObjAbbr", "BD_ObjExt",   "BD_InOutM",
                                             "BD_TypeNm",  "BD_Length1", "BD_Length2",  "BD_AutoEnt",
                                             "BD_Align",   "BD_Fixed",   "BD_Class",    "BD_PreCheck",
                                             "BD_BlockNo", "BD_FormatCh", "BD_SLISTPRM"};

// One call of the help hook; SummaryTable keeps them in call order.
struct HelpShown {
    std::string text;
    std::string caption;
};

// A table must stay where it was built: the hooks and the row length callback hold its this
// pointer. A test fills cells with put, put_head and row, adds controls of the edited form with
// control, hands ctx to a rule and then looks at the cells, help and lamp.
struct SummaryTable {
    platform::Desktop desktop;
    platform::Form form{desktop, "FR_QNVB"};
    platform::ScriptedMessageBox box;
    platform::RecordingSound sound;
    std::string title = "uxa KORVALE";
    runtime::QN_RSMR rsmr;
    runtime::ScreenQNVB screen;
    runtime::ShellValues shell;
    test_support::HookLog hook_log;
    runtime::ShellHooks hooks = test_support::fake_shell_hooks(hook_log);
    platform::Control* message = nullptr;

    analysis::FormSettings settings;
    analysis::ControlTable controls;
    analysis::ItemTable items;
    vb::Integer G_BdC = 4;
    vb::Integer G_BdN = 15;
    vb::Integer G_EdN = 0;
    bool G_SmrMissing = false;
    bool G_JustSelected = false;

    std::vector<HelpShown> help;
    std::vector<int> lamp;

    // The values are matched by position, and neighbours such as G_BdC, G_BdN and G_EdN share a
    // type, so the compiler would not notice a swap. The callback works out a row's length when it
    // is called, from the screen and settings of that moment.
    RuleContext ctx = test_support::with_fakes(
        RuleContext{screen,   rsmr,     shell,    hooks, sound, settings, controls,
                    G_BdC,    G_BdN,    G_EdN,    items, G_SmrMissing, G_JustSelected,
                    [this](vb::Integer row) { return generate::DBLengthFun(screen, settings, row); },
                    {}},
        hook_log);

    SummaryTable() {
        using platform::ControlKind;
        // Collects the item controls in index order; a control added out of turn shifts the index
        // of those behind it.
        std::vector<platform::Control*> tx;
        for (const char* name : kHeadNames) {
            const bool combo = std::string(name) == "HD_AppTypeN";
            tx.push_back(&form.add(combo ? ControlKind::ComboBox : ControlKind::TextBox, name));
        }
        // Ten rows of controls, told apart by the array index under shared names. Their tops step
        // by 300, so row 9 stands at 1200 + 2700 = 3900.
        for (int row = 0; row <= 9; ++row) {
            for (const char* name : kBodyNames) {
                platform::Control& c = form.add(ControlKind::TextBox, name, row);
                c.Top(1200 + 300 * row);
                c.Left(100);
                tx.push_back(&c);
            }
        }
        // Follows 7 + 10 * 15 controls, so its index is 157. The controls created below it stay
        // out of tx and reach the registration through reg.objects instead.
        tx.push_back(&form.add(ControlKind::TextBox, "TL_RecordL"));
        platform::Control* rest = &form.add(ControlKind::TextBox, "TX_CursorRest");
        platform::Control* timer = &form.add(ControlKind::Timer, "TM_StartUp");
        message = &form.add(ControlKind::Label, "TX_Message");
        platform::Control* scroll = &form.add(ControlKind::VScrollBar, "VS_Scrl");

        runtime::set_load_values(screen);
        runtime::ScreenRegistration reg;
        reg.MainFormFile = "QNVB.FRM";
        reg.MainFormObj = "FR_QNVB";
        reg.MainForm = "QNVB";
        reg.controls = tx;
        // Matched by position: the null leaves one object out, and the message label fills two
        // places.
        reg.objects = {timer, rest, nullptr, message, message, scroll};
        reg.build_cells = runtime::cell_builder_QNVB(rsmr, runtime::ItemLineReport{box, title});
        runtime::register_screen(rsmr, screen, reg, "/opt/korvale");

        hooks.HelpMsgShow = [this](const std::string& text, const std::string& caption) {
            help.push_back({text, caption});
        };
        hooks.SetLamp = [this](vb::Integer picture) { lamp.push_back(picture); };
        settings.G_LongItemN = "1";
        settings.G_UniScrl = "0";
    }

    runtime::QN_PP& pp() { return screen.PP; }
    // The index counts cells, not controls, so rows beyond the ten on the form can be reached too;
    // at() throws std::out_of_range past the last cell.
    runtime::QN_CP& cell(BodyColumn column, int row) {
        return screen.CP.at(static_cast<std::size_t>(kSummaryBodyPx + kSummaryColumns * row + column));
    }
    runtime::QN_CP& head(HeadCell h) { return screen.CP.at(static_cast<std::size_t>(h)); }

    // Stores a value (as typed text; "" empties the cell) into a body cell.
    void put(int row, BodyColumn column, const std::string& text) {
        runtime::QN_StoreCell(rsmr, sound, screen,
                              static_cast<vb::Integer>(kSummaryBodyPx + kSummaryColumns * row + column), text);
    }
    void put_head(HeadCell h, const std::string& text) {
        runtime::QN_StoreCell(rsmr, sound, screen, h, text);
    }
    // A row: kind and short name, then further columns.
    void row(int De, const std::string& kind, const std::string& name,
             std::initializer_list<std::pair<BodyColumn, std::string>> more = {}) {
        // Stored one after another, kind first, then the further columns in the order listed, so
        // for a column given twice the later value is stored last.
        put(De, kBD_Prefix, kind);
        put(De, kBD_ObjAbbr, name);
        for (const auto& [column, text] : more) put(De, column, text);
    }
    // A control of the form being edited.
    void control(const std::string& name, const std::string& class_name) {
        // Just the name and class are set; the other fields keep what CtrlRec starts with.
        analysis::CtrlRec r;
        r.ObjName = name;
        r.ObjClass = class_name;
        controls.G_Obj.push_back(r);
    }
};

}  // namespace korvale::shell::testing
