// Puts the summary table's item rules, error messages, relation checks,
// derived values, the help of the block-number column and of HD_BodyB, and the
// type list into the hook table through which the main screen's library calls
// the shell.  The context and the dialog must outlive the hooks.
#pragma once

#include "runtime/shell_hooks.h"
#include "shell/rule_context.h"
#include "shell/type_list_dialog.h"

namespace korvale::shell {

void InstallSummaryRules(runtime::ShellHooks& hooks, RuleContext& ctx);
void InstallTypeList(runtime::ShellHooks& hooks, TypeListDialog& dialog);

}  // namespace korvale::shell
