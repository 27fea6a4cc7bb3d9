/*
 * Connects the hook table to the end of a run, the help window and the two dialogs by storing
 * small forwarding functions, so that callers of the table need not know those objects.
 */
#include "shell/run_end_hooks.h"

namespace korvale::shell {

// Each slot captures its object by reference and owns nothing. Filling the table again replaces
// the earlier functions.
void fill_run_end_hooks(runtime::ShellHooks& hooks, RunEnd& end, HelpWindow& help, FormSelectDialog& forms,
                        RoutineListDialog& routines) {
    hooks.SessionFinish = [&end](vb::Boolean show_log) { SessionFinish(end, show_log); };
    hooks.ProcAbort = [&end] { return ProcAbort(end); };
    hooks.HelpMsgShow = [&help](const std::string& text, const std::string& caption) {
        help.HelpMsgShow(text, caption);
    };
    hooks.FormSlctAddItem = [&forms](const std::string& path) { forms.FormSlctAddItem(path); };
    hooks.FormSlctCount = [&forms] { return forms.FormSlctCount(); };
    hooks.FormSlctPassedOver = [&forms] { return forms.FormSlctPassedOver(); };
    hooks.FormSlctInit = [&forms] { forms.FormSlctInit(); };
    // The index goes through by reference, so a change made by the dialog reaches the caller.
    hooks.FormSlctGetItem = [&forms](vb::Integer& index) { return forms.FormSlctGetItem(index); };
    hooks.FormSlctPassOver = [&forms](vb::Integer index) { forms.FormSlctPassOver(index); };
    hooks.OtrListSub = [&routines] { routines.OtrListSub(); };
    hooks.RoutineAppend = [&routines](const std::string& header, const std::string& kind) {
        routines.RoutineAppend(header, kind);
    };
    hooks.RoutineDelete = [&routines](const std::string& header, const std::string& kind) {
        routines.RoutineDelete(header, kind);
    };
}

}  // namespace korvale::shell
