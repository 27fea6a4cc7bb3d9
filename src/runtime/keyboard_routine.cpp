/*
 * Decides what a key pressed in an item does: move the caret, leave the item, edit the text,
 * scroll, or pass through to the control. QN_KeyDown takes the text and caret as they stand before
 * the key and hands them to a KeyCall, whose methods work from that snapshot. Arrow, Home and End
 * keys that leave the item go through leave, which records direction and destination in the screen
 * record, then moves the cursor itself or returns true so that the caller checks the typed text
 * first. Setting the key code to 0 keeps the control from acting on the key as well.
 */
#include "runtime/keyboard_routine.h"

#include <algorithm>

#include "platform/keys.h"
#include "runtime/commands.h"
#include "runtime/control_display.h"
#include "runtime/cursor.h"
#include "runtime/detail_rows.h"
#include "runtime/key_in.h"
#include "runtime/key_in_text.h"
#include "runtime/value_format.h"
#include "vb/strings.h"

namespace korvale::runtime {

namespace {

using platform::Control;
using platform::ControlKind;
using namespace keyin;
namespace keys = platform;

bool is_list_item(const QN_CP& cp) { return cp.TypeA == Cn_InputOnly || cp.TypeA == Cn_ListBox; }

// One call of the keyboard routine.
struct KeyCall {
    ScreenContext& sc;
    Control& Ct;
    Integer& KeyCode;
    QN_PP& pp;
    QN_CP& cp;
    std::string T;  // the control's text at entry
    int n = 0;      // its length
    int P = 0;      // the caret at entry

    bool limited() const { return pp.ArrowLimit != 0 || pp.AL; }
    bool right() const { return cp.Alignment == 1; }
    bool cls(std::string_view c) const { return in_class(sc, cp, c); }

    // Leaves the item: at once, or after the check of a typed value.
    Boolean leave(Integer direction, Integer dest) {
        KeyCode = 0;
        pp.CursorDirection = direction;
        pp.CursorDest = dest;
        // Text at Cn_Status1 has not been checked yet, so the move is left to the caller's check;
        // otherwise the cursor can go now.
        if (cp.StatusC == Cn_Status1) return true;
        QN_CursorSkip(sc);
        return false;
    }
    // Leaves, unless the arrow keys never leave the item on this screen.
    Boolean leave_unless_limited(Integer direction, Integer dest) {
        if (limited()) return nothing();
        return leave(direction, dest);
    }
    Boolean stay(int x) {
        // The selection length is Override itself: 1 selects the character to be overwritten, 0
        // leaves a bare caret.
        write_caret(pp, Ct, std::clamp(x, 0, n), pp.Override);
        KeyCode = 0;
        return false;
    }
    Boolean nothing() {
        KeyCode = 0;
        return false;
    }

    // The whole text is selected as a focus selection (not just the one
    // character that overwrite mode selects).
    bool whole_selected() const {
        const int sl = Ct.SelLength();
        // In overwrite mode a selected one-character text is taken for the overwrite selection, so
        // it does not count as wholly selected.
        return !(pp.Override == 1 && sl == 1) && pp.SelValid != 0 && n > 0 && sl == n;
    }

