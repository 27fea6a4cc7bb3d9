/*
 * Shows the data type names in a small modal window beside the type cell of the current row and
 * passes the choice back through SlistCom of the screen record. Each activation places the window,
 * refills the list and preselects the cell's present type. A double click, the select button or
 * Enter stores the marked name, while the cancel button or Esc stores Null. The window is then
 * hidden, which ends the modal Show in BD_TypeNm_SList.
 */
#include "shell/type_list_dialog.h"

#include "platform/keys.h"
#include "runtime/constants.h"
#include "vb/display_width.h"
#include "vb/errors.h"
#include "vb/strings.h"

namespace korvale::shell {

namespace {

constexpr int kWidth = 810;
constexpr int kButtonHeight = 315;
constexpr int kListHeight = 1005;
constexpr int kListHeightWvk = 1785;
// List, two buttons and 15 to spare: 1005 + 630 + 15 = 1650. The wvk height follows the same sum,
// 1785 + 630 + 15 = 2430, so a changed list or button height must be carried over there by hand.
constexpr int kFormHeight = kListHeight + 2 * kButtonHeight + 15;
constexpr int kFormHeightWvk = 2430;
// VB colours keep blue in the highest byte and red in the lowest, hence cyan and not yellow.
constexpr long kListBack = 0xFFFF00;  // cyan

}  // namespace

// The order is the order shown, and prepare() finds the preselection by exact text, so a name must
// be spelt as it stands in the type cell.
std::vector<std::string> TypeListNames(const std::string& G_Spec) {
    if (G_Spec == "wvk") return {"数値", "字数値", "符数", "符字数", "コード", "日付", "時刻", "名称", "メモ"};
    return {"数値", "コード", "日付", "名称", "メモ"};
}

// The handlers capture this, so the dialog must stay at its address once it is built.
TypeListDialog::TypeListDialog(platform::Desktop& desktop, TypeListHost host)
    : form_(desktop, "frmTypeNm"), host_(host) {
    using platform::ControlKind;
    list_ = &form_.add(ControlKind::ListBox, "SL_List");
    select_ = &form_.add(ControlKind::CommandButton, "CM_Select");
    cancel_ = &form_.add(ControlKind::CommandButton, "CM_NoSelect");
    list_->BackColor(kListBack);
    select_->Caption("選択");
    cancel_->Caption("ｷｬﾝｾﾙ");
    // No caption and no control box: no title bar.
    form_.Caption("");
    form_.ControlBox(false);
    form_.MinButton(false);
    form_.MaxButton(false);
    form_.KeyPreview(true);

    // The dialog is hidden after use, not unloaded, so Load alone would leave an old place and
    // selection; Activate therefore prepares again.
    form_.Load = [this] { prepare(); };
    form_.Activate = [this] {
        chosen_ = false;
        prepare();
        focus_list();
    };
    // Enter and Esc press the default and the cancel button.
    form_.KeyDown = [this](int& keycode, int) {
        // Zeroing the key code consumes the key, so the control with the focus does not act on it
        // as well.
        if (keycode == platform::vbKeyReturn) {
            keycode = 0;
            select_->raise_click();
        } else if (keycode == platform::vbKeyEscape) {
            keycode = 0;
            cancel_->raise_click();
        }
    };
    // Only stores the choice; chosen_ then lets MouseUp tell this release from that of a single
    // click, which keeps the dialog open.
    list_->DblClick = [this] { choose(); };
    // The release of the double click closes the dialog.
    list_->MouseUp = [this](int, int, float, float) {
        if (chosen_) form_.Hide();
    };
    select_->Click = [this] {
        choose();
        form_.Hide();
    };
    cancel_->Click = [this] {
        // Null tells the caller that nothing was chosen.
        host_.pp.SlistCom = vb::Variant::null();
        form_.Hide();
    };
    select_->MouseUp = [this](int, int, float, float) { focus_list(); };
    cancel_->MouseUp = [this](int, int, float, float) { focus_list(); };
}

void TypeListDialog::prepare() {
    platform::Form& main = host_.main_form;
    const runtime::QN_PP& pp = host_.pp;
    const bool wvk = host_.G_Spec == "wvk";

    platform::Control* first = main.find("BD_TypeNm", 0);
    const int shown_row = pp.De - pp.TopDe;
    // The row's own type box; a row that is not shown leaves the place of the
    // first row and no preselection.
    platform::Control* box = main.find("BD_TypeNm", shown_row);

    form_.Width(kWidth);
    form_.Left((first ? first->Left() : 0) + main.Left() + 60);
    if (box) box->BackColor(runtime::Cn_ClBrightON);

    const int box_top = (box ? box->Top() : first ? first->Top() : 0) + main.Top();
    const int last_row_below = wvk ? 4 : 6;
    // Opens below the cell for the upper rows and above it for the lower ones. In wvk, shown row 4
    // still opens 900 below and row 5 opens 1800 above; the shorter list of the other editions
    // allows below up to row 6.
    if (shown_row <= last_row_below) {
        form_.Top(box_top + 900);
    } else {
        form_.Top(box_top - (wvk ? 1800 : 1040));
    }

    const int list_height = wvk ? kListHeightWvk : kListHeight;
    list_->Move(0, 0, kWidth, list_height);
    select_->Move(0, list_height, kWidth, kButtonHeight);
    cancel_->Move(0, list_height + kButtonHeight, kWidth, kButtonHeight);
    form_.Height(wvk ? kFormHeightWvk : kFormHeight);

    // Load and Activate both come through here, so without clearing the names would be listed
    // twice.
    list_->Clear();
    const std::vector<std::string> names = TypeListNames(host_.G_Spec);
    for (const std::string& n : names) list_->AddItem(n);

    const std::string current = box ? vb::Trim(box->Text()) : std::string();
    // An empty or unknown type leaves the first name selected.
    int selected = 0;
    for (int i = 0; i < static_cast<int>(names.size()); ++i) {
        if (names[static_cast<std::size_t>(i)] == current) {
            selected = i;
            break;
        }
    }
    list_->ListIndex(selected);
}

// Accepts the choice only while the main screen's active control is in the type column; otherwise
// it beeps and leaves SlistCom and chosen_ as they were.
void TypeListDialog::choose() {
    const platform::Form& main = host_.main_form;
    const runtime::QN_PP& pp = host_.pp;
    const platform::Control* active = main.ActiveControl();
    const platform::Control* first = main.find("BD_TypeNm", 0);
    bool in_type_column = false;
    if (active && first && pp.BodyN > 0) {
        const int index = active->TabIndex();
        // Reduces both tab indexes to a column within a body row. With BodyTx 7, BodyN 15 and the
        // first type box at 12, the column is 5; an active control at 42 gives 35 % 15 = 5 and
        // matches, one at 43 gives 6 and does not. The BodyN test above prevents a division by
        // zero.
        const int column = first->TabIndex() - pp.BodyTx;
        in_type_column = index >= pp.BodyTx && index < pp.TailTx && column >= 0 &&
                         (index - pp.BodyTx) % pp.BodyN == column % pp.BodyN;
    }
    if (!in_type_column || list_->ListIndex() < 0) {
        host_.sound.Beep();
        return;
    }
    // Cuts by display width, where a full-width character takes two columns; the longest names
    // have three characters, 6 columns, and fit into the 8.
    host_.pp.SlistCom = vb::Variant(vb::MidWid(list_->List(list_->ListIndex()), 1, 8));
    chosen_ = true;
}

void TypeListDialog::focus_list() {
    try {
        list_->SetFocus();
    } catch (const vb::VbError&) {
        // The list cannot take the focus now (the dialog is closing).
    }
}

// Show returns once the dialog is hidden. The handlers write to the host's record and the result
// is read from pp, so both must be the same record.
vb::Variant BD_TypeNm_SList(TypeListDialog& dialog, runtime::QN_PP& pp) {
    dialog.form().Show(platform::vbModal);
    return pp.SlistCom;
}

}  // namespace korvale::shell
