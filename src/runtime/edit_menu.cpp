/*
 * Works out which Edit menu entries apply to the current item and carries out cut, copy and paste
 * on the active control. The state function only reads the item's cell, the controls and the
 * clipboard, while the commands change them. Cut and copy act on text boxes of any kind; paste
 * separates item controls, whose text is checked and fitted, from other boxes. The commands do not
 * consult the menu state, so each makes its own test of the active control.
 */
#include "runtime/edit_menu.h"

#include <algorithm>
#include <string>

#include "runtime/constants.h"
#include "runtime/editing_commands.h"
#include "runtime/key_in.h"
#include "runtime/value_format.h"
#include "vb/display_width.h"
#include "vb/strings.h"

namespace korvale::runtime {

namespace {

// Null counts as no text box, so callers may pass a missing active control.
bool is_text_box(const platform::Control* c) { return c != nullptr && c->Kind() == platform::ControlKind::TextBox; }

}  // namespace

EditMenuState QN_EditMenuState(ScreenContext& sc, bool in_item, const platform::Control* item,
                               const platform::Control* active, platform::Clipboard& clipboard) {
    EditMenuState state;
    // Outside an item every entry stays off and PP.Px is not used as an index.
    if (!in_item) return state;
    const QN_PP& pp = sc.pp();
    const QN_CP& cp = sc.cp(pp.Px);
    const bool enterable = QN_GetInOutMode(cp.InOutMode, pp.Mode) >= 2 && QN_IsEnable(cp.BlockNo, pp.ActiveBlockNo);
    // Selected text counts only in an item of type Cn_NormalOrV whose whole text QN_Val5 can turn
    // into a value.
    const bool selection = item != nullptr && cp.TypeA == Cn_NormalOrV && item->SelLength() > 0 &&
                           !QN_Val5(sc.sound, cp, item->Text()).is_null();
    const bool writable = enterable && cp.FixedFormat != 1;

    state.clear_item = enterable && cp.StatusC < Cn_Status8;
    state.copy = selection;
    state.cut = selection && writable;
    state.paste = is_text_box(active) && clipboard.GetFormat(platform::vbCFText) && writable;
    if (enterable) {
        // Up to status 2 the item can always be restored. Above that there must be a former
        // status, and the former value or status must differ from the present one; values are
        // compared only when neither is Null.
        if (cp.StatusC <= Cn_Status2) {
            state.undo_item = true;
        } else if (cp.ExStatus != 0) {
            state.undo_item = cp.CuVal.is_null() != cp.ExVal.is_null() || cp.ExStatus != cp.StatusF ||
                              (!cp.CuVal.is_null() && !cp.ExVal.is_null() && !same_value(cp.CuVal, cp.ExVal));
        }
    }
    return state;
}

void QN_EditCopy(const platform::Control* active, platform::Clipboard& clipboard) {
    clipboard.Clear();
    if (is_text_box(active)) clipboard.SetText(active->SelText());
}

void QN_EditCut(ScreenContext& sc, platform::Control* active, platform::Clipboard& clipboard) {
    // Without a selection the clipboard keeps its content, unlike in QN_EditCopy, which empties it
    // first.
    if (!is_text_box(active) || active->SelLength() <= 0) return;
    clipboard.Clear();
    clipboard.SetText(active->SelText());
    const std::string text = active->Text();
    const std::string before = vb::Left(text, active->SelStart());
    // SelStart counts from 0 but Mid from 1, hence the added 1. Cutting two characters at SelStart
    // 1 from ABCDE joins A with the text from position 4, giving ADE.
    const std::string after = vb::Mid(text, active->SelStart() + active->SelLength() + 1);
    active->Text(before + after);
    if (vb::Trim(active->Text()).empty()) QN_ClearItm(sc, false);
}

void QN_EditPaste(ScreenContext& sc, platform::Control* active, platform::Clipboard& clipboard,
                  int first_other_tab) {
    if (!is_text_box(active)) return;
    const std::string text = clipboard.GetText();
    if (active->MaxLength() == 0 || active->TabIndex() >= first_other_tab) {
        active->SelText(text);
        return;
    }
    QN_PP& pp = sc.pp();
    // An item control's tab index is its Tx, from which its cell becomes the current item.
    pp.Px = QN_Px(pp, static_cast<Integer>(active->TabIndex()));
    QN_CP& cp = sc.cp(pp.Px);
    std::string checked;
    // The text is checked in full before the control changes, so one refused character leaves the
    // item's text as it was.
    for (const char32_t ch : vb::to_code_points(text)) {
        std::string one = vb::from_code_points(std::u32string(1, ch));
        if (!QN_KeyInOkChar(sc, one, cp.KeyInOkClass)) {
            sc.sound.Beep();
            return;
        }
        checked += one;
    }
    const auto width = static_cast<vb::Long>(active->MaxLength() - Cn_Surplus4);
    const bool right = cp.Alignment == 1;
    // Too long a text loses the end away from its alignment: with width 6, 12345678 becomes 345678
    // right-aligned and 123456 left-aligned. A right-aligned 123 gets three leading blanks.
    const std::string part = right ? vb::RightWid(checked, width) : vb::LeftWid(checked, width);
    const std::string blanks = vb::Space(std::max<vb::Long>(0, width - vb::LenWid(part)));
    // The input mark is set first, so anything reacting to the text change already finds it.
    cp.CIn = Cn_ChrInput;
    active->Text(right ? blanks + part : part + blanks);
    if (right) {
        active->SelStart(static_cast<int>(width));
        active->SelLength(pp.Override);
    }
}

}  // namespace korvale::runtime
