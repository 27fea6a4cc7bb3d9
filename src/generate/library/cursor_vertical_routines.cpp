// The routines that move the cursor one row down or up:
// QN_CursorDown_<FormBase> and QN_CursorUp_<FormBase>.  Inside a detail part
// they keep the column and change the row, scrolling the part a row at its
// shown edge; at the edge of a part they pass on to the next part.  In flavour
// "kef" without the project switch they forward to the screen object.
#include "generate/library/library_emitters.h"
#include "generate/library/library_names.h"

namespace korvale::generate {

namespace {

bool CursorScrl0(const GenContext& ctx) { return ctx.a.settings.G_CursorScrl == "0"; }

// VARNOK with Aux10 "1".
bool Aux10Varnok(const GenContext& ctx) { return RowsUnlimited(ctx); }

// "If <test> Then" / "Wk_Tx = <to>" / "Goto <label>" / "End If" at indent.
void LeavePart(OutputSink& out, int indent, const std::string& test, const std::string& to, const std::string& label) {
    PrintAt(out, indent, "If " + test + " Then");
    PrintAt(out, indent + 3, "Wk_Tx = " + to);
    PrintAt(out, indent + 3, "Goto " + label);
    PrintAt(out, indent, "End If");
}

// The VARNOK form of a part exit: an item check that names the part it comes
// from (Pm_Int) tests only the first cell of the next part.
void LeavePartByCaller(OutputSink& out, const LibNames& n, const std::string& test, const DetailPart& p,
                       const std::string& label, const std::string& caller_branch) {
    out.print("         If IsMissing(Pm_Int) Then");
    LeavePart(out, 12, test, p.NextTx, label);
    PrintAt(out, 9, caller_branch);
    LeavePart(out, 12, n.Routine("CursorCheckPx") + "(" + p.NextTx + ", 0) >= " + p.NextPx, p.NextTx, label);
    out.print("         End If");
}

// QN_CursorDown: the walk through part p; label: where it goes on past the part.
void DownPartSection(const GenContext& ctx, OutputSink& out, const LibNames& n, const DetailPart& p,
                     const std::string& label, bool ebody) {
    const bool s0 = CursorScrl0(ctx);
    const bool v = Aux10Varnok(ctx);
    const std::string fn = n.Routine("CursorDown");
    const std::string pp = n.PP + ".";
    // Unless the caller names the part it comes from, the extended body asks
    // for any enterable cell before the tail.
    const std::string whole_part = "Wk_Px >= " + p.NextPx;
    const std::string same_column = n.Routine("CursorCheckPx") + "(Wk_Tx, " + p.N + ") >= " + p.NextPx;

    out.print("      If Wk_Tx < " + p.TxM1 + " Or Wk_Tx >= " + p.NextTx + " Then");
    out.print("         Wk_Tx = Wk_Tx + 1");
    out.print("      ElseIf Wk_Tx = " + p.TxM1 + " Then");
    if (s0) {
        if (ebody && v)
            LeavePartByCaller(out, n, whole_part, p, label, "ElseIf Pm_Int = 2 Then");
        else
            LeavePart(out, 9, whole_part, p.NextTx, label);
    }
    out.print("         If QN_CursorInOutCheck" + n.CallArgs + "Wk_Tx, 1) >= 0 Then");
    out.print("            Do");
    out.print("               Wk_Tx = Wk_Tx + 1");
    AcceptBlock(out, n, 15, fn);
    out.print("               If Wk_Tx = " + pp + p.NrTx + " - 1 Then");
    out.print("                  If " + pp + p.TopDe + " < " + p.Rows + " - " + pp + p.MaxDspC + " Then");
    out.print("                     Wk_ExTopDe = " + pp + p.TopDe);
    out.print("                     Call " + p.Scrl + "(" + pp + p.TopDe + " + 1, False)");
    out.print("                     If " + pp + p.TopDe + " = Wk_ExTopDe + 1 Then Wk_Tx = Wk_Tx - " + p.C);
    out.print("                  End If");
    out.print("               End If");
    out.print("               If " + PastRowsInUse(n, p) + " Then Exit Do");
    out.print("            Loop Until Wk_Tx >= " + pp + p.NrTx + " - 1");
    out.print("         End If");
    out.print("         Wk_Tx = " + p.NextTx);
    out.print("      ElseIf Wk_Tx + " + p.C + " < " + pp + p.NrTx + " Then");
    out.print("         Wk_Tx = Wk_Tx + " + p.C);
    if (!v) out.print("         If " + PastRowsInUse(n, p) + " Then Wk_Tx = " + p.NextTx);
    out.print("'     以降は (Wk_Tx + " + p.C + " >= " + pp + p.NrTx + ") の場合");
    out.print("      ElseIf " + pp + p.TopDe + " < " + p.Rows + " - " + pp + p.MaxDspC + " Then");
    if (s0) {
        if (v)
            LeavePartByCaller(out, n, same_column, p, label, ebody ? "ElseIf Pm_Int = 2 Then" : "Else");
        else
            LeavePart(out, 9, same_column, p.NextTx, label);
    }
    out.print("         If QN_CursorInOutCheck" + n.CallArgs + "Wk_Tx, " + p.N + ") >= 0 Then");
    out.print("            Wk_Tx = Wk_Tx + " + p.C);
    ScrollRowDown(ctx, out, n, p);
    out.print("         Else");
    out.print("            Wk_Tx = " + p.NextTx);
    out.print("         End If");
    out.print("      Else");
    out.print("         Wk_Tx = " + p.NextTx);
    out.print("      End If");
}

// QN_CursorUp: the walk through part p; label: where it goes on before the part.
void UpPartSection(const GenContext& ctx, OutputSink& out, const LibNames& n, const DetailPart& p,
                   const std::string& label) {
    const bool s0 = CursorScrl0(ctx);
    const std::string pp = n.PP + ".";
    out.print("      If Wk_Tx < " + p.Tx + " Or Wk_Tx > " + p.NextTx + " Then");
    out.print("         Wk_Tx = Wk_Tx - 1");
    out.print("      ElseIf Wk_Tx = " + p.NextTx + " Then");
    if (s0) LeavePart(out, 9, "Wk_Px < " + p.Px, p.TxM1, label);
    LastShownRowStart(ctx, out, n, p);
    RowSearchUpward(out, n, p, 9, n.Routine("CursorUp"));
    out.print("         Wk_Tx = " + p.TxM1);
    out.print("      ElseIf Wk_Tx - " + p.C + " >= " + p.Tx + " Then");
    out.print("         Wk_Tx = Wk_Tx - " + p.C);
    out.print("      Else  'Wk_Tx - " + p.C + " < " + p.Tx + " Then");
    if (s0)
        LeavePart(out, 9, n.Routine("CursorCheckPx") + "(Wk_Tx, -" + p.N + ") < " + p.Px, p.TxM1, label);
    out.print("         If " + pp + p.TopDe + " > 0 Then");
    out.print("            Call " + p.Scrl + "(" + pp + p.TopDe + " - 1, False)");
    out.print("         Else");
    out.print("            Wk_Tx = " + p.TxM1);
    out.print("         End If");
    out.print("      End If");
}

// The short form of flavour "kef" without the project switch: the screen
// object's own method.
void ForwardToScreenObject(OutputSink& out, const LibNames& n, const std::string& fn, const std::string& method) {
    out.print("   " + fn + " = " + n.PP + "." + method + "(Pm_Tx)");
    out.print("End Function");
    out.print("");
}

}  // namespace

void XGenQnCursorDown(GenContext& ctx) {
    const LibNames n(ctx);
    const std::string fn = n.Routine("CursorDown");
    const bool body = ctx.a.form.G_BdC > 0;
    const bool ebody = ctx.a.form.G_EdC > 0;
    const bool s0 = CursorScrl0(ctx);
    OutputSink& out = ctx.out();

    out.print("Function " + fn + "(ByVal Pm_Tx As Integer, Optional ByVal Pm_Int) As Boolean 'Generated.");
    out.print("Dim Wk_Tx As Integer, Wk_ExTopDe As Integer");
    DisplayModeHome(out, n, fn);
    if (KefWithoutSwitch(ctx)) return ForwardToScreenObject(out, n, fn, "QN_CursorDown");

    RowsInUseMargins(ctx, out, n);
    if (s0) out.print("Dim Wk_Px As Integer");
    out.print("   Wk_Tx = Pm_Tx");
    if (s0) out.print("   Wk_Px = " + n.Routine("CursorCheckPx") + "(Wk_Tx, 1)");
    out.print("   Do While Wk_Tx < " + n.TxC);
    if (!body && !ebody) out.print("      Wk_Tx = Wk_Tx + 1");
    if (body) DownPartSection(ctx, out, n, BodyPart(ctx), "EBodyDown", false);
    if (s0) out.print("EBodyDown:");
    if (body && ebody) {
        out.print("      Wk_Tx = Wk_Tx - 1");
        if (s0) out.print("      Wk_Px = " + n.Routine("CursorCheckPx") + "(Wk_Tx, 1)");
    }
    if (ebody) DownPartSection(ctx, out, n, EBodyPart(ctx), "TailDown", true);
    if (s0) out.print("TailDown:");
    WalkEnd(out, n, fn, "Wk_Tx < " + n.TxC);
}

void XGenQnCursorUp(GenContext& ctx) {
    const LibNames n(ctx);
    const std::string fn = n.Routine("CursorUp");
    const bool body = ctx.a.form.G_BdC > 0;
    const bool ebody = ctx.a.form.G_EdC > 0;
    const bool s0 = CursorScrl0(ctx);
    OutputSink& out = ctx.out();

    out.print("Function " + fn + "(ByVal Pm_Tx As Integer) As Boolean 'Generated.");
    out.print("Dim Wk_Tx As Integer, Wk_LastTx As Integer");
    DisplayModeHome(out, n, fn);
    if (KefWithoutSwitch(ctx)) return ForwardToScreenObject(out, n, fn, "QN_CursorUp");

    RowsInUseMargins(ctx, out, n);
    out.print("   Wk_Tx = Pm_Tx");
    if (s0) {
        out.print("Dim Wk_Px As Integer");
        out.print("   Wk_Px = " + n.Routine("CursorCheckPx") + "(Wk_Tx, -1)");
    }
    out.print("   Do While Wk_Tx >= 0");
    if (!body && !ebody) out.print("      Wk_Tx = Wk_Tx - 1");
    if (ebody) UpPartSection(ctx, out, n, EBodyPart(ctx), "BodyUp");
    if (s0) out.print("BodyUp:");
    if (body && ebody) {
        out.print("      Wk_Tx = Wk_Tx + 1");
        if (s0) out.print("      Wk_Px = " + n.Routine("CursorCheckPx") + "(Wk_Tx, -1)");
    }
    if (body) UpPartSection(ctx, out, n, BodyPart(ctx), "HeadUp");
    if (s0) out.print("HeadUp:");
    WalkEnd(out, n, fn, "Wk_Tx >= 0");
}

}  // namespace korvale::generate
