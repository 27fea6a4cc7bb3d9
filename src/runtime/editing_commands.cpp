/*
 * Changes the current item or body row of a screen. A single item's initial, restored or picked
 * value is handed to the item check, which runs the rule, the derived items and the colouring as
 * for a typed entry. Position and row state are shared through PP: LastDe is the open row after
 * the rows in use, and ActiveDe is a row left empty among them, or -1. MaskMode is raised while
 * cells and controls are rewritten, and has to be lowered again before the check is called.
 */
#include "runtime/editing_commands.h"

#include "runtime/control_display.h"
#include "runtime/cursor.h"
#include "runtime/derived_values.h"
#include "runtime/detail_rows.h"
#include "runtime/item_checks.h"
#include "runtime/item_tables.h"
#include "runtime/key_in_text.h"
#include "runtime/system_error.h"
#include "runtime/value_format.h"
#include "vb/errors.h"

namespace korvale::runtime {

namespace {

bool body_control(const QN_PP& pp, Integer Tx) { return Tx >= pp.BodyTx && Tx < pp.EBodyTx; }

}  // namespace

void QN_ClearItm(ScreenContext& sc, Boolean Pm_HandIn) {
    QN_PP& pp = sc.pp();
    const Integer Tx = pp.Tx;
    if (Tx < 0 || Tx > sc.last_tx()) return;
    QN_CP& cp = sc.cp(pp.Px);

    // The initial value is found through the part's initial-value routine,
    // then the cell is put back: the check below stores it.
    pp.MaskMode = true;
    if (Tx < pp.BodyTx) {
        QN_InitValHd(sc, Tx, false, cp.StatusF);
    } else if (Tx < pp.TailTx) {
        QN_InitValBdDe(sc, pp.Px, false, cp.StatusF);
    } else {
        QN_InitValTl(sc, pp.Px, false, cp.StatusF);
    }
    const Variant cleared = cp.CuVal;
    // QN_Check copies CuVal to ExVal as the undo value. With the initial value still in CuVal,
    // undo would bring back the initial value instead of what the user had.
    cp.CuVal = cp.ExVal;
    cp.StatusC = cp.ExStatus;
    cp.StatusF = cp.ExStatus;
    pp.MaskMode = false;

    keyin::empty_message_line(sc);
    if (pp.InitValStatus >= Cn_Mode4) pp.InitValStatus = Cn_ModeDataChanged;

    if (body_control(pp, Tx) && QN_IsClearedDe(sc, pp.De)) {
        pp.UnDoDeOp = 0;
        // The last row in use becomes the open row again, but LastDe does not sink below
        // LastReadDe. With De 4, LastDe 5 and LastReadDe 3, LastDe becomes 4.
        if (pp.De + 1 == pp.LastDe) {
            pp.ActiveDe = -1;
            if (pp.LastDe > pp.LastReadDe) pp.LastDe = static_cast<Integer>(pp.LastDe - 1);
        } else {
            // The open row and rows below LastReadDe are not marked as empty. With LastReadDe 2
            // and LastDe 6, clearing row 3 sets ActiveDe to 3, clearing row 1 sets it to -1.
            pp.ActiveDe = (pp.De == pp.LastDe || pp.De < pp.LastReadDe) ? Integer{-1} : pp.De;
        }
        const Integer Wk = QN_ClearedDe(sc, pp.De);
        if (Wk >= 0) {
            QN_DeUp(sc, Wk);
            if (Wk < pp.De) {
                // The rows below the removed one moved up: the cursor goes with them.
                pp.CursorDirection = Cn_Direction4;
                QN_CursorUp(sc, Tx);
                // ActiveDe is a row number, so it follows its row: with row 1 removed, 3 becomes
                // 2.
                if (pp.ActiveDe > Wk) pp.ActiveDe = static_cast<Integer>(pp.ActiveDe - 1);
                QN_ScrlMax(sc.rsmr, pp);
                return;
            }
        }
        QN_ScrlMax(sc.rsmr, pp);
    }

    // With this flag and a status of 7 or more, QN_Check accepts the value even if the rule
    // objects, and does not skip it as an untouched entry on the open row.
    pp.CheckErrNglct = true;
    QN_SetCheck(sc, cleared, Cn_Status8, Pm_HandIn);
    pp.CheckErrNglct = false;
}

void QN_UnDoItem(ScreenContext& sc) {
    QN_PP& pp = sc.pp();
    QN_CP& cp = sc.cp(pp.Px);
    Variant restore_value, keep_value;
    Integer restore_status, keep_status;
    // After a rejected entry StatusC is 2, while CuVal and StatusF still hold the last accepted
    // state. Undo then goes back to CuVal, not to the older ExVal.
    if (cp.StatusC <= Cn_Status2) {
        restore_value = cp.CuVal;
        restore_status = cp.StatusF;
        keep_value = cp.ExVal;
        keep_status = cp.ExStatus;
    } else {
        if (cp.ExStatus == 0) return;  // no earlier value
        restore_value = cp.ExVal;
        restore_status = cp.ExStatus;
        keep_value = cp.CuVal;
        keep_status = cp.StatusF;
    }

    // Status 8 marks an initial value, so the way back is the clearing routine, which also brings
    // the row counters up to date.
    if (restore_status == Cn_Status8) {
        QN_ClearItm(sc, false);
    } else {
        pp.MaskMode = true;
        cp.TpStr = QN_Format(cp, restore_value, 0, true);
        QN_CtSet(sc.rsmr, pp, pp.Px, cp.TpStr, cp.TypeA, true);
        QN_ColorSub(sc.rsmr, pp, cp, sc.cl(pp.Px));
        pp.MaskMode = false;
        keyin::empty_message_line(sc);
        pp.CheckErrNglct = true;
        QN_SetCheck(sc, restore_value, restore_status, false);
        pp.CheckErrNglct = false;
    }
    QN_CursorCurrent(sc);
    // Written last because the check has put its own values here. With CuVal B and ExVal A, undo
    // leaves CuVal A and ExVal B, so the next undo swaps them back.
    cp.ExVal = keep_value;
    cp.ExStatus = keep_status;
}

void QN_ClearDe2(ScreenContext& sc) {
    QN_PP& pp = sc.pp();
    if (refused_in_display_mode(sc)) return;
    if (pp.RecalcMode) return;
    if (pp.ActiveDe >= 0) {
        QN_MsgLibrary(sc.messages, pp, "ClearDe");
        return;
    }
    const Integer cleared = QN_ClearedDe(sc, -1);
    if (cleared != pp.ActiveDe) pp.ActiveDe = cleared;

    const Integer saved_De = pp.De;
    const Integer saved_De2 = pp.De2;
    if (pp.ActiveDe >= 0) {
        QN_DeUp(sc, pp.ActiveDe);
        // Removing a row above the current one shifts the current row: with row 2 removed, De 5
        // becomes 4, and the save and the clearing below work on row 4.
        if (pp.ActiveDe < pp.De) {
            pp.De = static_cast<Integer>(pp.De - 1);
            pp.De2 = static_cast<Integer>(pp.De2 - 1);
        }
    }

    pp.UnDoDeOp = 1;
    pp.UnDoDeNo = pp.De;
    // The row is saved before the initial values overwrite it; row undo has nothing to return to
    // otherwise.
    QN_DeSave(sc, pp.De);

    pp.MaskMode = true;
    QN_InitValBdDe(sc, -2, true, sc.cp(pp.Px).StatusF);
    pp.MaskMode = false;

    if (pp.De + 1 == pp.LastDe) {
        pp.ActiveDe = -1;
        if (pp.LastDe > pp.LastReadDe) pp.LastDe = static_cast<Integer>(pp.LastDe - 1);
        pp.CursorDirection = Cn_Direction4;
        QN_CursorUp(sc, pp.Tx);
    } else {
        pp.ActiveDe = pp.De < pp.LastReadDe ? Integer{-1} : pp.De;
    }

    pp.De = saved_De;
    pp.De2 = saved_De2;
    QN_ScrlMax(sc.rsmr, pp);
    pp.InitValStatus = Cn_ModeDataChanged;
}

void QN_Slist(ScreenContext& sc) {
    QN_PP& pp = sc.pp();
    const Integer Tx = pp.Tx;
    const Integer line = item_line_of_tx(pp, Tx);
    if (!body_control(pp, Tx) || line < 0 || !sc.item(line).slist) {
        // No list: no LostFocus comes for the caller's SlistSw to spare.
        pp.SlistSw = false;
        sc.sound.Beep();
        return;
    }
    // The control's row on screen must match De. With BodyTx 7, BodyN 15 and Tx 40 the screen row
    // is 33 / 15 = 2, so TopDe 10 requires De 12.
    if ((Tx - pp.BodyTx) / pp.BodyN != pp.De - pp.TopDe) QN_SystemError("QN_Slist に", 600);

    pp.SlistCom = Variant::null();
    pp.SlistPx = pp.Px;
    pp.NeglectLostFocusCheck = true;
    Variant chosen = sc.item(line).slist(sc);
    pp.NeglectLostFocusCheck = false;
    // The list is closed.  SlistSw spares the cell the LostFocus that the
    // list's window takes from it; where the window left the cell its focus,
    // none came, and the mark must not spare the cell's next real leave (the
    // cursor moving on after the chosen value, or a click elsewhere) its
    // check and its colours.
    pp.SlistSw = false;
    if (chosen.is_empty()) chosen = Variant::null();
    // QN_Check moves the cursor on after an accepted value only while the direction is
    // Cn_Direction1.
    pp.CursorDirection = Cn_Direction1;

    if (chosen.is_null()) {
        pp.CursorDest = 0;
        // Nothing was chosen: the cursor's next control is the one it is on, and the cell stays as
        // it was.
        pp.NextTx = Tx;
        return;
    }
    pp.SlistPx = -1;
    pp.JustAfterSList = true;
    pp.CursorDest = 9;
    pp.SlistCom = Variant::null();
    QN_CP& cp = sc.cp(pp.Px);
    cp.TpStr = value_text(chosen);
    cp.CIn = Cn_ChrInput;
    platform::Control* Ct = sc.control(Tx);
    if (Ct == nullptr) return;
    Ct->Text(value_text(chosen));
    // The value is parsed from what the control holds after the assignment, not from the list's
    // value directly.
    QN_Check(sc, line, QN_Val3(sc.sound, cp, Ct->Text()), Cn_Status6, true, true);
}

void QN_Help(ScreenContext& sc) {
    QN_PP& pp = sc.pp();
    const Integer line = item_line_of_tx(pp, pp.Tx);
    if (line >= 0 && sc.item(line).help) {
        sc.item(line).help(sc);
        return;
    }
    sc.sound.Beep();
    QN_StatusOut(sc.rsmr, pp, kNoHelpText, Cn_ClErrorStatus);
}

void QN_DerivedForm(ScreenContext& sc, const Variant& value) {
    if (sc.events.Derived) sc.events.Derived(value);
}

}  // namespace korvale::runtime
