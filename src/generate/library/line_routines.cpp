// The function-key commands NextLine and PrevLine:
// QN_NextLine_<FormBase> moves the cursor forward to the next enterable
// control of a higher block within the current row; QN_PrevLine_<FormBase>
// (with QN_PrevLineSub_<FormBase>) moves it back to the start of the current
// block, or of the previous block when it stands at a block start.  Each
// answers -1 when it moved the cursor, else the control to move on from.
#include "analysis/item_table.h"
#include "generate/library/library_emitters.h"
#include "generate/library/library_names.h"

namespace korvale::generate {

namespace {

// The control Wk_Tx1 of type normal or input-only that takes input in the
// current mode and active block.
std::string Enterable(const LibNames& n) {
    const std::string cell = n.CP + "(Wk_Px)";
    return "QN_GetInOutMode(" + cell + ".InOutMode, " + n.PP + ".Mode) >= Cn_InOutMode2 And QN_IsEnable(" + cell +
           ".BlockNo, " + n.PP + ".ActiveBlockNo)";
}

// The cursor moves to Wk_Tx1 and function fn answers value.
void MoveAndAnswer(OutputSink& out, const LibNames& n, int b, const std::string& fn, const std::string& value) {
    PrintAt(out, b, "Call QN_CursorMove" + n.CallArgs2 + "Wk_Tx1)");
    PrintAt(out, b, fn + " = " + value);
    PrintAt(out, b, "Exit Function");
}

}  // namespace

void XGenQnNextLine(GenContext& ctx) {
    if (analysis::FuncKeyIndexGet(ctx.a.keys, "NextLine") < 1) return;
    const LibNames n(ctx);
    const std::string& pp = n.PP;
    const std::string fn = n.Routine("NextLine");
    OutputSink& out = ctx.out();
    out.print("Private Function " + fn + "(ByVal Pm_Tx As Integer) As Integer 'Generated.");
    out.print("Dim Wk_Tx1 As Integer, Wk_Tx2 As Integer, Wk_Tx3 As Integer, Wk_Px As Integer, Wk_BlockNo As Integer");
    out.print("   Wk_Tx1 = Pm_Tx");
    out.print("   If Wk_Tx1 < " + n.BdTx + " Then");
    out.print("      Wk_Tx2 = " + n.TxC);
    out.print("      Wk_Tx3 = Pm_Tx");
    // A detail row: the rest of the row, or past the rows in use the next part
    // on.  The data row is the shown row plus the first row shown, so that the
    // test holds once the rows are scrolled.
    auto row = [&](const DetailPart& p) {
        out.print("   ElseIf Wk_Tx1 < " + p.NextTx + " Then");
        out.print("      Wk_Tx2 = " + p.Tx + " + ((Wk_Tx1 - " + p.Tx + ") \\ " + p.C + " + 1) * " + p.C);
        out.print("      Wk_Tx3 = Wk_Tx2 - 1");
        out.print("      If (Wk_Tx1 - " + p.Tx + ") \\ " + p.C + " + " + pp + "." + p.TopDe + " >= " + pp + "." +
                  p.LastDe + " Then");
        out.print("         Wk_Tx1 = " + p.NextTx);
        out.print("         Wk_Tx2 = " + n.TxC);
        out.print("      End If");
    };
    if (ctx.a.form.G_BdC > 0) row(BodyPart(ctx));
    if (ctx.a.form.G_EdC > 0) row(EBodyPart(ctx));
    if (ctx.a.form.G_TlC > 0) {
        out.print("   Else");
        out.print("      Wk_Tx2 = " + n.TxC);
        out.print("      Wk_Tx3 = Pm_Tx");
    }
    out.print("   End If");
    out.print("   Wk_Px = QN_Px(" + pp + ", Wk_Tx1)");
    out.print("   Wk_BlockNo = " + n.CP + "(Wk_Px).BlockNo");
    out.print("   Wk_Tx1 = Wk_Tx1 + 1");
    out.print("   Do While Wk_Tx1 < Wk_Tx2");
    out.print("      Wk_Px = QN_Px(" + pp + ", Wk_Tx1)");
    out.print("      Select Case " + n.CP + "(Wk_Px).TypeA");
    out.print("         Case Cn_NormalOrV, Cn_InputOnly");
    out.print("            If " + Enterable(n) + " Then");
    out.print("               If " + n.CP + "(Wk_Px).BlockNo > Wk_BlockNo Then");
    MoveAndAnswer(out, n, 18, fn, "-1");
    out.print("               End If");
    out.print("            End If");
    out.print("      End Select");
    out.print("      Wk_Tx1 = Wk_Tx1 + 1");
    out.print("   Loop");
    out.print("   " + fn + " = Wk_Tx3");
    out.print("End Function");
    out.print("");
}

void XGenQnPrevLine(GenContext& ctx) {
    if (analysis::FuncKeyIndexGet(ctx.a.keys, "PrevLine") < 1) return;
    const LibNames n(ctx);
    const std::string& pp = n.PP;
    const std::string fn = n.Routine("PrevLine");
    const std::string sub = n.Routine("PrevLineSub");
    OutputSink& out = ctx.out();
    out.print("Private Function " + fn + "(ByVal Pm_Tx As Integer) As Integer 'Generated.");
    out.print("Dim Wk_Tx1 As Integer, Wk_Tx2 As Integer, Wk_Tx3 As Integer");
    out.print("   " + fn + " = -1");
    out.print("   Wk_Tx1 = Pm_Tx");
    if (ctx.a.form.G_TlC > 0) {
        out.print("   If Wk_Tx1 >= " + n.TlTx + " Then");
        out.print("      If " + sub + "(Wk_Tx1, " + n.TlTx + ") Then Exit Function");
        out.print("      Wk_Tx1 = " + n.TlTx + " - 1");
        out.print("   End If");
    }
    // A detail row: from the cursor back to the row's first control.
    auto row = [&](const DetailPart& p) {
        out.print("   If Wk_Tx1 >= " + p.Tx + " And Wk_Tx1 < " + p.NextTx + " Then");
        out.print("      Wk_Tx2 = " + p.Tx + " + ((Wk_Tx1 - " + p.Tx + ") \\ " + p.C + ") * " + p.C);
        out.print("      If " + sub + "(Wk_Tx1, Wk_Tx2) Then Exit Function");
        out.print("      " + fn + " = Wk_Tx2");
        out.print("      Exit Function");
        out.print("   End If");
    };
    if (ctx.a.form.G_EdC > 0) row(EBodyPart(ctx));
    if (ctx.a.form.G_BdC > 0) row(BodyPart(ctx));
    out.print("   If Wk_Tx1 < " + n.BdTx + " Then");
    out.print("      If " + sub + "(Wk_Tx1, 0) Then Exit Function");
    out.print("   End If");
    out.print("   " + fn + " = Pm_Tx");
    out.print("End Function");
    out.print("");

    out.print("Private Function " + sub + "(ByVal Pm_Tx1 As Integer, ByVal Pm_Tx2 As Integer) As Boolean 'Generated.");
    out.print("Dim Wk_Tx1 As Integer, Wk_Px As Integer, Wk_BlockNo As Integer");
    out.print("   Wk_Tx1 = Pm_Tx1");
    out.print("   Wk_Px = QN_Px(" + pp + ", Wk_Tx1)");
    out.print("   Wk_BlockNo = " + n.CP + "(Wk_Px).BlockNo");
    out.print("   If Wk_Px > 0 Then");
    out.print("      If " + n.CP + "(Wk_Px - 1).BlockNo < Wk_BlockNo Then");
    out.print("         Wk_BlockNo = " + n.CP + "(Wk_Px - 1).BlockNo");
    out.print("         Wk_Tx1 = Wk_Tx1 - 1");
    out.print("      End If");
    out.print("   End If");
    out.print("   Do While Wk_Tx1 >= Pm_Tx2");
    out.print("      Wk_Px = QN_Px(" + pp + ", Wk_Tx1)");
    out.print("      Select Case " + n.CP + "(Wk_Px).TypeA");
    out.print("         Case Cn_NormalOrV, Cn_InputOnly");
    out.print("            If Wk_Px <= 0 Then");
    out.print("               If " + Enterable(n) + " Then");
    MoveAndAnswer(out, n, 18, sub, "True");
    out.print("               Else");
    out.print("                  Exit Do");
    out.print("               End If");
    out.print("            ElseIf " + n.CP + "(Wk_Px - 1).BlockNo < Wk_BlockNo Then");
    out.print("               If " + Enterable(n) + " Then");
    MoveAndAnswer(out, n, 18, sub, "True");
    out.print("               End If");
    out.print("            End If");
    out.print("      End Select");
    out.print("      Wk_Tx1 = Wk_Tx1 - 1");
    out.print("   Loop");
    out.print("   " + sub + " = False");
    out.print("End Function");
    out.print("");
}

}  // namespace korvale::generate
