// Fills the slots of the shell hook table that the end of a run, the help
// window and the two dialogs serve, so that the runtime and the analysis reach
// them: SessionFinish, ProcAbort, HelpMsgShow, FormSlctAddItem, FormSlctCount,
// FormSlctInit, FormSlctGetItem, OtrListSub, RoutineAppend and RoutineDelete.
// The shell's start-up calls it once; the objects must outlive the hooks.
#pragma once

#include "runtime/shell_hooks.h"
#include "shell/form_select_dialog.h"
#include "shell/help_window.h"
#include "shell/routine_list_dialog.h"
#include "shell/session_finish.h"

namespace korvale::shell {

void fill_run_end_hooks(runtime::ShellHooks& hooks, RunEnd& end, HelpWindow& help, FormSelectDialog& forms,
                        RoutineListDialog& routines);

}  // namespace korvale::shell
