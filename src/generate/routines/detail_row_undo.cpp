// QN_UnDoDe_<FormBase>: takes back the last clearing (operation 1) or deletion
// (operation 2) of a detail row: the row kept in the part's save area goes
// back where it was, a deleted row into a gap opened for it, and a row that
// holds data again is recalculated.
#include "generate/routines/detail_row_parts.h"
#include "generate/routines/routine_emitters.h"
#include "generate/routines/routine_frame.h"

namespace korvale::generate::routines {

namespace {

void UnDoBlock(GenContext& ctx, const RowPart& p) {
    const Names n(ctx);
    const std::string& pp = n.PP;
    const std::string active = pp + "." + p.ActiveDe;
    const std::string last = pp + "." + p.LastDe;
    const std::string read = pp + "." + p.LastReadDe;
    const std::string no = pp + "." + p.UnDoDeNo;
    const std::string op = pp + "." + p.UnDoDeOp;
    const std::string cleared = p.ClearedDe + n.CallArgs + "-1)";
    // Every way out leaves the current row as it found it.
    const std::string back = pp + ".De = Wk_SaveDe: " + pp + ".De2 = Wk_SaveDe2";
    const auto recalc = [&](int i) {
        Line(ctx, Ind(i) + pp + ".CheckErrNglct = True");
        Line(ctx, Ind(i) + pp + ".DerivedOrigin = \"\"");
        Line(ctx, Ind(i) + "Call " + p.RecalcDe + " '(" + pp + ".De)");
        Line(ctx, Ind(i) + pp + ".CheckErrNglct = False");
    };

    FindActiveRow(ctx, p);
    Line(ctx, "      Wk_SaveDe = " + pp + ".De: Wk_SaveDe2 = " + pp + ".De2");
    Line(ctx, "      " + pp + ".De = " + no + ": " + pp + ".De2 = " + pp + ".De");
    Line(ctx, "      If " + op + " = 1 Then");
    // A row read with the record never counts as an added cleared row; for
    // the test whether it still holds nothing but its initial values it is
    // taken as the first added row.
    Line(ctx, "         Wk_SaveLastReadDe = " + read);
    Line(ctx, "         If " + no + " < " + read + " Then " + read + " = " + no);
    Line(ctx, "         Wk_Cleared = " + p.IsClearedDe + n.CallArgs + no + ")");
    Line(ctx, "         " + read + " = Wk_SaveLastReadDe");
    Line(ctx, "         If Wk_Cleared And " + no + " <= " + last + " Then");
    Line(ctx, "            Wk_SaveLastDe = " + last);
    Line(ctx, "            If " + pp + ".De = " + last + " Then " + last + " = " + last + " + 1");
    Line(ctx, "            Call " + RoutineName(ctx, "DeRestore") + "(" + no + ")");
    Line(ctx, "            If " + p.IsClearedDe + n.CallArgs + no + ") Then");
    Line(ctx, "               " + last + " = Wk_SaveLastDe");
    Line(ctx, "            Else");
    recalc(15);
    Line(ctx, "            End If");
    Line(ctx, "            " + active + " = " + cleared);
    Line(ctx, "         Else");
    Line(ctx, "            Beep");
    Line(ctx, "         End If");
    Line(ctx, "      ElseIf " + op + " = 2 Then");
    Line(ctx, "         If " + active + " >= 0 Then");
    Line(ctx, "            If " + no + " >= " + last + " Then Beep: " + back + ": Exit Sub");
    Line(ctx, "            Call " + RoutineName(ctx, "DeUp") + "(" + active + ")");
    Line(ctx, "            If " + active + " < " + pp + ".De Then");
    Line(ctx, "               " + pp + ".De = " + pp + ".De - 1");
    Line(ctx, "               " + pp + ".De2 = " + pp + ".De");
    Line(ctx, "            End If");
    Line(ctx, "         ElseIf " + last + " > " + p.Rows + " Then");
    Line(ctx, "            Wk_Bool = QN_MsgLibrary(" + pp + ", \"InsertDe\")");
    Line(ctx, "            " + back);
    Line(ctx, "            Exit Sub");
    Line(ctx, "         Else");
    Line(ctx, "            If " + no + " > " + last + " Then Beep: " + back + ": Exit Sub");
    Line(ctx, "         End If");
    // The row goes back where it was taken out: one row higher when the
    // active blank row above it was closed.
    Line(ctx, "         Call " + RoutineName(ctx, "DeDown") + "(" + pp + ".De)");
    Line(ctx, "         " + active + " = " + cleared);
    Line(ctx, "         Call " + RoutineName(ctx, "DeRestore") + "(" + pp + ".De)");
    Line(ctx, "         If " + p.IsClearedDe + n.CallArgs + pp + ".De) Then");
    if (!NoActiveRows(ctx)) Line(ctx, "            " + active + " = " + pp + ".De");
    Line(ctx, "         Else");
    recalc(12);
    Line(ctx, "         End If");
    Line(ctx, "         " + active + " = " + cleared);
    Line(ctx, "      Else");
    Line(ctx, "         Beep");
    Line(ctx, "      End If");
    Line(ctx, "      " + op + " = 0");
    Line(ctx, "      " + back);
    Line(ctx, "      Call " + p.ScrlMax + "(" + pp + ")");
}

}  // namespace

void XGenQnUnDoDe(GenContext& ctx) {
    if (!HasDetailRows(ctx) || !CommandWanted(ctx, "UnDoDe")) return;
    if (ctx.a.settings.G_UniScrl == "1") WarnSingleScroll(ctx, "復元");
    if (ctx.a.settings.G_SpecVarnok) WarnCustomerSystem(ctx, "明細行の復元機能");
    const Names n(ctx);
    Line(ctx, RoutineHead("Sub", RoutineName(ctx, "UnDoDe"), ""));
    Line(ctx, "Dim Wk_SaveDe As Integer, Wk_SaveDe2 As Integer, Wk_SaveLastDe As Integer");
    Line(ctx, "Dim Wk_SaveLastReadDe As Integer, Wk_Cleared As Boolean");
    Line(ctx, "   If " + n.PP + ".Mode = Cn_Mode3 Then Beep: Call QN_CursorCurrent" + n.CallNoArgs2 + ": Exit Sub");
    EachRowPart(ctx, [&](const RowPart& p) { UnDoBlock(ctx, p); });
    EndRoutine(ctx, "Sub");
}

}  // namespace korvale::generate::routines
