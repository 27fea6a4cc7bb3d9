// The row deletes: QN_DeleteDe_ deletes the current row and keeps it for the
// undo routine; QN_DeleteDR_ asks the developer's DeleteDR form routine first
// and leaves nothing to undo.  Both close the row, recalculate, move the
// cursor and mark the data as changed.
#include "generate/routines/detail_row_parts.h"
#include "generate/routines/routine_emitters.h"
#include "generate/routines/routine_frame.h"

namespace korvale::generate::routines {

namespace {

// The form routine DeleteDR that must approve a delete; none for DeleteDe.
struct Approval {
    std::string routine;
    std::string params = std::string(kNoRoutine);
};

void DeleteBlock(GenContext& ctx, const RowPart& p, bool undoable, const Approval& approval) {
    const Names n(ctx);
    const std::string& pp = n.PP;
    const std::string active = pp + "." + p.ActiveDe;
    const std::string last = pp + "." + p.LastDe;
    Line(ctx, "      If " + active + " <> -1 And " + active + " < " + pp + ".De Then");
    Line(ctx, "         Wk_Bool = QN_MsgLibrary(" + pp + ", \"ClearDe\")");
    Line(ctx, "         Exit Sub");
    Line(ctx, "      End If");
    if (approval.params != kNoRoutine)
        RoutineCallLine(ctx, "      If Not ", approval.routine, approval.params, "", 0, " Then Exit Sub");
    if (undoable) {
        Line(ctx, "      " + pp + "." + p.UnDoDeOp + " = 2");
        Line(ctx, "      " + pp + "." + p.UnDoDeNo + " = " + pp + ".De");
    } else {
        Line(ctx, "      " + pp + "." + p.UnDoDeOp + " = 0");
    }
    Line(ctx, "      Call QN_DeSave" + n.CallArgs + pp + ".De)");
    Line(ctx, "      If " + p.IsClearedDe + n.CallArgs + pp + ".De) Then " + active + " = -1");
    Line(ctx, "      Call " + RoutineName(ctx, "DeUp") + "(" + pp + ".De)");
    Line(ctx, "      " + active + " = " + p.ClearedDe + n.CallArgs + "-1)");
    Line(ctx, "      If " + last + " = 0 Then");
    Line(ctx, "         " + pp + ".CheckErrNglct = True");
    // The row routine recalculates only within the rows in use.
    if (!undoable) Line(ctx, "         " + last + " = 1");
    Line(ctx, "         " + pp + ".DerivedOrigin = \"\"");
    Line(ctx, "         Call " + p.RecalcDe + " '(" + pp + ".De)");
    if (!undoable) Line(ctx, "         " + last + " = 0");
    Line(ctx, "         " + pp + ".CheckErrNglct = False");
    Line(ctx, "         Call QN_CursorCurrent" + n.CallNoArgs2);
    Line(ctx, "      Else");
    Line(ctx, "         " + pp + ".CheckErrNglct = True");
    Line(ctx, "         " + pp + ".DerivedOrigin = \"\"");
    Line(ctx, "         Call " + p.Recalc);
    Line(ctx, "         " + pp + ".CheckErrNglct = False");
    // A cleared last row leaves the rows in use.  It is an added row, and the
    // row shift has already lowered LastReadDe for the deleted row.
    Line(ctx, "         If " + p.IsClearedDe + n.CallArgs + last + " - 1) Then");
    Line(ctx, "            " + last + " = " + last + " - 1");
    Line(ctx, "            " + pp + ".CursorDirection = Cn_Direction4 '4: Up");
    Line(ctx, "            Wk_Bool = QN_CursorUp_" + n.FormBase + "(" + pp + ".Tx)");
    Line(ctx, "         Else");
    Line(ctx, "            Call QN_CursorCurrent" + n.CallNoArgs2);
    Line(ctx, "         End If");
    Line(ctx, "      End If");
    Line(ctx, "      Call " + p.ScrlMax + "(" + pp + ")");
}

void DeleteRoutine(GenContext& ctx, const char* word, bool undoable, const Approval& approval) {
    const Names n(ctx);
    Line(ctx, RoutineHead("Sub", RoutineName(ctx, word), ""));
    Line(ctx, "   If " + n.PP + ".Mode = Cn_Mode3 Then Beep: Call QN_CursorCurrent" + n.CallNoArgs2 + ": Exit Sub");
    EachRowPart(ctx, [&](const RowPart& p) { DeleteBlock(ctx, p, undoable, approval); });
    Line(ctx, "   " + n.PP + ".InitValStatus = Cn_ModeDataChanged");
    EndRoutine(ctx, "Sub");
}

}  // namespace

void XGenQnDeleteDe(GenContext& ctx) {
    if (!HasDetailRows(ctx) || !CommandWanted(ctx, "DeleteDe")) return;
    if (ctx.a.settings.G_UniScrl == "1") WarnSingleScroll(ctx, "削除");
    DeleteRoutine(ctx, "DeleteDe", true, {});
}

void XGenQnDeleteDR(GenContext& ctx) {
    if (!HasDetailRows(ctx)) return;
    Approval approval;
    approval.params = FormRoutine(ctx, "DeleteDR", approval.routine);
    if (!CommandWanted(ctx, "DeleteDR")) {
        if (approval.params != kNoRoutine) WarnRoutineNotCalled(ctx, "DeleteDR");
        return;
    }
    if (ctx.a.settings.G_UniScrl == "1") WarnSingleScroll(ctx, "削除");
    if (ctx.a.settings.G_SpecVarnok) WarnCustomerSystem(ctx, " DeleteDR ");
    DeleteRoutine(ctx, "DeleteDR", false, approval);
}

}  // namespace korvale::generate::routines
