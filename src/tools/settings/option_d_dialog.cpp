/*
 * Builds and runs a dialog of ten check boxes that edit the characters of one option string. The
 * constructor lays out the controls and ties their events to the methods; the string is held by
 * reference, so its owner must outlive the dialog. OK writes the boxes into the string, cancel
 * refills the boxes from it, and both call on_close_ and then hide the form, which keeps its
 * controls for the next showing.
 */
#include "tools/settings/option_d_dialog.h"

#include <array>

#include "platform/keys.h"
#include "tools/settings/settings_fields.h"
#include "vb/errors.h"

namespace korvale::tools {

using platform::Control;
using platform::ControlKind;

namespace {

// Index 0 is Aux1; the same index selects the check box and the character in G_Auxili.
constexpr std::array<const char*, 10> kCaptions = {
    "Aux1 (サポートシステムとの結合)",   "Aux2 (ﾌｧﾝｸｼｮﾝｷｰでフォーカス移動)", "Aux3 (Tab ｷｰによるﾙｰﾌﾟ状のｶｰｿﾙ移動)",
    "Aux4 (ｸﾗｲｱﾝﾄ ID 取得)",           "Aux5 (画面位置情報の取得と設定)",  "Aux6 (プログラム終了時の通常処理)",
    "Aux7 (ﾀｲﾄﾙﾊﾞｰの [Ｘ] ﾎﾞﾀﾝの無効化)", "Aux8 (表示/非表示制御を項目ごとに)", "Aux9 (初期化時のプロテクト解除)",
    "Aux10 (空の明細行が複数存在してよい)",
};

}  // namespace

OptionDDialog::OptionDDialog(platform::Desktop& desktop, std::string& G_Auxili, std::function<void()> on_close)
    : G_Auxili_(G_Auxili), on_close_(std::move(on_close)), form_(desktop, "frmOptionD") {
    form_.Caption("ｒｖ３８システム向け固有仕様の詳細");
    form_.ControlBox(false);
    form_.MinButton(false);
    form_.MaxButton(false);
    form_.Move(0, 0, 4800, 4500);
    int top = 120;
    for (int i = 0; i < 10; ++i) {
        // The note stands above Aux4 to Aux6, indexes 3 to 5, the boxes that dependent_boxes
        // switches.
        if (i == 3) {
            Control& note = form_.add(ControlKind::Label, "lblAux1Only");
            note.Caption("(以下の３つは、Aux1 がオンのときにだけ有効)");
            note.Move(120, top, 4500, 255);
            top += 300;
        }
        Control& box = form_.add(ControlKind::CheckBox, "Auxili", i);
        box.Caption(kCaptions[static_cast<std::size_t>(i)]);
        box.Move(120, top, 4500, 285);
        box.Enabled(i < 6);  // Aux7 .. Aux10 disabled as designed
        box.Click = [this] {
            dependent_boxes();
            focus_ok();
        };
        box.MouseUp = [this](int, int, float, float) { focus_ok(); };
        top += 300;
        if (i == 0 || i == 1 || i == 2 || i == 5) {
            form_.add(ControlKind::Line, "Line", i).Move(120, top, 4500, 0);
            top += 60;
        }
    }
    ok_ = &form_.add(ControlKind::CommandButton, "cmbSelect");
    ok_->Caption("ＯＫ(Enter)");
    ok_->Move(120, top + 60, 2000, 375);
    cancel_ = &form_.add(ControlKind::CommandButton, "cmbNoSelect");
    cancel_->Caption("ｷｬﾝｾﾙ (Esc)");
    cancel_->Move(2400, top + 60, 2000, 375);
    ok_->Click = [this] { cmbSelect_Click(); };
    cancel_->Click = [this] { cmbNoSelect_Click(); };
    form_.Activate = [this] { Form_Activate(); };
    // Enter presses the default button, Esc the cancel button.
    form_.KeyPreview(true);
    form_.KeyDown = [this](int& keycode, int shift) {
        if (shift != 0) return;
        if (keycode == platform::vbKeyReturn) {
            // Cleared so that the key counts as used up and does not also act on the control that
            // has the focus.
            keycode = 0;
            ok_->raise_click();
        } else if (keycode == platform::vbKeyEscape) {
            keycode = 0;
            cancel_->raise_click();
        }
    };
}

void OptionDDialog::dependent_boxes() {
    const bool aux1 = Auxili(0).Value() == platform::vbChecked;
    // Only the enabling changes: a checked Aux4 stays checked when Aux1 is switched off, and OK
    // still reads it.
    for (int i = 3; i <= 5; ++i) Auxili(i).Enabled(aux1);
}

void OptionDDialog::focus_ok() {
    try {
        ok_->SetFocus();
    } catch (const vb::VbError&) {
    }
}

void OptionDDialog::Form_Activate() {
    dependent_boxes();
    // The constructor leaves this box enabled; it is locked here at each activation.
    Auxili(1).Enabled(false);
    focus_ok();
}

void OptionDDialog::cmbSelect_Click() {
    std::array<bool, 10> boxes{};
    // Disabled boxes are read as well, so their values take part in the new string.
    for (int i = 0; i < 10; ++i) boxes[static_cast<std::size_t>(i)] = Auxili(i).Value() != 0;
    G_Auxili_ = OptionChars(G_Auxili_, boxes);
    if (on_close_) on_close_();
    form_.Hide();
}

void OptionDDialog::cmbNoSelect_Click() {
    for (int i = 0; i < 10; ++i) {
        // The string may be shorter than ten: with 4 characters, boxes 4 to 9 get an empty
        // setting. Without the size check, substr would throw from index 5 on.
        const std::string c = G_Auxili_.size() > static_cast<std::size_t>(i) ? G_Auxili_.substr(i, 1) : "";
        Auxili(i).Value(CheckFromSetting(c));
    }
    if (on_close_) on_close_();
    form_.Hide();
}

}  // namespace korvale::tools
