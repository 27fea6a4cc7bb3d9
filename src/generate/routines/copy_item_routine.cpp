// QN_CopyItem_<FormBase>: copies the current detail item's text from the same
// item of the row above.  Refused in display mode (beep), in the first row and
// below an empty row (message "CopyItem"); the copy is made only when the
// source holds a value and the item takes input in the current mode and
// block, and it leaves the item edited and its check pending.
#include "analysis/control_table.h"
#include "analysis/item_table.h"
#include "generate/routines/routine_emitters.h"
#include "generate/routines/routine_frame.h"

namespace korvale::generate::routines {

void XGenQnCopyItem(GenContext& ctx) {
    const bool body = ctx.a.form.G_BdC > 0;
    const bool ebody = ctx.a.form.G_EdC > 0;
    if ((!body && !ebody) || !CommandWanted(ctx, "CopyItem")) return;
    const Names n(ctx);
    const std::string& pp = n.PP;
    const std::string cell = n.CP + "(" + pp + ".Px)";
    // The item of the row above: a body row holds BodyV cells, an
    // extended-body row EBodyV, so with an extended body the routine picks
    // the distance by the part of the current control.
    const std::string source = n.CP + "(" + (ebody ? std::string("Wk_SrcPx") : pp + ".Px - " + pp + ".BodyV") + ")";
    const std::string refuse = "         Wk_Bool = QN_MsgLibrary(" + pp + ", \"CopyItem\")";

    Line(ctx, RoutineHead("Sub", RoutineName(ctx, "CopyItem"), ""));
    Line(ctx, "Dim Wk_SaveDe As Integer, Wk_SaveDe2 As Integer");
    if (ebody) Line(ctx, "Dim Wk_SrcPx As Integer");
    Line(ctx, "   If " + pp + ".Mode = Cn_Mode3 Then Beep: Call QN_CursorCurrent" + n.CallNoArgs2 + ": Exit Sub");
    if (body) {
        if (ebody) Line(ctx, "   If " + pp + ".Tx >= " + n.BdTx + " And " + pp + ".Tx < " + n.EdTx + " Then");
        Line(ctx, "      If " + pp + ".De = 0 Or QN_IsClearedDe" + n.CallArgs + pp + ".De - 1) Then");
        Line(ctx, refuse);
        Line(ctx, "         Exit Sub");
        Line(ctx, "      End If");
        if (ebody) Line(ctx, "   End If");
    }
    if (ebody) {
        Line(ctx, "   If " + pp + ".Tx >= " + n.EdTx + " And " + pp + ".Tx < " + n.TlTx + " Then");
        Line(ctx, "      If " + pp + ".De = 0 Or (" + pp + ".De = 1 And QN_IsClearedEDe" + n.CallArgs + "0)) Then");
        Line(ctx, refuse);
        Line(ctx, "         Exit Sub");
        Line(ctx, "      End If");
        Line(ctx, "   End If");
        Line(ctx, "   Wk_SrcPx = " + pp + ".Px - " + pp + ".BodyV");
        Line(ctx, "   If " + pp + ".Tx >= " + n.EdTx + " Then Wk_SrcPx = " + pp + ".Px - " + pp + ".EBodyV");
    }
    Line(ctx, "   If " + source + ".StatusC >= Cn_Status6 And QN_GetInOutMode(" + cell + ".InOutMode, " + pp +
                  ".Mode) >= Cn_InOutMode2 And QN_IsEnable(" + cell + ".BlockNo, " + pp + ".ActiveBlockNo) Then");
    Line(ctx, "      " + pp + ".MaskMode = True");
    Line(ctx, "      " + cell + ".TpStr = " + source + ".TpStr");
    Line(ctx, "      " + cell + ".StatusC = Cn_Status1");
    Line(ctx, "      Call QN_CtSet(" + pp + ", " + cell + ".CpPx, " + cell + ".TpStr, " + cell + ".TypeA, True)");
    Line(ctx, "      If (" + cell + ".TypeA = Cn_NormalOrV Or " + cell + ".TypeA = Cn_InputOnly) Then " + n.CtlExpr +
                  "+ " + pp + ".Tx).ForeColor = QN_Color(Cn_Status1)");
    Line(ctx, "      " + pp + ".MaskMode = False");
    Line(ctx, "      " + pp + ".InitValStatus = Cn_ModeDataChanged");
    Line(ctx, "   Else");
    Line(ctx, "      Beep");
    Line(ctx, "   End If");
    EndRoutine(ctx, "Sub");
}

}  // namespace korvale::generate::routines
