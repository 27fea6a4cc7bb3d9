// The predicates the cursor routines ask before the cursor rests somewhere:
// QN_CursorCheck_<FormBase> (may the cursor rest on this control?),
// QN_CursorCheckPx_<FormBase> (the next or previous item cell that takes
// input) and QN_CursorInOutCheck_<FormBase> (a cell at or after a place, in
// steps of a stride, that takes input in the current mode).
#include "generate/library/library_emitters.h"
#include "generate/library/library_names.h"

namespace korvale::generate {

void XGenQnCursorCheck(GenContext& ctx) {
    if (ctx.shell.G_Lib == "kef") return;  // the framework's QN_CursorCheck serves
    const LibNames n(ctx);
    const std::string fn = n.Routine("CursorCheck");
    const std::string ctl = n.CtlExpr + "+ Pm_Tx)";
    OutputSink& out = ctx.out();
    out.print("Function " + fn + "(ByVal Pm_TypeA As Integer, ByVal Pm_Tx As Integer) As Boolean 'Generated.");
    out.print("   If Pm_Tx = -2 Then");
    out.print("      " + fn + " = True");
    out.print("   ElseIf Pm_TypeA = Cn_OutputOnly Or Pm_TypeA = Cn_CheckBox Or Pm_TypeA = Cn_OptionButtonH Or "
              "Pm_TypeA = Cn_OptionButtonC Then");
    out.print("      " + fn + " = False");
    out.print("   ElseIf " + ctl + ".TabStop And " + ctl + ".Enabled And " + ctl + ".Visible Then");
    out.print("      " + fn + " = True");
    out.print("   Else");
    out.print("      " + fn + " = False");
    out.print("   End If");
    out.print("End Function");
    out.print("");
}

void XGenQnCursorCheckPx(GenContext& ctx) {
    if (ctx.a.settings.G_CursorScrl == "1") return;
    const LibNames n(ctx);
    const std::string fn = n.Routine("CursorCheckPx");
    const std::string cell = n.CP + "(Wk_Px)";
    const bool varnok = ctx.a.settings.G_SpecVarnok;
    OutputSink& out = ctx.out();

    // The cell Wk_Px is the answer when it is no output-only item, check box
    // or option button and takes input in the current mode (for VARNOK also
    // in the active block).
    auto answer_if_enterable = [&] {
        out.print("            If " + cell + ".TypeA = Cn_OutputOnly Or " + cell + ".TypeA = Cn_CheckBox Or " + cell +
                  ".TypeA = Cn_OptionButtonH Or " + cell + ".TypeA = Cn_OptionButtonC Then");
        out.print("            ElseIf QN_GetInOutMode(" + cell + ".InOutMode, " + n.PP +
                  ".Mode) >= Cn_InOutMode2 Then");
        const int at = varnok ? 18 : 15;
        if (varnok) out.print("               If " + cell + ".BlockNo = " + n.PP + ".ActiveBlockNo Then");
        PrintAt(out, at, fn + " = Wk_Px");
        PrintAt(out, at, "Exit Function");
        if (varnok) out.print("               End If");
        out.print("            End If");
    };

    out.print("Function " + fn + "(ByVal Pm_Tx As Integer, Pm_Disp As Integer) As Integer 'Generated.");
    out.print("Dim Wk_Px As Integer, Wk_Tx As Integer");
    out.print("   If Pm_Disp >= 0 Then");
    out.print("      If Pm_Tx < " + n.TxC + " Then");
    out.print("         If Pm_Tx < 0 Then");
    out.print("            Wk_Px = 0");
    out.print("         Else");
    out.print("            Wk_Px = QN_Px(" + n.PP + ", Pm_Tx) + Pm_Disp");
    out.print("         End If");
    out.print("         Do While Wk_Px < " + n.PxC);
    answer_if_enterable();
    out.print("            Wk_Px = Wk_Px + Pm_Disp");
    out.print("            If Pm_Disp = 0 Then Exit Do");
    out.print("         Loop");
    out.print("      End If");
    out.print("      " + fn + " = " + n.PxC);
    out.print("   Else");
    out.print("      If Pm_Tx >= 0 Then");
    out.print("         If Pm_Tx < " + n.TxC + " Then");
    out.print("            Wk_Px = QN_Px(" + n.PP + ", Pm_Tx) + Pm_Disp");
    out.print("         Else");
    out.print("            Wk_Px = " + std::to_string(ctx.a.counts.G_PxC - 1));
    out.print("         End If");
    out.print("         Do While Wk_Px >= 0");
    answer_if_enterable();
    out.print("            Wk_Px = Wk_Px + Pm_Disp");
    out.print("         Loop");
    out.print("      End If");
    out.print("      " + fn + " = -1");
    out.print("   End If");
    out.print("End Function");
    out.print("");
}

void XGenQnCursorInOutCheck(GenContext& ctx) {
    if (ctx.shell.G_Lib == "kef") return;
    if (ctx.a.form.G_BdC == 0 && ctx.a.form.G_EdC == 0) return;
    const LibNames n(ctx);
    const std::string fn = n.Routine("CursorInOutCheck");
    const std::string cell = n.CP + "(Wk_Px)";
    OutputSink& out = ctx.out();

    // The cell Wk_Px is the answer when it takes input in the current mode
    // and is no option button or check box.
    auto answer_if_enterable = [&] {
        out.print("      If QN_GetInOutMode(" + cell + ".InOutMode, " + n.PP + ".Mode) >= Cn_InOutMode2 Then");
        out.print("         If " + cell + ".TypeA <> Cn_OptionButtonH And " + cell + ".TypeA <> Cn_OptionButtonC And " +
                  cell + ".TypeA <> Cn_CheckBox Then");
        out.print("            " + fn + " = Wk_Px");
        out.print("            Exit Function");
        out.print("         End If");
        out.print("      End If");
    };

    out.print("Function " + fn + "(ByVal Pm_Tx As Integer, ByVal Pm_Dsp As Integer) As Integer 'Generated.");
    out.print("Dim Wk_Px As Integer");
    out.print("   If Pm_Tx = -1 Then");
    out.print("      Wk_Px = 0");
    out.print("   Else");
    out.print("      Wk_Px = QN_Px(" + n.PP + ", Pm_Tx) + Pm_Dsp");
    out.print("   End If");
    out.print("   Do While Wk_Px < " + n.TlPx);
    answer_if_enterable();
    out.print("      Wk_Px = Wk_Px + Pm_Dsp");
    out.print("   Loop");
    out.print("   If Pm_Tx < " + n.TlTx + " Then");
    out.print("      Wk_Px = " + n.TlPx);
    out.print("   Else");
    out.print("      Wk_Px = QN_Px(" + n.PP + ", Pm_Tx) + 1");
    out.print("   End If");
    out.print("   Do While Wk_Px < " + n.PxC);
    answer_if_enterable();
    out.print("      Wk_Px = Wk_Px + 1");
    out.print("   Loop");
    out.print("   " + fn + " = -1");
    out.print("End Function");
    out.print("");
}

}  // namespace korvale::generate
