/*
 * Treats a detail row as a block of BodyV consecutive cells and moves rows by copying cells one at
 * a time, redrawing the controls of cells that are on screen. The row commands are built from two
 * shifts, one closing a row and one opening it, which share the row counters LastDe, LastReadDe
 * and ActiveDe in the screen record. Initial values, derivations and recalculation are reached
 * through the context's library slots and work on the current row, so PP.De and PP.De2 are set
 * before such a call and put back afterwards. During a shift MaskMode is on and
 * SuppressMultiTlDerived holds back the totals until the rows are whole. Scrolling copies no
 * cells: it changes TopDe, repaints the shown controls from the cells and then looks for a new
 * cursor position.
 */
#include "runtime/detail_rows.h"

#include <algorithm>

#include "runtime/commands.h"
#include "runtime/control_display.h"
#include "runtime/cursor.h"
#include "runtime/derived_values.h"
#include "runtime/system_error.h"
#include "runtime/value_format.h"
#include "vb/strings.h"

namespace korvale::runtime {

namespace {

using platform::Control;
using platform::ControlKind;

// Cell index of item k in row De. Rows are BodyV cells apart: with BodyPx 10 and BodyV 5, item 3
// of row 2 is cell 10 + 5 * 2 + 3 = 23. Controls on screen are numbered separately, BodyN to a
// shown row, so the two indexes must not be mixed.
Integer body_px(const QN_PP& pp, Integer De, Integer k) {
    return static_cast<Integer>(pp.BodyPx + pp.BodyV * De + k);
}

// The control's default property takes the text: a check box its value, a
// label its caption, a list the matching entry, anything else its text.
void set_default_value(Control& c, const std::string& text) {
    switch (c.Kind()) {
        case ControlKind::CheckBox:
            c.Value(vb::Trim(text) == "1" ? platform::vbChecked : platform::vbUnchecked);
            break;
        case ControlKind::Label:
            c.Caption(text);
            break;
        // The first entry equal to the text after trimming wins; with no match, found stays -1 and
        // the list is left without a selection.
        case ControlKind::ListBox: {
            int found = -1;
            for (int i = 0; i < c.ListCount(); ++i) {
                if (vb::Trim(c.List(i)) == vb::Trim(text)) found = i;
                if (found >= 0) break;
            }
            c.ListIndex(found);
            break;
        }
        default:
            c.Text(text);
            break;
    }
}

// A source cell whose value is an initial value kept with its row position.
bool holds_kept_initial_value(const QN_CP& cp) { return !cp.CuVal.is_null() && cp.StatusC == Cn_Status8; }

// Passes Pm_Px on to the library slot for the body row, which works on row PP.De. The caller must
// set PP.De first, and nothing happens while the slot is unfilled.
void init_row(ScreenContext& sc, Integer Pm_Px, Boolean Pm_SetInOut, Integer Pm_Status) {
    if (sc.library.InitValBdDe) sc.library.InitValBdDe(sc, Pm_Px, Pm_SetInOut, Pm_Status);
}

// Target cell T takes source cell S by the kept-initial-value rule or by
// copying members; shown again when on screen.
void take_cell(ScreenContext& sc, Integer target, const QN_CP& source, bool restore) {
    QN_PP& pp = sc.pp();
    QN_CP& t = sc.cp(target);
    // Such a cell is not copied but initialised afresh at the target, so its value belongs to the
    // new row. Only the in/out code comes from the source, set beforehand because the call passes
    // false and leaves that code alone.
    if (holds_kept_initial_value(source)) {
        t.InOutMode = source.InOutMode;
        init_row(sc, target, false, source.StatusF);
        return;
    }
    t.CuVal = source.CuVal;
    t.ExVal = source.ExVal;
    t.FractionC = source.FractionC;
    t.StatusC = source.StatusC;
    t.StatusF = source.StatusF;
    t.InOutMode = source.InOutMode;
    t.TpStr = source.TpStr;
    // A row coming back from the save area regains its former status; a shifted row leaves the
    // target's ExStatus as it was.
    if (restore) t.ExStatus = source.ExStatus;
    // Null means the cell has no control at present, so only the stored members change and the
    // display steps are skipped.
    const Variant shown = QN_TxVariant(pp, target);
    if (!shown.is_null()) {
        if (Control* c = sc.control(shown.as_integer())) set_default_value(*c, QN_Tpstr(source.TpStr, source.TypeA));
    }
    QN_ColorSub(sc.rsmr, pp, t, sc.cl(target));
    if (!shown.is_null()) QN_TabStop(sc, shown, shown, false);
}

// Moves the scroll bar to the given row. A screen index outside the bar table or a missing bar is
// ignored, so screens without a scroll bar can call this too.
void set_scroll_value(ScreenContext& sc, Integer value) {
    const QN_PP& pp = sc.pp();
    const auto scx = static_cast<std::size_t>(pp.ScX);
    if (pp.ScX < 0 || scx >= sc.rsmr.QN_ScrlBar.size()) return;
    Control* bar = sc.rsmr.QN_ScrlBar[scx];
    if (bar == nullptr) return;
    // The bar's range follows at QN_ScrlMax; a value beyond it must not fail.
    if (value > bar->Max()) bar->Max(value);
    if (value < bar->Min()) bar->Min(value);
    bar->Value(value);
}

}  // namespace

Boolean QN_IsClearedDe(ScreenContext& sc, Integer Pm_De) {
    const QN_PP& pp = sc.pp();
    // Rows before LastReadDe never count as cleared, whatever they hold.
    if (Pm_De < pp.LastReadDe || Pm_De > pp.MaxDe || Pm_De < 0) return false;
    for (Integer k = 0; k < pp.BodyV; ++k) {
        const QN_CP& cp = sc.cp(body_px(pp, Pm_De, k));
        // A text that differs from the initial text marks the row as used, unless the status is 7
        // or more.
        if (vb::RTrim(cp.TpStr) != vb::RTrim(cp.IniStr) && cp.StatusC < Cn_Status7) return false;
        // Status 1 passes only with a blank text. Otherwise the status must be at least 6, and a
        // cell at status 6 must also have a Null value. One failing cell decides for the whole
        // row.
        if (cp.StatusC == Cn_Status1) {
            if (!vb::Trim(cp.TpStr).empty()) return false;
        } else {
            if (cp.StatusC < Cn_Status6) return false;
            if (!cp.CuVal.is_null() && cp.StatusC < Cn_Status7) return false;
        }
    }
    return true;
}

Integer QN_ClearedDe(ScreenContext& sc, Integer Pm_ExceptionDe) {
    const QN_PP& pp = sc.pp();
    // The search stops below LastDe, so the unused rows that follow are not reported even though
    // they may be blank.
    for (Integer De = std::max<Integer>(pp.LastReadDe, 0); De < pp.LastDe; ++De) {
        if (De != Pm_ExceptionDe && QN_IsClearedDe(sc, De)) return De;
    }
    return -1;
}

void QN_DeSave(ScreenContext& sc, Integer Pm_De) {
    ensure_row_save_area(sc.screen);
    const QN_PP& pp = sc.pp();
    for (Integer k = 0; k < pp.BodyV; ++k) {
        const QN_CP& s = sc.cp(body_px(pp, Pm_De, k));
        // The save area is the BodyV cells after index PrpC: with PrpC 40, item 0 is saved in cell
        // 41. It holds one row, so each save replaces the last. TypeA is saved as well because
        // restoring formats the text by the source's type.
        QN_CP& t = sc.cp(static_cast<Integer>(pp.PrpC + 1 + k));
        t.TpStr = s.TpStr;
        t.CuVal = s.CuVal;
        t.ExVal = s.ExVal;
        t.FractionC = s.FractionC;
        t.StatusC = s.StatusC;
        t.StatusF = s.StatusF;
        t.ExStatus = s.ExStatus;
        t.InOutMode = s.InOutMode;
        t.TypeA = s.TypeA;
    }
}

void QN_DeRestore(ScreenContext& sc, Integer Pm_De) {
    ensure_row_save_area(sc.screen);
    QN_PP& pp = sc.pp();
    const Integer saved_De = pp.De;
    const Integer saved_De2 = pp.De2;
    // The restored row becomes the current row for the whole loop, since initialising a cell works
    // on PP.De.
    pp.De = pp.De2 = Pm_De;
    pp.MaskMode = true;
    pp.SuppressMultiTlDerived = true;
    for (Integer k = 0; k < pp.BodyV; ++k) {
        // The totals are held back for every cell but the last; by then the cells before it are in
        // place.
        if (k == pp.BodyV - 1) pp.SuppressMultiTlDerived = false;
        const QN_CP source = sc.cp(static_cast<Integer>(pp.PrpC + 1 + k));
        take_cell(sc, body_px(pp, Pm_De, k), source, true);
    }
    pp.SuppressMultiTlDerived = false;
    // The row's cells came back without their derivations; the totals over
    // the rows count it once it is whole.
    derive_row_totals(sc);
    // MaskMode ends as false here and in both shifts, whatever it was on entry, so a caller that
    // still needs it must set it again.
    pp.MaskMode = false;
    pp.De = saved_De;
    pp.De2 = saved_De2;
}

void QN_DeSub(ScreenContext& sc, Integer Pm_UD) {
    QN_PP& pp = sc.pp();
    const Integer saved_De = pp.De;
    const Integer saved_De2 = pp.De2;
    const Integer target_row = pp.De;
    // With PP.De 3 and Pm_UD -1, row 3 takes row 2. The source row keeps its content and its index
    // is not checked here, so the caller must keep it within the table.
    const Integer source_row = static_cast<Integer>(pp.De + Pm_UD);
    for (Integer k = 0; k < pp.BodyV; ++k) {
        const QN_CP source = sc.cp(body_px(pp, source_row, k));
        take_cell(sc, body_px(pp, target_row, k), source, false);
    }
    pp.De = saved_De;
    pp.De2 = saved_De2;
}

void QN_DeDown(ScreenContext& sc, Integer Pm_De) {
    QN_PP& pp = sc.pp();
    if (pp.LastDe > pp.MaxDe) QN_SystemError("QN_DeDown に", 750);
    pp.MaskMode = true;
    pp.SuppressMultiTlDerived = true;
    const Integer saved_De = pp.De;
    const Integer saved_De2 = pp.De2;
    // Runs from the bottom up so that each row is copied before it is overwritten. With LastDe 4
    // and Pm_De 2, row 3 goes to row 4 and row 2 to row 3, and LastDe becomes 5.
    for (Integer De = pp.LastDe; De > Pm_De; --De) {
        pp.De = pp.De2 = De;
        QN_DeSub(sc, -1);
    }
    pp.SuppressMultiTlDerived = false;
    pp.De = pp.De2 = Pm_De;
    // The opened row is in use before the derivation sums over the rows.
    ++pp.LastDe;
    // Only the final derivation runs here. Row Pm_De still holds its old cells, and QN_InsertDe
    // gives them initial values afterwards.
    init_row(sc, -3, true, Cn_Status0);
    QN_ScrlMax(sc.rsmr, pp);
    pp.MaskMode = false;
    pp.De = saved_De;
    pp.De2 = saved_De2;
}

void QN_DeUp(ScreenContext& sc, Integer Pm_De) {
    QN_PP& pp = sc.pp();
    pp.MaskMode = true;
    pp.SuppressMultiTlDerived = true;
    const Integer saved_De = pp.De;
    const Integer saved_De2 = pp.De2;
    pp.De = pp.De2 = Pm_De;
    // Runs from the top down, each row taking the one below, and includes row LastDe so that the
    // first unused row is pulled up too. With LastDe 4 and Pm_De 1, rows 1 to 4 take rows 2 to 5.
    while (pp.De <= pp.LastDe && pp.De <= pp.MaxDe) {
        // The last row of the table has nothing below it to copy, so it is initialised instead.
        if (pp.De == pp.MaxDe) {
            init_row(sc, -2, true, Cn_Status0);
        } else {
            QN_DeSub(sc, 1);
        }
        pp.De2 = ++pp.De;
    }
    pp.SuppressMultiTlDerived = false;
    pp.De = pp.De2 = Pm_De;
    init_row(sc, -3, true, Cn_Status0);
    if (pp.LastDe > 0) {
        --pp.LastDe;
        QN_ScrlMax(sc.rsmr, pp);
    }
    // Closing a row before the LastReadDe boundary moves the boundary up with the rows that
    // follow.
    if (Pm_De < pp.LastReadDe) --pp.LastReadDe;
    pp.MaskMode = false;
    pp.De = saved_De;
    pp.De2 = saved_De2;
}

void QN_DeleteDe(ScreenContext& sc) {
    QN_PP& pp = sc.pp();
    if (refused_in_display_mode(sc)) return;
    // A cleared row above the current one refuses the deletion with a message, before anything has
    // changed.
    if (pp.ActiveDe != -1 && pp.ActiveDe < pp.De) {
        QN_MsgLibrary(sc.messages, pp, "ClearDe");
        return;
    }
    pp.UnDoDeOp = 2;
    pp.UnDoDeNo = pp.De;
    // The row must be saved before QN_DeUp overwrites it.
    QN_DeSave(sc, pp.De);
    if (QN_IsClearedDe(sc, pp.De)) pp.ActiveDe = -1;
    QN_DeUp(sc, pp.De);
    // Row numbers have shifted, so the cleared row is looked up again.
    pp.ActiveDe = QN_ClearedDe(sc, -1);

    pp.CheckErrNglct = true;
    pp.DerivedOrigin.clear();
    // With no row left in use there is nothing for the body recalculation to go through, so row
    // PP.De alone is recalculated.
    if (pp.LastDe == 0) {
        if (sc.library.RecalcBdDe) sc.library.RecalcBdDe(sc);
        pp.CheckErrNglct = false;
        QN_CursorCurrent(sc);
    } else {
        if (sc.library.RecalcBd) sc.library.RecalcBd(sc);
        pp.CheckErrNglct = false;
        // A cleared row at the end leaves the rows in use: with LastDe 3 and row 2 cleared, LastDe
        // becomes 2 and the cursor moves up.
        if (QN_IsClearedDe(sc, static_cast<Integer>(pp.LastDe - 1))) {
            --pp.LastDe;
            if (pp.De < pp.LastReadDe) --pp.LastReadDe;
            // The kept cleared row has just left the rows in use.
            if (pp.ActiveDe >= pp.LastDe) pp.ActiveDe = -1;
            pp.CursorDirection = Cn_Direction4;
            QN_CursorUp(sc, pp.Tx);
        } else {
            QN_CursorCurrent(sc);
        }
    }
    QN_ScrlMax(sc.rsmr, pp);
    pp.InitValStatus = Cn_ModeDataChanged;
}

void QN_InsertDe(ScreenContext& sc) {
    QN_PP& pp = sc.pp();
    if (refused_in_display_mode(sc)) return;
    pp.ActiveDe = QN_ClearedDe(sc, -1);
    const Integer entry_De = pp.De;
    const Integer entry_De2 = pp.De2;
    // An existing cleared row is closed first, so inserting moves it rather than adding a second
    // one, and this works in a full table too. Without one, a full table refuses the command here,
    // ahead of the system error in QN_DeDown.
    if (pp.ActiveDe >= 0) {
        QN_DeUp(sc, pp.ActiveDe);
        // Closing a row above the current one shifts the current row up by one, so the row number
        // follows it.
        if (pp.ActiveDe < pp.De) {
            --pp.De;
            --pp.De2;
        }
    } else if (pp.LastDe > pp.MaxDe) {
        QN_MsgLibrary(sc.messages, pp, "InsertDe");
        return;
    }
    pp.UnDoDeOp = 0;
    QN_DeDown(sc, pp.De);
    // QN_DeDown has switched MaskMode off, so it is set again while the opened row is initialised.
    pp.MaskMode = true;
    const Integer status = (pp.Px >= 0 && pp.Px < pp.PrpC) ? sc.cp(pp.Px).StatusF : Cn_Status0;
    init_row(sc, -2, true, status);
    pp.MaskMode = false;
    // A row before LastReadDe could not pass QN_IsClearedDe, so only a later one is remembered as
    // the cleared row.
    if (pp.De >= pp.LastReadDe) pp.ActiveDe = pp.De;
    pp.De = entry_De;
    pp.De2 = entry_De2;
    QN_ScrlMax(sc.rsmr, pp);
    pp.InitValStatus = Cn_ModeDataChanged;
}

void QN_Scrl(ScreenContext& sc, Integer Pm_DeNo, Boolean Pm_SetFocusOk) {
    QN_PP& pp = sc.pp();
    if (Pm_DeNo == pp.TopDe) return;
    const Integer ex_top = pp.TopDe;
    const Integer ex_tx = pp.Tx;
    const Integer displacement = QN_ScrlDisp(pp, Pm_DeNo);
    // TopDe changes before the scroll bar does, so a call coming back with the bar's new value
    // would end at the first test.
    pp.TopDe = static_cast<Integer>(pp.TopDe + displacement);
    if (pp.TopDe == ex_top) return;
    set_scroll_value(sc, pp.TopDe);

    const Integer H = pp.HeadN;
    const Integer N = pp.BodyN;
    const Boolean saved_mask = pp.MaskMode;
    pp.MaskMode = true;
    for (Integer w = 0; w <= pp.MaxDspC; ++w) {
        Integer new_row = static_cast<Integer>(pp.TopDe + w);
        Integer old_row = static_cast<Integer>(ex_top + w);
        const bool out_of_range = new_row > pp.MaxDe;
        new_row = std::min(new_row, pp.MaxDe);
        old_row = std::min(old_row, pp.MaxDe);
        for (Integer k = 0; k < N; ++k) {
            const Integer Tx = static_cast<Integer>(H + N * w + k);
            const Integer new_px = body_px(pp, new_row, k);
            QN_CP& now = sc.cp(new_px);
            const QN_CP& before = sc.cp(body_px(pp, old_row, k));
            Control* c = sc.control(Tx);
            if (c != nullptr) {
                if (now.TypeA == Cn_CheckBox) {
                    const bool on = vb::Trim(now.TpStr) == "1" && !out_of_range;
                    c->Value(on ? platform::vbChecked : platform::vbUnchecked);
                } else {
                    set_default_value(*c, out_of_range ? QN_Format(now, Variant::null(), 0, true) : now.TpStr);
                }
            }
            QN_ColorSub2(sc.rsmr, pp, now, sc.cl(new_px), Tx);
            const Integer digit = QN_GetInOutMode(now.InOutMode, pp.Mode);
            // The control's state is touched only when the old and new rows differ in in/out digit
            // or block, because it otherwise still fits.
            if (c != nullptr &&
                (digit != QN_GetInOutMode(before.InOutMode, pp.Mode) || now.BlockNo != before.BlockNo)) {
                switch (now.TypeA) {
                    case Cn_OutputOnly:
                        break;
                    case Cn_OptionButtonH:
                    case Cn_OptionButtonC:
                    case Cn_CheckBox:
                        c->Enabled(digit >= Cn_InOutMode2);
                        break;
                    default:
                        c->TabStop(digit >= Cn_InOutMode2 && QN_IsEnable(now.BlockNo, pp.ActiveBlockNo));
                        break;
                }
            }
        }
    }
    pp.MaskMode = saved_mask;

    // A cursor in the head or tail is unaffected by the scroll and stays where it is.
    if ((ex_tx >= 0 && ex_tx < H) || ex_tx >= pp.NrBodyTx) return;
    if (!pp.UpDownFlag) pp.ScrlFlag = true;
    // The cursor follows its row, and past the edge it stays in its column on the nearest shown
    // line. With H 5, N 4 and control 14, scrolling down one row gives 10; scrolling down three
    // gives 2, which lies in the head, so it becomes 5 + 9 % 4 = 6.
    Integer new_tx = static_cast<Integer>(ex_tx - N * (pp.TopDe - ex_top));
    if (ex_tx >= 0 && N > 0) {
        if (new_tx < H) {
            new_tx = static_cast<Integer>(H + (ex_tx - H) % N);
        } else if (new_tx >= pp.NrBodyTx) {
            new_tx = static_cast<Integer>(H + N * pp.MaxDspC + (ex_tx - H) % N);
        }
    }
    QN_ScrlMax(sc.rsmr, pp);

    const Integer last = sc.last_tx();
    const bool top_in_range = pp.TopDe >= 0 && pp.TopDe <= pp.MaxDe - 1;
    auto fits = [&](Integer Tx) {
        return Tx >= 0 && Tx < pp.ControlsC && QN_CursorCheck(sc, sc.cp(QN_Px(pp, Tx)).TypeA, Tx);
    };
    Integer found = -1;
    // Scrolling down tries the same column downwards, then every control onward from there, then
    // all from the first body control. Scrolling up mirrors this backwards, its last attempt
    // starting from the last body control.
    if (displacement > 0) {
        if (ex_tx >= 0 && N > 0) {
            pp.CursorDirection = Cn_Direction3;
            for (Integer Tx = new_tx; Tx < pp.NrBodyTx && found < 0; Tx = static_cast<Integer>(Tx + N)) {
                if (fits(Tx)) found = Tx;
            }
            if (found < 0) {
                pp.CursorDirection = Cn_Direction1;
                for (Integer Tx = new_tx; Tx <= last && found < 0; ++Tx) {
                    if (fits(Tx)) found = Tx;
                }
            }
        }
        if (found < 0) {
            pp.CursorDirection = Cn_Direction1;
            for (Integer Tx = H; top_in_range && Tx <= last && found < 0; ++Tx) {
                if (fits(Tx)) found = Tx;
            }
        }
    } else {
        if (ex_tx >= 0 && N > 0) {
            for (Integer Tx = new_tx; Tx >= N && found < 0; Tx = static_cast<Integer>(Tx - N)) {
                if (fits(Tx)) found = Tx;
            }
            if (found < 0) {
                pp.CursorDirection = Cn_Direction2;
                for (Integer Tx = new_tx; Tx >= 0 && found < 0; --Tx) {
                    if (fits(Tx)) found = Tx;
                }
            }
        }
        if (found < 0) {
            pp.CursorDirection = Cn_Direction2;
            for (Integer Tx = static_cast<Integer>(pp.NrBodyTx - 1); top_in_range && Tx >= 0 && found < 0; --Tx) {
                if (fits(Tx)) found = Tx;
            }
        }
    }
    // Without permission to set the focus the search has still set CursorDirection, but the cursor
    // is not moved.
    if (!Pm_SetFocusOk) return;
    if (found >= 0) {
        QN_CursorMove(sc, found);
    } else {
        QN_CursorRestSub(sc, Cn_CursorToRest);
    }
}

}  // namespace korvale::runtime
