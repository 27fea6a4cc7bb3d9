/*
 * Takes a new value into an item cell, or turns it away and restores the cell. QN_Check first
 * shifts the cell's state into the undo fields and into PP's SaveCV, SaveXV and SaveExStatus, then
 * stores the value, asks the rule and branches on the sign of its answer. Those PP fields are
 * shared with QN_CheckSub2, which reads them to undo the shift, so it may follow a rejection only
 * while they still belong to the same cell. QN_SetCheck is the entry for values supplied by a
 * program: it works out the item line from the current position.
 */
#include "runtime/item_checks.h"

#include <limits>

#include "runtime/commands.h"
#include "runtime/control_display.h"
#include "runtime/cursor.h"
#include "runtime/derived_values.h"
#include "runtime/key_in.h"
#include "runtime/key_in_text.h"
#include "runtime/relation_checks.h"
#include "runtime/value_format.h"
#include "vb/errors.h"
#include "vb/format.h"
#include "vb/strings.h"

namespace korvale::runtime {

namespace {

// A rule's code as the error-message routine takes it.
Integer code_of(const Variant& v) {
    try {
        const double d = vb::CDbl(v);
        // The limits are tested before the cast, because casting a double outside Integer's range
        // is undefined. A fraction is dropped, so 3.7 gives 3, and a value that is no number gives
        // 0.
        if (d > std::numeric_limits<Integer>::max()) return std::numeric_limits<Integer>::max();
        if (d < std::numeric_limits<Integer>::min()) return std::numeric_limits<Integer>::min();
        return static_cast<Integer>(d);
    } catch (const vb::VbError&) {
        return 0;
    }
}

}  // namespace

void QN_DerivationBlock(ScreenContext& sc, const DerivationBlock& block, bool save_targets) {
    QN_PP& pp = sc.pp();
    pp.DerivedOrigin = block.origin_name;
    // The targets are saved before the first step runs, since the steps write to them and the
    // previous values would be lost to undo.
    if (save_targets) {
        for (const DerivationStep& step : block.steps) {
            QN_CP& target = sc.cp(item_px(pp, step.line));
            target.ExVal = target.CuVal;
            target.ExStatus = target.StatusC;
        }
    }
    QN_DerivedSteps(sc, block.steps);
}

void QN_Check(ScreenContext& sc, Integer Pm_Line, Variant CC_NewVal, Integer Pm_Status, Boolean Pm_MoveCursor,
              Boolean) {
    const ScreenItemTables& tables = screen_item_tables(sc);
    if (!tables.has_check(Pm_Line)) return;
    QN_PP& pp = sc.pp();
    const Integer Wk_Px = item_px(pp, Pm_Line);
    const Variant Wk_TxVariant = QN_TxVariant(pp, Wk_Px);
    QN_CP& cp = sc.cp(Wk_Px);
    const bool body = item_part(pp, Pm_Line) == ItemPart::Body;

    // An untouched entry on the open row after the rows in use stores nothing.
    if (body && QN_GetInOutMode(cp.InOutMode, pp.Mode) == Cn_InOutMode3 && pp.De == pp.LastDe &&
        pp.ActiveDe < 0 && !pp.CheckErrNglct && !pp.RecalcMode &&
        (CC_NewVal.is_null() || vb::RTrim(value_text(CC_NewVal)) == vb::RTrim(cp.IniStr))) {
        // The skipped entry still moves the cursor: down first, and by the general cursor routine
        // if that does not succeed.
        if (Pm_MoveCursor && !QN_CursorDown(sc, pp.Tx)) QN_CursorSub(sc, QN_ExecuteX(sc));
        return;
    }

    // With ExVal A, CuVal B and a new value C, SaveXV keeps A, ExVal and SaveCV take B, and CuVal
    // takes C. A rejection can then return to CuVal B and ExVal A.
    pp.SaveXV = cp.ExVal;
    pp.SaveExStatus = cp.ExStatus;
    cp.ExVal = cp.CuVal;
    pp.SaveCV = cp.CuVal;
    // StatusF is taken rather than StatusC because a rejection sets StatusC to 2 and leaves
    // StatusF at the last accepted status.
    cp.ExStatus = cp.StatusF;

    // A code item with a mask stores the value as the mask shows it ("0003").
    if (!cp.FormatChr.empty() && cp.FormatClass == Cn_Code && !CC_NewVal.is_null()) {
        CC_NewVal = Variant(vb::Format(CC_NewVal, cp.FormatChr));
    }
    // The value is in the cell before the rule runs, so a rule that reads the cell finds the new
    // entry. It is stored again afterwards, as the rule may have changed it.
    cp.CuVal = CC_NewVal;
    if (!pp.RecalcMode) keyin::empty_message_line(sc);

    // Zero means accepted, which is also the outcome for an item without a rule.
    sc.rsmr.Ck_Error = Variant(Integer{0});
    if (const auto& rule = sc.item(Pm_Line).check) sc.rsmr.Ck_Error = rule(sc, CC_NewVal);

    // The entry is shown as entered and as the rule rewrote it, accepted or not.
    const Boolean Wk_SaveMask = pp.MaskMode;
    pp.MaskMode = true;
    cp.CuVal = CC_NewVal;
    cp.TpStr = QN_Format(cp, cp.CuVal, 0, true);
    QN_CtSet(sc.rsmr, pp, Wk_Px, cp.TpStr, cp.TypeA, false);
    // The earlier mask is put back instead of false, since a caller may be inside a masked stretch
    // of its own.
    pp.MaskMode = Wk_SaveMask;

    const Integer sign = QN_IsError(sc.rsmr.Ck_Error);
    // Clearing and undo come with a status of 7 or more and CheckErrNglct set, and are accepted in
    // spite of an error from the rule.
    if (sign == 0 || (Pm_Status >= Cn_Status7 && pp.CheckErrNglct)) {
        const bool Wk_Equal = same_value(CC_NewVal, pp.SaveCV);
        if (!Wk_Equal) pp.InitValStatus = Cn_ModeDataChanged;
        // Without putting the undo state back, entering B twice over A would leave ExVal at B, and
        // undo could no longer reach A.
        if (Wk_Equal && Pm_Status == cp.StatusC && Pm_Status >= Cn_Status6 && !pp.RecalcMode) {
            // The same value again over the same accepted status.
            cp.ExVal = pp.SaveXV;
            cp.ExStatus = pp.SaveExStatus;
        } else {
            if (Pm_Status != 0) {
                cp.StatusC = Pm_Status;
                cp.StatusF = Pm_Status;
            }
            QN_ColorSub(sc.rsmr, pp, cp, sc.cl(Wk_Px));
            // A recalculation ends with status and colour: no derivation, relation check, pending
            // command or cursor move follows.
            if (pp.RecalcMode) return;
            // Derived items are filled before the relation checks, so that the relations are
            // judged on up-to-date values.
            if (const DerivationBlock* block = tables.block_of(Pm_Line)) QN_DerivationBlock(sc, *block, true);
            const std::vector<Integer>& relations = tables.relations_of_line(Pm_Line);
            Integer RC_ErrorC = 0;
            for (const Integer n : relations) sc.rsmr.Wk_Var = QN_RelCheck(sc, n, RC_ErrorC);
            // A status of 3 to 5 after the relation checks holds the cursor here. The value stays
            // in the cell, as the 0 passed below skips the restoring.
            if (!relations.empty() && cp.StatusC >= Cn_Status3 && cp.StatusC <= Cn_Status5) {
                QN_CheckSub2(sc, Wk_TxVariant, Wk_Px, 0);
                return;
            }
        }
        QN_Later(sc);
        if (Pm_MoveCursor && !QN_CursorSkip(sc) && pp.CursorDirection == Cn_Direction1) {
            QN_CursorSub(sc, QN_ExecuteX(sc));
        }
        return;
    }

    pp.InitValStatus = Cn_ModeDataChanged;
    QN_CheckSub2(sc, Wk_TxVariant, Wk_Px, 1);
    // A positive code takes its text from the screen's error_message routine; a negative one names
    // a library message, so -3 asks for "PreCheck3".
    if (sign > 0) {
        pp.ErrorC = static_cast<Integer>(pp.ErrorC + 1);
        Variant message;
        if (sc.error_message) message = sc.error_message(sc, code_of(sc.rsmr.Ck_Error));
        pp.ErrorMsg = value_text(message);
    } else {
        const Integer code = code_of(sc.rsmr.Ck_Error);
        sc.rsmr.Wk_Bool = QN_MsgLibrary(sc.messages, pp, "PreCheck" + std::to_string(-static_cast<int>(code)));
    }
}

void QN_CheckSub2(ScreenContext& sc, const Variant& Pm_TxVariant, Integer Pm_Px, Integer Pm_Sw) {
    QN_PP& pp = sc.pp();
    QN_CP& cp = sc.cp(Pm_Px);
    if (Pm_Sw != 0) {
        cp.CuVal = pp.SaveCV;
        cp.ExVal = pp.SaveXV;
        cp.ExStatus = pp.SaveExStatus;
        cp.StatusC = Cn_Status2;
        if (cp.TypeA == Cn_NormalOrV || cp.TypeA == Cn_InputOnly) QN_ColorSub(sc.rsmr, pp, cp, sc.cl(Pm_Px));
    }
    if (Pm_TxVariant.is_null() || cp.TypeA != Cn_NormalOrV) return;
    platform::Control* Ct = sc.control(Pm_TxVariant.as_integer());
    if (Ct == nullptr) return;

    // The whole text is selected for retyping, except in a fixed-format item, where the caret is
    // placed on a single character.
    if (pp.SelValid != 0 && cp.FixedFormat != 1) {
        keyin::write_caret(pp, *Ct, 0, Ct->text_length());
        return;
    }
    // The caret goes back to just before the nearest enterable character on
    // its left; it stays when there is none.
    const std::string text = keyin::text_of(*Ct);
    int start = Ct->SelStart();
    int ss = start;
    // For an item that takes digits, "12/34" with the caret at 3 passes over the slash at 2 and
    // stops at 1, before the "2".
    while (ss > 0) {
        --ss;
        std::string ch = keyin::at(text, ss);
        if (QN_KeyInOkChar(sc, ch, cp.KeyInOkClass)) {
            start = ss;
            break;
        }
    }
    keyin::write_caret(pp, *Ct, start, pp.Override);
}

void QN_SetCheck(ScreenContext& sc, const Variant& CC_NewVal, Integer Pm_Status, Boolean Pm_HandIn) {
    QN_PP& pp = sc.pp();
    const Integer Tx = pp.Tx;
    if (Tx < 0) return;
    Integer line = -1;
    if (Tx < pp.BodyTx) {
        if (pp.Px >= 0 && pp.Px < pp.BodyPx) line = pp.Px;
    } else if (Tx < pp.TailTx) {
        // Px must lie in row De. With BodyPx 7, BodyV 15, De 2 and Px 41, k is 41 - 37 = 4 and the
        // line is 11; a Px of another row falls outside 0 to 14 and nothing is checked.
        const int k = pp.Px - (pp.BodyPx + pp.BodyV * pp.De);
        if (k >= 0 && k < pp.BodyV) line = static_cast<Integer>(pp.BodyPx + k);
    } else if (Tx < pp.TailTx + pp.TailN && pp.Px == pp.TailPx + (Tx - pp.TailTx)) {
        line = item_line_of_px(pp, pp.Px);
    }
    if (line < 0) return;
    QN_Check(sc, line, CC_NewVal, Pm_Status, false, Pm_HandIn);
    // An accepted check has already run this block and saved the targets. Saving again would
    // overwrite their previous values with the derived ones.
    if (const DerivationBlock* block = screen_item_tables(sc).block_of(line)) QN_DerivationBlock(sc, *block, false);
}

}  // namespace korvale::runtime
