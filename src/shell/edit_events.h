// The gates of the main screen's row commands.  A row of the summary table is
// either a control of the form (kind "HD", "BD", "ED" or "TL"), which only the
// form itself can add or remove, or a virtual item ("HV", "BV", "EV", "TV")
// that the developer adds: a control's row cannot be cleared or deleted on the
// screen, and a virtual row can be inserted only where the form allows virtual
// items (its setting VirtualCtrl "1") and only at the boundary between two
// kinds.  The row menu entries call these gates before the library's row
// commands and go on only when they answer True; a refusal beeps.
//
// The gates of the restore and project-select commands mark a new start
// position, so that the cursor then passes over the head counts.
#pragma once

#include "platform/form.h"
#include "runtime/shell_hooks.h"
#include "shell/rule_context.h"

namespace korvale::shell {

// Withdraws from the Edit menu (entries MN_ClearDe, MN_DeleteDe, MN_InsertDe)
// what the current body row De does not allow, after the menu's own handler
// set the entries.  Acts only while a body item has the focus (De2 >= 0) and
// for the value 0; never enables an entry.
void EditMenu_Event(RuleContext& ctx, platform::Form& main_form, const runtime::QN_PP& pp, const Variant& value);

// kind: the kind of row De.
Boolean ClearDe_Event(RuleContext& ctx, const Variant& kind);
Boolean DeleteDe_Event(RuleContext& ctx, const Variant& kind);
Boolean InsertDe_Event(RuleContext& ctx, const Variant& kind);

// Set G_JustSelected; True.
Boolean Cancel_Event(RuleContext& ctx);
Boolean SelectCm_Event(RuleContext& ctx);

// Puts EditMenu_Event into the hook table (the form's derived routine of the
// main screen).  Both must outlive the hooks.
void InstallEditEvents(runtime::ShellHooks& hooks, RuleContext& ctx, platform::Form& main_form);

}  // namespace korvale::shell
