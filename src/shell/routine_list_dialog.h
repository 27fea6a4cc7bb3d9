// The routine list dialog frmOtrList: the declarations of the project's
// general routines that are not high-level event routines.  A misspelt
// high-level routine is silently none, so the analysis gathers every other
// general routine here (RoutineAppend, while the first form of a project is
// analysed), drops those that later forms recognise (RoutineDelete), and, when
// every form of the project was chosen (or it has one form), writes the list
// into the run log and shows it after the last form's analysis (OtrListSub).
// OK goes on; "修正" ends the run so that the developer can fix the names.
//
// Controls: OkButton "ＯＫ" (default button, Enter) and CorrectButton "修正"
// (cancel button, Esc) on the top line, the label PromptMsg beside them, the
// sorted list GnrlRoutine below.  Sizes in twips.
#pragma once

#include <string>

#include "platform/desktop.h"
#include "platform/form.h"
#include "shell/form_select_dialog.h"
#include "shell/session_finish.h"
#include "vb/variant.h"

namespace korvale::shell {

struct RoutineListState {
    vb::Boolean G_OtrListOk = false;  // the dialog was closed by OK
};

// What the dialog reads besides its own state.
struct RoutineListHost {
    RunEnd& end;                   // shell values, the message log, SessionFinish
    FormSelectDialog& forms;       // FormSlctCount and G_FormsSelectedC
    const std::string& G_MsgMode;  // "Msg" in a full analysis
    const vb::Integer& G_FormsDone;  // forms of this project processed so far
    const vb::Boolean& G_AddIn;    // started as an add-in
};

class RoutineListDialog {
public:
    RoutineListDialog(platform::Desktop& desktop, RoutineListHost host, RoutineListState& state);
    RoutineListDialog(const RoutineListDialog&) = delete;
    RoutineListDialog& operator=(const RoutineListDialog&) = delete;

    platform::Form& form() { return form_; }
    platform::Control& list() { return *list_; }
    platform::Control& ok_button() { return *ok_; }
    platform::Control& correct_button() { return *correct_; }
    platform::Control& prompt() { return *prompt_; }
    RoutineListState& state() { return state_; }

    // Logs and shows the list when this is the time for it.  "修正" aborts
    // the run (log shown) and ends the program.
    void OtrListSub();
    // Adds FuncSub + Dcl while the first form of a project is fully analysed.
    void RoutineAppend(const std::string& Dcl, const std::string& FuncSub);
    // Removes every entry equal to FuncSub + Dcl once a form was processed.
    void RoutineDelete(const std::string& Dcl, const std::string& FuncSub);

    // Hides the dialog and empties the list (a project is opened).
    void clear();

private:
    void focus_list();
    void on_resize();

    RoutineListHost host_;
    RoutineListState& state_;
    platform::Form form_;
    platform::Control* ok_;
    platform::Control* correct_;
    platform::Control* prompt_;
    platform::Control* list_;
    bool resizing_ = false;
};

}  // namespace korvale::shell
