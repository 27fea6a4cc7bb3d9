// QN_Scrl_<FormBase> and QN_EScrl_<FormBase>: scroll the body (extended-body)
// rows so that a data row becomes the top row, refill the shown controls from
// the item cells with their colours, Enabled and TabStop, call the
// developer's Scroll (EScroll) form routine, and move the cursor to the
// control that now shows its cell, or to the next one that can take it.
#include "generate/library/library_names.h"
#include "generate/routines/routine_emitters.h"
#include "generate/routines/routine_frame.h"

namespace korvale::generate::routines {

namespace {

// The names the routine of one part writes.
struct ScrollPart {
    std::string Sub;         // "QN_Scrl_<FormBase>"
    std::string ExTopDe;     // "Wk_ExTopDe"
    std::string LastDeVar;   // "Wk_LastDe"
    std::string OutOfDe;     // "Wk_OutOfDe"
    std::string TopDe;       // ".TopDe"
    std::string ScrlDisp;    // "QN_ScrlDisp"
    std::string ScrlBar;     // "QN_ScrlBar"
    std::string TheScrlBar;  // ".TheScrlBar.Value"
    // Index of the last shown row, not a count: the refill loop runs from 0 up to and including
    // it.
    std::string MaxDspC;     // ".MaxDspC"
    // Texts for the index arithmetic in the generated Basic: the cells of a data row start at Px +
    // N * row, the controls of a shown row at Tx + C * row. The refill walks C cells of a row, not
    // N, so cells past the controls are left alone.
    std::string Px, N, Tx, C;
    std::string NextPartPx;  // ".EBodyPx": the first cell after the part
    // Used twice: as the bound a valid top row must stay below, and as the data row whose cells
    // are read when a shown row runs past the part.
    std::string MaxDe;       // ".MaxDe"
    std::string LastDe;      // ".LastDe"
    std::string ScrlMax;     // "QN_ScrlMax"
    std::string NrTx;        // ".NrBodyTx"
    std::string IntegerWord; // "integer" (as the body's declaration writes it)
    std::string Event;       // "Scroll"
};

// Tries the controls from v on while the condition holds; the first that can
// take the cursor gets it (when the focus may move) and the routine ends.
void SearchBlock(GenContext& ctx, const LibNames& n, int b, const std::string& v, const std::string& condition,
                 const std::string& step) {
    // The generated loop leaves the whole Sub on the first hit, even when Pm_SetFocusOk is false
    // and the cursor stays. Whatever is written after a block thus runs only if that block found
    // nothing, which lets the callers chain searches. The loop changes v, so a caller that needs
    // the start position again must pass a copy.
    OutputSink& out = ctx.out();
    PrintAt(out, b, "Do While " + condition);
    PrintAt(out, b + 3, "If QN_CursorCheck" + n.CallArgs + n.CP + "(QN_Px(" + n.PP + ", " + v + ")).TypeA, " + v + ") Then");
    PrintAt(out, b + 6, "If Pm_SetFocusOk Then Call QN_CursorMove" + n.CallArgs2 + v + ")");
    PrintAt(out, b + 6, "Exit Sub");
    PrintAt(out, b + 3, "End If");
    PrintAt(out, b + 3, v + " = " + v + " " + step);
    PrintAt(out, b, "Loop");
}

// Writes one Sub for either part; only the names in s differ. The generated order matters: the top
// row moves first, then the controls are refilled from it, then the form routine runs on the
// refilled rows, and the cursor is placed last.
void ScrollRoutine(GenContext& ctx, const ScrollPart& s) {
    const LibNames n(ctx);
    const std::string& pp = n.PP;
    const std::string& cp = n.CP;
    // nw is the cell a control shows after the scroll, ex the cell it showed before, ctl the
    // control itself. All three texts use Wk_ww and the row bases, so they are valid only inside
    // the inner refill loop.
    const std::string nw = cp + "(Wk_NewPxBase + Wk_ww)";
    const std::string ex = cp + "(Wk_ExPxBase + Wk_ww)";
    const std::string ctl = n.CtlExpr + "+ Wk_TxBase + Wk_ww)";
    const bool varnok = ctx.a.settings.G_SpecVarnok;
    const std::string redraw = "             Call QN_CtSet2(" + pp + ", " + nw + ")";
    const std::string top = pp + s.TopDe;
    const std::string valid_top = top + " >= 0 And " + top + " < " + pp + s.MaxDe;

    Line(ctx, "Sub " + s.Sub + "(ByVal Pm_DeNo As Integer, ByVal Pm_SetFocusOk As Integer) 'Generated.");
    Line(ctx, "Dim Wk_Displacement As Integer");
    Line(ctx, "Dim " + s.ExTopDe + " As Integer, Wk_ExTx As Integer, Wk_NewTx As Integer, Wk_NewTx2 As Integer");
    Line(ctx, "Dim Wk_ww As Integer, Wk_De As Integer, " + s.LastDeVar + " As Integer");
    Line(ctx, "Dim Wk_InOutMode as " + s.IntegerWord + ", Wk_SaveMask As Boolean");
    Line(ctx, "Dim Wk_NewPxBase As Integer, Wk_ExPxBase As Integer, Wk_TxBase As Integer");
    Line(ctx, "Dim " + s.OutOfDe + " As Boolean");
    Line(ctx, "   If Pm_DeNo = " + top + " Then Exit Sub");
    Line(ctx, "   " + s.ExTopDe + " = " + top);
    Line(ctx, "   Wk_ExTx = " + pp + ".Tx");
    // The top row moves by what the displacement function returns, not straight to Pm_DeNo. If
    // that leaves the top row unchanged, the Sub ends before it touches the scroll bar or any
    // control.
    Line(ctx, "   Wk_Displacement = " + s.ScrlDisp + "(" + pp + ", Pm_DeNo)");
    Line(ctx, "   " + top + " = " + top + " + Wk_Displacement");
    Line(ctx, "   If " + top + " = " + s.ExTopDe + " Then");
    Line(ctx, "      Exit Sub");
    Line(ctx, "   Else");
    // The scroll bar is set after the top row has its new value, so a nested call asking for this
    // same row would end at the first test.
    if (ctx.shell.G_Lib == "kef")
        Line(ctx, "      " + pp + s.TheScrlBar + " = " + top);
    else
        Line(ctx, "      " + s.ScrlBar + "(" + pp + ".ScX) = " + top);
    Line(ctx, "   End If");
    // MaskMode is on only during the refill and gets its old value back before the form routine is
    // called. An exit added between these two places would leave it on.
    Line(ctx, "   Wk_SaveMask =  " + pp + ".MaskMode");
    Line(ctx, "   " + pp + ".MaskMode = True");
    Line(ctx, "   Wk_De = 0");
    Line(ctx, "   Do While Wk_De <= " + pp + s.MaxDspC);
    Line(ctx, "      Wk_NewPxBase = " + s.Px + " + " + s.N + " * (Wk_De + " + top + "): " + s.OutOfDe + " = False");
    // In Basic both statements after Then depend on the condition. With Px 20, N 5, MaxDe 10 and
    // the next part at 75, shown row 3 under top row 8 gives 20 + 5 * 11 = 75, so the base becomes
    // 70 and the row is flagged as outside the data.
    Line(ctx, "      If Wk_NewPxBase >= " + pp + s.NextPartPx + " Then Wk_NewPxBase = " + s.Px + " + " + s.N + " * (" +
                  pp + s.MaxDe + "): " + s.OutOfDe + " = True");
    Line(ctx, "      Wk_ExPxBase = " + s.Px + " + " + s.N + " * (Wk_De + " + s.ExTopDe + ")");
    Line(ctx, "      If Wk_ExPxBase >= " + pp + s.NextPartPx + " Then Wk_ExPxBase = " + s.Px + " + " + s.N + " * (" +
                  pp + s.MaxDe + ")");
    Line(ctx, "      Wk_TxBase = " + s.Tx + " + " + s.C + " * Wk_De");
    Line(ctx, "      Wk_ww = 0");
    Line(ctx, "      Do While Wk_ww < " + s.C);
    Line(ctx, "         If " + nw + ".TypeA = Cn_CheckBox Then");
    // A check box takes only "0" or "1", so anything but "1" in the cell, and every row outside
    // the data, clears it.
    Line(ctx, "            If Trim$(" + nw + ".TpStr) <> \"1\" Or " + s.OutOfDe + " Then");
    Line(ctx, "                " + ctl + " = \"0\"");
    Line(ctx, "            Else");
    Line(ctx, "                " + ctl + " = \"1\"");
    Line(ctx, "            End If");
    Line(ctx, "         ElseIf " + s.OutOfDe + " Then");
    // Rows outside the data show the format of a Null value, so they look empty whatever text the
    // cell holds.
    Line(ctx, "             " + ctl + " = QN_Format$(" + nw + ", Null, 0, True)");
    if (varnok) Line(ctx, redraw);
    Line(ctx, "         Else");
    Line(ctx, "             " + ctl + " = " + nw + ".TpStr");
    if (varnok) Line(ctx, redraw);
    Line(ctx, "         End If");
    if (ctx.a.settings.G_ItemColor == "1") {
        Line(ctx, "         Call QN_ColorSub2(" + pp + ", " + nw + ", CL_" + n.FormBase +
                      "(Wk_NewPxBase + Wk_ww), Wk_TxBase + Wk_ww)");
    } else {
        // Without item colours a control is recoloured only if its old or new cell has a status
        // below Cn_Status6; when both have reached it, the colour is left as it is.
        Line(ctx, "         If " + nw + ".StatusC < Cn_Status6 Or " + ex + ".StatusC < Cn_Status6 Then");
        Line(ctx, "            If " + nw + ".TypeA = Cn_NormalOrV Then");
        Line(ctx, "               Call QN_ColorSub2(" + pp + ", " + nw + ", 0, Wk_TxBase + Wk_ww)");
        Line(ctx, "            End If");
        Line(ctx, "         End If");
    }
    Line(ctx, "         Wk_InOutMode = QN_GetInOutMode(" + nw + ".InOutMode, " + pp + ".Mode)");
    // The control still has the settings made for its old cell, so Enabled and TabStop are written
    // only where the mode or the block differs between the old and the new cell. This is why the
    // old row's base is tracked too.
    Line(ctx, "         If Wk_InOutMode <> QN_GetInOutMode(" + ex + ".InOutMode, " + pp + ".Mode) Or (" + nw +
                  ".BlockNo) <> (" + ex + ".BlockNo) Then");
    Line(ctx, "            If " + ex + ".TypeA = Cn_OutputOnly Then");
    Line(ctx, "            ElseIf " + ex + ".TypeA = Cn_OptionButtonH Or " + ex + ".TypeA = Cn_OptionButtonC Or " + ex +
                  ".TypeA = Cn_CheckBox Then");
    Line(ctx, "               " + ctl + ".Enabled = (Wk_InOutMode >= Cn_InOutMode2)");
    Line(ctx, "            Else");
    Line(ctx, "               " + ctl + ".TabStop = (Wk_InOutMode >= Cn_InOutMode2) And (QN_IsEnable(" + nw +
                  ".BlockNo, " + pp + ".ActiveBlockNo))");
    Line(ctx, "            End If");
    Line(ctx, "         End If");
    Line(ctx, "         Wk_ww = Wk_ww + 1");
    Line(ctx, "      Loop");
    Line(ctx, "      Wk_De = Wk_De + 1");
    Line(ctx, "   Loop");
    Line(ctx, "   " + pp + ".MaskMode = Wk_SaveMask");
    // The last data row is noted before the form routine runs, because that routine may add rows.
    // Only if it grew, and Mode is not 1, are the scroll range and the calculations renewed.
    Line(ctx, "   " + s.LastDeVar + " = " + pp + s.LastDe);
    std::string routine;
    const std::string params = FormRoutine(ctx, s.Event, routine);
    if (params != kNoRoutine) RoutineCallLine(ctx, "   Wk_Var = ", routine, params, "", 0);
    Line(ctx, "   If " + pp + s.LastDe + " > " + s.LastDeVar + " And " + pp + ".Mode <> 1 Then");
    Line(ctx, "      Call " + s.ScrlMax + "(" + pp + ")");
    Line(ctx, "      Call QN_RecalcAll_" + n.FormBase);
    Line(ctx, "   End If");
    // A cursor on a control before or after this part is not affected by the scroll, so the Sub
    // ends here. A negative Wk_ExTx passes both tests and is handled below.
    Line(ctx, "   If Wk_ExTx >= 0 And Wk_ExTx < " + s.Tx + " Then Exit Sub");
    Line(ctx, "   If Wk_ExTx >= " + pp + s.NrTx + " Then Exit Sub");
    Line(ctx, "   If Not " + pp + ".UpDownFlag Then " + pp + ".ScrlFlag = True");
    // Follows the cell the cursor was on. With Tx 10 and C 4, control 19 is shown row 2, position
    // 1; moving the top row from 0 to 1 gives 19 - 4 = 15, the same position one row higher.
    Line(ctx, "   Wk_NewTx = Wk_ExTx - " + s.C + " * (" + top + " - " + s.ExTopDe + ")");
    Line(ctx, "   If Wk_ExTx < 0 Then");
    Line(ctx, "   ElseIf Wk_NewTx < " + s.Tx + " Then");
    // The cell has scrolled out above, so the same position in the first shown row is taken:
    // control 19 with the top row moved by 3 gives 7, which becomes 10 + 9 Mod 4 = 11.
    Line(ctx, "      Wk_NewTx = " + s.Tx + " + (Wk_ExTx - " + s.Tx + ") Mod " + s.C);
    Line(ctx, "   ElseIf Wk_NewTx >= " + pp + s.NrTx + " Then");
    Line(ctx, "      Wk_NewTx = " + s.Tx + " + " + s.C + " * " + pp + s.MaxDspC + " + (Wk_ExTx - " + s.Tx + ") Mod " +
                  s.C);
    Line(ctx, "   End If");
    Line(ctx, "   Call " + s.ScrlMax + "(" + pp + ")");
    const std::string to_rest = "      If Pm_SetFocusOk Then Call QN_CursorRestSub" + n.CallArgs + "Cn_CursorToRest)";
    Line(ctx, "   If Wk_Displacement > 0 Then");
    Line(ctx, "      If " + top + " < 0 And " + top + " >= " + pp + s.MaxDe + " Then");
    // Without a former control there is no position to follow, so the first two searches are
    // skipped and the one from the edge of the part decides.
    Line(ctx, "      ElseIf Wk_ExTx >= 0 Then");
    Line(ctx, "         Wk_NewTx2 = Wk_NewTx");
    Line(ctx, "         " + pp + ".CursorDirection = Cn_Direction3");
    // First search: the same position in the rows below. It works on the copy Wk_NewTx2, so that
    // the next search, control by control, can still start from Wk_NewTx.
    SearchBlock(ctx, n, 9, "Wk_NewTx2", "Wk_NewTx2 < " + pp + s.NrTx, "+ " + s.C);
    Line(ctx, "         " + pp + ".CursorDirection = Cn_Direction1");
    SearchBlock(ctx, n, 9, "Wk_NewTx", "Wk_NewTx < " + n.TxC, "+ 1");
    Line(ctx, "      End If");
    Line(ctx, "      Wk_NewTx = " + s.Tx);
    Line(ctx, "      " + pp + ".CursorDirection = Cn_Direction1");
    // Last search, from the part's first control onward. It is tied to a valid top row; if that
    // fails or no control accepts the cursor, the cursor goes to rest.
    SearchBlock(ctx, n, 6, "Wk_NewTx", "Wk_NewTx < " + n.TxC + " And " + valid_top, "+ 1");
    Line(ctx, to_rest);
    Line(ctx, "   ElseIf Wk_Displacement < 0 Then");
    Line(ctx, "      If " + top + " < 0 And " + top + " >= " + pp + s.MaxDe + " Then");
    Line(ctx, "      ElseIf Wk_ExTx >= 0 Then");
    Line(ctx, "         Wk_NewTx2 = Wk_NewTx");
    SearchBlock(ctx, n, 9, "Wk_NewTx2", "Wk_NewTx2 >= " + s.C, "- " + s.C);
    Line(ctx, "         " + pp + ".CursorDirection = Cn_Direction2");
    SearchBlock(ctx, n, 9, "Wk_NewTx", "Wk_NewTx >= 0", "- 1");
    Line(ctx, "      End If");
    // When scrolling back, the last search starts at the part's last control and runs toward
    // control 0.
    Line(ctx, "      Wk_NewTx = " + pp + s.NrTx + " - 1");
    Line(ctx, "      " + pp + ".CursorDirection = Cn_Direction2");
    SearchBlock(ctx, n, 6, "Wk_NewTx", "Wk_NewTx >= 0 And " + valid_top, "- 1");
    Line(ctx, to_rest);
    Line(ctx, "   End If");
    Line(ctx, "End Sub");
    Line(ctx, "");
}

}  // namespace

void XGenQnScrl(GenContext& ctx) {
    if (ctx.a.form.G_BdC <= 0) return;
    const analysis::PartCounts& c = ctx.a.counts;
    // The values fill ScrollPart by position. Nearly all are plain text, so two swapped entries
    // would still compile and only show up in the generated Basic; keep this list in the order of
    // the fields.
    ScrollRoutine(ctx, {"QN_Scrl_" + ctx.a.form.G_FormBase, "Wk_ExTopDe", "Wk_LastDe", "Wk_OutOfDe", ".TopDe",
                        "QN_ScrlDisp", "QN_ScrlBar", ".TheScrlBar.Value", ".MaxDspC", c.G_BdPxStr, c.G_BdNStr,
                        c.G_BdTxStr, c.G_BdCStr, ".EBodyPx", ".MaxDe", ".LastDe", "QN_ScrlMax", ".NrBodyTx", "integer",
                        "Scroll"});
}

void XGenQnEScrl(GenContext& ctx) {
    if (ctx.a.form.G_EdC <= 0) return;
    const analysis::PartCounts& c = ctx.a.counts;
    ScrollRoutine(ctx, {"QN_EScrl_" + ctx.a.form.G_FormBase, "Wk_ExTopEDe", "Wk_LastEDe", "Wk_OutOfEDe", ".TopEDe",
                        "QN_EScrlDisp", "QN_EScrlBar", ".TheEScrlBar.Value", ".MaxEDspC", c.G_EdPxStr, c.G_EdNStr,
                        c.G_EdTxStr, c.G_EdCStr, ".TailPx", ".MaxEDe", ".LastEDe", "QN_EScrlMax", ".NrEBodyTx",
                        "Integer", "EScroll"});
}

}  // namespace korvale::generate::routines
