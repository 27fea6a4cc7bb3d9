/*
 * Binds the main screen's menu entries to their commands and works out which entries are enabled
 * when the Edit or the Operation menu opens. A row command passes the display-mode test, then its
 * gate from the edit events, then the position test, and only then reaches the runtime library.
 * The handlers share one MainMenusEnv through a plain pointer, so it must outlive them. The
 * enabling handlers and the commands use the same row and position helpers, which keeps what is
 * offered in step with what is carried out.
 */
#include "shell/main_menus.h"

#include <stdexcept>
#include <string>

#include "runtime/commands.h"
#include "runtime/cursor.h"
#include "runtime/detail_rows.h"
#include "runtime/edit_menu.h"
#include "runtime/editing_commands.h"
#include "shell/banner.h"
#include "shell/edit_events.h"

namespace korvale::shell {

using runtime::QN_PP;

namespace {

constexpr Integer kModeSelect = 2;
constexpr Integer kModeDisplay = 3;

bool body_control(const QN_PP& pp) { return pp.Tx >= kFirstBodyTx && pp.Tx < kTailTx; }

// The row of the current body control holds items.
bool row_in_use(const QN_PP& pp) {
    // The tab offset divided by the columns gives the displayed row, and TopDe adds the scroll
    // position. In displayed row 2 with TopDe 5 the item row is 7, in use once LastDe is at least
    // 8.
    return body_control(pp) && (pp.Tx - kFirstBodyTx) / kSummaryColumns + pp.TopDe < pp.LastDe;
}

bool in_item(const QN_PP& pp) { return pp.OnFocus && pp.Tx >= 0 && pp.Tx < kCursorRestTab; }

// The item must accept input in the current mode (2 or more) and belong to the active block;
// either one alone is not enough.
bool enterable(runtime::ScreenContext& sc) {
    const QN_PP& pp = sc.pp();
    const runtime::QN_CP& cp = sc.cp(pp.Px);
    return runtime::QN_GetInOutMode(cp.InOutMode, pp.Mode) >= 2 && runtime::QN_IsEnable(cp.BlockNo, pp.ActiveBlockNo);
}

platform::Control& entry(MainMenusEnv& e, const char* name) { return e.screen.form().control(name); }

Variant row_kind(MainMenusEnv& e) { return row_value(e.rules, e.sc.pp().De, kBD_Prefix); }

// ---- Row and screen commands ----------------------------------------------------------

// Clearing and inserting a row: refused in display mode and by the row's
// gate; outside the body a beep; on a row in use the library's command (a
// clear only when the row is not empty already).  The cursor then returns.
void clear_or_insert_row(MainMenusEnv& e, bool insert) {
    runtime::ScreenContext& sc = e.sc;
    QN_PP& pp = sc.pp();
    if (pp.Mode == kModeDisplay) {
        sc.sound.Beep();
    } else if (insert ? InsertDe_Event(e.rules, row_kind(e)) : ClearDe_Event(e.rules, row_kind(e))) {
        if (!body_control(pp)) {
            sc.sound.Beep();
        } else if (insert && row_in_use(pp)) {
            runtime::QN_InsertDe(sc);
        } else if (!insert && row_in_use(pp) && !runtime::QN_IsClearedDe(sc, pp.De)) {
            runtime::QN_ClearDe2(sc);
        }
    }
    runtime::QN_CursorCurrent(sc);
}

// Differs from clearing and inserting in the cursor: it is put back here only in display mode.
// After a refusal by the gate, a beep outside the body or the deletion itself, this function does
// not move it.
void delete_row(MainMenusEnv& e) {
    runtime::ScreenContext& sc = e.sc;
    QN_PP& pp = sc.pp();
    if (pp.Mode == kModeDisplay) {
        sc.sound.Beep();
        runtime::QN_CursorCurrent(sc);
        return;
    }
    if (!DeleteDe_Event(e.rules, row_kind(e))) return;
    if (!body_control(pp)) {
        sc.sound.Beep();
    } else if (row_in_use(pp)) {
        runtime::QN_DeleteDe(sc);
    }
}

void restore_start(MainMenusEnv& e) {
    runtime::ScreenContext& sc = e.sc;
    if (sc.pp().Mode == kModeDisplay) {
        sc.sound.Beep();
        runtime::QN_CursorCurrent(sc);
        return;
    }
    if (!Cancel_Event(e.rules)) return;
    // The cursor goes to its initial place only when the library answers 1; any other result
    // leaves it alone.
    if (runtime::QN_Cancel(sc) == 1) runtime::QN_CursorInit(sc);
}

// ---- Attaching ----------------------------------------------------------------------------

// Entry name -> action, run only while the screen is operable.
void on_click(MainMenusEnv* e, const char* name, std::function<void(MainMenusEnv&)> action) {
    // Operable is read at each click, not when the handler is attached, so an entry falls silent
    // while the screen is busy and works again afterwards.
    e->screen.form().control(name).Click = [e, action = std::move(action)] {
        if (e->sc.pp().Operable) action(*e);
    };
}

void require(const std::function<void()>& action, const char* name) {
    if (!action) throw std::logic_error(std::string("main screen menus: no action for ") + name);
}

}  // namespace

// Executing blocks a second start while the first is still running. ExplicitExec is set only
// around QN_Execute, so the library can tell this call from its other ones.
void ExecuteExplicit(runtime::ScreenContext& sc) {
    QN_PP& pp = sc.pp();
    if (pp.Executing) return;
    pp.Executing = true;
    pp.ExplicitExec = true;
    const Integer r = runtime::QN_Execute(sc);
    pp.ExplicitExec = false;
    // Set before the cursor moves, since the move itself is what the flag has to cover.
    // Cn_CuCurrent means the cursor stays, so no move is made for it.
    if (r == runtime::Cn_CuInit) pp.SuppressGotLostFocus = 1;
    if (r != runtime::Cn_CuCurrent) runtime::QN_CursorSub(sc, r);
    pp.Executing = false;
}

void SelectProject(runtime::ScreenContext& sc, RuleContext& rules) {
    QN_PP& pp = sc.pp();
    // The gate runs first, even in select mode, where the command then only beeps.
    if (!SelectCm_Event(rules)) return;
    if (pp.Mode == kModeSelect) {
        sc.sound.Beep();
        return;
    }
    if (runtime::QN_SelectCm(sc, pp.Mode) > 0) runtime::QN_CursorInit(sc);
}

void MN_EditMn_Click(MainMenusEnv& e) {
    runtime::ScreenContext& sc = e.sc;
    QN_PP& pp = sc.pp();
    // Restoring makes sense only when the initial values are not already those of the current
    // mode.
    entry(e, "MN_Cancel").Enabled(pp.InitValStatus != pp.Mode);

    const bool item = in_item(pp);
    // Outside an item a null pointer is passed, because pp.Tx is then no valid index for the
    // screen's items.
    const runtime::EditMenuState state = runtime::QN_EditMenuState(
        sc, item, item ? &e.screen.item(pp.Tx) : nullptr, e.screen.form().ActiveControl(), e.clipboard);
    entry(e, "MN_ClearItm").Enabled(state.clear_item);

    // The same conditions the row commands test for themselves, so an enabled entry does not end
    // in a beep for mode or position.
    const bool rows = pp.OnFocus && row_in_use(pp) && pp.Mode != kModeDisplay;
    entry(e, "MN_ClearDe").Enabled(rows && !runtime::QN_IsClearedDe(sc, pp.De));
    entry(e, "MN_DeleteDe").Enabled(rows);
    entry(e, "MN_InsertDe").Enabled(rows);

    entry(e, "MN_Copy").Enabled(state.copy);
    entry(e, "MN_Cut").Enabled(state.cut);
    entry(e, "MN_Paste").Enabled(state.paste);
    entry(e, "MN_UnDoItem").Enabled(state.undo_item);

    // The origin is set before the derived values are computed, so that the computation can see
    // which event asked for it.
    pp.DerivedOrigin = "MN_EDITMN";
    runtime::QN_DerivedForm(sc, Variant(Integer{0}));
}

void MN_Oprt_Click(MainMenusEnv& e) {
    QN_PP& pp = e.sc.pp();
    // The remainder of the tab offset is the column, so the candidate list is offered in the type
    // column of any displayed row.
    const bool type_column =
        body_control(pp) && (pp.Tx - kFirstBodyTx) % kSummaryColumns == kBD_TypeNm;
    entry(e, "MN_Slist").Enabled(type_column && enterable(e.sc));
    entry(e, "MN_SelectCm").Enabled(pp.Mode != kModeSelect);
}

void AttachMenuHandlers(MainMenusEnv& env) {
    // The supplied actions are tested before the first handler is set: a forgotten one throws
    // std::logic_error here, at start, and not std::bad_function_call at the developer's first
    // click.
    require(env.FuncDefShow, "MN_FuncDef");
    require(env.OptionFShow, "MN_OptForm");
    require(env.MenuReplRun, "MN_MenuRepl");
    require(env.VerInfShow, "MN_VerInf");
    require(env.ItemNameDspToggle, "MN_DetailF");
    MainMenusEnv* e = &env;
    platform::Form& form = env.screen.form();

    form.control("MN_Ctrl").Click = [] {};
    // Attached without the Operable test of on_click: opening a menu only refreshes its entries.
    form.control("MN_EditMn").Click = [e] { MN_EditMn_Click(*e); };
    form.control("MN_Oprt").Click = [e] { MN_Oprt_Click(*e); };

    on_click(e, "MN_EndCm", [](MainMenusEnv& m) {
        // The code must be in place before QN_EndCm runs, as it takes no argument of its own for
        // it.
        m.sc.pp().CloseCode = 1;
        runtime::QN_EndCm(m.sc);
    });
    on_click(e, "MN_ClearItm", [](MainMenusEnv& m) {
        runtime::QN_ClearItm(m.sc, true);
        runtime::QN_CursorCurrent(m.sc);
    });
    on_click(e, "MN_UnDoItem", [](MainMenusEnv& m) { runtime::QN_UnDoItem(m.sc); });
    on_click(e, "MN_ClearDe", [](MainMenusEnv& m) { clear_or_insert_row(m, false); });
    on_click(e, "MN_DeleteDe", delete_row);
    on_click(e, "MN_InsertDe", [](MainMenusEnv& m) { clear_or_insert_row(m, true); });
    on_click(e, "MN_Cancel", restore_start);
    on_click(e, "MN_DetailF", [](MainMenusEnv& m) { m.ItemNameDspToggle(); });
    on_click(e, "MN_Cut", [](MainMenusEnv& m) {
        runtime::QN_EditCut(m.sc, m.screen.form().ActiveControl(), m.clipboard);
    });
    on_click(e, "MN_Copy", [](MainMenusEnv& m) { runtime::QN_EditCopy(m.screen.form().ActiveControl(), m.clipboard); });
    on_click(e, "MN_Paste", [](MainMenusEnv& m) {
        runtime::QN_EditPaste(m.sc, m.screen.form().ActiveControl(), m.clipboard, kCursorRestTab);
    });
    on_click(e, "MN_Slist", [](MainMenusEnv& m) {
        // Set before the call for the same reason: QN_Slist receives nothing but the screen.
        m.sc.pp().SlistSw = true;
        runtime::QN_Slist(m.sc);
    });
    on_click(e, "MN_Execute", [](MainMenusEnv& m) { ExecuteExplicit(m.sc); });
    on_click(e, "MN_MenuRepl", [](MainMenusEnv& m) { m.MenuReplRun(); });
    on_click(e, "MN_SelectCm", [](MainMenusEnv& m) { SelectProject(m.sc, m.rules); });
    on_click(e, "MN_OptForm", [](MainMenusEnv& m) { m.OptionFShow(); });
    on_click(e, "MN_FuncDef", [](MainMenusEnv& m) { m.FuncDefShow(); });
    on_click(e, "MN_Help", [](MainMenusEnv& m) {
        if (vb::Truth(HelpEnabledGet())) runtime::QN_Help(m.sc);
    });
    on_click(e, "MN_VerInf", [](MainMenusEnv& m) { m.VerInfShow(); });
}

}  // namespace korvale::shell
