/*
 * Decides where the cursor goes next and starts the focus change. QN_CursorSkip and QN_CursorSub
 * choose a walk or a target; the walks try one shown control after another and scroll the body
 * when they pass its edge. A fresh arrival at the same control, or a cursor with no place to go,
 * leads through the cursor-rest box, where CursorRestGotFocus reads NextTx and CursorToWhere to
 * stay or go on. While CursorSet marks a move under way, QN_CursorMove and QN_CursorRestSub start
 * no other. A body control number stands for another cell after a scroll, so cells are looked up
 * again then.
 */
#include "runtime/cursor.h"

#include <algorithm>

#include "platform/form.h"
#include "platform/keys.h"
#include "runtime/commands.h"
#include "runtime/detail_rows.h"
#include "vb/errors.h"

namespace korvale::runtime {

namespace {

using platform::Control;

bool is_display_mode(const QN_PP& pp) { return pp.Mode == Cn_Mode3; }

// 1 while the row being added (or the lack of appending) keeps the cursor out
// of the first row after the rows in use.
Integer row_margin(const QN_PP& pp) { return (pp.ActiveDe >= 0 || !pp.DeApendable) ? 1 : 0; }

// The last body row the cursor may enter.
Integer last_cursor_row(const QN_PP& pp) { return static_cast<Integer>(pp.LastDe - row_margin(pp)); }

Integer tail_tx(const QN_PP& pp) { return pp.TailTx; }

bool is_body_tx(const QN_PP& pp, Integer Tx) { return Tx >= pp.HeadN && Tx < pp.EBodyTx; }

// With TopDe 5, HeadN 4 and BodyN 3, control 11 shows row 5 + 7 / 3 = 7. The lower limit of 1
// avoids a division by zero on a screen without body controls.
Integer row_of_tx(const QN_PP& pp, Integer Tx) {
    return static_cast<Integer>(pp.TopDe + (Tx - pp.HeadN) / std::max<Integer>(pp.BodyN, 1));
}

bool more_rows_below(const QN_PP& pp) { return pp.TopDe < pp.MaxDe - pp.MaxDspC; }

bool shows_tab_stop(const Control* c) { return c != nullptr && c->TabStop() && c->Enabled() && c->Visible(); }

bool is_option_or_check(Integer TypeA) {
    return TypeA == Cn_CheckBox || TypeA == Cn_OptionButtonH || TypeA == Cn_OptionButtonC;
}

void try_focus(Control* c) {
    if (c == nullptr) return;
    try {
        c->SetFocus();
    } catch (const vb::VbError&) {
    }
}

// QN_CursorCheck for control Tx with the kind of the cell it shows.
bool enterable(ScreenContext& sc, Integer Tx) {
    const QN_PP& pp = sc.pp();
    // The range is tested before QN_Px gets the number. It also turns away -2, which
    // QN_CursorCheck alone would accept.
    if (Tx < 0 || Tx >= pp.ControlsC) return false;
    return QN_CursorCheck(sc, sc.cp(QN_Px(pp, Tx)).TypeA, Tx);
}

// Moves the cursor to control Tx when it can take it.
bool move_if_enterable(ScreenContext& sc, Integer Tx) {
    // True means that the control qualified, not that it has the focus: QN_CursorMove gives up
    // while CursorSet is on.
    if (!enterable(sc, Tx)) return false;
    QN_CursorMove(sc, Tx);
    return true;
}

// In display mode a cursor move sends the cursor home instead.
bool homed_in_display_mode(ScreenContext& sc) {
    // True means the request is dealt with, so the walks return at once without scrolling.
    if (!is_display_mode(sc.pp())) return false;
    QN_CursorRestSub(sc, Cn_CursorToHome);
    return true;
}

bool scroll_one(ScreenContext& sc, Integer step) {
    // TopDe is compared afterwards because the request may leave it unchanged. The walks rely on
    // the false result to stop instead of asking for the same scroll forever.
    const Integer before = sc.pp().TopDe;
    QN_Scrl(sc, static_cast<Integer>(before + step), false);
    return sc.pp().TopDe != before;
}

// From the tail upwards: the rows from the last row in use (or the last shown
// row, whichever is higher on screen) up to row 0, each from its first control
// to its last, scrolling up one row at a time above the first shown row.
bool scan_rows_upwards(ScreenContext& sc) {
    QN_PP& pp = sc.pp();
    const Integer N = pp.BodyN;
    if (N <= 0) return false;
    // TopDe + MaxDspC is the last shown row: with TopDe 2, MaxDspC 4 and last cursor row 9 the
    // scan starts at row 6, whose first control is HeadN + 4 * N.
    Integer row = std::min<Integer>(last_cursor_row(pp), static_cast<Integer>(pp.TopDe + pp.MaxDspC));
    while (row >= 0) {
        while (row < pp.TopDe) {
            if (!scroll_one(sc, -1)) return false;
        }
        const Integer first = static_cast<Integer>(pp.HeadN + N * (row - pp.TopDe));
        for (Integer c = first; c < first + N; ++c) {
            if (move_if_enterable(sc, c)) return true;
        }
        --row;
    }
    return false;
}

}  // namespace

Boolean QN_CursorCheck(ScreenContext& sc, Integer Pm_TypeA, Integer Pm_Tx) {
    // -2 passes here and is then ignored by QN_CursorMove, so it stands for no move at all. Check
    // boxes and option buttons are refused even when they are tab stops.
    if (Pm_Tx == -2) return true;
    switch (Pm_TypeA) {
        case Cn_CheckBox:
        case Cn_OutputOnly:
        case Cn_OptionButtonH:
        case Cn_OptionButtonC:
            return false;
        default:
            return shows_tab_stop(sc.control(Pm_Tx));
    }
}

// Searches cells, not controls, and so also finds entry places in rows scrolled out of view. The
// result is the cell number or -1; the walks use it to learn whether going on or scrolling can
// lead anywhere.
Integer QN_CursorInOutCheck(ScreenContext& sc, Integer Pm_Tx, Integer Pm_Dsp) {
    const QN_PP& pp = sc.pp();
    auto fits = [&](Integer Px) {
        const QN_CP& cp = sc.cp(Px);
        return QN_GetInOutMode(cp.InOutMode, pp.Mode) >= Cn_InOutMode2 && !is_option_or_check(cp.TypeA);
    };
    Integer tail_from = pp.TailPx;
    if (Pm_Tx >= pp.ControlsC) {
        // Behind the last control nothing is left to search: this start makes the tail loop empty
        // and the result -1.
        tail_from = pp.PrpC;
    } else if (Pm_Tx >= 0) {
        const Integer own = QN_Px(pp, Pm_Tx);
        if (Pm_Dsp > 0) {
            // The step must be above 0 or this loop would not end, hence the test before it. The
            // tail is searched afterwards one cell at a time, whatever the step.
            for (Integer Px = static_cast<Integer>(own + Pm_Dsp); Px < pp.TailPx; Px = static_cast<Integer>(Px + Pm_Dsp)) {
                if (fits(Px)) return Px;
            }
        }
        // From a tail cell the search covers just the cells after it, so a cell does not find
        // itself.
        if (own >= pp.TailPx) tail_from = static_cast<Integer>(own + 1);
    } else {
        const Integer step = std::max<Integer>(Pm_Dsp, 1);
        for (Integer Px = 0; Px < pp.TailPx; Px = static_cast<Integer>(Px + step)) {
            if (fits(Px)) return Px;
        }
    }
    for (Integer Px = tail_from; Px < pp.PrpC; ++Px) {
        if (fits(Px)) return Px;
    }
    return -1;
}

void QN_CursorRestSub(ScreenContext& sc, Integer Pm_CurSorTo) {
    QN_PP& pp = sc.pp();
    Control* rest = sc.cursor_rest();
    if (rest == nullptr || !rest->Visible() || !rest->Enabled() || pp.CursorSet) return;
    if (platform::Form* form = rest->Parent()) {
        // When the box already has the focus, asking again would bring no new arrival, so
        // CursorToWhere and NextTx are left untouched.
        const Control* active = form->ActiveControl();
        if (active != nullptr && active->TabIndex() == rest->TabIndex()) return;
    }
    // The box is made a tab stop and both target fields are filled before the focus is asked for,
    // because CursorRestGotFocus reads them and may run inside that call.
    rest->TabStop(true);
    pp.CursorToWhere = Pm_CurSorTo;
    pp.NextTx = Cn_NextTxCleared;
    try_focus(rest);
}

void QN_CursorMove(ScreenContext& sc, Integer Pm_Tx) {
    QN_PP& pp = sc.pp();
    if (Pm_Tx == -2) return;
    Control* c = sc.control(Pm_Tx);
    if (Pm_Tx < 0 || Pm_Tx >= pp.ControlsC || !shows_tab_stop(c)) {
        QN_CursorRestSub(sc, Cn_CursorToRest);
        return;
    }
    // A control that is already current would get no new arrival from SetFocus, so the focus takes
    // a round trip through the rest box.
    if (Pm_Tx == pp.Tx) {
        QN_CursorRestSub(sc, Pm_Tx);
        return;
    }
    if (Control* rest = sc.cursor_rest()) rest->TabStop(false);
    if (pp.CursorSet) return;
    pp.NextTx = Pm_Tx;
    try_focus(c);
}

void QN_CursorCurrent(ScreenContext& sc) {
    QN_PP& pp = sc.pp();
    if (pp.CursorSet) return;
    // Going back means a new arrival at the same control through the rest box. If that control can
    // no longer take the cursor, QN_CursorInit looks for another place.
    if (pp.Tx >= 0 && pp.Tx < pp.ControlsC && shows_tab_stop(sc.control(pp.Tx))) {
        QN_CursorRestSub(sc, pp.Tx);
        return;
    }
    QN_CursorInit(sc);
}

void mark_cursor_move_pending(QN_PP& pp) {
    // With OnFocus set the mark stays as it was. Once it is on, QN_CursorMove, QN_CursorRestSub
    // and QN_CursorCurrent start no focus change.
    if (!pp.OnFocus) pp.CursorSet = true;
}

bool refused_in_display_mode(ScreenContext& sc) {
    // True tells the calling command to stop; the beep and the return of the cursor are then
    // already done.
    if (!is_display_mode(sc.pp())) return false;
    sc.sound.Beep();
    QN_CursorCurrent(sc);
    return true;
}

void QN_CursorInit(ScreenContext& sc) {
    QN_PP& pp = sc.pp();
    pp.CursorDirection = Cn_Direction1;
    if (is_display_mode(pp)) {
        QN_CursorRestSub(sc, Cn_CursorToRest);
        return;
    }
    if (pp.Tx < 0) {
        Control* rest = sc.cursor_rest();
        // QN_CursorRestSub does nothing when the box is the active control, so from there the
        // first control has to be sought directly.
        if (rest != nullptr && rest->has_focus()) {
            QN_CursorNext(sc, -1);
        } else {
            QN_CursorRestSub(sc, Cn_CursorToHome);
        }
        return;
    }
    if (!QN_CursorToError(sc)) QN_CursorRestSub(sc, Cn_CursorToHome);
}

Boolean QN_CursorToError(ScreenContext& sc) {
    const QN_PP& pp = sc.pp();
    Integer found = -1;
    for (Integer Tx = 0; Tx < pp.ControlsC; ++Tx) {
        const QN_CP& cp = sc.cp(QN_Px(pp, Tx));
        // Status 2 ends the search at once, while the first of statuses 3 to 5 is just remembered:
        // with status 4 at control 3 and status 2 at control 7 the cursor goes to 7. Rows out of
        // view are not searched.
        if (cp.StatusC < Cn_Status2 || cp.StatusC > Cn_Status5) continue;
        if (cp.TypeA != Cn_NormalOrV && cp.TypeA != Cn_InputOnly) continue;
        if (!QN_IsEnable(cp.BlockNo, pp.ActiveBlockNo)) continue;
        if (QN_GetInOutMode(cp.InOutMode, pp.Mode) < Cn_InOutMode2) continue;
        if (cp.StatusC == Cn_Status2) {
            found = Tx;
            break;
        }
        if (found < 0) found = Tx;
    }
    if (found < 0) return false;
    QN_CursorMove(sc, found);
    return true;
}

Boolean QN_CursorNext(ScreenContext& sc, Integer Pm_Tx) {
    QN_PP& pp = sc.pp();
    if (homed_in_display_mode(sc)) return true;
    const Integer T = tail_tx(pp);
    // When no enterable cell lies ahead, the walk ends here, before it could scroll the body for
    // nothing.
    if (Pm_Tx > T || QN_CursorInOutCheck(sc, Pm_Tx, 1) == -1) return false;
    const Integer H = pp.HeadN;
    const Integer N = pp.BodyN;
    Integer k = std::max<Integer>(Pm_Tx, -1);
    for (;;) {
        Integer c = static_cast<Integer>(k + 1);
        if (c == pp.NrBodyTx && more_rows_below(pp)) {
            // The row below the shown ones must be open to the cursor, or the walk goes on to the
            // tail. After a scroll it resumes at the start of the bottom row: NrBodyTx 19, BodyN 3
            // and k 18 give c 16.
            if (last_cursor_row(pp) < pp.TopDe + pp.MaxDspC + 1) {
                c = T;
            } else if (scroll_one(sc, 1)) {
                c = static_cast<Integer>(k + 1 - N);
            } else {
                c = T;
            }
        }
        // Shown rows after the last one open to the cursor are skipped in one jump to the tail.
        if (N > 0 && c >= H && c < T && is_body_tx(pp, c) && row_of_tx(pp, c) > last_cursor_row(pp)) c = T;
        if (c > T) return false;
        if (move_if_enterable(sc, c)) return true;
        k = c;
    }
}

Boolean QN_CursorPrev(ScreenContext& sc, Integer Pm_Tx) {
    QN_PP& pp = sc.pp();
    if (homed_in_display_mode(sc)) return true;
    const Integer T = tail_tx(pp);
    const Integer H = pp.HeadN;
    const Integer N = pp.BodyN;
    Integer n = Pm_Tx;
    while (n >= 0) {
        if (n == T) {
            // Leaving the tail upwards takes the last usable row from its first control on. If no
            // row has a place, the walk goes on with the last head control.
            if (scan_rows_upwards(sc)) return true;
            n = static_cast<Integer>(H - 1);
        } else {
            --n;
        }
        // Stepping off the top of the body scrolls up while rows remain above, and goes on at the
        // last control of the row that came into view: HeadN 4 and BodyN 3 give n 6.
        if (n == H - 1 && pp.TopDe > 0 && N > 0 && scroll_one(sc, -1)) n = static_cast<Integer>(H + N - 1);
        if (n < 0) return false;
        if (move_if_enterable(sc, n)) return true;
    }
    return false;
}

Boolean QN_CursorNextDsp(ScreenContext& sc, Integer Pm_Tx) {
    QN_PP& pp = sc.pp();
    if (homed_in_display_mode(sc)) return true;
    const Integer T = tail_tx(pp);
    Integer k = std::max<Integer>(Pm_Tx, -1);
    for (;;) {
        Integer c = static_cast<Integer>(k + 1);
        // This walk stays with what is on screen: the end of the shown body leads to the tail
        // without a scroll.
        if (c == pp.NrBodyTx) c = T;
        if (c > T) return false;
        if (move_if_enterable(sc, c)) return true;
        k = c;
    }
}

Boolean QN_CursorPrevDsp(ScreenContext& sc, Integer Pm_Tx) {
    QN_PP& pp = sc.pp();
    if (homed_in_display_mode(sc)) return true;
    const Integer T = tail_tx(pp);
    Integer n = std::min<Integer>(Pm_Tx, pp.ControlsC);
    for (;;) {
        // The step back from the tail lands on the last shown body control and passes over the
        // numbers between NrBodyTx and the tail.
        n = (n == T) ? static_cast<Integer>(pp.NrBodyTx - 1) : static_cast<Integer>(n - 1);
        if (n < 0) return false;
        if (move_if_enterable(sc, n)) return true;
    }
}

Boolean QN_CursorDown(ScreenContext& sc, Integer Pm_Tx) {
    QN_PP& pp = sc.pp();
    if (homed_in_display_mode(sc)) return true;
    const Integer T = tail_tx(pp);
    const Integer H = pp.HeadN;
    const Integer N = pp.BodyN;
    Integer k = Pm_Tx;
    while (k < pp.ControlsC) {
        Integer c;
        if (k == H - 1) {
            // From the last head control into the first enterable body control.
            if (N > 0 && QN_CursorInOutCheck(sc, k, 1) >= 0) {
                Integer b = H;
                while (b < pp.NrBodyTx && row_of_tx(pp, b) <= last_cursor_row(pp)) {
                    if (move_if_enterable(sc, b)) return true;
                    // After the last shown control the body moves up one row and the search
                    // resumes at the first control of the bottom row, where the loop condition
                    // tests that row again.
                    if (b == pp.NrBodyTx - 1 && more_rows_below(pp)) {
                        if (!scroll_one(sc, 1)) break;
                        b = static_cast<Integer>(pp.NrBodyTx - N);
                        continue;
                    }
                    ++b;
                }
            }
            c = T;
        } else if (k < H || k >= T) {
            c = static_cast<Integer>(k + 1);
        } else {
            // Adding BodyN keeps the column: with BodyN 3, control 8 leads to control 11, one row
            // lower.
            c = static_cast<Integer>(k + N);
            if (c < pp.NrBodyTx) {
                if (row_of_tx(pp, c) > last_cursor_row(pp)) c = T;
            } else if (more_rows_below(pp) && QN_CursorInOutCheck(sc, k, N) >= 0 &&
                       row_of_tx(pp, k) + 1 <= last_cursor_row(pp)) {
                // After the scroll the same control shows the next row, so c stays k and is tried
                // again.
                c = scroll_one(sc, 1) ? k : T;
            } else {
                c = T;
            }
        }
        if (c > T) break;
        if (move_if_enterable(sc, c)) return true;
        k = c;
    }
    return false;
}

Boolean QN_CursorUp(ScreenContext& sc, Integer Pm_Tx) {
    QN_PP& pp = sc.pp();
    if (homed_in_display_mode(sc)) return true;
    const Integer T = tail_tx(pp);
    const Integer H = pp.HeadN;
    const Integer N = pp.BodyN;
    // The rest position lies behind the controls, so a walk from there starts at the tail.
    Integer k = std::min<Integer>(Pm_Tx, T);
    while (k >= 0) {
        Integer n;
        if (k < H) {
            n = static_cast<Integer>(k - 1);
        } else if (k == T) {
            if (scan_rows_upwards(sc)) return true;
            n = static_cast<Integer>(H - 1);
        } else {
            n = static_cast<Integer>(k - N);
            // Above the first shown row the body scrolls and the same control is tried with the
            // row that came into view; at row 0, or when the scroll fails, the walk enters the
            // head from its end.
            if (n < H) n = (pp.TopDe > 0 && scroll_one(sc, -1)) ? k : static_cast<Integer>(H - 1);
        }
        if (n < 0) break;
        if (move_if_enterable(sc, n)) return true;
        k = n;
    }
    return false;
}

Boolean QN_CursorSkip(ScreenContext& sc) {
    QN_PP& pp = sc.pp();
    // Destinations 2 to 7 report true even when no control was found, because the cursor is then
    // sent to the rest box and the caller has nothing left to do.
    auto park_unless = [&](bool placed) {
        if (!placed) QN_CursorRestSub(sc, Cn_CursorToRest);
        return true;
    };
    switch (pp.CursorDest) {
        case 2:
            return park_unless(QN_CursorNext(sc, -1));
        case 3:
            return park_unless(QN_CursorPrev(sc, pp.ControlsC));
        case 4: {
            // The flag is on just for the duration of the move, including the fallback, so code
            // run by a focus arrival inside it can see it.
            pp.UpDownFlag = true;
            const bool placed = QN_CursorUp(sc, pp.Tx) || QN_CursorNext(sc, -1);
            park_unless(placed);
            pp.UpDownFlag = false;
            return true;
        }
        case 5: {
            pp.UpDownFlag = true;
            const bool placed = QN_CursorDown(sc, pp.Tx) || QN_CursorPrev(sc, pp.ControlsC);
            park_unless(placed);
            pp.UpDownFlag = false;
            return true;
        }
        case 6:
            return park_unless(QN_CursorNext(sc, pp.Tx) || QN_CursorPrev(sc, pp.ControlsC));
        case 7:
            return park_unless(QN_CursorPrev(sc, pp.Tx) || QN_CursorNext(sc, -1));
        default:
            break;
    }
    bool placed = false;
    const Integer dest = pp.CursorDest;
    if (pp.CursorDirection <= Cn_Direction1) {
        placed = QN_CursorNext(sc, pp.Tx);
        // Destination 1 wraps around in both directions. Destination 0 wraps nowhere, but a
        // backward walk that finds nothing goes to the first place from the start.
        if (!placed && dest == 1) placed = QN_CursorNext(sc, -1);
    } else if (pp.CursorDirection == Cn_Direction2) {
        placed = QN_CursorPrev(sc, pp.Tx);
        if (!placed && dest == 0) placed = QN_CursorNext(sc, -1);
        if (!placed && dest == 1) placed = QN_CursorPrev(sc, pp.ControlsC);
    } else if (pp.CursorDirection == Cn_Direction3) {
        placed = QN_CursorDown(sc, pp.Tx);
    } else if (pp.CursorDirection == Cn_Direction4) {
        placed = QN_CursorUp(sc, pp.Tx);
    }
    // The cursor may stay put if its control can still hold it, and the result is then false.
    // Otherwise it is parked and the result is true.
    if (!placed && pp.Tx >= 0 && pp.Tx < pp.ControlsC && !shows_tab_stop(sc.control(pp.Tx))) {
        QN_CursorRestSub(sc, Cn_CursorToRest);
        return true;
    }
    return placed;
}

void QN_CursorSub(ScreenContext& sc, Integer Pm_CurSor) {
    QN_PP& pp = sc.pp();
    switch (Pm_CurSor) {
        case Cn_CuInCompletePx: {
            const Integer cell = pp.InCompletePx;
            if (cell < 0) {
                QN_CursorCurrent(sc);
                return;
            }
            // Check boxes and option buttons do not pass QN_CursorCheck, so the cursor goes
            // backwards from the current control instead.
            if (is_option_or_check(sc.cp(cell).TypeA)) {
                pp.CursorDirection = Cn_Direction2;
                QN_CursorPrev(sc, pp.Tx);
                return;
            }
            Variant shown = QN_TxVariant(pp, cell);
            if (!shown.is_null()) {
                QN_CursorMove(sc, shown.as_integer());
                return;
            }
            if (cell >= pp.TailPx || cell < pp.BodyPx || pp.BodyV <= 0) {
                QN_CursorCurrent(sc);
                return;
            }
            // BodyPx 10 and BodyV 4 put cell 31 in row 5, which is asked for as the first shown
            // row. The control is looked up again because the scroll changes which cell it shows.
            QN_Scrl(sc, static_cast<Integer>((cell - pp.BodyPx) / pp.BodyV), false);
            shown = QN_TxVariant(pp, cell);
            if (shown.is_null()) {
                QN_CursorCurrent(sc);
            } else {
                QN_CursorMove(sc, shown.as_integer());
            }
            return;
        }
        case Cn_CuCurrent:
            if (pp.Px >= 0 && pp.Px < pp.PrpC && is_option_or_check(sc.cp(pp.Px).TypeA)) {
                pp.CursorDirection = Cn_Direction2;
                QN_CursorPrev(sc, pp.Tx);
            } else {
                QN_CursorCurrent(sc);
            }
            return;
        case Cn_CuInit:
            QN_CursorInit(sc);
            return;
        case Cn_CuExTx:
            QN_CursorMove(sc, pp.ExTx);
            return;
        default:
            return;
    }
}

void QN_CursorRivise(ScreenContext& sc) {
    QN_PP& pp = sc.pp();
    if (pp.LostFocusCheck) {
        // A pressed control gets the cursor after a modal window, or when it is a plain item and
        // ChangeAtGotFocus is off. With no press recorded (-1), a modal window sends the cursor
        // back to the current control.
        if (pp.MouseDownTx != -1) {
            bool plain_unchanged = false;
            if (pp.MouseDownTx >= 0 && pp.MouseDownTx < pp.ControlsC) {
                plain_unchanged = sc.cp(QN_Px(pp, pp.MouseDownTx)).TypeA == Cn_NormalOrV && !pp.ChangeAtGotFocus;
            }
            if (pp.ModalFlag || plain_unchanged) QN_CursorRestSub(sc, pp.MouseDownTx);
        } else if (pp.ModalFlag) {
            QN_CursorRestSub(sc, pp.Tx);
        }
    }
    // The three notes serve one call and are reset even when nothing was done, so an old press or
    // window cannot steer a later one.
    pp.MouseDownTx = -1;
    pp.LostFocusCheck = false;
    pp.ModalFlag = false;
}

void CursorRestGotFocus(ScreenContext& sc) {
    QN_PP& pp = sc.pp();
    Control* rest = sc.cursor_rest();
    // A control the focus may go on to: no output-only item or option button,
    // and a visible, enabled tab stop.
    auto can_take = [&](Integer Tx) -> Control* {
        if (Tx < 0 || Tx >= pp.ControlsC) return nullptr;
        const Integer TypeA = sc.cp(QN_Px(pp, Tx)).TypeA;
        if (TypeA == Cn_OutputOnly || TypeA == Cn_OptionButtonH || TypeA == Cn_OptionButtonC) return nullptr;
        Control* c = sc.control(Tx);
        return shows_tab_stop(c) ? c : nullptr;
    };
    auto leave_rest = [&] {
        if (rest) rest->TabStop(false);
    };

    // A cleared NextTx means the runtime sent the focus here; any other value means it came by
    // itself, which is handled further down.
    if (pp.NextTx == Cn_NextTxCleared) {
        pp.De2 = -1;
        // This must come before the moves below: with the old number still in place, QN_CursorMove
        // to the same control would ask for the rest box, which is already active, and nothing
        // would happen.
        pp.Tx = -1;
        if (pp.CursorToWhere < 0) {
            // The cursor rests here; an item's focus arrival compares the mode.
            pp.ExMode = pp.Mode;
            return;
        }
        // The target is taken before the moves, which may park the cursor again.
        const Integer where = pp.CursorToWhere;
        pp.CursorToWhere = Cn_CursorToRest;
        if (is_display_mode(pp)) return;
        if (where == Cn_CursorToHome) {
            pp.CursorDirection = Cn_Direction1;
            // The box remains a tab stop when no control was found, so the cursor can go on
            // resting here.
            if (QN_CursorNext(sc, -1)) leave_rest();
        } else if (Control* c = can_take(where)) {
            // The focus is asked for directly, not through QN_CursorMove, which would refuse while
            // CursorSet is on, as it is when QN_CursorSet sent the cursor here.
            pp.NextTx = where;
            leave_rest();
            try_focus(c);
        }
        return;
    }
    // The focus came by itself (Tab key, mouse): back to the current item.
    pp.De2 = -1;
    if (Control* c = can_take(pp.Tx)) {
        leave_rest();
        try_focus(c);
        return;
    }
    // No current control can take the focus back, so the box becomes the resting place and later
    // walks start without a current control.
    if (rest) rest->TabStop(true);
    pp.Tx = -1;
    pp.CursorToWhere = Cn_CursorToRest;
}

void CursorRestKeyDown(ScreenContext& sc, int& keycode, int shift) {
    namespace keys = platform;
    QN_PP& pp = sc.pp();
    // The rest position: after the screen's last item control.
    const Integer rest = pp.ControlsC;
    const int key = keycode;
    const bool plain = shift == 0;
    if (key >= keys::vbKeyF1 && key <= keys::vbKeyF12) {
        QN_FuncKey(sc, static_cast<Integer>(key), static_cast<Integer>(shift));
        // Plain F10 runs its routine too but keeps its key code, so the key's normal handling can
        // still follow.
        if (!(key == keys::vbKeyF(10) && plain)) keycode = 0;
        return;
    }
    if (plain && key == keys::vbKeyUp) {
        pp.CursorDirection = Cn_Direction4;
        QN_CursorUp(sc, rest);
    } else if (plain && key == keys::vbKeyDown) {
        pp.CursorDirection = Cn_Direction3;
        QN_CursorDown(sc, -1);
    } else if (plain && key == keys::vbKeyRight) {
        pp.CursorDirection = Cn_Direction1;
        QN_CursorNext(sc, -1);
    } else if (plain && key == keys::vbKeyLeft) {
        pp.CursorDirection = Cn_Direction2;
        QN_CursorPrev(sc, rest);
    } else if (plain && key == keys::vbKeyEnd) {
        pp.CursorDirection = Cn_Direction2;
        // The control found has the focus as soon as it is set; parking the
        // cursor after it, as where the focus arrives later, would take the
        // focus straight back and the key would move nothing.
        QN_CursorPrevDsp(sc, rest);
    } else if (plain && key == keys::vbKeyHome) {
        pp.CursorDirection = Cn_Direction1;
        QN_CursorNextDsp(sc, -1);
    } else if (plain && key == keys::vbKeyPageDown) {
        // The lowest bit of ScrollObject switches paging on. With TopDe 5 and ScrlMaxL 10, Page
        // Down asks for row 15 as the first one.
        if ((pp.ScrollObject & 1) != 0) QN_Scrl(sc, static_cast<Integer>(pp.TopDe + pp.ScrlMaxL), true);
    } else if (plain && key == keys::vbKeyPageUp) {
        if ((pp.ScrollObject & 1) != 0) QN_Scrl(sc, static_cast<Integer>(pp.TopDe - pp.ScrlMaxL), true);
    } else if (plain && (key == keys::vbKeyReturn || key == keys::vbKeyExecute)) {
        // Nothing to enter while the cursor rests.
    } else if (key == keys::vbKeyShift || key == keys::vbKeyControl || key == keys::vbKeyMenu) {
        // A shift key alone.
    } else if (shift != keys::vbAltMask) {
        // Alt alone with another key gives no beep, unlike other unused combinations.
        sc.sound.Beep();
    }
    // Keys that did nothing are used up here as well, so the rest box does not act on them.
    keycode = 0;
}

}  // namespace korvale::runtime
