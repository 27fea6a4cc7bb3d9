// The form selection dialog frmFormSlct: the forms of the project that can be
// generated, from which the developer chooses those to process in this run.
// The dialog object also holds that list for the whole run: the project reader
// adds the entries (FormSlctAddItem), the analysis makes the choice once per
// project (FormSlctInit) and takes the chosen forms one after another
// (FormSlctGetItem), and the routine list counts them.
//
// An entry reads: the form's object name, "; ", the form file's path as the
// project file writes it.  The list allows several entries to be chosen
// (Shift and Ctrl with the mouse or the arrow keys); its selection marks are
// the choice.  A batch run chooses every form without showing the dialog; a
// project with a single form is chosen without asking.
//
// Controls: OkBtm "ＯＫ (Enter)" (default button), CanBtn "ｷｬﾝｾﾙ (Esc)"
// (cancel button), AllBtn "すべて選択", HelpBtn "ヘルプ (F1)" on the top line;
// the list FormList below them.  F1 is the help button and Ctrl+A chooses every
// form.  Sizes in twips.
#pragma once

#include <concepts>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/desktop.h"
#include "platform/form.h"
#include "runtime/shell_hooks.h"
#include "shell/help_window.h"
#include "shell/session_finish.h"
#include "vb/variant.h"

namespace korvale::shell {

struct FormSelectState {
    vb::Integer G_FormsSelectedC = 0;   // forms chosen by the last FormSlctInit
    vb::Boolean G_FormSlctOk = false;   // the dialog was closed by OK or a double click
};

// What the dialog reaches besides its own state.
struct FormSelectHost {
    RunEnd& end;  // shell values, the message log, SessionFinish
    HelpWindow& help;
    // The form object name of a form module ("" when the file yields none,
    // with the reason in why; the lookup reports its own errors).
    std::function<std::string(const std::string& path, std::string& why)> FormObjNameGet;
    // Gives the main screen's Operable back the value the analysis saved.
    std::function<void()> restore_operable;
    // The start-up banner is showing (the help window then stays as it is).
    std::function<bool()> banner_visible;
};

// Visits every function of the environment as visit(name, function), for the
// install check and the tests' stand-ins.
template <class Env, class Visit>
    requires std::same_as<std::remove_const_t<Env>, FormSelectHost>
void ForEachHook(Env& env, Visit&& visit) {
    visit("FormObjNameGet", env.FormObjNameGet);
    visit("restore_operable", env.restore_operable);
    visit("banner_visible", env.banner_visible);
}

class FormSelectDialog {
public:
    FormSelectDialog(platform::Desktop& desktop, FormSelectHost host, FormSelectState& state);
    FormSelectDialog(const FormSelectDialog&) = delete;
    FormSelectDialog& operator=(const FormSelectDialog&) = delete;

    platform::Form& form() { return form_; }
    platform::Control& list() { return *list_; }
    platform::Control& ok_button() { return *ok_; }
    platform::Control& cancel_button() { return *cancel_; }
    platform::Control& all_button() { return *all_; }
    platform::Control& help_button() { return *help_btn_; }
    FormSelectState& state() { return state_; }
    const FormSelectHost& host() const { return host_; }

    // The selection mark of entry i (FormList.Selected).
    bool Selected(int i) const;
    void Selected(int i, bool selected);

    // Adds the form module at Pm_Item (a path as the project file writes it)
    // unless it yields no form object name or is KM4417.FRM.
    void FormSlctAddItem(const std::string& Pm_Item);
    vb::Integer FormSlctCount() const;
    // The form modules FormSlctAddItem passed over, one line each: the path
    // and, in parentheses, why ("" when none).
    std::string FormSlctPassedOver() const;
    // From SelectedFrmPointer on, the form file path of the first chosen entry,
    // the pointer left at it; "" with the pointer at the end when none is left.
    std::string FormSlctGetItem(vb::Integer& SelectedFrmPointer) const;
    // The entry at index (a chosen form that cannot be read) leaves the list
    // and the count of chosen forms.
    void FormSlctPassOver(vb::Integer index);
    // Makes the choice: every form in a batch run, else the first form and,
    // when there are several, the dialog until at least one is chosen.
    // Cancelling the dialog aborts the run and ends the program.
    void FormSlctInit();

    // Hides the dialog and empties the list (a new run or project).
    void clear();

private:
    void select_all();
    void focus_list();
    void show_help();
    void on_resize();

    FormSelectHost host_;
    FormSelectState& state_;
    platform::Form form_;
    platform::Control* ok_;
    platform::Control* cancel_;
    platform::Control* all_;
    platform::Control* help_btn_;
    platform::Control* list_;
    std::vector<std::string> passed_over_;  // "path (why)" per form module not listed
    bool resizing_ = false;
};

}  // namespace korvale::shell
