/*
 * Cuts, measures and rebuilds item texts by character, and gives the typing code its shared writes
 * to controls and the screen. Positions count from 0 here while vb::Mid counts from 1, so at and
 * tail make that conversion and the editing helpers are built from head and tail. Character counts
 * and display widths are separate measures: positions use the first, blank padding the second.
 */
#include "runtime/key_in_text.h"

#include <algorithm>

#include "runtime/key_in.h"
#include "runtime/value_format.h"
#include "vb/cp932.h"
#include "vb/display_width.h"
#include "vb/errors.h"
#include "vb/strings.h"

namespace korvale::runtime::keyin {

int length(std::string_view s) { return static_cast<int>(vb::Len(s)); }

std::string at(std::string_view s, int i) {
    if (i < 0 || i >= length(s)) return {};
    return vb::Mid(s, i + 1, 1);
}

std::string head(std::string_view s, int n) { return n <= 0 ? std::string() : vb::Left(s, n); }

std::string tail(std::string_view s, int i) {
    if (i <= 0) return std::string(s);
    if (i >= length(s)) return {};
    return vb::Mid(s, i + 1);
}

std::string erase_at(std::string_view s, int i) {
    if (i < 0 || i >= length(s)) return std::string(s);
    return head(s, i) + tail(s, i + 1);
}

std::string replace_at(std::string_view s, int i, std::string_view c) {
    // A negative position changes nothing, but one at or past the end appends: overwriting
    // position 2 of "AB" with "C" gives "ABC".
    if (i < 0) return std::string(s);
    if (i >= length(s)) return std::string(s) + std::string(c);
    return head(s, i) + std::string(c) + tail(s, i + 1);
}

std::string insert_at(std::string_view s, int i, std::string_view c) {
    i = std::clamp(i, 0, length(s));
    return head(s, i) + std::string(c) + tail(s, i);
}

bool is_blank(std::string_view c) { return c == " " || c == "\u3000"; }

int width(std::string_view s) { return static_cast<int>(vb::LenWid(s)); }

// Replacing a character with these blanks keeps the display width of the text: one full-width
// character gives two spaces, not one.
std::string blanks_of(std::string_view c) { return std::string(static_cast<std::size_t>(width(c)), ' '); }

std::string class_letter(const QN_CP& cp) {
    try {
        return vb::UCase(vb::Chr(cp.KeyInOkClass));
    } catch (const vb::VbError&) {
        return {};
    }
}

bool in_class(const ScreenContext& sc, const QN_CP& cp, std::string_view c) {
    std::string ch(c);
    return QN_KeyInOkChar(sc, ch, cp.KeyInOkClass);
}

bool is_signed_type(const QN_CP& cp) { return cp.FormatClass == Cn_Snum || cp.FormatClass == Cn_Schn; }

std::string text_of(const platform::Control& Ct) {
    switch (Ct.Kind()) {
        case platform::ControlKind::TextBox:
        case platform::ControlKind::ComboBox:
        case platform::ControlKind::ListBox:
            return Ct.Text();
        default:
            return {};
    }
}

void write_text(QN_PP& pp, platform::Control& Ct, const std::string& text) {
    // The earlier value is put back, not plain false, so a write made while masking is already on
    // does not switch it off for the caller.
    const Boolean saved = pp.MaskMode;
    pp.MaskMode = true;
    Ct.Text(text);
    pp.MaskMode = saved;
}

void write_caret(QN_PP& pp, platform::Control& Ct, int start, int length) {
    const Boolean saved = pp.MaskMode;
    pp.MaskMode = true;
    Ct.SelStart(std::max(start, 0));
    Ct.SelLength(std::max(length, 0));
    pp.MaskMode = saved;
}

void beep_unless_suppressed(ScreenContext& sc) {
    if (sc.pp().SuppressBeep) {
        sc.pp().SuppressBeep = false;
    } else {
        sc.sound.Beep();
    }
}

bool beyond_usable_rows(const QN_PP& pp, const QN_CP& cp) {
    if (pp.AllowNullDes) return false;
    const int px = cp.CpPx;
    if (px >= pp.BodyPx && px < pp.EBodyPx) {
        // With LastDe 3, row 3 is still open while rows can be appended and none is active;
        // otherwise DeC is 1 and row 2 is the last one.
        const int DeC = (pp.ActiveDe >= 0 || !pp.DeApendable) ? 1 : 0;
        return pp.De > pp.LastDe - DeC;
    }
    if (px >= pp.EBodyPx && px < pp.TailPx && pp.EBodyV > 0) {
        // Extended-body items lie row after row, EBodyV to a row: with EBodyPx 40 and EBodyV 5,
        // item 52 is in row 2.
        const int row = (px - pp.EBodyPx) / pp.EBodyV;
        const int EDeC = (pp.ActiveEDe >= 0 || !pp.EDeApendable) ? 1 : 0;
        return row > pp.LastEDe - EDeC;
    }
    return false;
}

void show_typing_colours(const QN_PP& pp, const QN_CP& cp, platform::Control& Ct) {
    Ct.ForeColor(Cn_ClIncomplete);
    if (cp.TypeA == Cn_NormalOrV || cp.TypeA == Cn_InputOnly) Ct.BackColor(pp.BrightOnOff);
}

void empty_message_line(ScreenContext& sc) {
    // A negative ScX becomes a huge index here, so the size test below skips it too.
    const auto scx = static_cast<std::size_t>(sc.pp().ScX);
    for (auto* bars : {&sc.rsmr.QN_StatusBar, &sc.rsmr.QN_StatusCodeBar}) {
        if (scx >= bars->size() || (*bars)[scx] == nullptr) continue;
        platform::Control& c = *(*bars)[scx];
        if (c.Kind() == platform::ControlKind::Label) {
            c.Caption("");
        } else {
            c.Text("");
        }
    }
}

}  // namespace korvale::runtime::keyin
