// The routines that put the cursor on a control and decide, after an entry or
// a command, where it goes next: QN_CursorRestSub_<FormBase> (to the
// cursor-rest box with a destination), QN_CursorCurrent_<FormBase>,
// QN_CursorInit_<FormBase>, QN_CursorSub_<FormBase> (the cursor directive of
// a command), QN_CursorSkip_<FormBase> (after an entry),
// QN_CursorToError_<FormBase> and QN_CursorRivise_<FormBase> (after a mouse
// click or a modal window).  QN_CursorMove_<FormBase>, which asks the
// developer's NextCtrl routines, is written with the item routines.
#include "generate/library/library_emitters.h"
#include "generate/library/library_names.h"

namespace korvale::generate {

// The routine does not put the cursor on the wanted control itself: it stores the destination in
// CursorToWhere and moves the focus to the cursor-rest box. Nothing happens when CursorSet is on
// or the box is hidden or disabled.
void XGenQnCursorRestSub(GenContext& ctx) {
    if (ctx.shell.G_Lib == "kef") return;
    const LibNames n(ctx);
    const std::string rest = "QN_CursorRest(" + n.PP + ".ScX)";
    OutputSink& out = ctx.out();
    out.print("Sub " + n.Routine("CursorRestSub") + "(ByVal Pm_CurSorTo As Integer) 'Generated.");
    out.print("   If " + n.PP + ".CursorSet = False And " + rest + ".Visible And " + rest + ".Enabled Then");
    // The empty branch goes on to the move. It must stay first, because reading TabIndex through
    // Nothing raises an error.
    out.print("      If " + n.FormRef + ".ActiveControl Is Nothing Then");
    out.print("      ElseIf " + n.FormRef + ".ActiveControl.TabIndex <> " + rest + ".TabIndex Then");
    out.print("      Else");
    // The focus is already on the box, so SetFocus would change nothing; the routine leaves
    // without storing the new destination. CursorInit allows for this.
    out.print("         Exit Sub");
    out.print("      End If");
    out.print("      " + rest + ".TabStop = True");
    // The destination is stored before SetFocus, so that code run by the focus change finds it in
    // place.
    out.print("      " + n.PP + ".CursorToWhere = Pm_CurSorTo");
    out.print("      " + n.PP + ".NextTx = Cn_NextTxCleared");
    // SetFocus raises an error when the control can't take the focus at that moment; the cursor
    // then stays where it was.
    out.print("      On Error Resume Next");
    out.print("      " + rest + ".SetFocus");
    out.print("   End If");
    out.print("End Sub");
    out.print("");
}

void XGenQnCursorCurrent(GenContext& ctx) {
    if (KefWithoutSwitch(ctx)) return;
    const LibNames n(ctx);
    const std::string ctl = n.CtlExpr + "+ " + n.PP + ".Tx)";
    OutputSink& out = ctx.out();
    out.print("Sub " + n.Routine("CursorCurrent") + "() 'Generated.");
    out.print("   If " + n.PP + ".CursorSet = True Then Exit Sub");
    // VB's And evaluates both sides, so the range test needs an If of its own. Joined with the
    // next one, it would index the controls with a Tx of -1.
    out.print("   If " + n.PP + ".Tx >= 0 And " + n.PP + ".Tx < " + n.TxC + " Then");
    out.print("      If " + ctl + ".Visible And " + ctl + ".Enabled And " + ctl + ".TabStop Then");
    out.print("         Call QN_CursorRestSub" + n.CallArgs + n.PP + ".Tx)");
    out.print("         Exit Sub");
    out.print("      End If");
    out.print("   End If");
    // Reached when there is no current control or it can't hold the cursor; CursorInit then picks
    // the place.
    out.print("   Call QN_CursorInit" + n.CallNoArgs2);
    out.print("End Sub");
    out.print("");
}

// Chooses the starting place in this order: the rest box itself in Cn_Mode3, home when there is no
// current control, then the first control in error, and home when there is none.
void XGenQnCursorInit(GenContext& ctx) {
    if (KefWithoutSwitch(ctx)) return;
    const LibNames n(ctx);
    const std::string home = "Call QN_CursorRestSub" + n.CallArgs + "Cn_CursorToHome)";
    OutputSink& out = ctx.out();
    out.print("Sub " + n.Routine("CursorInit") + "() 'Generated.");
    out.print("   " + n.PP + ".CursorDirection = Cn_Direction1 '1: Next");
    out.print("   If " + n.PP + ".Mode = Cn_Mode3 Then");
    out.print("      Call QN_CursorRestSub" + n.CallArgs + "Cn_CursorToRest)");
    out.print("   ElseIf " + n.PP + ".Tx < 0 Then");
    out.print("      If " + n.FormRef + ".ActiveControl Is Nothing Then");
    out.print("         " + home);
    out.print("      ElseIf " + n.FormRef + ".ActiveControl.TabIndex <> " + n.RestBox + ".TabIndex Then");
    out.print("         " + home);
    out.print("      Else");
    // With the focus already on the rest box, CursorRestSub would leave at once and the cursor
    // would never move on. So the first control is looked for directly, starting from -1.
    out.print("         Wk_Int = QN_CursorNext" + n.CallArgs2 + "-1)");
    out.print("      End If");
    out.print("   Else");
    // CursorToError moves the cursor itself when it finds something, so True needs no further
    // action here.
    out.print("      If QN_CursorToError" + n.CallEmpty2 + " = False Then");
    out.print("         " + home);
    out.print("      End If");
    out.print("   End If");
    out.print("End Sub");
    out.print("");
}

// Turns a cursor code into a move. The chain has no final Else, so a code that is not listed
// leaves the cursor alone.
void XGenQnCursorSub(GenContext& ctx) {
    if (KefWithoutSwitch(ctx)) return;
    const LibNames n(ctx);
    const std::string& pp = n.PP;
    const std::string move = "Call QN_CursorMove" + n.CallArgs2;
    const std::string current = "Call QN_CursorCurrent" + n.CallNoArgs2;
    // An option button or check box sends the cursor backward.
    auto backward_from_button = [&](const std::string& cell) {
        // The whole If is one VB line, so the direction change, the move and Exit Sub all depend
        // on the type test.
        const std::string type = n.CP + "(" + cell + ").TypeA";
        return "      If " + type + " = Cn_OptionButtonH Or " + type + " = Cn_OptionButtonC Or " + type +
               " = Cn_CheckBox Then " + pp + ".CursorDirection = Cn_Direction2: Wk_Bool = QN_CursorPrev" +
               n.CallArgs2 + pp + ".Tx): Exit Sub";
    };
    OutputSink& out = ctx.out();
    out.print("Sub " + n.Routine("CursorSub") + "(ByVal Pm_CurSor As Integer) 'Generated.");
    out.print("Dim Wk_TxVariant");
    out.print("   If Pm_CurSor = Cn_CuInCompletePx Then");
    // The exit on -1 must come first, since the lines after it use InCompletePx as an index into
    // the cells.
    out.print("      If " + pp + ".InCompletePx = -1 Then " + current + ": Exit Sub");
    out.print(backward_from_button(pp + ".InCompletePx"));
    out.print("      Wk_TxVariant = QN_TxVariant(" + pp + ", " + pp + ".InCompletePx)");
    // Null means the cell has no control at present, as with a row scrolled out of view; the
    // branches that follow scroll it in before moving.
    out.print("      If Not IsNull(Wk_TxVariant) Then");
    out.print("         " + move + "Wk_TxVariant)");
    if (ctx.a.form.G_BdC > 0) {
        out.print("      ElseIf " + pp + ".InCompletePx < " + n.EdPx + " Then");
        out.print("         Call QN_Scrl_" + n.FormBase + "((" + pp + ".InCompletePx - " + n.BdPx + ") \\ " + pp +
                  ".BodyV, False)");
        // The control number is looked up again, because the value fetched before the scroll was
        // Null.
        out.print("         " + move + "QN_TxVariant(" + pp + ", " + pp + ".InCompletePx))");
    }
    if (ctx.a.form.G_EdC > 0) {
        // Cells below the start of the extended body were taken by the body branch, so the two
        // ranges don't overlap.
        out.print("      ElseIf " + pp + ".InCompletePx >= " + n.EdPx + " Then");
        out.print("         Call QN_EScrl_" + n.FormBase + "((" + pp + ".InCompletePx - " + pp + ".EBodyPx) \\ " + pp +
                  ".EBodyV, False)");
        out.print("         " + move + "QN_TxVariant(" + pp + ", " + pp + ".InCompletePx))");
    }
    out.print("      Else");
    out.print("         " + current);
    out.print("      End If");
    out.print("   ElseIf Pm_CurSor = Cn_CuCurrent Then");
    out.print(backward_from_button(pp + ".Px"));
    out.print("      " + current);
    out.print("   ElseIf Pm_CurSor = Cn_CuInit Then");
    out.print("      Call QN_CursorInit" + n.CallNoArgs2);
    out.print("   ElseIf Pm_CurSor = Cn_CuExTx Then");
    out.print("      " + move + pp + ".ExTx)");
    out.print("   End If");
    out.print("End Sub");
    out.print("");
}

void XGenQnCursorSkip(GenContext& ctx) {
    const LibNames n(ctx);
    const std::string& pp = n.PP;
    const std::string fn = n.Routine("CursorSkip");
    // This text completes a one-line If: when the search finds no control, the cursor goes to the
    // rest box.
    const std::string to_rest = " = False Then Call QN_CursorRestSub" + n.CallArgs + "Cn_CursorToRest)";
    // Searching forward from -1 starts at the first control, and searching backward from the
    // control count starts at the last.
    const std::string first_or_rest = "If QN_CursorNext" + n.CallArgs2 + "-1)" + to_rest;
    const std::string last_or_rest = "If QN_CursorPrev" + n.CallArgs2 + n.TxC + ")" + to_rest;
    const std::string ctl = n.CtlExpr + "+ " + pp + ".Tx)";
    OutputSink& out = ctx.out();
    out.print("Function " + fn + "() As Boolean 'Generated.");
    out.print("Dim Wk_Bool As Boolean");
    // True is the answer for destinations 2 to 7, whose branches bring their own fallback. Only
    // Case Else replaces it with the result of a search.
    out.print("   Wk_Bool = True");
    out.print("   Select Case " + pp + ".CursorDest");
    out.print("      Case 2");
    out.print("         " + first_or_rest);
    out.print("      Case 3");
    out.print("         " + last_or_rest);
    out.print("      Case 4");
    // UpDownFlag is on just for this move and its fallback. Both outcomes reach the line that
    // turns it off, so no exit may be added in between.
    out.print("         " + pp + ".UpDownFlag = True");
    out.print("         If " + n.Routine("CursorUp") + "(" + pp + ".Tx) = False Then");
    out.print("            " + first_or_rest);
    out.print("         End If");
    out.print("         " + pp + ".UpDownFlag = False");
    out.print("      Case 5");
    out.print("         " + pp + ".UpDownFlag = True");
    out.print("         If " + n.Routine("CursorDown") + "(" + pp + ".Tx) = False Then");
    out.print("            " + last_or_rest);
    out.print("         End If");
    out.print("         " + pp + ".UpDownFlag = False");
    out.print("      Case 6");
    // If nothing follows, the cursor goes to the last control that can take it; case 7 mirrors
    // this with the first.
    out.print("         If QN_CursorNext" + n.CallArgs2 + pp + ".Tx) = False Then");
    out.print("            " + last_or_rest);
    out.print("         End If");
    out.print("      Case 7");
    out.print("         If QN_CursorPrev" + n.CallArgs2 + pp + ".Tx) = False Then");
    out.print("            " + first_or_rest);
    out.print("         End If");
    out.print("      Case Else");
    out.print("         Select Case " + pp + ".CursorDirection");
    // The comparison is "less or equal", so a direction below Cn_Direction1 also moves forward.
    out.print("            Case Is <= Cn_Direction1");
    out.print("               Wk_Bool = QN_CursorNext" + n.CallArgs2 + pp + ".Tx)");
    // CursorDest 1 wraps around: forward past the end goes on from the first control, and backward
    // past the start goes on from the last.
    out.print("               If " + pp + ".CursorDest = 1 And Wk_Bool = False Then Wk_Bool = QN_CursorNext" +
              n.CallArgs2 + "-1)");
    out.print("            Case Cn_Direction2");
    out.print("               Wk_Bool = QN_CursorPrev" + n.CallArgs2 + pp + ".Tx)");
    // With CursorDest 0, a backward move that finds nothing turns to the first control instead of
    // wrapping to the last.
    out.print("               If " + pp + ".CursorDest = 0 And Wk_Bool = False Then Wk_Bool = QN_CursorNext" +
              n.CallArgs2 + "-1)");
    out.print("               If " + pp + ".CursorDest = 1 And Wk_Bool = False Then Wk_Bool = QN_CursorPrev" +
              n.CallArgs2 + n.TxC + ")");
    out.print("            Case Cn_Direction3");
    // Up and down have no fallback here, unlike cases 4 and 5, so a failed move reaches the
    // closing test.
    out.print("               Wk_Bool = " + n.Routine("CursorDown") + "(" + pp + ".Tx)");
    out.print("            Case Cn_Direction4");
    out.print("               Wk_Bool = " + n.Routine("CursorUp") + "(" + pp + ".Tx)");
    out.print("            Case Else");
    out.print("               Wk_Bool = False");
    out.print("         End Select");
    out.print("   End Select");
    out.print("   " + fn + " = Wk_Bool");
    // The empty branch also keeps a negative Tx away from the control references in the next test.
    out.print("   If Wk_Bool Or " + pp + ".Tx < 0 Then");
    out.print("   ElseIf Not " + ctl + ".TabStop Or Not " + ctl + ".Enabled Or Not " + ctl + ".Visible Then");
    out.print("      Call QN_CursorRestSub" + n.CallArgs + "Cn_CursorToRest)");
    // The cursor could not stay on a control that is hidden, disabled or out of the tab order, so
    // it goes to the rest box and the earlier False is replaced.
    out.print("      " + fn + " = True");
    out.print("   End If");
    out.print("End Function");
    out.print("");
}

namespace {

// VARNOK: the rows in use of a detail part are searched for the first cell in
// error, and the part is scrolled so that its row becomes the first shown.
struct ErrorRowSearch {
    // The fields hold pieces of VB text, not values. LastDe, MaxDspC and TopDe are members of the
    // screen record, De is a local variable and Scrl a routine name. CursorToError fills them by
    // position, so their order must not change.
    std::string Px, N, LastDe, De, MaxDspC, TopDe, Scrl;
};

void ErrorRowScan(OutputSink& out, const LibNames& n, const ErrorRowSearch& s, bool unified) {
    const std::string& pp = n.PP;
    out.print("   Wk_Px = " + s.Px);
    // The last cell is included: with Px 10, N 4 and three rows in use, the walk covers 10 to 21.
    // With no rows the limit is 9 and the loop doesn't run.
    out.print("   Do While Wk_Px <= " + s.Px + " + " + s.N + " * " + pp + "." + s.LastDe + " - 1");
    out.print("      If " + n.CP + "(Wk_Px).StatusC = Cn_Status2 Then");
    // Whole-number division gives the row: cell 17 with Px 10 and N 4 lies in row 1.
    out.print("         " + s.De + " = (Wk_Px - " + s.Px + ") \\ " + s.N);
    if (unified) {
        // The extended body scrolls with the body: only a row above the body
        // row found moves both.
        out.print("         If Wk_EDe >= Wk_De Then Exit Do");
        // Wk_De other than 1000 means the body scan found a row in error and may have scrolled to
        // it, so the higher row found here is scrolled to in any case.
        out.print("         If Wk_EDe > " + pp + ".MaxEDspC Or Wk_De <> 1000 Then");
        out.print("             Call QN_Scrl_" + n.FormBase + "(Wk_EDe, False)");
        out.print("         ElseIf Wk_EDe < " + pp + ".TopDe Then");
        out.print("             Call QN_Scrl_" + n.FormBase + "(Wk_EDe, False)");
    } else {
        out.print("         If " + s.De + " > " + pp + "." + s.MaxDspC + " Then");
        out.print("             Call " + s.Scrl + "(" + s.De + ", False)");
        out.print("         ElseIf " + s.De + " < " + pp + "." + s.TopDe + " Then");
        out.print("             Call " + s.Scrl + "(" + s.De + ", False)");
    }
    out.print("         End If");
    // Only the first cell in error decides the scroll; later ones are not looked at.
    out.print("         Exit Do");
    out.print("      End If");
    out.print("      Wk_Px = Wk_Px + 1");
    out.print("   Loop");
}

}  // namespace

// Looks for the control that most needs attention and moves there. A cell in Cn_Status2 ends the
// search at once; the first cell with a status up to Cn_Status5 is remembered and used when no
// such cell turns up. The result says whether the cursor was moved, and CursorInit goes home on
// False.
void XGenQnCursorToError(GenContext& ctx) {
    if (KefWithoutSwitch(ctx)) return;
    const LibNames n(ctx);
    const std::string& pp = n.PP;
    const std::string fn = n.Routine("CursorToError");
    const std::string cell = n.CP + "(Wk_Px)";
    const bool varnok = ctx.a.settings.G_SpecVarnok;
    const std::string& aux = ctx.a.settings.G_Auxili;
    const bool server = varnok && !aux.empty() && aux[0] == '1';
    const bool body = ctx.a.form.G_BdC > 0;
    const bool ebody = ctx.a.form.G_EdC > 0;
    OutputSink& out = ctx.out();

    out.print("Function " + fn + "() As Boolean 'Generated.");
    out.print("Dim Wk_Tx As Integer, Wk_TxRel As Integer, Wk_Px As Integer");
    if (varnok) {
        out.print("Dim Wk_De As Integer, Wk_ServerError As Boolean");
        if (ebody) out.print("Dim Wk_EDe As Integer");
        // 1000 stands for "no body row in error". The joint scroll of the extended body compares
        // against it, so it must be set before both scans.
        out.print("   Wk_De = 1000");
        out.print("   Wk_ServerError = False");
        // The scans come before the walk over the controls, because that walk sees only cells that
        // have a control now. The body goes first, since the extended body's scan reads Wk_De.
        if (body)
            ErrorRowScan(out, n, {n.BdPx, n.BdN, "LastDe", "Wk_De", "MaxDspC", "TopDe", "QN_Scrl_" + n.FormBase},
                         false);
        if (ebody)
            ErrorRowScan(out, n, {n.EdPx, n.EdN, "LastEDe", "Wk_EDe", "MaxEDspC", "TopEDe", "QN_EScrl_" + n.FormBase},
                         ctx.a.settings.G_UniScrl == "1");
    }
    out.print("   Wk_TxRel = -1");
    out.print("   Wk_Tx = 0");
    out.print("   Do While Wk_Tx < " + n.TxC);
    out.print("      Wk_Px = QN_Px(" + pp + ", Wk_Tx)");
    if (server) out.print("      If " + cell + ".BlockNo <> " + pp + ".ActiveBlockNo Then");
    // With the status-code branch in front, this test continues its empty If, which skips cells of
    // other blocks; otherwise it opens the block itself.
    out.print(std::string(server ? "      ElseIf " : "      If ") + cell + ".StatusC >= Cn_Status2 And " + cell +
              ".StatusC <= Cn_Status5 Then");
    out.print("         Select Case " + cell + ".TypeA");
    out.print("            Case Cn_NormalOrV, Cn_InputOnly");
    out.print("               If QN_GetInOutMode(" + cell + ".InOutMode, " + pp + ".Mode) >= Cn_InOutMode2 And QN_IsEnable(" +
              cell + ".BlockNo, " + pp + ".ActiveBlockNo) Then");
    // Under status codes, a cell with StatusF also at Cn_Status2 does not end the search, so that
    // an error without that mark can still come first.
    out.print("                  If " + cell + ".StatusC = Cn_Status2" +
              (server ? " And " + cell + ".StatusF <> Cn_Status2" : std::string()) + " Then");
    out.print("                     Call QN_CursorMove" + n.CallArgs2 + "Wk_Tx)");
    out.print("                     " + fn + " = True");
    out.print("                     Exit Function");
    if (server) {
        out.print("                  ElseIf Wk_ServerError = False And " + cell + ".StatusC = Cn_Status2 And " + cell +
                  ".StatusF = Cn_Status2 Then");
        out.print("                     Wk_ServerError = True");
        // The first such cell replaces a weaker one remembered earlier. If control 2 has
        // Cn_Status4 and control 5 has both statuses at Cn_Status2, the cursor goes to 5 unless a
        // plain Cn_Status2 cell is found. The flag then keeps later cells from replacing it.
        out.print("                     Wk_TxRel = Wk_Tx");
    }
    out.print(std::string("                  ElseIf ") + (server ? "Wk_ServerError = False And " : "") +
              "Wk_TxRel = -1 Then");
    out.print("                     Wk_TxRel = Wk_Tx");
    out.print("                  End If");
    out.print("               End If");
    out.print("         End Select");
    out.print("      End If");
    out.print("      Wk_Tx = Wk_Tx +1");
    out.print("   Loop");
    // Reached only when the walk ended without an immediate hit; -1 means that nothing was
    // remembered either.
    out.print("   If Wk_TxRel >= 0 Then");
    out.print("      Call QN_CursorMove" + n.CallArgs2 + "Wk_TxRel)");
    out.print("      " + fn + " = True");
    out.print("   Else");
    out.print("      " + fn + " = False");
    out.print("   End If");
    out.print("End Function");
    out.print("");
}

void XGenQnCursorRivise(GenContext& ctx) {
    const LibNames n(ctx);
    const std::string& pp = n.PP;
    OutputSink& out = ctx.out();
    out.print("Sub " + n.Routine("CursorRivise") + "() 'Generated.");
    out.print("   If " + pp + ".LostFocusCheck = False Then");
    // -1 means that no control was clicked. A click goes before the modal window, so the cursor
    // returns to the clicked control and not to the current one.
    out.print("   ElseIf " + pp + ".MouseDownTx <> -1 Then");
    // The clicked control's type is read only here, after -1 has been ruled out as an index.
    out.print("      If " + pp + ".ModalFlag Or (" + n.CP + "(" + pp + ".MouseDownTx).TypeA = Cn_NormalOrV And Not " +
              pp + ".ChangeAtGotFocus) Then Call QN_CursorRestSub" + n.CallArgs + pp + ".MouseDownTx)");
    out.print("   ElseIf " + pp + ".ModalFlag Then");
    out.print("      Call QN_CursorRestSub" + n.CallArgs + pp + ".Tx)");
    out.print("   End If");
    // The three resets stand after the If block and run on every path, so a click or modal window
    // is acted on once and does not affect a later call.
    out.print("   " + pp + ".LostFocusCheck = False");
    out.print("   " + pp + ".MouseDownTx = -1");
    out.print("   " + pp + ".ModalFlag = False");
    out.print("End Sub");
    out.print("");
}

}  // namespace korvale::generate
