// The detail-row editing commands: QN_ClearDe2_ sets the current row back to
// its initial values (and keeps it for undo), QN_InsertDe_ inserts a blank
// row, QN_CopyDe_ inserts a copy of the row above, and QN_ClearDe_ (edition
// pqm) clears the current row plainly.  Each first removes any other cleared
// row among the added rows, then decides whether its row becomes the part's
// active blank row.
#include "generate/routines/detail_row_parts.h"
#include "generate/routines/routine_emitters.h"
#include "generate/routines/routine_frame.h"

namespace korvale::generate::routines {

namespace {

// The frame the four commands share: guards, the blocks of the parts, and the
// mark that the shown data changed.
void Command(GenContext& ctx, const char* word, bool recalc_guard, const std::function<void(const RowPart&)>& block) {
    const Names n(ctx);
    Line(ctx, RoutineHead("Sub", RoutineName(ctx, word), ""));
    Line(ctx, "Dim Wk_SaveDe As Integer, Wk_SaveDe2 As Integer");
    Line(ctx, "   If " + n.PP + ".Mode = Cn_Mode3 Then Beep: Call QN_CursorCurrent" + n.CallNoArgs2 + ": Exit Sub");
    if (recalc_guard) Line(ctx, "   If " + n.PP + ".RecalcMode Then Exit Sub");
    EachRowPart(ctx, block);
    Line(ctx, "   " + n.PP + ".InitValStatus = Cn_ModeDataChanged");
    EndRoutine(ctx, "Sub");
}

// Removes the active blank row (the current row moves up with the rows
// below it); with none, a full part refuses the new row when full_refuses.
void RemoveActiveRow(GenContext& ctx, const RowPart& p, bool full_refuses) {
    const Names n(ctx);
    const std::string& pp = n.PP;
    Line(ctx, "      If " + pp + "." + p.ActiveDe + " >= 0 Then");
    Line(ctx, "         Call " + RoutineName(ctx, "DeUp") + "(" + pp + "." + p.ActiveDe + ")");
    Line(ctx, "         If " + pp + "." + p.ActiveDe + " < " + pp + ".De Then");
    Line(ctx, "            " + pp + ".De = " + pp + ".De - 1");
    Line(ctx, "            " + pp + ".De2 = " + pp + ".De");
    Line(ctx, "         End If");
    if (full_refuses) {
        Line(ctx, "      ElseIf " + pp + "." + p.LastDe + " > " + p.Rows + " Then");
        Line(ctx, "         Wk_Bool = QN_MsgLibrary(" + pp + ", \"InsertDe\")");
        Line(ctx, "         Exit Sub");
    }
    Line(ctx, "      End If");
}

void SaveCurrentRow(GenContext& ctx) {
    const Names n(ctx);
    Line(ctx, "      Wk_SaveDe = " + n.PP + ".De: Wk_SaveDe2 = " + n.PP + ".De2");
}

void RestoreCurrentRow(GenContext& ctx) {
    const Names n(ctx);
    Line(ctx, "      " + n.PP + ".De = Wk_SaveDe: " + n.PP + ".De2 = Wk_SaveDe2");
}

// Every item of the current row back to its initial value, with the status
// given, while the program itself writes the controls.
void InitialiseRow(GenContext& ctx, const RowPart& p, const std::string& set_inout, const std::string& status) {
    const Names n(ctx);
    Line(ctx, "      " + n.PP + ".MaskMode = True");
    Line(ctx, "         Call " + p.InitValDe + "(-2, " + set_inout + ", " + status + ") ', " + n.PP + ".De");
    Line(ctx, "      " + n.PP + ".MaskMode = False");
}

std::string CurrentStatus(const Names& n) { return n.CP + "(" + n.PP + ".Px).StatusF"; }

void ClearDe2Block(GenContext& ctx, const RowPart& p) {
    const Names n(ctx);
    const std::string& pp = n.PP;
    const std::string active = pp + "." + p.ActiveDe;
    const std::string last = pp + "." + p.LastDe;
    Line(ctx, "      If " + active + " >= 0 Then");
    Line(ctx, "         Wk_Bool = QN_MsgLibrary(" + pp + ", \"ClearDe\")");
    Line(ctx, "         Exit Sub");
    Line(ctx, "      End If");
    FindActiveRow(ctx, p);
    SaveCurrentRow(ctx);
    RemoveActiveRow(ctx, p, false);
    Line(ctx, "      " + pp + "." + p.UnDoDeOp + " = 1");
    Line(ctx, "      " + pp + "." + p.UnDoDeNo + " = " + pp + ".De");
    Line(ctx, "      Call QN_DeSave" + n.CallArgs + pp + ".De)");
    InitialiseRow(ctx, p, "True", CurrentStatus(n));
    Line(ctx, "      If " + pp + ".De + 1 = " + last + " Then");
    Line(ctx, "         " + active + " = -1");
    Line(ctx, "         If " + last + " > " + pp + "." + p.LastReadDe + " Then " + last + " = " + last + " - 1");
    Line(ctx, "         " + pp + ".CursorDirection = Cn_Direction4 '4: Up");
    Line(ctx, "         Wk_Bool = QN_CursorUp_" + n.FormBase + "(" + pp + ".Tx)");
    if (!NoActiveRows(ctx)) {
        Line(ctx, "      ElseIf " + pp + ".De < " + pp + "." + p.LastReadDe + " Then");
        Line(ctx, "         " + active + " = -1");
        Line(ctx, "      Else");
        Line(ctx, "         " + active + " = " + pp + ".De");
    }
    Line(ctx, "      End If");
    RestoreCurrentRow(ctx);
    Line(ctx, "      Call " + p.ScrlMax + "(" + pp + ")");
}

void InsertDeBlock(GenContext& ctx, const RowPart& p) {
    const Names n(ctx);
    const std::string& pp = n.PP;
    FindActiveRow(ctx, p);
    SaveCurrentRow(ctx);
    RemoveActiveRow(ctx, p, true);
    Line(ctx, "      " + pp + "." + p.UnDoDeOp + " = 0");
    Line(ctx, "      Call " + RoutineName(ctx, "DeDown") + "(" + pp + ".De)");
    InitialiseRow(ctx, p, "True", CurrentStatus(n));
    if (!NoActiveRows(ctx))
        Line(ctx, "      If " + pp + ".De >= " + pp + "." + p.LastReadDe + " Then " + pp + "." + p.ActiveDe + " = " +
                      pp + ".De");
    RestoreCurrentRow(ctx);
    Line(ctx, "      Call " + p.ScrlMax + "(" + pp + ")");
}

void CopyDeBlock(GenContext& ctx, const RowPart& p) {
    const Names n(ctx);
    const std::string& pp = n.PP;
    // The extended body tests only its first row, and that only from row 1.
    if (p.body)
        Line(ctx, "      If " + pp + ".De = 0 Or " + p.IsClearedDe + n.CallArgs + pp + ".De - 1) Then");
    else
        Line(ctx, "      If " + pp + ".De = 0 Or (" + pp + ".De = 1 And " + p.IsClearedDe + n.CallArgs + "0)) Then");
    Line(ctx, "         Wk_Bool = QN_MsgLibrary(" + pp + ", \"CopyDe\")");
    Line(ctx, "         Exit Sub");
    Line(ctx, "      End If");
    SaveCurrentRow(ctx);
    FindActiveRow(ctx, p);
    RemoveActiveRow(ctx, p, true);
    Line(ctx, "      Call " + RoutineName(ctx, "DeDown") + "(" + pp + ".De)");
    Line(ctx, "      Call QN_DeSave" + n.CallArgs + pp + ".De - 1)");
    Line(ctx, "      Call " + RoutineName(ctx, "DeRestore") + "(" + pp + ".De)");
    Line(ctx, "      " + pp + "." + p.UnDoDeOp + " = 0");
    Line(ctx, "      " + pp + "." + p.ActiveDe + " = -1");
    Line(ctx, "      " + pp + ".CheckErrNglct = True");
    Line(ctx, "      " + pp + ".DerivedOrigin = \"\"");
    Line(ctx, "      Call " + p.RecalcDe + " '(" + pp + ".De)");
    Line(ctx, "      " + pp + ".CheckErrNglct = False");
    RestoreCurrentRow(ctx);
    // A copy that fills the part leaves the scroll range as the row shift set
    // it; the data changed all the same, so the routine goes on to mark them.
    Line(ctx, "      If " + pp + "." + p.LastDe + " <= " + p.Rows + " Then Call " + p.ScrlMax + "(" + pp + ")");
}

void ClearDeBlock(GenContext& ctx, const RowPart& p) {
    SaveCurrentRow(ctx);
    InitialiseRow(ctx, p, "False", "Cn_Status0");
    RestoreCurrentRow(ctx);
}

}  // namespace

void XGenQnClearDe2(GenContext& ctx) {
    if (!HasDetailRows(ctx) || !CommandWanted(ctx, "ClearDe")) return;
    if (ctx.a.settings.G_UniScrl == "1") WarnSingleScroll(ctx, "初期化");
    Command(ctx, "ClearDe2", true, [&](const RowPart& p) { ClearDe2Block(ctx, p); });
}

void XGenQnInsertDe(GenContext& ctx) {
    if (!HasDetailRows(ctx) || !CommandWanted(ctx, "InsertDe")) return;
    if (ctx.a.settings.G_UniScrl == "1") WarnSingleScroll(ctx, "挿入");
    if (ctx.a.settings.G_SpecVarnok) WarnCustomerSystem(ctx, "明細行の挿入機能");
    Command(ctx, "InsertDe", false, [&](const RowPart& p) { InsertDeBlock(ctx, p); });
}

void XGenQnCopyDe(GenContext& ctx) {
    if (!HasDetailRows(ctx) || !CommandWanted(ctx, "CopyDe")) return;
    if (ctx.a.settings.G_UniScrl == "1") WarnSingleScroll(ctx, "複写");
    if (ctx.a.settings.G_SpecVarnok) WarnCustomerSystem(ctx, "明細行の複写機能");
    Command(ctx, "CopyDe", false, [&](const RowPart& p) { CopyDeBlock(ctx, p); });
}

void XGenQnClearDe(GenContext& ctx) {
    if (ctx.shell.G_Spec != "pqm") return;
    Command(ctx, "ClearDe", true, [&](const RowPart& p) { ClearDeBlock(ctx, p); });
}

}  // namespace korvale::generate::routines
