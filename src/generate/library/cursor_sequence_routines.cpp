// The routines that move the cursor to the next or previous control that can
// take it, in control order (head, shown body rows, shown extended-body rows,
// tail): QN_CursorNext_<FormBase> and QN_CursorPrev_<FormBase> cross into the
// rows scrolled out of sight, scrolling a row at a time, and stop at the rows
// in use; QN_CursorNextDsp_<FormBase> and QN_CursorPrevDsp_<FormBase> move
// among the shown controls only.
#include "generate/library/library_emitters.h"
#include "generate/library/library_names.h"

namespace korvale::generate {

namespace {

// Edition dzh with a body laid out in several columns.
bool MultiColumnBody(const GenContext& ctx) { return ctx.shell.G_Spec == "dzh" && ctx.a.settings.G_BodyCols > 0; }

// The rows one column of the multi-column body holds: "(PP.MaxDspC + 1) / <columns>".
std::string ColumnJump(const GenContext& ctx, const LibNames& n) {
    return n.BdC + " * (" + n.PP + ".MaxDspC + 1) / " + std::to_string(ctx.a.settings.G_BodyCols + 1);
}

// QN_CursorNext: reaching the control past the shown rows of part p, the walk
// scrolls the part down a row or goes on past it; a row past the rows in use
// sends it on to the next part.
void NextPartSection(const GenContext& ctx, OutputSink& out, const LibNames& n, const DetailPart& p,
                     const std::string& comment) {
    const bool s0 = ctx.a.settings.G_CursorScrl == "0";
    const bool limited = !RowsUnlimited(ctx);
    out.print("      If Wk_Tx = " + n.PP + "." + p.NrTx + (s0 ? " And Wk_Px < " + p.NextPx : std::string()) + " Then");
    out.print("         If " + n.PP + "." + p.TopDe + " < " + p.Rows + " - " + n.PP + "." + p.MaxDspC + " Then");
    ScrollRowDown(ctx, out, n, p);
    out.print("         End If");
    out.print("      End If");
    if (limited) {
        out.print("      If Wk_Tx >= " + p.Tx + " And Wk_Tx < " + p.NextTx + " Then " + comment);
        out.print("         If " + PastRowsInUse(n, p) + " Then Wk_Tx = " + p.NextTx);
        out.print("      End If");
    }
}

// QN_CursorPrev: entering part p from the control after it, the walk searches
// its rows upward from the last shown row in use; leaving its first shown row
// upward it scrolls the part up a row.  after_search: where the walk goes when
// the part holds no acceptable control.
void PrevPartSection(const GenContext& ctx, OutputSink& out, const LibNames& n, const DetailPart& p,
                     const std::string& after_search, bool column_jump) {
    const bool s0 = ctx.a.settings.G_CursorScrl == "0";
    const std::string fn = n.Routine("CursorPrev");
    const std::string from_part = s0 ? " And Wk_Px >= " + p.Px : std::string();
    out.print("      If Wk_Tx = " + p.NextTx + from_part + " Then");
    LastShownRowStart(ctx, out, n, p);
    out.print("         If Wk_Tx >= " + p.Tx + " Then");
    RowSearchUpward(out, n, p, 12, fn);
    out.print("         End If");
    out.print("         " + after_search);
    out.print("      Else");
    if (column_jump) {
        out.print("         If ((Wk_Tx - " + n.BdTx + ") Mod " + n.BdC + ") = 0 And Wk_Tx >= " + n.BdTx + " Then");
        out.print("            If Wk_Tx - " + ColumnJump(ctx, n) + " < " + n.BdTx + " Then");
        out.print("               " + fn + " = True: Exit Function");
        out.print("            Else");
        out.print("               Wk_Tx = Wk_Tx - " + ColumnJump(ctx, n) + " + " + n.BdC);
        out.print("            End If");
        out.print("         End If");
    }
    out.print("         Wk_Tx = Wk_Tx - 1");
    out.print("      End If");
    out.print("      If Wk_Tx = " + p.TxM1 + " And " + n.PP + "." + p.TopDe + " > 0" + from_part + " Then");
    out.print("         Call " + p.Scrl + "(" + n.PP + "." + p.TopDe + " - 1, False)");
    out.print("         Wk_Tx = Wk_Tx + " + p.C);
    out.print("      End If");
}

}  // namespace

void XGenQnCursorNext(GenContext& ctx) {
    if (KefWithoutSwitch(ctx)) return;
    const LibNames n(ctx);
    const std::string fn = n.Routine("CursorNext");
    const bool body = ctx.a.form.G_BdC > 0;
    const bool ebody = ctx.a.form.G_EdC > 0;
    OutputSink& out = ctx.out();

    out.print("Function " + fn + "(ByVal Pm_Tx As Integer) As Boolean 'Generated.");
    out.print("Dim Wk_Tx As Integer, Wk_ExTopDe As Integer");
    RowsInUseMargins(ctx, out, n);
    DisplayModeHome(out, n, fn);
    out.print("   Wk_Tx = Pm_Tx");
    if (body || ebody) {
        out.print("   Select Case QN_CursorInOutCheck" + n.CallArgs + "Wk_Tx, 1)");
        out.print("      Case -1");
        out.print("         " + fn + " = False: Exit Function");
        out.print("   End Select");
    }
    if (ctx.a.settings.G_CursorScrl == "0") {
        out.print("Dim Wk_Px As Integer");
        out.print("   Wk_Px = " + n.Routine("CursorCheckPx") + "(Wk_Tx, 1)");
    }
    out.print("   Do While Wk_Tx < " + n.TxC);
    out.print("      Wk_Tx = Wk_Tx + 1");
    if (body && MultiColumnBody(ctx)) {
        out.print("      If ((Wk_Tx - " + n.BdTx + ") Mod " + n.BdC + ") = 0 And Wk_Tx > " + n.BdTx + " And " + n.PP +
                  ".CursorDest = 6 Then");
        out.print("         If Wk_Tx + " + ColumnJump(ctx, n) + " > " + n.EdTx + "Then");
        out.print("            " + fn + " = True: Exit Function");
        out.print("         Else");
        out.print("            Wk_Tx = Wk_Tx + " + ColumnJump(ctx, n) + " - " + n.BdC);
        out.print("         End If");
        out.print("      End If");
    }
    if (body) NextPartSection(ctx, out, n, BodyPart(ctx), "'QN_BodyN > 0");
    if (ebody) NextPartSection(ctx, out, n, EBodyPart(ctx), "'QN_EBodyN > 0");
    WalkEnd(out, n, fn, "Wk_Tx < " + n.TxC);
}

void XGenQnCursorPrev(GenContext& ctx) {
    if (KefWithoutSwitch(ctx)) return;
    const LibNames n(ctx);
    const std::string fn = n.Routine("CursorPrev");
    const bool body = ctx.a.form.G_BdC > 0;
    const bool ebody = ctx.a.form.G_EdC > 0;
    OutputSink& out = ctx.out();

    out.print("Function " + fn + "(ByVal Pm_Tx As Integer) As Boolean 'Generated.");
    out.print("Dim Wk_Tx As Integer, Wk_LastTx As Integer");
    RowsInUseMargins(ctx, out, n);
    DisplayModeHome(out, n, fn);
    out.print("   Wk_Tx = Pm_Tx");
    if (ctx.a.settings.G_CursorScrl == "0") {
        out.print("Dim Wk_Px As Integer");
        out.print("   Wk_Px = " + n.Routine("CursorCheckPx") + "(Wk_Tx, -1)");
    }
    out.print("   Do While Wk_Tx >= 0");
    if (!body && !ebody) out.print("      Wk_Tx = Wk_Tx - 1");
    if (ebody) PrevPartSection(ctx, out, n, EBodyPart(ctx), "Wk_Tx = " + n.PP + ".NrBodyTx - 1", false);
    if (body && ebody) out.print("      Wk_Tx = Wk_Tx + 1");
    if (body)
        PrevPartSection(ctx, out, n, BodyPart(ctx), "Wk_Tx = " + BodyPart(ctx).TxM1, MultiColumnBody(ctx));
    WalkEnd(out, n, fn, "Wk_Tx >= 0");
}

void XGenQnCursorNextDsp(GenContext& ctx) {
    if (KefWithoutSwitch(ctx)) return;
    const LibNames n(ctx);
    const std::string fn = n.Routine("CursorNextDsp");
    OutputSink& out = ctx.out();
    out.print("Function " + fn + "(ByVal Pm_Tx As Integer) As Boolean 'Generated.");
    out.print("Dim Wk_Tx As Integer, Wk_ExTopDe As Integer");
    DisplayModeHome(out, n, fn);
    out.print("   Wk_Tx = Pm_Tx");
    out.print("   Do While Wk_Tx < " + std::to_string(ctx.a.counts.G_TxC - 1));
    out.print("      Wk_Tx = Wk_Tx + 1");
    if (ctx.a.form.G_BdC > 0) out.print("      If Wk_Tx = " + n.PP + ".NrBodyTx Then Wk_Tx = " + n.EdTx);
    if (ctx.a.form.G_EdC > 0) out.print("      If Wk_Tx = " + n.PP + ".NrEBodyTx Then Wk_Tx = " + n.TlTx);
    WalkEnd(out, n, fn, "Wk_Tx < " + n.TxC);
}

void XGenQnCursorPrevDsp(GenContext& ctx) {
    if (KefWithoutSwitch(ctx)) return;
    const LibNames n(ctx);
    const std::string fn = n.Routine("CursorPrevDsp");
    OutputSink& out = ctx.out();
    out.print("Function " + fn + "(ByVal Pm_Tx As Integer) As Boolean 'Generated.");
    out.print("Dim Wk_Tx As Integer");
    DisplayModeHome(out, n, fn);
    out.print("   Wk_Tx = Pm_Tx");
    out.print("   Do While Wk_Tx >= 0");
    if (ctx.a.form.G_BdC > 0) out.print("      If Wk_Tx = " + n.EdTx + " Then Wk_Tx = " + n.PP + ".NrBodyTx");
    if (ctx.a.form.G_EdC > 0) out.print("      If Wk_Tx = " + n.TlTx + " Then Wk_Tx = " + n.PP + ".NrEBodyTx");
    out.print("      Wk_Tx = Wk_Tx - 1");
    WalkEnd(out, n, fn, "Wk_Tx >= 0");
}

}  // namespace korvale::generate
