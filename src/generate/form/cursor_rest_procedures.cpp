/*
 * Builds the Visual Basic text of the GotFocus, KeyDown and KeyPress procedures of TX_CursorRest
 * and prints it line by line to the context's output sink, so the order of the print calls is the
 * order of the generated statements. Form settings and item counts are tested here, at generation
 * time, while modes, rows and focus are tested by the printed code when the screen runs. GotFocus
 * prints its two focus moves through FocusTo. KeyDown prints each page key through PageKey, which
 * passes to PagedPart when the developer has a routine for that key. In the "kef" library both key
 * procedures shrink to short forms that call the screen object.
 */
#include "generate/form/cursor_rest_procedures.h"

#include "analysis/control_table.h"
#include "generate/form/developer_routine_call.h"
#include "generate/routines/routine_frame.h"

namespace korvale::generate::form {

namespace {

using routines::Names;

// The focus goes to control tx_expr unless its item is output-only or an
// option button, or the control is hidden, disabled or out of the tab order.
void FocusTo(OutputSink& out, const Names& n, const std::string& ind, const std::string& tx_expr,
             const std::string& before_focus, const std::string& after_focus) {
    const std::string type = n.CP + "(QN_Px(" + n.PP + ", " + tx_expr + ")).TypeA";
    // CtlExpr leaves a parenthesis open, which is closed here after the index. tx_expr is Visual
    // Basic text, not a number known at generation time.
    const std::string control = n.CtlExpr + "+ " + tx_expr + ")";
    out.print(ind + "If " + type + " = Cn_OutputOnly Then");
    out.print(ind + "ElseIf " + type + " = Cn_OptionButtonH Or " + type + " = Cn_OptionButtonC Then");
    out.print(ind + "Else");
    out.print(ind + "   If " + control + ".Visible And " + control + ".Enabled And " + control + ".TabStop Then");
    // Printed ahead of SetFocus, so that state such as NextTx is already set when the target's
    // focus events run.
    if (!before_focus.empty()) out.print(ind + "      " + before_focus);
    // SetFocus raises a run-time error when the control cannot take the focus at that moment. The
    // handler then stays in force for the rest of the generated procedure.
    out.print(ind + "      On Error Resume Next");
    out.print(ind + "      " + control + ".SetFocus");
    out.print(ind + "      TX_CursorRest.TabStop = False");
    // Lies inside the inner If, so an "Exit Sub" given here is reached just for a control that
    // passed the tests; a refused one falls through to the caller's next lines.
    if (!after_focus.empty()) out.print(ind + "      " + after_focus);
    out.print(ind + "   End If");
    out.print(ind + "End If");
}

// One part under a page key that has a routine of the developer's: its rows
// move by a page (scroll, when given), and the routine runs when the top row
// stayed where it was.
void PagedPart(GenContext& ctx, const Names& n, const std::string& key, const std::string& top, const char* part,
               const std::string& scroll) {
    OutputSink& out = ctx.out();
    // Saved before the ScrollObject test, so Wk_TopDe is set even when this part is not selected.
    // A following part printed without a scroll of its own compares against this same value.
    if (!scroll.empty()) out.print("      Wk_TopDe = " + n.PP + "." + top);
    // ScrollObject is a bit mask: 1 for the body, 2 for the extended body, so 3 selects both. The
    // parentheses are needed because Visual Basic evaluates > before And.
    out.print("      If (" + n.PP + ".ScrollObject And " + part + ") > 0 Then");
    if (!scroll.empty()) out.print("         " + scroll);
    // Set before the call, so that the developer's routine can tell which part the key was for.
    out.print("         " + n.PP + ".PageUpDownObject = " + part);
    PrintRoutineCall(ctx, "         If Wk_TopDe = " + n.PP + "." + top + " Then Wk_Var = ", key);
    out.print("      End If");
}

// One page key: rows move by a page; when they cannot (first or last page)
// the developer's routine of the key runs.
void PageKey(GenContext& ctx, const Names& n, const std::string& sign, const std::string& key) {
    OutputSink& out = ctx.out();
    const bool body = ctx.a.form.G_BdC > 0;
    const bool together = ctx.a.settings.G_UniScrl == "1";
    // When both parts scroll together, the extended body gets no page move of its own, and part 2
    // is judged by TopDe instead of TopEDe.
    const bool ext = !together && ctx.a.form.G_EdC > 0;
    const std::string& sfx = ctx.a.form.G_RtnSfx;
    // The sign is spliced into the expression: with TopDe 20 and ScrlMaxL 10, "+" asks for top row
    // 30 and "-" for 10. Nothing here limits the result. PagedPart relies on TopDe being unchanged
    // after the call to recognise that the rows could not move.
    const std::string scroll = "Call QN_Scrl" + sfx + "(" + n.PP + ".TopDe " + sign + " " + n.PP + ".ScrlMaxL, " +
                               n.PP + ".Mode <> Cn_Mode3)";
    const std::string escroll = "Call QN_EScrl" + sfx + "(" + n.PP + ".TopEDe " + sign + " " + n.PP +
                                ".EScrlMaxL, " + n.PP + ".Mode <> Cn_Mode3)";
    if (RoutineExists(ctx, key)) {
        if (body) {
            PagedPart(ctx, n, key, "TopDe", "1", scroll);
            if (together) PagedPart(ctx, n, key, "TopDe", "2", "");
        }
        if (ext) PagedPart(ctx, n, key, "TopEDe", "2", escroll);
    } else {
        if (body) out.print("      If (" + n.PP + ".ScrollObject And 1) > 0 Then " + scroll);
        if (ext) out.print("      If (" + n.PP + ".ScrollObject And 2) > 0 Then " + escroll);
    }
}

// Upper end of the function-key range in both forms of KeyDown. Without the VARNOK setting F13
// falls into the last branch there, as an ordinary key.
std::string FunctionKeyLast(const GenContext& ctx) {
    return ctx.a.settings.G_SpecVarnok ? "vbKeyF13" : "vbKeyF12";
}

}  // namespace

// The generated procedure is one If chain whose first match wins: PrpC is 0, an SSCommand5
// adjustment is pending, NextTx was cleared, or otherwise an attempt to return to the current
// control Tx.
void CursorRestGotFocus(GenContext& ctx) {
    const Names n(ctx);
    const std::string& pp = n.PP;
    const bool pages = !ctx.a.form.G_TabItems.empty();
    OutputSink& out = ctx.out();

    out.print("Private Sub TX_CursorRest_GotFocus() 'Generated.");
    // Declared under the same condition as the tab-page loop below, which uses both variables; the
    // two conditions must stay alike.
    if (pages) out.print("Dim Wk_Tx As Integer, Wk_Px As Integer");
    // Printed just for a form that has the button, since generated code must not refer to a
    // control the form lacks.
    if (analysis::ObjExist(ctx.g.controls, "CM_Slist")) out.print("   CM_Slist.Enabled = False");
    out.print("   If " + pp + ".PrpC = 0  Then");
    out.print("      " + pp + ".De2 = -1");
    out.print("      TX_CursorRest.TabStop = False");
    out.print("   ElseIf " + pp + ".SSCommand5Ajst Then");
    out.print("      TX_CursorRest.TabStop = False");
    // With item colours on, the background comes from the item's CL_ entry, reduced to its last
    // digit: 23 passes 3 to QN_BackColor.
    if (ctx.a.settings.G_ItemColor != "1") {
        out.print("      " + pp + ".BrightOnOff = Cn_ClNormalBack");
    } else {
        out.print("      " + pp + ".BrightOnOff = QN_BackColor(CL_" + n.FormBase + "(" + pp + ".Px) Mod 10)");
    }
    // Clears the request once served, so that the next focus goes on to the later cases.
    out.print("      " + pp + ".SSCommand5Ajst = False");
    out.print("   ElseIf " + pp + ".NextTx = Cn_NextTxCleared Then");
    out.print("      " + pp + ".De2 = -1");
    out.print("      " + pp + ".Tx = -1");
    out.print("      If " + pp + ".CursorToWhere >= 0 Then");
    out.print("         If " + pp + ".Mode <> Cn_Mode3 Then");
    // The Home value has to be told apart first, because the Else branch uses CursorToWhere
    // directly as a control number.
    out.print("            If " + pp + ".CursorToWhere = Cn_CursorToHome Then");
    out.print("               " + pp + ".CursorDirection = Cn_Direction1 '1: Next");
    // Looks for the first control that the mode and the active block let the user enter, and
    // brings its tab page to the front before QN_CursorNext runs. A TabTab of -1, or one equal to
    // the current tab, leaves the tab as it is. If no control qualifies, the loop ends at
    // ControlsC without a change.
    if (pages) {
        out.print("               Wk_Tx = 0");
        out.print("               Do While Wk_Tx < " + pp + ".ControlsC");
        out.print("                  Wk_Px = QN_Px(" + pp + ", Wk_Tx)");
        out.print("                  If QN_GetInOutMode(" + n.CP + "(Wk_Px).InOutMode, " + pp +
                  ".Mode) >= Cn_InOutMode2 And QN_IsEnable(" + n.CP + "(Wk_Px).BlockNo, " + pp +
                  ".ActiveBlockNo) Then");
        out.print("                     Select Case " + n.CP + "(Wk_Px).TabTab");
        out.print("                        Case -1");
        out.print("                        Case SS_Tab.Tab");
        out.print("                        Case Else");
        out.print("                           SS_Tab.Tab = " + n.CP + "(Wk_Px).TabTab");
        out.print("                     End Select");
        out.print("                     Exit Do");
        out.print("                  End If");
        out.print("                  Wk_Tx = Wk_Tx + 1");
        out.print("               Loop");
    }
    out.print("               If QN_CursorNext" + n.CallArgs2 + "-1) Then TX_CursorRest.TabStop = False");
    out.print("            Else");
    FocusTo(out, n, "               ", pp + ".CursorToWhere", pp + ".NextTx = " + pp + ".CursorToWhere", "");
    out.print("            End If");
    out.print("         End If");
    // Stands outside the mode test, so the request is used up even in Cn_Mode3, where the focus
    // does not move.
    out.print("         " + pp + ".CursorToWhere = Cn_CursorToRest");
    out.print("      Else");
    out.print("         " + pp + ".ExMode = " + pp + ".Mode");
    out.print("      End If");
    out.print("   Else");
    out.print("      " + pp + ".De2 = -1");
    // Tries to go back to control Tx. Success leaves through Exit Sub with Tx kept; a refused or
    // negative Tx reaches the lines below, which make the box a tab stop and forget the control.
    out.print("      If " + pp + ".Tx >= 0 Then");
    FocusTo(out, n, "         ", pp + ".Tx", "", "Exit Sub");
    out.print("      End If");
    out.print("      TX_CursorRest.TabStop = True");
    out.print("      " + pp + ".Tx = -1");
    out.print("      " + pp + ".CursorToWhere = Cn_CursorToRest");
    out.print("   End If");
    out.print("End Sub");
    out.print("");
}

// The generated procedure ends by setting KeyCode to 0, which swallows the key whichever branch
// handled it. Plain F10 is the exception and leaves before that.
void CursorRestKeyDown(GenContext& ctx) {
    const Names n(ctx);
    const std::string& pp = n.PP;
    const std::string& sfx = ctx.a.form.G_RtnSfx;
    const bool body = ctx.a.form.G_BdC > 0;
    const bool ext = ctx.a.form.G_EdC > 0;
    const bool varnok = ctx.a.settings.G_SpecVarnok;
    OutputSink& out = ctx.out();

    out.print("Private Sub TX_CursorRest_KeyDown(KeyCode As Integer, Shift As Integer) 'Generated.");
    // Needed by the lines PagedPart prints, which keep the old top row in it.
    out.print("Dim Wk_TopDe As Integer");
    if (varnok) out.print("   If Not " + ctx.a.form.G_FormObjKind + ".Enabled Then KeyCode = 0: Exit Sub");

    if (ctx.shell.G_Lib == "kef") {
        // The screen object handles every key but the function keys.
        out.print("   If KeyCode >= vbKeyF1 And KeyCode <= " + FunctionKeyLast(ctx) + " Then");
        out.print("      Wk_Int = QN_FuncKey" + sfx + "(KeyCode, Shift)");
        // Plain F10 keeps its code, so that Windows can still act on it as the menu key.
        out.print("      If KeyCode <> vbKeyF10 Or Shift <> 0 Then KeyCode = 0");
        out.print("   Else");
        out.print("      Call " + pp + ".QN_KeyDownTX(KeyCode, Shift)");
        out.print("   End If");
        out.print("End Sub");
        out.print("");
        return;
    }

    const std::string& tx_count = n.TxC;
    // The arrows scroll in display mode and move the cursor otherwise.
    struct Arrow {
        // Holds the whole condition line. The first entry opens the chain with If and the others
        // continue it with ElseIf, so the "If" entry must stay first.
        const char* branch;
        std::string step, estep, direction, cursor;
    };
    // Up and Down step by a page, Right and Left by one row: with TopDe 12 and ScrlMaxL 5, Up asks
    // for 7 and Left for 11. The direction texts end in a Visual Basic comment, so nothing may be
    // printed after them on the same line.
    const Arrow arrows[] = {
        {"   If KeyCode = vbKeyUp And Shift = 0 Then", pp + ".TopDe - " + pp + ".ScrlMaxL",
         pp + ".TopEDe - " + pp + ".EScrlMaxL", "Cn_Direction4 '4: Up", "QN_CursorUp" + sfx + "(" + tx_count + ")"},
        {"   ElseIf KeyCode = vbKeyDown And Shift = 0 Then", pp + ".TopDe + " + pp + ".ScrlMaxL",
         pp + ".TopEDe + " + pp + ".EScrlMaxL", "Cn_Direction3 '3: Down", "QN_CursorDown" + sfx + "(-1)"},
        {"   ElseIf KeyCode = vbKeyRight And Shift = 0 Then", pp + ".TopDe + 1", pp + ".TopEDe + 1",
         "Cn_Direction1 '1: Next", "QN_CursorNext" + n.CallArgs2 + "-1)"},
        {"   ElseIf KeyCode = vbKeyLeft And Shift = 0 Then", pp + ".TopDe - 1", pp + ".TopEDe - 1",
         "Cn_Direction2 '2: Prev", "QN_CursorPrev" + n.CallArgs2 + tx_count + ")"},
    };
    for (const Arrow& a : arrows) {
        out.print(a.branch);
        out.print("      If " + pp + ".Mode = Cn_Mode3 Then");
        if (body) out.print("         Call QN_Scrl" + sfx + "(" + a.step + ", False)");
        if (ext) out.print("         Call QN_EScrl" + sfx + "(" + a.estep + ", False)");
        out.print("      Else");
        out.print("         " + pp + ".CursorDirection = " + a.direction);
        out.print("         Wk_Bool = " + a.cursor);
        out.print("      End If");
    }

    out.print("   ElseIf (KeyCode = vbKeyExecute Or KeyCode = vbKeyReturn) And Shift = 0 Then");
    if (ctx.shell.G_Spec != "pqm") {
        // Enter in display mode runs the Select command through the screen timer.
        out.print("      If " + pp + ".Mode = Cn_Mode3 Then");
        // The work number is stored before the timer starts, so it is there when the timer fires
        // 10 ms later. The last assignment sets the timer's default property, Enabled.
        out.print("         " + pp + ".TimerWorkId = 9: QN_Timer(" + pp + ".ScX).Interval = 10: QN_Timer(" + pp +
                  ".ScX) = True");
        out.print("      End If");
    }

    out.print("   ElseIf KeyCode = vbKeyEnd And Shift = 0 Then");
    out.print("      " + pp + ".CursorDirection = Cn_Direction2 '2: Prev");
    if (body)
        out.print("      If " + pp + ".Mode = Cn_Mode3 Then Call QN_Scrl" + sfx + "(" + n.BodyRows +
                  ", False)");
    if (ext)
        out.print("      If " + pp + ".Mode = Cn_Mode3 Then Call QN_EScrl" + sfx + "(" +
                  n.EBodyRows + ", False)");
    out.print("      If " + pp + ".Mode <> Cn_Mode3 Then");
    // End searches backward from the control count, whereas Home searches forward from -1, just
    // before control 0. When the search returns True, the cursor is sent to the rest position.
    out.print("         If QN_CursorPrevDsp" + n.CallArgs2 + tx_count + ") Then Call QN_CursorRestSub" + n.CallArgs +
              "Cn_CursorToRest)");
    out.print("      End If");

    out.print("   ElseIf KeyCode = vbKeyHome And Shift = 0 Then");
    out.print("      " + pp + ".CursorDirection = Cn_Direction1 '1: Next");
    if (body) out.print("      If " + pp + ".Mode = Cn_Mode3 Then Call QN_Scrl" + sfx + "(0, False)");
    if (ext) out.print("      If " + pp + ".Mode = Cn_Mode3 Then Call QN_EScrl" + sfx + "(0, False)");
    out.print("      If " + pp + ".Mode <> Cn_Mode3 Then");
    out.print("         If QN_CursorNextDsp" + n.CallArgs2 + "-1) Then Call QN_CursorRestSub" + n.CallArgs +
              "Cn_CursorToRest)");
    out.print("      End If");

    out.print("   ElseIf KeyCode = vbKeyPageDown And Shift = 0 Then");
    // One key serves both to find the developer's routine and to print its call; for a FormBase of
    // ABC it is "ABC;PageDown:".
    PageKey(ctx, n, "+", n.FormBase + ";PageDown:");
    out.print("   ElseIf KeyCode = vbKeyPageUp And Shift = 0 Then");
    PageKey(ctx, n, "-", n.FormBase + ";PageUp:");

    // Shift, Ctrl and Alt pressed alone get empty branches, which keeps them from the beep in the
    // Else.
    out.print("   ElseIf KeyCode = vbKeyShift Then");
    out.print("   ElseIf KeyCode = vbKeyControl Then");
    out.print("   ElseIf KeyCode = vbKeyMenu Then");
    out.print("   ElseIf KeyCode >= vbKeyF1 And KeyCode <= " + FunctionKeyLast(ctx) + " Then");
    out.print("      Wk_Int = QN_FuncKey" + sfx + "(KeyCode, Shift)");
    out.print("      If KeyCode = vbKeyF10 And Shift = 0 Then Exit Sub");
    out.print("   Else");
    // A Shift value of 4 means Alt alone is held, so Alt combinations stay silent.
    out.print("      If Shift <> 4 Then Beep");
    out.print("   End If");
    out.print("   KeyCode = 0");
    out.print("End Sub");
    out.print("");
}

// Outside "kef" the character is cleared in either mode, so the box never takes text. Beyond
// Cn_Mode3 the key also calls QN_CursorInit, after the character has been cleared.
void CursorRestKeyPress(GenContext& ctx) {
    const Names n(ctx);
    OutputSink& out = ctx.out();
    out.print("Private Sub TX_CursorRest_KeyPress(KeyAscii As Integer) 'Generated.");
    if (ctx.a.settings.G_SpecVarnok)
        out.print("   If Not " + ctx.a.form.G_FormObjKind + ".Enabled Then KeyAscii = 0: Exit Sub");
    if (ctx.shell.G_Lib == "kef") {
        out.print("    Call " + n.PP + ".QN_KeyPressTX(KeyAscii)");
    } else {
        out.print("   If " + n.PP + ".Mode = Cn_Mode3 Then");
        out.print("      KeyAscii = 0");
        out.print("   Else");
        out.print("      KeyAscii = 0");
        out.print("      Call QN_CursorInit" + n.CallNoArgs2);
        out.print("   End If");
    }
    out.print("End Sub");
    out.print("");
}

}  // namespace korvale::generate::form
