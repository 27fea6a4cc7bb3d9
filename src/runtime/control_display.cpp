/*
 * Carries cell values, colours, messages, scroll ranges and focus moves from the runtime's records
 * into the toolkit's controls. Work on an item turns its cell number into a shown control through
 * QN_TxVariant and QN_ItemControl, and stops quietly when either finds nothing. Storing a value
 * can also change the row counters in QN_PP, from which the scroll maxima are then computed. The
 * focus functions leave their target in CursorToWhere and NextTx for the code that runs when the
 * focus lands, so these fields are written before the focus is asked for.
 */
#include "runtime/control_display.h"

#include <algorithm>
#include <cstdlib>

#include "runtime/system_error.h"
#include "vb/errors.h"
#include "vb/strings.h"

namespace korvale::runtime {

namespace {

using platform::Control;
using platform::ControlKind;

// A focus move the control cannot take is ignored, as the toolkit's refusal.
void try_focus(Control* c) {
    if (c == nullptr) return;
    try {
        c->SetFocus();
    } catch (const vb::VbError&) {
    }
}

bool blank(std::string_view text) { return vb::Trim(text).empty(); }

// The maximum of a scroll range (QN_ScrlMax / QN_EScrlMax) from the counters
// of one part of the screen.
struct ScrollPart {
    // The callers fill this struct by position, so a new field order here needs the same order in
    // QN_ScrlMax, QN_EScrlMax and QN_ScrlDisp; the compiler would not notice a swap, as these six
    // share one type.
    Integer Last, Active, MaxRow, MaxShown, Top, Floor;
    Boolean Apendable;
};

// The row number that bounds scrolling. With No2Scroll, no appending and mode 3 or higher it
// shrinks to Last - 1; otherwise rows not yet in use count too, up to MaxRow.
int scroll_limit(const QN_PP& pp, const ScrollPart& s) {
    return (pp.No2Scroll && !s.Apendable && pp.Mode >= Cn_Mode3) ? s.Last - 1 : s.MaxRow;
}

// L is the rows in use, less one while a row is active or appending is off. Example: Last 20,
// Active -1, appending on, MaxRow 99, MaxShown 10, Top 0 and Floor 0 give A 99, L 20 and the
// result 19. With Last 95, L exceeds A - S and the result stops at 89.
int scroll_max(const QN_PP& pp, const ScrollPart& s) {
    const int A = scroll_limit(pp, s);
    const int C = (s.Active >= 0 || !s.Apendable) ? 1 : 0;
    const int L = s.Last - C;
    const int S = s.MaxShown;
    int M;
    if (S == 0) {
        M = L;
    } else if (s.Top == 0 && L <= S) {
        // The rows in use fit while the view stands at the top, so the bar gets no range unless
        // Floor asks for one below.
        M = 0;
    } else {
        M = L > A - S ? A - S : L - 1;
    }
    // With AllowNullDes the range depends neither on the rows in use nor on Floor.
    if (pp.AllowNullDes) return A - S;
    return std::max(M, s.Floor - S);
}

void set_scroll_max(Control* bar, int maximum) {
    if (bar == nullptr) return;
    // The sums are made in int and cut to the signed 16-bit range before the bar gets them.
    bar->Max(std::clamp(maximum, -32768, 32767));
}

}  // namespace

Control* per_screen(const std::vector<Control*>& objects, Integer ScX) {
    if (ScX < 0 || static_cast<std::size_t>(ScX) >= objects.size()) return nullptr;
    return objects[static_cast<std::size_t>(ScX)];
}

void set_shown_text(Control& c, const std::string& text) {
    if (c.Kind() == ControlKind::Label) {
        c.Caption(text);
    } else {
        c.Text(text);
    }
}

std::string shown_text(const Control& c) { return c.Kind() == ControlKind::Label ? c.Caption() : c.Text(); }

Control* QN_ItemControl(const QN_RSMR& rsmr, const QN_PP& pp, Integer Tx) {
    if (Tx < 0 || Tx >= pp.ControlsC) return nullptr;
    // This screen's controls start at slot CtB of the shared array: CtB 40 and Tx 3 read slot 43.
    // The slot itself may hold null, so callers must test the result.
    const long index = static_cast<long>(pp.CtB) + Tx;
    if (index < 0 || index >= static_cast<long>(rsmr.QN_Controls.size())) return nullptr;
    return rsmr.QN_Controls[static_cast<std::size_t>(index)];
}

void QN_CtSet(QN_RSMR& rsmr, QN_PP& pp, Integer Px, const std::string& text, Integer TypeA, Boolean Flag) {
    const Variant shown = QN_TxVariant(pp, Px);
    // A cell that is not on screen leaves here, ahead of the row bookkeeping below, so LastDe does
    // not grow for it either.
    if (shown.is_null()) return;
    if (Px < 0 || Px >= pp.TailPx + pp.TailN) QN_SystemError("QN_CtSet に", 121);
    const Integer Tx = shown.as_integer();

    // The earlier value of MaskMode is put back after the write, not plain false, so a caller that
    // had switched it on still finds it on.
    const Boolean saved_mask = pp.MaskMode;
    pp.MaskMode = true;
    if (Control* c = QN_ItemControl(rsmr, pp, Tx)) {
        switch (TypeA) {
            case Cn_NormalOrV: {
                // Setting the text can move the caret, so its position is read first and restored.
                const int start = c->SelStart();
                c->Text(text);
                c->SelStart(start);
                break;
            }
            case Cn_CheckBox:
                c->Value(vb::Trim(text) == "1" ? platform::vbChecked : platform::vbUnchecked);
                break;
            case Cn_OutputOnly:
                if (c->Kind() == ControlKind::Label) c->Caption(text);
                break;
            case Cn_OptionButtonH:
            case Cn_OptionButtonC:
                // n counts from 0: text "2" in a group that starts at Tx 12 sets control 14, and
                // "0" sets Tx itself.
                if (!blank(text)) {
                    // The buttons of the group follow each other; text n picks the n-th.
                    const long n = static_cast<long>(vb::Val(text));
                    if (Control* button = QN_ItemControl(rsmr, pp, static_cast<Integer>(Tx + n))) button->Value(-1);
                } else {
                    // Blank text releases the whole group. The walk covers neighbouring controls
                    // of the same name, case ignored, and ends at the first other name or empty
                    // slot.
                    const std::string group = vb::UCase(c->Name());
                    for (Integer t = Tx; t < pp.ControlsC; ++t) {
                        Control* button = QN_ItemControl(rsmr, pp, t);
                        if (button == nullptr || vb::UCase(button->Name()) != group) break;
                        button->Value(0);
                        button->TabStop(false);
                    }
                }
                break;
            default: {
                // -1 selects nothing; blank text and text missing from the list both end with it.
                // Of equal entries the first one wins.
                int found = -1;
                if (!blank(text)) {
                    const std::string wanted = vb::Trim(text);
                    for (int i = 0; i < c->ListCount(); ++i) {
                        if (vb::Trim(c->List(i)) == wanted) {
                            found = i;
                            break;
                        }
                    }
                }
                c->ListIndex(found);
                break;
            }
        }
    }
    pp.MaskMode = saved_mask;

    if (!Flag) return;
    if (Px >= pp.BodyPx && Px < pp.EBodyPx && pp.BodyV > 0) {
        // BodyPx 10 and BodyV 4 put Px 23 in row 3. A value in the active row clears ActiveDe and
        // leaves LastDe alone.
        const Integer r = static_cast<Integer>((Px - pp.BodyPx) / pp.BodyV);
        if (r == pp.ActiveDe) {
            pp.ActiveDe = -1;
            QN_ScrlMax(rsmr, pp);
        } else if (pp.ActiveDe < 0 && pp.DeApendable) {
            // Rows fill without gaps: with LastDe 3, a value in row 3 makes LastDe 4, while one in
            // row 4 is error 122. Under UniScrl both parts take the same count, so both bars are
            // set again.
            if (r > pp.LastDe) QN_SystemError("QN_CtSet に", 122);
            if (r == pp.LastDe) {
                pp.LastDe = static_cast<Integer>(r + 1);
                QN_ScrlMax(rsmr, pp);
                if (pp.UniScrl) {
                    pp.LastEDe = static_cast<Integer>(r + 1);
                    QN_EScrlMax(rsmr, pp);
                }
            }
        }
    } else if (Px >= pp.EBodyPx && Px < pp.TailPx && pp.EBodyV > 0) {
        const Integer r = static_cast<Integer>((Px - pp.EBodyPx) / pp.EBodyV);
        if (r == pp.ActiveEDe) {
            pp.ActiveEDe = -1;
            QN_EScrlMax(rsmr, pp);
        } else if (pp.ActiveEDe < 0 && pp.EDeApendable) {
            if (r > pp.LastEDe) QN_SystemError("QN_CtSet に", 123);
            if (r == pp.LastEDe) {
                pp.LastEDe = static_cast<Integer>(r + 1);
                QN_EScrlMax(rsmr, pp);
                if (pp.UniScrl) {
                    pp.LastDe = static_cast<Integer>(r + 1);
                    QN_ScrlMax(rsmr, pp);
                }
            }
        }
    }
}

void QN_ColorSub(QN_RSMR& rsmr, const QN_PP& pp, const QN_CP& cp, Integer code) {
    const Variant tx = QN_TxVariant(pp, cp.CpPx);
    if (tx.is_null()) return;
    QN_ColorSub2(rsmr, pp, cp, code, tx.as_integer());
}

void QN_ColorSub2(QN_RSMR& rsmr, const QN_PP& pp, const QN_CP& cp, Integer code, Integer Tx) {
    Control* c = QN_ItemControl(rsmr, pp, Tx);
    if (c == nullptr) return;
    // The sign of the code is dropped: -37 takes text colour 3 and back colour 7.
    const int units = std::abs(code) % 10;
    const int tens = (std::abs(code) / 10) % 10;
    const Long fore = rsmr.QN_ForeColor[static_cast<std::size_t>(tens)];
    const Long back = rsmr.QN_BackColor[static_cast<std::size_t>(units)];
    const Integer status = cp.StatusC;

    switch (cp.TypeA) {
        case Cn_NormalOrV:
        case Cn_InputOnly:
            // A blank box has no text to show the error colour, so the background carries it, as
            // it does with ErrorByBackColor. Statuses outside 2 to 8 leave both colours as they
            // are.
            if (status >= Cn_Status2 && status <= Cn_Status5) {
                const Long error = rsmr.QN_Color[static_cast<std::size_t>(status)];
                if (blank(c->Text()) || pp.ErrorByBackColor) {
                    c->ForeColor(fore);
                    c->BackColor(error);
                } else {
                    c->ForeColor(error);
                    c->BackColor(back);
                }
            } else if (status >= Cn_Status6 && status <= Cn_Status8) {
                c->ForeColor(fore);
                c->BackColor(back);
            }
            break;
        case Cn_OutputOnly:
            c->ForeColor(fore);
            c->BackColor(pp.ErrorByBackColor ? Cn_ClNormalBack : back);
            break;
        default:
            break;
    }
}

void QN_StatusOut(QN_RSMR& rsmr, const QN_PP& pp, const std::string& text, Long colour,
                  const std::optional<std::string>& code) {
    Control* code_box = per_screen(rsmr.QN_StatusCodeBar, pp.ScX);
    Control* line = per_screen(rsmr.QN_StatusBar, pp.ScX);
    if (code_box) code_box->ForeColor(colour);
    if (line) line->ForeColor(colour);
    if (code_box) {
        if (code) {
            set_shown_text(*code_box, *code);
        } else if (!pp.KeepStatusCode) {
            set_shown_text(*code_box, "");
        }
    }
    if (line) set_shown_text(*line, " " + text);
}

void QN_StatusClear(QN_RSMR& rsmr, const QN_PP& pp, Long colour) {
    Control* code_box = per_screen(rsmr.QN_StatusCodeBar, pp.ScX);
    Control* line = per_screen(rsmr.QN_StatusBar, pp.ScX);
    if (line == nullptr) return;
    // Clearing with blue 0xFF0000 stops here while the line is red 0xFF; Cn_AllClear is negative
    // and skips the test.
    if (colour >= 0 && colour != line->ForeColor()) return;
    if (code_box) set_shown_text(*code_box, "");
    set_shown_text(*line, "");
}

void QN_ScrlMax(QN_RSMR& rsmr, const QN_PP& pp) {
    const ScrollPart body{pp.LastDe, pp.ActiveDe, pp.MaxDe, pp.MaxDspC, pp.TopDe, pp.ScrlFloor, pp.DeApendable};
    set_scroll_max(per_screen(rsmr.QN_ScrlBar, pp.ScX), scroll_max(pp, body));
}

void QN_EScrlMax(QN_RSMR& rsmr, const QN_PP& pp) {
    const ScrollPart ebody{pp.LastEDe, pp.ActiveEDe, pp.MaxEDe, pp.MaxEDspC, pp.TopEDe, pp.EScrlFloor,
                           pp.EDeApendable};
    set_scroll_max(per_screen(rsmr.QN_EScrlBar, pp.ScX), scroll_max(pp, ebody));
}

// D is the wanted shift, limited at the end. Example: TopDe 0, MaxDspC 10, MaxDe 99, LastDe 20, no
// active row, appending on, ScrlFloor 0 and AllowNullDes off: row 15 gives 15, while row 40 lies
// past the rows in use and gives L - T - 1 = 19, equal to the bar's maximum.
Integer QN_ScrlDisp(const QN_PP& pp, Integer Pm_DeNo) {
    const int R = Pm_DeNo;
    const int T = pp.TopDe;
    const int S = pp.MaxDspC;
    const int F = pp.ScrlFloor;
    const ScrollPart body{pp.LastDe, pp.ActiveDe, pp.MaxDe, pp.MaxDspC, pp.TopDe, pp.ScrlFloor, pp.DeApendable};
    const int A = scroll_limit(pp, body);
    const int C = (pp.ActiveDe >= 0 || (!pp.DeApendable && pp.Mode >= Cn_Mode3)) ? 1 : 0;
    const int L = pp.LastDe - C;

    int D;
    if (pp.AllowNullDes) {
        D = R - T;
    } else if (S == 0) {
        D = (L <= 0 || R > L) ? 0 : R - T;
    } else if (S >= pp.MaxDe) {
        D = 0;
    } else if (T == 0 && L <= S && F <= S) {
        D = 0;
    } else if (R < F - S && F >= A) {
        D = R - T;
    } else if (R >= F - S && F > pp.LastDe) {
        D = F - S - T;
    } else if (R >= L && R >= F - S) {
        D = L - T - 1;
    } else {
        D = (T == 0 && L <= S) ? 0 : R - T;
    }

    // The new top row is held between 0 and Q: A 99, F 0 and S 10 make Q 89, so T 50 with D 60
    // returns 39. A Q of 0 or less sets no upper bound.
    if (T + D < 0) return static_cast<Integer>(-T);
    const int Q = std::max(A, F) - S;
    if (T + D > Q && Q > 0) return static_cast<Integer>(Q - T);
    return static_cast<Integer>(D);
}

Integer QN_CursorSet(QN_RSMR& rsmr, QN_PP& pp, Integer Tx) {
    if (Tx < 0 || Tx >= pp.ControlsC) return 1;
    if (pp.Mode == Cn_Mode3) return 0;
    Control* c = QN_ItemControl(rsmr, pp, Tx);
    // This refusal comes before CursorSet is marked, so it leaves no mark of a move that did not
    // start.
    if (c == nullptr || !(c->TabStop() && c->Enabled() && c->Visible())) return 0;
    Control* rest = per_screen(rsmr.QN_CursorRest, pp.ScX);
    // The move is under way until an item's focus arrival ends it (QN_GotFocus
    // clears the mark).  Marked before the focus is asked for: the arrival may
    // come at once, and a mark set after it would outlive the move and keep
    // every later return of the cursor (QN_CursorCurrent) from happening.
    pp.CursorSet = true;
    if (c->has_focus()) {
        // Through the rest box, which sends the focus back for a fresh arrival.
        pp.CursorToWhere = Tx;
        if (rest && rest->Visible() && rest->Enabled()) rest->TabStop(true);
        // The cleared NextTx tells CursorRestGotFocus that the focus was sent to the box on
        // purpose and is to go on to CursorToWhere.
        pp.NextTx = Cn_NextTxCleared;
        try_focus(rest);
    } else {
        if (rest) rest->TabStop(false);
        pp.NextTx = Tx;
        try_focus(c);
    }
    return -1;
}

void QN_CursorRestInit(QN_RSMR& rsmr, QN_PP& pp) {
    // The mark is set even when there is no control to return to, and it keeps QN_CursorRestSub
    // and QN_CursorCurrent from starting a move. pp.Tx is copied before the focus moves, because
    // CursorRestGotFocus sets it to -1.
    pp.CursorSet = true;
    pp.CursorSave = pp.Tx;
    if (pp.CursorSave < 0) return;
    Control* rest = per_screen(rsmr.QN_CursorRest, pp.ScX);
    if (rest) rest->TabStop(true);
    pp.CursorToWhere = Cn_CursorToRest;
    pp.NextTx = Cn_NextTxCleared;
    try_focus(rest);
}

void QN_StartWorkTimer(QN_RSMR& rsmr, QN_PP& pp) {
    if (pp.CursorSave < 0) return;
    // The work id and the interval are in place before the timer is enabled, so its tick finds
    // them.
    pp.TimerWorkId = kTimerWorkFocusBack;
    if (Control* timer = per_screen(rsmr.QN_Timer, pp.ScX)) {
        timer->Interval(10);
        timer->Enabled(true);
    }
}

}  // namespace korvale::runtime