    Boolean right_key() {
        pp.CursorDirection = Cn_Direction1;
        if (is_list_item(cp)) return leave(Cn_Direction1, 6);
        const int O = pp.Override;
        if (whole_selected()) {
            // With O 0 this is behind the last character, with O 1 on it.
            if (right()) return stay(n - O);
            // Searches from the right for the last non-blank class character and stops behind it:
            // for "AB  " without overwrite, i goes 3, 2, 1 and the caret lands at 2.
            for (int i = std::min(n - O, n - 1); i >= 0; --i) {
                const std::string c = at(T, i);
                if (c != " " && cls(c)) return stay(i + 1);
            }
            return stay(0);
        }
        if (P >= n) return leave_unless_limited(Cn_Direction1, 6);
        if (P <= n - 2 || (n <= 1 && cp.MaxLength > 0)) {
            int x = P;
            // Steps over characters outside the class: in "12/34" with a class of digits, P 1
            // passes the slash at 2 and stops at 3. A blank directly after a class character is a
            // stop as well.
            for (;;) {
                ++x;
                if (x > n - 1) return leave_unless_limited(Cn_Direction1, 6);
                const std::string c = at(T, x);
                const std::string b = at(T, x - 1);
                if (cls(c)) return stay(x);
                if (c == " " && cls(b)) return stay(x);
                if (c == " " && cp.FixedFormat == 1) return stay(x);
                // A blank has been passed without meeting a class character and the class takes no
                // blanks, so there is no further stop in the item.
                if (b == " " && !cls(" ")) return leave_unless_limited(Cn_Direction1, 6);
            }
        }
        // The caret is on the last character.
        if (right() || cp.MaxLength == 0) return stay(n);
        // When overwriting, the last character is the last place to type, so Right leaves;
        // otherwise the caret may still go behind the text.
        if (O == 1 && !limited()) return leave(Cn_Direction1, 6);
        if (cls(at(T, n - 1))) return stay(n);
        return nothing();
    }

    Boolean left_key() {
        pp.CursorDirection = Cn_Direction2;
        if (is_list_item(cp)) return leave(Cn_Direction2, 7);
        const int O = pp.Override;
        if (whole_selected()) {
            if (!right()) return stay(0);
            for (int i = 0; i <= std::min(n - O, n - 1); ++i) {
                if (cls(at(T, i))) return stay(i);
            }
            return stay(n - O);
        }
        if (P >= n && n > 0) {
            // Coming from behind the text switches overwrite on, so that stay selects the last
            // character: with n 4 the selection starts at 3 and is 1 long.
            pp.Override = 1;
            return stay(n - 1);
        }
        if (P > 0) {
            int x = P;
            while (x > 0) {
                const std::string c = at(T, x - 1);
                --x;
                if (cls(c)) return stay(x);
            }
        }
        // Reached at position 0, or when nothing to the left belongs to the class.
        return leave_unless_limited(Cn_Direction2, 7);
    }

    Boolean enter_key() {
        pp.CursorDirection = Cn_Direction1;
        KeyCode = 0;
        const Integer Tx = pp.Tx;
        // Only detail rows need the row handling below; elsewhere Enter just asks the caller for
        // the check, with CursorDest still 0 from QN_KeyDown.
        if (Tx < pp.BodyTx || Tx >= pp.EBodyTx) return true;
        const int DeC = (pp.ActiveDe >= 0 || !pp.DeApendable) ? 1 : 0;
        if (pp.De > pp.LastDe - DeC) {
            // A row beyond the rows that may hold data: back up one row.
            pp.CursorDirection = Cn_Direction4;
            QN_CursorUp(sc, Tx);
            return false;
        }
        // The row being added is no longer blank, so it gives up its active state before the
        // caller checks the item.
        if (pp.De == pp.ActiveDe && !QN_IsClearedDe(sc, pp.De)) {
            pp.ActiveDe = -1;
            QN_ScrlMax(sc.rsmr, pp);
        }
        return true;
    }

