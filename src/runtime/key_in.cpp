/*
 * Turns key presses and text changes in an item's control into a text of the item's width, a caret
 * position and a parsed value. On focus QN_GotFocus sets PP.Override and PP.SelValid, which later
 * decide whether one character, the whole text or nothing is selected. QN_KeyPress then filters a
 * character, arranges the selection and sets cp.CIn; the control types the character itself, and
 * QN_Change fits, parses and reformats the result. Backspace is the exception: it is carried out
 * here in full and the key is dropped. cp.TpStr holds the text last left in the control, so
 * QN_Change can compare against it or restore from it.
 */
#include "runtime/key_in.h"

#include <algorithm>
#include <array>

#include "runtime/control_display.h"
#include "runtime/key_in_text.h"
#include "runtime/system_error.h"
#include "runtime/value_format.h"
#include "vb/cp932.h"
#include "vb/display_width.h"
#include "vb/errors.h"
#include "vb/strings.h"

namespace korvale::runtime {

namespace {

using platform::Control;
using platform::ControlKind;
using namespace keyin;

bool is_digit(char32_t c) { return c >= U'0' && c <= U'9'; }
bool is_upper(char32_t c) { return c >= U'A' && c <= U'Z'; }
bool is_lower(char32_t c) { return c >= U'a' && c <= U'z'; }
// The test for an empty ch keeps "no character" from counting as a member, whatever the search
// makes of an empty text.
bool one_of(std::string_view set, std::string_view ch) {
    return !ch.empty() && vb::InStr(set, ch) > 0;
}

// Half-width katakana "｡" to "ﾟ" (code page 932 bytes A1 to DF).
bool is_half_kana(Integer code) { return code >= 0xA1 && code <= 0xDF; }

constexpr std::string_view kEras = "明大昭平";

// This is a substring search, so it decides correctly only for a single character, which is what
// the callers pass.
bool is_era(std::string_view ch) { return one_of(kEras, ch); }

bool right_aligned(const QN_CP& cp) { return cp.Alignment == 1; }
bool ordinary(const QN_CP& cp) { return cp.TypeA == Cn_NormalOrV; }
bool has_point(std::string_view s) { return vb::InStr(s, ".") > 0; }

// ---- Caret placement ------------------------------------------------------------

// Where the caret goes when an ordinary item gets the focus or is clicked.
void place_caret(ScreenContext& sc, QN_CP& cp, Control& Ct) {
    QN_PP& pp = sc.pp();
    // When typing is to replace the whole text, the caret belongs at the front even in a
    // right-aligned item, because the selection is laid from there.
    if (!right_aligned(cp) || (pp.Override == 1 && pp.SelValid != 0)) {
        write_caret(pp, Ct, 0, 0);
        return;
    }
    const std::string T = text_of(Ct);
    // A blank text of the item's width counts as text: its caret, too, goes to
    // the right end, where digits are entered.
    if (T.empty()) {
        write_caret(pp, Ct, 0, 0);
        return;
    }
    int pos;
    if (pp.SetCursorRR) {
        const std::string fit = cp.MaxLength > 0 ? vb::LeftWid(T, cp.MaxLength) : T;
        // In overwrite mode the caret stands on the last character, in insert mode behind it: for
        // "  123" that is 4 with Override 1 and 5 with Override 0.
        pos = length(fit) - pp.Override;
    } else {
        const int n = length(T);
        // The last character is the fallback; otherwise the first one the class accepts wins. With
        // a digits-only class, "  123" gives 2.
        pos = n - 1;
        for (int i = 0; i < n; ++i) {
            if (in_class(sc, cp, at(T, i))) {
                pos = i;
                break;
            }
        }
    }
    write_caret(pp, Ct, std::max(pos, 0), 0);
}

// The consistency of the focused control with PP.Px, by part.
void check_control_matches(const QN_PP& pp, const QN_CP& cp, const Control& Ct) {
    const int Px = pp.Px;
    const int ti = Ct.TabIndex();
    if (Px < pp.BodyPx) {
        // Option button items are exempt from the rule that the tab index equals Px.
        const bool option = cp.TypeA == Cn_OptionButtonH || cp.TypeA == Cn_OptionButtonC;
        if (!option && ti != Px) QN_SystemError("QN_GotFocus に", 140);
    } else if (Px < pp.EBodyPx) {
        // The body shows a scrolled window of rows, so the control's place is converted to an item
        // index. With BodyN 3, BodyV 4, TopDe 5 and BodyPx 10, r = 7 is screen row 2, column 1;
        // data row 7 then gives 7 * 4 + 1 + 10 = 39, which Px must equal. BodyN is tested first
        // because it is the divisor.
        const int r = ti - pp.BodyTx;
        if (pp.BodyN <= 0 || r < 0 ||
            (r / pp.BodyN + pp.TopDe) * pp.BodyV + r % pp.BodyN + pp.BodyPx != Px) {
            QN_SystemError("QN_GotFocus に", 141);
        }
    } else if (Px < pp.TailPx) {
        const int r = ti - pp.EBodyTx;
        if (pp.EBodyN <= 0 || r < 0 ||
            (r / pp.EBodyN + pp.TopEDe) * pp.EBodyV + r % pp.EBodyN + pp.EBodyPx != Px) {
            QN_SystemError("QN_GotFocus に", 142);
        }
    } else if (Px + pp.TailTx - pp.TailPx >= pp.ControlsC) {
        // For the tail only the range is checked: the control index derived from Px must lie below
        // ControlsC. The tab index is not compared.
        QN_SystemError("QN_GotFocus に", 143);
    }
}

// ---- Backspace ---------------------------------------------------------------------

// A numeric text read for the backspace and delete rules: 1 a value of 0,
// -1 no number at all, 0 any other number.
int numeric_state(std::string_view text) {
    const std::string s = vb::Replace(vb::Trim(text), ",", "");
    // An empty text is kept apart from a value of 0, so blanks are not taken for a typed zero.
    // "0.0" gives 1, a lone "-" gives -1 and "1,200" gives 0.
    if (s.empty()) return 0;
    if (!vb::IsNumeric(Variant(s))) return -1;
    return vb::CDbl(Variant(s)) == 0.0 ? 1 : 0;
}

// The text re-parsed and formatted as while typing.
std::string reformat(ScreenContext& sc, QN_CP& cp, const std::string& text) {
    const Variant v = QN_Val3(sc.sound, cp, text);
    return QN_Format(cp, v, cp.FractionC, false);
}

// Works on copies of the text and caret, in one of four layouts: fixed mask, right-aligned,
// left-aligned with a width, and no width. The writes at the end are ignored by the change
// handler, so the state that QN_Change would otherwise record (TpStr, StatusC, InitValStatus, the
// colours) has to be set here as well.
void backspace(ScreenContext& sc, QN_CP& cp, Control& Ct, std::string T, int P) {
    QN_PP& pp = sc.pp();
    const int w = cp.MaxLength;
    const bool numeric = QN_Numerical(cp.FormatClass);

    if (cp.FixedFormat == 1) {
        // A class that takes blanks blanks the character under the caret; in
        // every class the caret steps back over the mask's separators.
        if (in_class(sc, cp, " ") && P < length(T)) T = replace_at(T, P, blanks_of(at(T, P)));
        // In "12/34" with a digits-only class and the caret at 3, the scan passes the "/" at 2 and
        // stops at 1. If no typable character lies to the left, the caret stays where it was.
        int q = P - 1;
        while (q >= 0 && !in_class(sc, cp, at(T, q))) --q;
        if (q >= 0) P = q;
    } else if (w > 0 && right_aligned(cp)) {
        // With nothing left of the caret the routine leaves before any write, so the item is not
        // marked as changed.
        if (P == 0) return;
        // Removing the point would join the decimals to the whole part: "1.25" would turn into
        // 125.
        if (numeric && at(T, P - 1) == ".") {
            sc.sound.Beep();
            return;
        }
        int del = P - 1;
        // With the caret at 2 in "1,234" and a class that refuses the comma, del moves from 1 to 0
        // and the "1" goes. If the separator is the first character, del becomes -1 and nothing is
        // removed.
        if (!in_class(sc, cp, at(T, del))) del = P - 2;  // a separator: the character before it goes
        if (del >= 0) {
            // The removed character's width comes back as blanks in front, so
            // the text keeps its width and the part left of it shifts right.
            const std::string removed = at(T, del);
            // P is left alone on purpose: in "  123" with the caret at 4, the "2" goes and the
            // text becomes "   13", where position 4 is still just before the "3".
            T = blanks_of(removed) + erase_at(T, del);
        }
        bool caret_to_end = false;
        if (vb::Trim(T).empty()) {
            T = vb::Space(w);
        } else if (numeric) {
            const int state = numeric_state(T);
            // What is left is no number, such as a lone "-", so entry resumes from the right end.
            if (state == -1) caret_to_end = true;
            if (state == 1) {
                // A remaining value of 0 is emptied before the reformatting, so that the leftover
                // zeros are not read back as an entered number.
                T.clear();
                caret_to_end = true;
            }
        }
        T = reformat(sc, cp, T);
        if (caret_to_end) {
            P = length(T);
        } else {
            while (P < length(T) && !in_class(sc, cp, at(T, P))) ++P;
        }
    } else if (w > 0) {
        if (P > 0) {
            const std::string removed = at(T, P - 1);
            // The freed width is added at the end: "abc  " with the caret at 2 becomes "ac   "
            // with the caret at 1.
            T = erase_at(T, P - 1) + blanks_of(removed);
            --P;
        } else if (length(T) > 0) {
            // At the front the first character is blanked in place, so the rest of the text does
            // not shift.
            T = replace_at(T, 0, blanks_of(at(T, 0)));
        }
        if (numeric && numeric_state(T) == 1) T.clear();
        T = reformat(sc, cp, T);
    } else {
        // Without a width nothing is padded and the text simply gets shorter; at position 0 the
        // first character is the one removed.
        T = erase_at(T, P > 0 ? P - 1 : 0);
        if (P > 0) --P;
        T = reformat(sc, cp, T);
    }

    // Reformatting can shorten the text, so P is limited to it before it is used. The caret is
    // written after the text because replacing a text box's text resets its selection.
    P = std::clamp(P, 0, length(T));
    write_text(pp, Ct, T);
    write_caret(pp, Ct, P, pp.Override);
    cp.TpStr = T;
    pp.InitValStatus = Cn_ModeDataChanged;
    cp.StatusC = Cn_Status1;
    show_typing_colours(pp, cp, Ct);
}

// ---- Change ---------------------------------------------------------------------------

// Moves the caret right past characters that cannot be typed: separators of
// a mask, and for a right-aligned item also the blanks its class refuses.
int skip_separators(const ScreenContext& sc, const QN_CP& cp, const std::string& T, int P) {
    // The result may be length(T), meaning no typable position is left; QN_Change relies on this
    // when it decides on auto-enter.
    while (P < length(T)) {
        const std::string c = at(T, P);
        if (in_class(sc, cp, c)) break;
        if (!right_aligned(cp) && is_blank(c)) break;
        ++P;
    }
    return P;
}

// The decimals that the positive section of a mask asks for.
int mask_decimals(std::string_view mask) {
    const std::string positive = vb::Split(mask, ";").front();
    const Long point = vb::InStr(positive, ".");
    // A mask without a point gives -1, not 0, so it can be told from one that has a point but no
    // decimals after it.
    if (point == 0) return -1;
    int count = 0;
    // InStr counts from 1 and at() from 0, so the index "point" is already the character after the
    // point. "#,##0.00" gives 2.
    for (int i = static_cast<int>(point); i < length(positive); ++i) {
        const std::string c = at(positive, i);
        if (c == "0" || c == "#") ++count;
    }
    return count;
}

// Decodes the fraction code that QN_Val hands back. Codes from 1 up stand for one decimal fewer
// than the code, so 3 means 2 decimals; negative codes above kFractionMinus mirror this, so -1
// means 0 and -3 means 2. Other codes give -1, no count.
int typed_decimals(Integer fraction) {
    if (fraction >= 1) return fraction - 1;
    if (fraction < 0 && fraction > kFractionMinus) return -1 - fraction;
    return -1;
}

// Auto-enter of a right-aligned item whose caret stands at the end.
bool right_aligned_complete(ScreenContext& sc, QN_CP& cp, const std::string& T) {
    const int w = cp.MaxLength;
    const bool pqm = sc.rsmr.QN_PQMWin;
    // A character in the leftmost column means the typed text already fills the field.
    if (at(T, 0) != " ") return true;

    Integer fraction = 0;
    const Variant v = QN_Val(sc.sound, cp, T, fraction);
    const std::string f = QN_Format(cp, v, fraction, false);
    const std::string& mask = cp.FormatChr;
    const bool mask_starts_zero = vb::Left(mask, 1) == "0";
    // The typed text still has room, but its formatted form reaches the left edge. Masks with a
    // point are left to the tests below, because there the decimals also have to be entered.
    if (at(f, 0) != " " && !has_point(mask) && !(pqm && mask_starts_zero)) return true;

    const std::string ft = vb::Trim(f);
    // A signed item keeps one column for the minus: at width 5, "1234" counts as full without a
    // sign, and "-1234" with one.
    const bool sign_missing = is_signed_type(cp) && vb::InStr(ft, "-") == 0;
    if (cp.FixedFormat != 1 && width(ft) == w - (sign_missing ? 1 : 0)) {
        if (!has_point(ft)) {
            // In a signed field of width 2, a minus on its own does not complete the item, so the
            // digit can still follow.
            const bool lone_minus = is_signed_type(cp) && w == 2 && (T == " -" || T == "  -");
            if (!pqm && !lone_minus) return true;
        } else if (vb::InStr(f, ".") == vb::InStr(T, ".")) {
            // The point stands in the same place in the typed and the formatted text, so the
            // number is full as it was entered.
            return true;
        }
    }
    const int wanted = mask_decimals(mask);
    // Testing wanted for -1 first matters: typed_decimals also answers -1 for "no count", and two
    // such answers must not pass for a match.
    return wanted >= 0 && typed_decimals(fraction) == wanted;
}

}  // namespace

// ---- Character classes -----------------------------------------------------------

Boolean QN_KeyInOkChar(const QN_PP&, std::string& Ch, Integer KeyInOkClass, std::string_view G_VbVer) {
    std::string cls;
    try {
        cls = vb::UCase(vb::Chr(KeyInOkClass));
    } catch (const vb::VbError&) {
        // A class code that is no character names no class, so it accepts nothing.
        return false;
    }
    // This has to be settled before Asc and the code point are taken, since both need a character.
    if (Ch.empty()) return cls == "C" || cls == "N" || cls == "T" || cls == "W" || cls == "Z";

    // The classes that convert the character test it converted.
    if (cls == "D" || cls == "E" || cls == "F" || cls == "G" || cls == "H" || cls == "U") Ch = vb::UCase(Ch);
    if (cls == "L") Ch = vb::LCase(Ch);

    // Asc yields the code page 932 code. Double-byte characters fall outside 0 to 255, while
    // half-width katakana are single bytes there, which is why width-related tests use this code
    // and not the code point.
    const Integer code = vb::Asc(Ch);
    const bool single = code >= 0 && code <= 255;
    std::size_t pos = 0;
    const char32_t c = vb::next_code_point(Ch, pos);
    const bool digit = is_digit(c);
    const bool blank = c == U' ';

    // These four filter alike; they differ in how QN_KeyPress replaces the text and in when
    // QN_Change regards it as complete.
    if (cls == "0" || cls == "1" || cls == "2" || cls == "3") return digit;
    if (cls == "A") return is_upper(c) || is_lower(c) || digit || c == U'-';
    if (cls == "B") {
        if (is_upper(c) || is_lower(c) || digit || c == U'_') return true;
        return !single && (G_VbVer == "5" || G_VbVer == "6");
    }
    if (cls == "C") return one_of("0123456789+-. ", Ch);
    // D and S share the test but not the result: D has upper-cased Ch above, so "a" comes back as
    // "A", while S leaves it alone.
    if (cls == "D" || cls == "S") return single && !blank && code != 8 && code != 13;
    if (cls == "E" || cls == "K") return (single && is_half_kana(code)) || digit || blank;
    if (cls == "F" || cls == "U") return is_upper(c) || digit || c == U'-' || (cls == "F" && blank);
    if (cls == "G") return is_upper(c) || digit || blank;
    if (cls == "H") return single && code != 8 && code != 13;
    if (cls == "L") return is_lower(c) || digit || c == U'-';
    if (cls == "M") return width(Ch) == 2 || blank;
    if (cls == "N") return code != 8 && code != 13 && code != 27;
    if (cls == "T") return one_of("0123456789-", Ch);
    if (cls == "W") {
        // Both cases are listed because class W is not among the classes converted above. A match
        // replaces Ch, and QN_KeyPress passes the kanji's code on to the control.
        static constexpr std::array<std::pair<char32_t, const char*>, 8> letters{{
            {U'M', "明"}, {U'm', "明"}, {U'T', "大"}, {U't', "大"},
            {U'S', "昭"}, {U's', "昭"}, {U'H', "平"}, {U'h', "平"},
        }};
        for (const auto& [letter, era] : letters) {
            if (c == letter) {
                Ch = era;
                return true;
            }
        }
        // Digits are accepted unchanged here; turning a leading digit into an era is left to
        // QN_KeyPress, which knows the caret position.
        return digit || is_era(Ch);
    }
    if (cls == "Z") return one_of("0123456789 ", Ch);
    return false;
}

Boolean QN_KeyInOkChar(const ScreenContext& sc, std::string& Ch, Integer KeyInOkClass) {
    return QN_KeyInOkChar(sc.pp(), Ch, KeyInOkClass, sc.messages.shell.G_VbVer);
}

// ---- Focus ------------------------------------------------------------------------------

Integer QN_GotFocus(ScreenContext& sc, QN_CP& cp, Control& Ct) {
    QN_PP& pp = sc.pp();
    pp.OnFocus = true;
    pp.CursorSet = false;
    pp.Override = 1;

    // If neither condition holds, SelValid keeps the value it had before.
    if (sc.rsmr.QN_PQMWin) {
        pp.SelValid = (class_letter(cp) == "0" || QN_Numerical(cp.FormatClass)) ? 1 : 0;
    } else if (pp.SpecSubID == "kvd") {
        pp.SelValid = (right_aligned(cp) && QN_Numerical(cp.FormatClass)) ? 1 : 0;
    }

    check_control_matches(pp, cp, Ct);

    // The suppression works for one arrival: 1 becomes 2, and the routine leaves before it touches
    // the caret or ExMode.
    if (pp.SuppressGotLostFocus == 1) {
        pp.SuppressGotLostFocus = 2;
        pp.JustAfterSList = false;
        return 100;
    }

    if (Ct.Kind() == ControlKind::TextBox) Ct.Locked(false);

    if (ordinary(cp)) {
        if (right_aligned(cp) && !(pp.Override == 1 && pp.SelValid != 0)) {
            const std::string T = text_of(Ct);
            // The blanks go in before the caret is placed, so its position refers to the padded
            // text: at width 6, "123" becomes "   123".
            if (width(T) < cp.MaxLength) write_text(pp, Ct, vb::Space(cp.MaxLength - width(T)) + T);
            place_caret(sc, cp, Ct);
        } else {
            write_caret(pp, Ct, 0, 0);
        }
    }

    // An arrival announced in NextTx, or one with SlistCom set, skips the checks made below for a
    // move by the user.
    if (!pp.SlistCom.is_null() || pp.NextTx == pp.Tx) {
        pp.NextTx = Cn_NextTxCleared;
        pp.JustAfterSList = false;
    } else if (pp.JustAfterSList) {
        pp.JustAfterSList = false;
    } else {
        // The focus came by the user's own action.
        pp.CursorDirection = 0;
        const bool button = Ct.Kind() == ControlKind::CheckBox || Ct.Kind() == ControlKind::OptionButton;
        if (!button && (!Ct.Visible() || !Ct.Enabled() || !Ct.TabStop())) {
            // ExMode is brought level with Mode here, so the special answer to a mode change is
            // given once; further arrivals at a control that cannot be entered get Cn_CuExTx.
            if (pp.Mode == Cn_Mode3 && pp.Mode != pp.ExMode) {
                pp.ExMode = pp.Mode;
                return Cn_CuExTx;
            }
            if (pp.Mode != pp.ExMode) {
                pp.ExMode = pp.Mode;
                return Cn_CuInit;
            }
            return Cn_CuExTx;
        }
        if (beyond_usable_rows(pp, cp)) {
            sc.sound.Beep();
            // The message is left out while a mode change is still pending, that is, while ExMode
            // lags behind Mode.
            if (pp.Mode == pp.ExMode) QN_MsgLibrary(sc.messages, pp, "Cursor");
            return Cn_CuExTx;
        }
    }
    pp.ExMode = pp.Mode;
    return -1;
}

void QN_SetSel(ScreenContext& sc, QN_CP& cp, Control& Ct) {
    if (!ordinary(cp)) return;
    QN_PP& pp = sc.pp();
    place_caret(sc, cp, Ct);
    // A fixed mask is not selected as a whole, because one key would then replace its separators
    // too.
    const bool whole = cp.FixedFormat != 1 && pp.SelValid != 0;
    // place_caret has just written a selection of length 0, so its position is read back and only
    // the length is added: 1 for overwrite, 0 for insert.
    write_caret(pp, Ct, Ct.SelStart(), whole ? Ct.text_length() : pp.Override);
}

void QN_SetSelLen(ScreenContext& sc, QN_CP& cp, Control& Ct) {
    if (!ordinary(cp)) return;
    QN_PP& pp = sc.pp();
    const std::string cls = class_letter(cp);
    // Classes 1 to 3 are selected whole even without SelValid. For 2 and 3 this is what lets the
    // first key replace the old text, since QN_KeyPress looks for a selection covering it from
    // position 0.
    const bool whole = (cp.FixedFormat != 1 && pp.SelValid != 0) ||
                       (pp.SpecSubID == "kvd" && QN_Numerical(cp.FormatClass) && right_aligned(cp)) ||
                       cls == "1" || cls == "2" || cls == "3";
    write_caret(pp, Ct, Ct.SelStart(), whole ? Ct.text_length() : pp.Override);
}

// ---- Typed characters ----------------------------------------------------------------------

void QN_KeyPress(ScreenContext& sc, QN_CP& cp, Control& Ct, Integer& KeyAscii) {
    QN_PP& pp = sc.pp();
    if (pp.Tx < 0 || pp.Tx >= pp.ControlsC) QN_SystemError("QN_KeyPress に", 160);

    const int k = KeyAscii;
    // Control codes are stopped here, apart from backspace (8) and Enter (13), which are dealt
    // with at the end, and Escape (27), refused just below.
    if ((k >= 1 && k <= 7) || (k >= 9 && k <= 12) || (k >= 14 && k <= 29) || k == 127) {
        sc.sound.Beep();
        KeyAscii = 0;
        return;
    }
    std::string typed;
    try {
        typed = vb::Chr(k);
    } catch (const vb::VbError&) {
        KeyAscii = 0;
        return;
    }

    std::string T = text_of(Ct);
    const int L = Ct.SelLength();
    int P = Ct.SelStart();
    if (Ct.MultiLine()) pp.MultiLineF = at(T, P) == typed ? 1 : 2;

    pp.CursorDirection = Cn_Direction1;
    if (k == 27) {
        sc.sound.Beep();
        KeyAscii = 0;
        return;
    }

    const std::string cls = class_letter(cp);
    const bool enterable =
        QN_GetInOutMode(cp.InOutMode, pp.Mode) > Cn_InOutMode1 && QN_IsEnable(cp.BlockNo, pp.ActiveBlockNo);

    if (ordinary(cp) && (enterable || k == 13)) {
        // Whole-text replacement and the overwrite mode from the selection.
        bool R = false;
        if (cls == "1") {
            // Class 1 replaces the text on each key, whatever is selected.
            R = true;
        } else if (cls == "2" || cls == "3") {
            // Trailing blanks do not count: "12 " is replaced when at least its first two
            // characters are selected from position 0.
            R = L >= length(vb::RTrim(T)) && P == 0;
        } else if (P == 0 && L > 0 && width(Ct.SelText()) == cp.MaxLength) {
            R = true;
            pp.Override = 1;
        } else if (L >= 2) {
            // A selection of part of the text cannot be replaced in one go; the key falls back to
            // overwriting the single character at its start.
            sc.sound.Beep();
            pp.Override = 1;
        } else if (L == 1) {
            pp.Override = 1;
        } else if (P < length(T)) {
            // A bare caret inside the text switches to insert mode. At the end of the text
            // Override keeps its earlier value.
            pp.Override = 0;
        }

        // The class test may convert its argument, so it gets a copy.
        std::string ch = typed;
        if (QN_KeyInOkChar(sc, ch, cp.KeyInOkClass)) {
            if (beyond_usable_rows(pp, cp)) {
                sc.sound.Beep();
                QN_MsgLibrary(sc.messages, pp, "InActiveDe");
                KeyAscii = 0;
                return;
            }
            if (cls == "W") {
                // Indexed by the digit typed in the first position: 1 gives 昭, 2 大, 3 明, and both
                // 0 and 4 give 平. Digits from 5 up are refused there, and an era is refused in any
                // later position.
                static constexpr std::array<const char*, 5> kDigitEras{"平", "昭", "大", "明", "平"};
                std::size_t pos = 0;
                const char32_t c = vb::next_code_point(ch, pos);
                if (P == 0) {
                    if (c >= U'0' && c <= U'4') {
                        ch = kDigitEras[static_cast<std::size_t>(c - U'0')];
                    } else if (!is_era(ch)) {
                        sc.sound.Beep();
                        KeyAscii = 0;
                        return;
                    }
                } else if (is_era(ch)) {
                    sc.sound.Beep();
                    KeyAscii = 0;
                    return;
                }
            }
            if (cp.FixedFormat == 1) {
                // Overwriting a mask needs exactly one selected character; any other length would
                // change the length of the text and move the separators.
                if (pp.Override == 1 && L != 1) {
                    KeyAscii = 0;
                    return;
                }
                const std::string under = at(T, P);
                // A blank is let through even if the class refuses blanks, since it marks a
                // position not yet filled; any other refused character is a separator.
                if (!is_blank(under) && !in_class(sc, cp, under)) {
                    sc.sound.Beep();
                    KeyAscii = 0;
                    return;
                }
            }
            // The converted character is what the control must type, for instance the upper-case
            // letter or the era kanji.
            KeyAscii = vb::Asc(ch);
            if (R) {
                // Only the character under the caret is kept, as something for the new one to
                // replace. It has to be read before P is reset.
                T = at(T, P);
                P = 0;
            }

            const bool numeric = QN_Numerical(cp.FormatClass);
            std::size_t pos = 0;
            const char32_t c = vb::next_code_point(ch, pos);
            const bool digit_or_blank = is_digit(c) || c == U' ';
            // Evaluated after the cut above, so a point elsewhere in a text being replaced does
            // not block a new one.
            const bool point_allowed = has_point(cp.FormatChr) && !has_point(T);

            if (pp.Override == 0) {
                if (numeric && !digit_or_blank) {
                    bool ok = false;
                    if (ch == "+" || ch == "-") {
                        // A sign may stand only ahead of the number: with nothing but blanks to
                        // its left, or directly after the currency mark "\".
                        ok = vb::Trim(head(T, P)).empty() || at(T, P - 1) == "\\";
                    } else if (ch == ".") {
                        ok = point_allowed;
                    }
                    if (!ok) {
                        sc.sound.Beep();
                        KeyAscii = 0;
                        return;
                    }
                }
                if (R) {
                    write_text(pp, Ct, T);
                    // The kept character is selected whole, so the control's own typing replaces
                    // it.
                    write_caret(pp, Ct, 0, length(T));
                }
                // Marks the coming change as typed. Without it QN_Change would treat the change as
                // an input method commit and would not auto-enter.
                cp.CIn = Cn_ChrInput;
                return;
            }

            const std::string under = at(T, P);
            if (!(under.empty() || under == " " || under == "\\" || under == "\u3000") && !in_class(sc, cp, under)) {
                if (L <= 1) sc.sound.Beep();
                KeyAscii = 0;
                return;
            }
            // Retyping the character already there needs no check, so a point can be typed over
            // itself.
            if (numeric && !digit_or_blank && ch != under) {
                bool ok = false;
                if (ch == "+") {
                    // A plus may replace a minus to turn the sign round, whereas a minus needs an
                    // empty or blank position.
                    ok = under.empty() || under == " " || under == "-";
                } else if (ch == "-") {
                    ok = under.empty() || under == " ";
                } else if (ch == ".") {
                    if (!point_allowed) {
                        beep_unless_suppressed(sc);
                        KeyAscii = 0;
                        return;
                    }
                    ok = true;
                }
                if (!ok) {
                    sc.sound.Beep();
                    KeyAscii = 0;
                    return;
                }
            }
            // The character is put in right away, in a write the change handler ignores, and left
            // selected. The control then types the same character over it, and that change is the
            // one QN_Change processes, with the caret already past it.
            T = replace_at(T, P, ch);
            write_text(pp, Ct, T);
            write_caret(pp, Ct, P, R ? length(T) : pp.Override);
            cp.CIn = Cn_ChrInput;
            return;
        }
    }

    // Keys the class refused, or keys for an item that takes no typing.
    if (k == 13) {
        KeyAscii = 0;
        return;
    }
    if (k != 8) {
        beep_unless_suppressed(sc);
        KeyAscii = 0;
        return;
    }
    // Cleared before the edit, because the control would otherwise delete a second character by
    // itself.
    KeyAscii = 0;
    if (!ordinary(cp) || !enterable || cls == "-") return;
    backspace(sc, cp, Ct, T, P);
}

// ---- Changes of the text ----------------------------------------------------------------------

Boolean QN_Change(ScreenContext& sc, QN_CP& cp, Control& Ct) {
    QN_PP& pp = sc.pp();
    pp.InitValStatus = Cn_ModeDataChanged;

    std::string T = text_of(Ct);
    int P = Ct.SelStart();
    const int w = cp.MaxLength;
    const std::string cls = class_letter(cp);
    bool A = false;
    bool refused = false;
    bool fit = true;  // false: straight to parsing (input-only items, program changes)

    if (cp.CIn != Cn_NoInput) {
        if (cls == "M") {
            const int W = width(T);
            std::string r = vb::Replace(vb::RTrim(T), " ", "\u3000");
            r = width(r) < W ? r + vb::Space(W - width(r)) : vb::MidWid(r, 1, W);
            cp.TpStr = r;
            write_text(pp, Ct, r);
            write_caret(pp, Ct, P, 0);
            T = r;
        }
        if (pp.Tx < 0 || pp.Tx >= pp.ControlsC) QN_SystemError("QN_Change に", 100);

        // Bit 0 of AutoEnter switches auto-enter on. From here A can only be lowered, by the kind
        // of change or by an incomplete text.
        A = (cp.AutoEnter & 1) != 0;
        if (cp.TypeA == Cn_InputOnly) {
            // A change made by stepping through a combo box must not move the cursor on; the flag
            // covers one change.
            if (pp.ComboUpDown) {
                A = false;
                pp.ComboUpDown = false;
            }
            fit = false;
        } else {
            const Integer was = cp.CIn;
            // The mark is used up, so one key press accounts for one change and a later change
            // without a key takes the input method path.
            cp.CIn = Cn_NoInput;
            if (was == Cn_ValueChanged) {
                if (w > 0) {
                    if (right_aligned(cp)) {
                        if (width(T) < w) {
                            const int pad = w - width(T);
                            T = vb::Space(pad) + T;
                            // The caret moves with the text, so it stays at the same character
                            // after the padding.
                            P += pad;
                        }
                        // Under a mask that begins with "\\", a text ending in the mark has no
                        // number after it and counts as blank.
                        if (vb::Right(T, 1) == "\\" && vb::Left(cp.FormatChr, 2) == "\\\\") T = vb::Space(w);
                    } else if (width(T) < w) {
                        T += vb::Space(w - width(T));
                    }
                }
                A = false;
                fit = false;
            } else {
                if (!sc.rsmr.QN_PQMWin && (!Ct.Visible() || !Ct.Enabled() || !Ct.TabStop())) {
                    QN_SystemError("QN_Change に", 101);
                }
                bool taken_back = false;
                if (cp.FixedFormat != 1) {
                    if (w > 0) {
                        Integer fraction = 0;
                        // A trial run: the key is taken back if the value, once formatted, would
                        // not fit. Under "#,##0" at width 5, a fifth digit gives "12,345", which
                        // is 6 wide.
                        const Variant v = QN_Val(sc.sound, cp, T, fraction);
                        const std::string f = vb::Trim(QN_Format(cp, v, fraction, false));
                        const bool sign_missing = is_signed_type(cp) && vb::InStr(f, "-") == 0;
                        if (width(f) > w - (sign_missing ? 1 : 0)) {
                            // The typed character goes out again; a "." it typed over comes back.
                            sc.sound.Beep();
                            refused = true;
                            taken_back = true;
                            if (P > 0) {
                                // TpStr still holds the text from before the key, and the caret
                                // already stands behind the typed character, so P - 1 is the
                                // position that was overwritten.
                                if (pp.Override == 1 && at(cp.TpStr, P - 1) == ".") {
                                    T = replace_at(T, P - 1, ".");
                                } else {
                                    T = erase_at(T, P - 1);
                                }
                                --P;
                            }
                        }
                    }
                } else if (pp.Override == 0 && P > 0) {
                    T = erase_at(T, P - 1);
                }
                if (!taken_back && cls != "M" && at(T, P - 1) == "\u3000") {
                    // A full-width blank becomes two ordinary ones of the same total width; the
                    // caret moves one further to stay behind both.
                    T = replace_at(T, P - 1, "  ");
                    ++P;
                }
            }
        }
    } else {
        // Text put in without key presses: the input method's commit.
        if (T != cp.TpStr) {
            if (Ct.TabIndex() != pp.Tx) QN_SystemError("QN_Change に", 104);
            const int n = length(T);
            // Class N accepts double-byte text, so only a full-width blank is converted. Other
            // classes except M get back the character TpStr has in place of a double-width one.
            // Either loop stops after the first hit.
            if (cls == "N") {
                for (int i = 0; i < n; ++i) {
                    if (at(T, i) == "\u3000") {
                        T = replace_at(T, i, "  ");
                        P = i + 2;
                        break;
                    }
                }
            } else if (cls != "M") {
                for (int i = 0; i < n; ++i) {
                    if (width(at(T, i)) == 2) {
                        sc.sound.Beep();
                        T = replace_at(T, i, at(cp.TpStr, i));
                        P = i;
                        break;
                    }
                }
            }
            cp.TpStr = T;
            if (T != text_of(Ct)) write_text(pp, Ct, T);
        }
        write_caret(pp, Ct, P, pp.Override);
        // A commit does not auto-enter, but it still goes through the width fitting below.
        A = false;
    }

    // Width fitting.
    if (fit && w > 0) {
        if (!right_aligned(cp)) {
            while (width(T) > w) {
                const int n = length(T);
                const std::string last = at(T, n - 1);
                // A trailing blank is dropped silently to make room. With none left, insert mode
                // gives up the typed character instead of the last: "aXbcde" at width 5 with the
                // caret at 2 returns to "abcde" with the caret at 1.
                if (last != " ") {
                    sc.sound.Beep();
                    refused = true;
                    if (pp.Override == 0 && P > 0 && P < n) {
                        T = erase_at(T, P - 1);
                        --P;
                        continue;
                    }
                }
                T = erase_at(T, n - 1);
            }
            // Dropping a double-byte character can leave the text one column short, so it is
            // padded again.
            if (width(T) < w) T += vb::Space(w - width(T));
            P = skip_separators(sc, cp, T, std::min(P, length(T)));
            if (A && !refused) {
                bool complete = width(head(T, P)) >= w;
                if (!complete && cp.FixedFormat != 1 && pp.Override == 0) {
                    // In insert mode the text right of the caret counts up to the next blank, so
                    // an item filled from the middle is complete too.
                    int end = P;
                    while (end < length(T) && !is_blank(at(T, end))) ++end;
                    complete = width(head(T, end)) >= w;
                }
                const std::string trimmed = vb::Trim(T);
                // Classes 1, 2 and 3 are complete at one, two and three characters, even if the
                // field is wider.
                if (cls == "1" && !trimmed.empty()) complete = true;
                if (cls == "2" && length(trimmed) >= 2 && P >= 2) complete = true;
                if (cls == "3" && length(trimmed) > 2 && P >= 3) complete = true;
                A = complete;
            }
        } else {
            while (width(T) > w && P > 0) {
                if (at(T, 0) == " ") {
                    // New digits push the number left into the blanks: "  1234" at width 5 becomes
                    // " 1234" and the caret goes from 6 to 5.
                    T = erase_at(T, 0);
                } else {
                    sc.sound.Beep();
                    refused = true;
                    const int n = length(T);
                    // No blank is left in front, so a character has to go: the last one in
                    // overwrite mode or at the end, otherwise the one just typed.
                    T = erase_at(T, (P >= n || pp.Override == 1) ? n - 1 : P - 1);
                }
                --P;
            }
            if (width(T) < w) {
                const int pad = w - width(T);
                T = vb::Space(pad) + T;
                P += pad;
            }
            P = skip_separators(sc, cp, T, std::clamp(P, 0, length(T)));
            // A right-aligned item can be complete only with the caret at its right end.
            if (A && !refused) A = P == length(T) && right_aligned_complete(sc, cp, T);
        }
    }

    // The value and its display while typing.
    const Variant v = QN_Val3(sc.sound, cp, T);
    pp.NewVal = v;
    std::string f = QN_Format(cp, v, cp.FractionC, false);
    if (w > 0 && width(f) > w) {
        sc.sound.Beep();
        // The cut keeps the end the item is aligned to, so a right-aligned number loses its
        // leading characters.
        f = right_aligned(cp) ? vb::RightWid(f, w) : vb::LeftWid(f, w);
    }
    if (ordinary(cp)) {
        // Formatting may add or drop characters: when "1234" becomes "1,234", the caret moves from
        // 4 to 5. A right-aligned text keeps its right edge, so its caret needs no shift.
        if (!right_aligned(cp)) P += length(vb::Trim(f)) - length(vb::Trim(T));
        P = std::clamp(P, 0, length(f));
        if (f != text_of(Ct)) write_text(pp, Ct, f);
        write_caret(pp, Ct, P, pp.Override);
    }
    // The baseline for the next change: a commit is recognised by differing from it, and a refused
    // key is undone from it.
    cp.TpStr = f;
    cp.StatusC = Cn_Status1;
    show_typing_colours(pp, cp, Ct);

    // The row takes part in the rows in use.
    const int Px = cp.CpPx;
    if (Px >= pp.BodyPx && Px < pp.EBodyPx) {
        if (pp.ActiveDe == pp.De) {
            // Typing into the active row ends its special state, and the scroll range is worked
            // out again.
            pp.ActiveDe = -1;
            QN_ScrlMax(sc.rsmr, pp);
        } else if (pp.ActiveDe < 0 && pp.DeApendable) {
            // Without AllowNullDes, a row beyond LastDe would leave an unused row in between.
            if (pp.De > pp.LastDe && !pp.AllowNullDes) QN_SystemError("QN_Change に", 102);
            if (pp.De >= pp.LastDe) {
                // LastDe is the index after the last row in use: typing in row 4 while LastDe is 4
                // raises it to 5. With UniScrl the other body's count follows.
                pp.LastDe = static_cast<Integer>(pp.De + 1);
                QN_ScrlMax(sc.rsmr, pp);
                if (pp.UniScrl) {
                    pp.LastEDe = pp.LastDe;
                    QN_EScrlMax(sc.rsmr, pp);
                }
            }
        }
    } else if (Px >= pp.EBodyPx && Px < pp.TailPx && pp.EBodyV > 0) {
        // The row comes from the item index: with EBodyPx 40 and EBodyV 3, Px 47 is row 2. The
        // condition above has ruled out a zero divisor.
        const Integer row = static_cast<Integer>((Px - pp.EBodyPx) / pp.EBodyV);
        if (pp.ActiveEDe == row) {
            pp.ActiveEDe = -1;
            QN_EScrlMax(sc.rsmr, pp);
        } else if (pp.ActiveEDe < 0 && pp.EDeApendable) {
            if (row > pp.LastEDe && !pp.AllowNullDes) QN_SystemError("QN_Change に", 103);
            if (row >= pp.LastEDe) {
                pp.LastEDe = static_cast<Integer>(row + 1);
                QN_EScrlMax(sc.rsmr, pp);
                if (pp.UniScrl) {
                    pp.LastDe = pp.LastEDe;
                    QN_ScrlMax(sc.rsmr, pp);
                }
            }
        }
    }
    // A refused character holds the cursor even if the field is full, so the user can see what was
    // rejected.
    return A && !refused;
}

}  // namespace korvale::runtime
