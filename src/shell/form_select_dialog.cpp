/*
 * Holds the project's form modules as list entries and lets the user mark those to process. The
 * marks in the list control are the choice itself: the buttons and keys only change marks, set the
 * OK flag or hide the form, and FormSlctInit reads the outcome once the modal Show returns.
 * Entries are added first, then FormSlctInit settles the choice, then FormSlctGetItem walks the
 * marked entries; clear empties the list for the next round.
 */
#include "shell/form_select_dialog.h"

#include <algorithm>

#include "analysis/file_paths.h"
#include "analysis/message_log.h"
#include "platform/keys.h"
#include "runtime/message_library.h"
#include "shell/list_dialog_layout.h"
#include "vb/errors.h"
#include "vb/strings.h"

namespace korvale::shell {

namespace {

constexpr const char* kCrLf = "\r\n";

constexpr int kButtonWidth = 1335;
constexpr int kButtonHeight = 285;
// Leaves 15 twips under the 285 high buttons; the resize code gets the same value.
constexpr int kListTop = 300;

std::string help_title(const runtime::ShellValues& shell) {
    // The match is exact and case-sensitive; any other G_Spec gets the second title.
    return shell.G_Spec == "uxa" || shell.G_Spec == "pqm" ? "ｕｘａ のヘルプメッセージ" : "KORVALE のヘルプメッセージ";
}

}  // namespace

FormSelectDialog::FormSelectDialog(platform::Desktop& desktop, FormSelectHost host, FormSelectState& state)
    : host_(std::move(host)), state_(state), form_(desktop, "frmFormSlct") {
    using platform::ControlKind;
    ok_ = &form_.add(ControlKind::CommandButton, "OkBtm");
    cancel_ = &form_.add(ControlKind::CommandButton, "CanBtn");
    all_ = &form_.add(ControlKind::CommandButton, "AllBtn");
    help_btn_ = &form_.add(ControlKind::CommandButton, "HelpBtn");
    list_ = &form_.add(ControlKind::ListBox, "FormList");
    list_->MultiSelect(2);  // several forms may be chosen

    form_.Caption("生成処理の対象となるﾌｫｰﾑ系ﾓｼﾞｭｰﾙの選択");
    // The form sees keys before the focused list does, which the shortcuts in KeyDown depend on.
    form_.KeyPreview(true);
    form_.ControlBox(false);
    form_.MinButton(false);
    form_.MaxButton(false);
    form_.Move(0, 0, 5610, 3600);
    ok_->Caption("ＯＫ (Enter)");
    cancel_->Caption("ｷｬﾝｾﾙ (Esc)");
    all_->Caption("すべて選択");
    help_btn_->Caption("ヘルプ (F1)");
    ok_->Move(0, 0, kButtonWidth, kButtonHeight);
    cancel_->Move(1380, 0, kButtonWidth, kButtonHeight);
    all_->Move(2760, 0, kButtonWidth, kButtonHeight);
    help_btn_->Move(4140, 0, kButtonWidth, kButtonHeight);
    list_->Move(0, kListTop, 5490, 3000);

    // Clearing the flag at each showing keeps an earlier OK, given with nothing marked, from
    // turning a later cancel into an acceptance.
    form_.Activate = [this] {
        state_.G_FormSlctOk = false;
        focus_list();
    };
    form_.Resize = [this] { on_resize(); };
    form_.KeyDown = [this](int& keycode, int shift) {
        if (keycode == platform::vbKeyF1) {
            // Zeroing the key code stops the focused control from acting on the same key after the
            // shortcut has run.
            keycode = 0;
            // Shortcuts go through the button's click, so key and mouse share one handler.
            help_btn_->raise_click();
        } else if (keycode == platform::vbKeyA && shift == platform::vbCtrlMask) {
            keycode = 0;
            all_->raise_click();
        } else if (keycode == platform::vbKeyReturn) {
            keycode = 0;
            ok_->raise_click();
        } else if (keycode == platform::vbKeyEscape) {
            keycode = 0;
            cancel_->raise_click();
        }
    };
    ok_->Click = [this] {
        state_.G_FormSlctOk = true;
        form_.Hide();
    };
    // Takes the handler that OK has just been given, so this has to stay after that assignment.
    list_->DblClick = ok_->Click;
    // Leaves G_FormSlctOk False as Activate set it, which is how FormSlctInit recognises a cancel.
    cancel_->Click = [this] { form_.Hide(); };
    all_->Click = [this] {
        select_all();
        focus_list();
    };
    help_btn_->Click = [this] { show_help(); };
    for (platform::Control* button : {ok_, cancel_, all_, help_btn_}) {
        button->MouseUp = [this](int, int, float, float) { focus_list(); };
    }
}

bool FormSelectDialog::Selected(int i) const { return list_->Selected(i); }

void FormSelectDialog::Selected(int i, bool selected) { list_->Selected(i, selected); }

void FormSelectDialog::FormSlctAddItem(const std::string& Pm_Item) {
    std::string why;
    const std::string name = host_.FormObjNameGet(Pm_Item, why);
    // Upper-casing the bare file name makes the exclusion independent of folder and letter case. A
    // module without a name skips this test and keeps the reason the lookup gave.
    if (!name.empty() && vb::UCase(analysis::PathFileName(Pm_Item)) == "KM4417.FRM") {
        why = "KM4417.FRM は生成の対象になりません";
    } else if (!name.empty()) {
        // FormSlctGetItem splits the entry at this semicolon, so the two formats must change
        // together.
        list_->AddItem(name + "; " + Pm_Item);
        return;
    }
    passed_over_.push_back(Pm_Item + " (" + why + ")");
}

vb::Integer FormSelectDialog::FormSlctCount() const { return static_cast<vb::Integer>(list_->ListCount()); }

std::string FormSelectDialog::FormSlctPassedOver() const { return vb::Join(passed_over_, kCrLf); }

// The pointer stays on the entry found, so the caller must add 1 before asking again. With three
// entries and only entry 1 marked, 0 moves to 1 and returns its path; 2 then runs to 3 and returns
// "".
std::string FormSelectDialog::FormSlctGetItem(vb::Integer& SelectedFrmPointer) const {
    const vb::Integer count = FormSlctCount();
    if (SelectedFrmPointer < 0) SelectedFrmPointer = 0;
    while (SelectedFrmPointer < count && !Selected(SelectedFrmPointer)) ++SelectedFrmPointer;
    if (SelectedFrmPointer >= count) {
        SelectedFrmPointer = count;
        return {};
    }
    const std::string entry = list_->List(SelectedFrmPointer);
    // For "Form1; sub\A.frm" InStr gives 6, Mid from 7 gives " sub\A.frm", and Trim drops the
    // blank. Splitting at the first semicolon leaves later ones in the path intact.
    return vb::Trim(vb::Mid(entry, vb::InStr(entry, ";") + 1));
}

void FormSelectDialog::FormSlctPassOver(vb::Integer index) {
    if (index < 0 || index >= FormSlctCount()) return;
    // The mark disappears with the entry, so it is read before the removal. Afterwards the
    // following entries move down one, and the same index names the next form.
    if (Selected(index)) state_.G_FormsSelectedC -= 1;
    list_->RemoveItem(index);
}

void FormSelectDialog::FormSlctInit() {
    RunEnd& end = host_.end;
    const int count = list_->ListCount();
    if (end.shell.G_Batch) {
        // Marks are set in a batch run too, since FormSlctGetItem looks at nothing else.
        select_all();
        state_.G_FormsSelectedC = static_cast<vb::Integer>(count);
        return;
    }
    if (count == 0) {
        // Nothing to choose from: no form is chosen (asking would never end).
        state_.G_FormsSelectedC = 0;
        return;
    }
    // With a single form this mark alone makes the count 1, and the loop ends on its first pass
    // without a dialog.
    Selected(0, true);
    for (;;) {
        if (count > 1) {
            form_.desktop().MousePointer(platform::vbDefault);
            host_.restore_operable();
            if (!host_.banner_visible()) host_.help.hide();
            form_.Show(platform::vbModal);
            // The abort is logged before SessionFinish, and the exception then carries the exit
            // code out, so no caller goes on with a half-made choice.
            if (!state_.G_FormSlctOk) {
                analysis::LogAbort(end.log, end.G_ProjPath);
                SessionFinish(end, false);
                throw vb::ProgramEnd(runtime::kExitAborted);
            }
        }
        // Counted afresh from the marks on each pass; a total of 0 brings the message and then the
        // dialog again.
        vb::Integer chosen = 0;
        for (int i = 0; i < count; ++i) chosen += Selected(i) ? 1 : 0;
        state_.G_FormsSelectedC = chosen;
        if (state_.G_FormsSelectedC >= 1) return;
        analysis::MsgBoxLog(end.log,
                            std::string("生成対象のフォーム類が選択されていません。") + kCrLf + kCrLf +
                                "生成処理の対象となるフォーム類(一つまたは複数個)を選択してください。",
                            48);
    }
}

// G_FormsSelectedC keeps its old value here until the next FormSlctInit sets it.
void FormSelectDialog::clear() {
    form_.Hide();
    list_->Clear();
    passed_over_.clear();
}

void FormSelectDialog::select_all() {
    for (int i = 0; i < list_->ListCount(); ++i) Selected(i, true);
}

void FormSelectDialog::focus_list() { ListDialogFocus(*list_); }

void FormSelectDialog::show_help() {
    const std::string text =
        std::string("生成処理の対象となるフォーム類(一つまたは複数個)を選択してください。") + kCrLf + kCrLf +
        "矢印キーの押下やマウスでクリックする操作などで、フォーム類の名前を反転状態にすることで選択できます。" + kCrLf +
        "Shift キーを押しながら操作すると複数の選択が簡単にできます。" + kCrLf +
        "Ctrl＋ A で全てを選択することができます。" + kCrLf + kCrLf +
        "注意事項：一般ルーチンの宣言部の一覧（KORVALE イベントルーチン以外）を表示してチェックするには、全てを選択する"
        "ことが必要です。";
    runtime::QN_MsgBox(host_.end.log.box, text, 64, help_title(host_.end.shell));
    focus_list();
}

void FormSelectDialog::on_resize() { ListDialogResize(form_, *list_, kListTop, resizing_); }

}  // namespace korvale::shell