    Boolean delete_key(std::string& TA) {
        // Cleared before the tests, so a refused Delete does not reach the control either.
        KeyCode = 0;
        const std::string letter = class_letter(cp);
        if (letter == "-" || cp.TypeA != Cn_NormalOrV) return false;
        if (QN_GetInOutMode(cp.InOutMode, pp.Mode) < Cn_InOutMode2 || !QN_IsEnable(cp.BlockNo, pp.ActiveBlockNo)) {
            return false;
        }
        const int w = cp.MaxLength;
        const bool numeric = QN_Numerical(cp.FormatClass);
        const int sl = Ct.SelLength();
        std::string t = T;
        int p = P;
        bool caret_to_end = false;

        if (cp.FixedFormat == 1) {
            // A fixed format keeps its display width: the character turns into blanks, which needs
            // a class that takes a blank, and the caret moves on to the next class position.
            if (!cls(" ")) return false;
            if (p < length(t)) t = replace_at(t, p, blanks_of(at(t, p)));
            int q = p + 1;
            while (q < length(t) && !cls(at(t, q))) ++q;
            p = std::min(q, length(t));
        } else if (sl == n && n > 0) {
            t = vb::Space(w);
            if (right() && (cp.FixedFormat == 1 || pp.SelValid == 0)) p = w;
        } else if (w == 0) {
            t = erase_at(t, p);
        } else if (right()) {
            int del = p;
            // Without a selection, Delete in a right-aligned number removes the character to the
            // left of the caret.
            if (numeric && sl == 0 && p > 0) del = p - 1;
            const std::string removed = at(t, del);
            if (numeric && removed == ".") {
                // The value without its point must still fit.
                Integer fraction = 0;
                const std::string rest = erase_at(t, del);
                const Variant v = QN_Val(sc.sound, cp, rest, fraction);
                const std::string f = vb::Trim(QN_Format(cp, v, fraction, false));
                const bool sign_missing = is_signed_type(cp) && vb::InStr(f, "-") == 0;
                // Keeps one column for a minus sign that is not there yet: if a signed item with
                // MaxLength 5 formats to "1,234", width 5 exceeds 4 and the deletion is refused.
                if (width(f) > w - (sign_missing ? 1 : 0)) {
                    sc.sound.Beep();
                    return false;
                }
            }
            // Padding on the left holds the rest against the right edge: "  123" without the 2
            // becomes "   13".
            if (!removed.empty()) t = blanks_of(removed) + erase_at(t, del);
            int q = p;
            while (q < n && !cls(at(T, q))) ++q;
            p = q;
            if (numeric && !vb::Trim(t).empty()) {
                const std::string s = vb::Replace(vb::Trim(t), ",", "");
                // A remainder that is no number, such as a lone sign, is not cleared here, while
                // one equal to zero is: "10" without its 1 leaves "0", which empties the text.
                // Both send the caret to the end.
                if (!vb::IsNumeric(Variant(s))) {
                    caret_to_end = true;
                } else if (vb::CDbl(Variant(s)) == 0.0) {
                    t.clear();
                    caret_to_end = true;
                }
            }
        } else {
            const std::string removed = at(t, p);
            // Left-aligned text is padded at the end instead, so the characters behind the caret
            // close up.
            t = erase_at(t, p) + blanks_of(removed);
            if (numeric && !vb::Trim(t).empty()) {
                const std::string s = vb::Replace(vb::Trim(t), ",", "");
                if (vb::IsNumeric(Variant(s)) && vb::CDbl(Variant(s)) == 0.0) t.clear();
            }
        }

        // The edited text goes through value and format again, so TA, not t, is what is shown and
        // handed back. Its length can differ from that of t, which is why the caret is clamped to
        // TA.
        const Variant v = QN_Val3(sc.sound, cp, t);
        TA = QN_Format(cp, v, cp.FractionC, false);
        if (caret_to_end) p = length(TA);
        pp.MaskMode = true;
        Ct.Text(TA);
        Ct.SelStart(std::clamp(p, 0, length(TA)));
        QN_SetSelLen(sc, cp, Ct);
        pp.MaskMode = false;
        pp.InitValStatus = Cn_ModeDataChanged;
        // Marks the text as typed but unchecked, which makes a later leave return true.
        cp.StatusC = Cn_Status1;
        show_typing_colours(pp, cp, Ct);
        return false;
    }

