/*
 * Collects routine declarations in a sorted list box and, at the end of a project's analysis, logs
 * them and asks the user to accept them or stop the run. RoutineAppend fills the list while no
 * form is done, RoutineDelete thins it once one is, and OtrListSub reports what remains. The
 * button handlers answer OtrListSub through G_OtrListOk, which is reset on activation, so that
 * closing without OK counts as a refusal.
 */
#include "shell/routine_list_dialog.h"

#include <algorithm>

#include "analysis/message_log.h"
#include "platform/keys.h"
#include "runtime/message_library.h"
#include "shell/list_dialog_layout.h"
#include "vb/errors.h"
#include "vb/strings.h"

namespace korvale::shell {

namespace {

constexpr int kListTop = 360;
}  // namespace

RoutineListDialog::RoutineListDialog(platform::Desktop& desktop, RoutineListHost host, RoutineListState& state)
    : host_(host), state_(state), form_(desktop, "frmOtrList") {
    using platform::ControlKind;
    ok_ = &form_.add(ControlKind::CommandButton, "OkButton");
    correct_ = &form_.add(ControlKind::CommandButton, "CorrectButton");
    prompt_ = &form_.add(ControlKind::Label, "PromptMsg");
    list_ = &form_.add(ControlKind::ListBox, "GnrlRoutine");

    form_.Caption("一般ルーチンの宣言部 (高級イベントルーチン以外) の一覧");
    form_.ControlBox(false);
    form_.MinButton(false);
    form_.MaxButton(false);
    form_.KeyPreview(true);
    form_.Move(0, 0, 8400, 4200);
    ok_->Caption("ＯＫ");
    correct_->Caption("修正");
    ok_->Move(0, 0, 1095, 315);
    correct_->Move(1140, 0, 1095, 315);
    prompt_->Move(2340, 60, 5940, 255);
    list_->Move(0, kListTop, 8280, 3300);

    form_.Load = [this] { prompt_->Caption("高級イベントルーチン名にスペルミスがないかご確認ください。"); };
    form_.Activate = [this] {
        state_.G_OtrListOk = false;
        if (list_->ListCount() > 0) list_->ListIndex(0);
        // The dialog itself has the focus by its activation.
    };
    form_.Resize = [this] { on_resize(); };
    form_.KeyDown = [this](int& keycode, int) {
        if (keycode == platform::vbKeyReturn) {
            // Setting keycode to 0 uses the key up, as in Visual Basic, so the control with the
            // focus does not act on it as well.
            keycode = 0;
            ok_->raise_click();
        } else if (keycode == platform::vbKeyEscape) {
            keycode = 0;
            correct_->raise_click();
        }
    };
    ok_->Click = [this] {
        state_.G_OtrListOk = true;
        form_.Hide();
    };
    // Leaves G_OtrListOk false, as Activate set it, which OtrListSub takes as the choice to abort.
    correct_->Click = [this] { form_.Hide(); };
    for (platform::Control* button : {ok_, correct_}) {
        button->MouseUp = [this](int, int, float, float) { focus_list(); };
    }
}

void RoutineListDialog::OtrListSub() {
    RunEnd& end = host_.end;
    const runtime::ShellValues& shell = end.shell;
    if (host_.G_MsgMode != "Msg" || list_->ListCount() == 0) return;

    const vb::Integer forms = host_.forms.FormSlctCount();
    const vb::Integer chosen = host_.forms.state().G_FormsSelectedC;
    // With 3 forms, all 3 chosen and G_FormsDone at 2, this holds: the form in hand is the third
    // and is not counted yet.
    const bool last_of_all = forms == chosen && chosen == host_.G_FormsDone + 1;
    if (!last_of_all && forms != 1) return;

    if (!(shell.G_Spec == "pqm" && shell.G_OmitInf != 0)) {
        analysis::LogPrint(end.log, "▼▼▼ " + shell.G_ProductName + " の高級イベントルーチンではないものの一覧（開始）▼▼▼");
        for (int i = 0; i < list_->ListCount(); ++i) analysis::LogPrint(end.log, "-- " + list_->List(i));
        analysis::LogPrint(end.log, "▲▲▲ " + shell.G_ProductName + " の高級イベントルーチンではないものの一覧（終了）▲▲▲");
    }

    if ((shell.G_Batch || shell.G_ToolMode) && !host_.G_AddIn) return;

    form_.Show(platform::vbModal);
    // The modal Show comes back once a button has hidden the form, so the flag holds the user's
    // answer here.
    if (!state_.G_OtrListOk) {
        analysis::LogAbort(end.log, end.G_ProjPath);
        SessionFinish(end, true);
        throw vb::ProgramEnd(runtime::kExitAborted);
    }
}

void RoutineListDialog::RoutineAppend(const std::string& Dcl, const std::string& FuncSub) {
    if (host_.G_MsgMode != "Msg" || host_.G_FormsDone != 0) return;
    const std::string entry = FuncSub + Dcl;
    // The list is sorted as the toolkit sorts a list box: without regard to case.
    int at = list_->ListCount();
    for (int i = 0; i < list_->ListCount(); ++i) {
        // Stopping at the first greater entry puts a new one after its equals and keeps
        // duplicates: "Beta" goes to index 1 between "Alpha" and "gamma".
        if (vb::StrComp(list_->List(i), entry, vb::CompareMethod::Text) > 0) {
            at = i;
            break;
        }
    }
    list_->AddItem(entry, at);
}

void RoutineListDialog::RoutineDelete(const std::string& Dcl, const std::string& FuncSub) {
    if (host_.G_FormsDone <= 0) return;
    const std::string entry = FuncSub + Dcl;
    // Runs backwards because a removal shifts the entries behind it. The match is exact, case
    // included, unlike the comparison that orders the list.
    for (int i = list_->ListCount() - 1; i >= 0; --i) {
        if (list_->List(i) == entry) list_->RemoveItem(i);
    }
}

void RoutineListDialog::clear() {
    form_.Hide();
    list_->Clear();
}

void RoutineListDialog::focus_list() { ListDialogFocus(*list_); }

void RoutineListDialog::on_resize() { ListDialogResize(form_, *list_, kListTop, resizing_); }

}  // namespace korvale::shell