    Boolean insert_key() {
        if (class_letter(cp) == "1" || is_list_item(cp)) return false;
        pp.Override = pp.Override == 1 ? 0 : 1;
        if (cp.TypeA == Cn_NormalOrV) {
            int start = Ct.SelStart();
            // Overwriting needs a character to select, so a caret behind left-aligned text steps
            // back onto the last one.
            if (!right() && pp.Override == 1 && P == n && n > 0) start = n - 1;
            write_caret(pp, Ct, start, pp.Override);
        }
        KeyCode = 0;
        return false;
    }
};

}  // namespace

Boolean QN_KeyDown(ScreenContext& sc, Control& Ct, Integer& Pm_KeyCode, Integer Pm_Shift, std::string& Pm_TA) {
    QN_PP& pp = sc.pp();
    pp.EditText = false;
    QN_CP& cp = sc.cp(pp.Px);
    const std::string T = text_of(Ct);
    // List and output-only items have no caret to read and start with P 0.
    const bool caret_item = !is_list_item(cp) && cp.TypeA != Cn_OutputOnly;
    KeyCall call{sc, Ct, Pm_KeyCode, pp, cp, T, length(T), caret_item ? Ct.SelStart() : 0};
    pp.CursorDest = 0;
    if (!pp.Operable) {
        Pm_KeyCode = 0;
        return false;
    }

    const int key = Pm_KeyCode;
    const int shift = Pm_Shift;
    // No modifier at all, so a combination such as Shift+Right drops through the switch and keeps
    // its key code unless the item is input-only.
    const bool plain = shift == 0;
    const bool ctrl = shift == keys::vbCtrlMask;

    switch (key) {
        case keys::vbKeyUp:
            // Up and Down leave the item even under ArrowLimit or AL, which hold back only the
            // plain Right and Left keys.
            if (plain) return call.leave(Cn_Direction4, 4);
            if (ctrl) return call.leave(Cn_Direction1, 2);
            break;
        case keys::vbKeyDown:
            if (plain) return call.leave(Cn_Direction3, 5);
            if (ctrl) return call.leave(Cn_Direction2, 3);
            break;
        case keys::vbKeyRight:
            if (plain) return call.right_key();
            if (ctrl) return call.leave(Cn_Direction1, 6);
            break;
        case keys::vbKeyLeft:
            if (plain) return call.left_key();
            if (ctrl) return call.leave(Cn_Direction2, 7);
            break;
        case keys::vbKeyReturn:
        case keys::vbKeyExecute:
            if (plain) return call.enter_key();
            break;
        case keys::vbKeyHome:
            // The same request as Ctrl+Up; only Shift blocks it, so Ctrl+Home works too.
            if ((shift & keys::vbShiftMask) == 0) return call.leave(Cn_Direction1, 2);
            break;
        case keys::vbKeyEnd:
            if ((shift & keys::vbShiftMask) == 0) return call.leave(Cn_Direction2, 3);
            break;
        case keys::vbKeyPageDown:
            if (plain) {
                // Consumed even when nothing can scroll. Otherwise the target is one page on:
                // TopDe 5 and ScrlMaxL 5 ask for row 10.
                Pm_KeyCode = 0;
                if ((pp.ScrollObject & 1) != 0 && pp.MaxDspC > 0) {
                    QN_Scrl(sc, static_cast<Integer>(pp.TopDe + pp.ScrlMaxL), true);
                }
                return false;
            }
            break;
        case keys::vbKeyPageUp:
            if (plain) {
                Pm_KeyCode = 0;
                if ((pp.ScrollObject & 1) != 0) QN_Scrl(sc, static_cast<Integer>(pp.TopDe - pp.ScrlMaxL), true);
                return false;
            }
            break;
        case keys::vbKeyProcessKey:
            // The input method has taken this key, so the key code stays as it is; EditText holds
            // until the next key resets it.
            pp.EditText = true;
            return false;
        case keys::vbKeyDelete:
            if (shift == 0 || shift == keys::vbShiftMask || shift == keys::vbCtrlMask) return call.delete_key(Pm_TA);
            break;
        case keys::vbKeyInsert:
            return call.insert_key();
        default:
            if (key >= keys::vbKeyF1 && key <= keys::vbKeyF12) {
                QN_FuncKey(sc, static_cast<Integer>(key), static_cast<Integer>(shift));
                Pm_KeyCode = 0;
                return false;
            }
            break;
    }
    // Keys that fall out of the switch do not reach an input-only control.
    if (cp.TypeA == Cn_InputOnly) Pm_KeyCode = 0;
    return false;
}

}  // namespace korvale::runtime
