/*
 * Prints the Visual Basic branches that handle the Right, Left, Delete and Insert keys in an
 * item's key routine. Each branch begins with ElseIf and leaves the chain open, so it has to be
 * printed inside an If block that the caller started and will close. The branches work on Ct,
 * Wk_Txt$ and the zero-based caret position Wk_SS, which must be set before the chain is entered.
 * An arrow key either moves the caret within the text or sets CursorDest and jumps to CheckOrSkip;
 * Delete rebuilds the text, and Insert switches the Override flag that the others use as selection
 * length.
 */
#include "generate/routines/field_edit_keys.h"

#include <string>

#include "generate/routines/routine_frame.h"

namespace korvale::generate::routines {

namespace {

// The names the branches print: the screen record, the current item's cell,
// the test of a character against the item's input class, and the jump to
// the routine's closing block that leaves the item towards code dest.
struct KeyNames {
    // The cell is addressed through Wk_Px, so that variable must hold the item's index when the
    // printed code runs.
    explicit KeyNames(const GenContext& ctx) : pp("PP_" + ctx.a.form.G_FormBase), sfx(ctx.a.form.G_Sfx) {
        cp = "CP_" + ctx.a.form.G_FormBase + "(Wk_Px)";
    }
    // ch is Visual Basic source and not a character: callers pass a variable name or an expression
    // such as Space$(1).
    std::string ok(const std::string& ch) const {
        return "QN_KeyInOkChar(" + pp + ", " + ch + ", " + cp + ".KeyInOkClass)";
    }
    // In a one-line If, both statements after Then depend on the condition. With ArrowLimit or AL
    // set, neither runs and control passes to the line printed next, with the caret where it was.
    std::string leave(const std::string& dest) const {
        return "If " + pp + ".ArrowLimit = False And " + pp + ".AL = False Then " + pp + ".CursorDest = " + dest +
               ": GoTo CheckOrSkip";
    }
    // "Not (overwrite on one character) and the whole non-empty text selected".
    std::string whole_selected() const {
        // In overwrite mode a one-character text such as "7" is fully covered by the normal
        // selection of length 1. The Not part keeps that case out, so the arrow is handled as a
        // step from the caret.
        return "If Not (" + pp + ".Override = 1 And Ct.SelLength = 1) And " + pp +
               ".SelValid And Ct.SelLength = Len(Wk_Txt$) And Len(Wk_Txt$) > 0 Then";
    }
    std::string pp;
    std::string sfx;
    std::string cp;
};

// The opening of the Right and Left branches: the direction, the key
// swallowed, input-only and list-box items left at once towards dest, and
// the test of a whole selection.
void ArrowOpening(GenContext& ctx, const KeyNames& k, const std::string& key, const std::string& direction,
                  const std::string& dest) {
    Line(ctx, "   ElseIf Pm_KeyCode = " + key + " And Pm_Shift = 0 Then");
    Line(ctx, "      " + k.pp + ".CursorDirection = " + direction);
    // Cleared before the Select Case, because the jump in there would pass over a later
    // assignment.
    Line(ctx, "      Pm_KeyCode = 0");
    Line(ctx, "      Select Case " + k.cp + ".TypeA");
    Line(ctx, "         Case Cn_InputOnly, Cn_ListBox");
    Line(ctx, "            " + k.pp + ".CursorDest = " + dest + ": GoTo CheckOrSkip");
    Line(ctx, "      End Select");
    // This If stays open: the caller prints the body for a whole selection, then Else, the single
    // step and End If.
    Line(ctx, "      " + k.whole_selected());
}

}  // namespace

// A whole selection collapses to the end of the entered text; otherwise the caret goes one
// accepted position to the right, or the item is left when there is none.
void RightKeyBranch(GenContext& ctx) {
    const KeyNames k(ctx);
    const std::string& pp = k.pp;
    const std::string& cp = k.cp;
    // Both branches end up in one procedure, where labels must be unique, hence the separate names
    // for Right and Left.
    const std::string end1 = "QN_KeyDownRightEnd1" + k.sfx;
    const std::string end2 = "QN_KeyDownRightEnd2" + k.sfx;
    const std::string stop = "                  Ct.SelStart = Wk_SS";
    const std::string sel = "                  Ct.SelLength = " + pp + ".Override";
    const std::string go2 = "                  GoTo " + end2;
    ArrowOpening(ctx, k, "vbKeyRight", "Cn_Direction1 '1: Next", "6");
    Line(ctx, "         If " + cp + ".Alignment <> 1 Then '左詰め");
    // Mid$ counts from 1, so position Wk_SS reads the character just before the caret. For "AB   "
    // with Override 1 the scan starts at 4, passes two blanks and stops at 2 if B is accepted,
    // which selects the first blank after B.
    Line(ctx, "            Wk_SS = Len(Wk_Txt$) - " + pp + ".Override");
    Line(ctx, "            Do While Wk_SS > 0");
    Line(ctx, "               Wk_Moji$ = Mid$(Wk_Txt$, Wk_SS, 1)");
    Line(ctx, "               If Wk_Moji$ <> Space$(1) And " + k.ok("Wk_Moji$") + " Then");
    Line(ctx, stop);
    Line(ctx, "                  GoTo " + end1);
    Line(ctx, "               End If");
    Line(ctx, "               Wk_SS = Wk_SS - 1");
    Line(ctx, "            Loop");
    Line(ctx, "            Ct.SelStart = 0");
    Line(ctx, "         Else");
    Line(ctx, "            Ct.SelStart = Len(Wk_Txt$) - " + pp + ".Override");
    Line(ctx, "         End If");
    Line(ctx, end1 + ":");
    Line(ctx, "         Ct.SelLength = " + pp + ".Override");
    Line(ctx, "      Else");
    Line(ctx, "         Wk_Ln = Len(Wk_Txt$)");
    Line(ctx, "         If Wk_SS = Wk_Ln Then");
    Line(ctx, "            " + k.leave("6"));
    // And binds tighter than Or, so the length test belongs to the MaxLength test only. A
    // one-character text with the caret at 0 enters here, skips the loop and goes straight to the
    // leaving test.
    Line(ctx, "         ElseIf Wk_SS <= Wk_Ln - 2 Or Wk_Ln <= 1 And " + cp + ".MaxLength <> 0 Then");
    Line(ctx, "            Do While Wk_SS <= Wk_Ln - 2");
    Line(ctx, "               Wk_SS = Wk_SS + 1");
    // Wk_SS has already advanced, so this is the character after the new caret. From 1 in "12/34",
    // with only digits accepted, position 2 is passed because of the slash and the caret stops at
    // 3.
    Line(ctx, "               Wk_Moji$ = Mid$(Wk_Txt$, Wk_SS + 1, 1)");
    Line(ctx, "               If " + k.ok("Wk_Moji$") + " Then");
    Line(ctx, stop);
    Line(ctx, sel);
    Line(ctx, go2);
    // A refused blank is still a valid stop directly behind an accepted character, so the caret
    // can reach the end of the entered text. Fixed formats widen this to any non-blank character
    // before it.
    Line(ctx, "               ElseIf Wk_Moji$ = Space$(1) And " + k.ok("Mid$(Wk_Txt$, Wk_SS, 1)") + " Then");
    Line(ctx, stop);
    Line(ctx, sel);
    Line(ctx, go2);
    Line(ctx, "               ElseIf Wk_Moji$ = Space$(1) And Mid$(Wk_Txt$, Wk_SS, 1) <> Space$(1) And " + cp +
                  ".FixedFormat = 1 Then");
    Line(ctx, stop);
    Line(ctx, sel);
    Line(ctx, go2);
    // A blank already lies behind the caret and blanks are not accepted, so the search ends.
    Line(ctx, "               ElseIf Mid$(Wk_Txt$, Wk_SS, 1) = Space$(1) And Not " + k.ok("Space$(1)") + " Then");
    Line(ctx, "                  Exit Do");
    Line(ctx, "               End If");
    Line(ctx, "            Loop");
    Line(ctx, "            " + k.leave("6"));
    Line(ctx, end2 + ":");
    Line(ctx, "         Else");
    // Reached with the caret just before the last character, apart from the one-character case
    // handled above.
    Line(ctx, "            If " + cp + ".Alignment <> 1 And " + cp + ".MaxLength <> 0 Then '左詰め");
    // Override takes part as a number: 1 And True And True gives 1, which counts as true, while 0
    // always gives 0.
    Line(ctx, "               If " + pp + ".Override And " + pp + ".ArrowLimit = False And " + pp + ".AL = False Then " +
                  pp + ".CursorDest = 6: GoTo CheckOrSkip");
    Line(ctx, "               If " + k.ok("Mid$(Wk_Txt$, Wk_SS + 1, 1)") + " Then");
    Line(ctx, "                  Ct.SelStart = Wk_SS + 1");
    Line(ctx, sel);
    Line(ctx, go2);
    Line(ctx, "               End If");
    Line(ctx, "            Else");
    Line(ctx, "               Ct.SelStart = Wk_Ln");
    Line(ctx, "               Ct.SelLength = " + pp + ".Override");
    Line(ctx, "            End If");
    Line(ctx, "         End If");
    Line(ctx, "      End If");
}

// Mirror of the Right branch: a whole selection collapses to the start of the entered text,
// otherwise the caret steps back to the nearest accepted character.
void LeftKeyBranch(GenContext& ctx) {
    const KeyNames k(ctx);
    const std::string& pp = k.pp;
    const std::string& cp = k.cp;
    const std::string end1 = "QN_KeyDownLeftEnd1" + k.sfx;
    const std::string end2 = "QN_KeyDownLeftEnd2" + k.sfx;
    ArrowOpening(ctx, k, "vbKeyLeft", "Cn_Direction2 '2: Prev", "7");
    Line(ctx, "         If " + cp + ".Alignment = 1 Then '右詰め");
    Line(ctx, "            Wk_SS = 0");
    // The scan leaves out the last character in overwrite mode, as the fallback position Wk_Ln
    // selects it anyway. With "  123" and blanks refused, the caret stops at 2, on the 1.
    Line(ctx, "            Wk_Ln = Len(Wk_Txt$) - " + pp + ".Override");
    Line(ctx, "            Do While Wk_SS < Wk_Ln");
    Line(ctx, "               Wk_Moji$ = Mid$(Wk_Txt$, Wk_SS + 1, 1)");
    Line(ctx, "               If " + k.ok("Wk_Moji$") + " Then");
    Line(ctx, "                  Ct.SelStart = Wk_SS");
    Line(ctx, "                  GoTo " + end1);
    Line(ctx, "               End If");
    Line(ctx, "               Wk_SS = Wk_SS + 1");
    Line(ctx, "            Loop");
    Line(ctx, "            Ct.SelStart = Wk_Ln");
    Line(ctx, "         Else");
    Line(ctx, "            Ct.SelStart = 0");
    Line(ctx, "         End If");
    Line(ctx, end1 + ":");
    Line(ctx, "         Ct.SelLength = " + pp + ".Override");
    Line(ctx, "      Else");
    Line(ctx, "         If Wk_SS > 0 And Wk_SS = Len(Wk_Txt$) Then");
    // Stepping back from behind the last character turns overwrite on: "ABC" with the caret at 3
    // becomes start 2 with C selected. The flag stays set for later keys.
    Line(ctx, "            " + pp + ".Override = 1");
    Line(ctx, "            Ct.SelStart = Wk_SS - 1");
    Line(ctx, "            Ct.SelLength = " + pp + ".Override");
    Line(ctx, "         ElseIf Wk_SS = 0 Then");
    Line(ctx, "            " + k.leave("7"));
    Line(ctx, "         Else");
    Line(ctx, "            Do While Wk_SS > 0");
    Line(ctx, "               Wk_Moji$ = Mid$(Wk_Txt$, Wk_SS, 1)");
    // Lowered before the test, so Wk_SS is the zero-based start of the character just read and can
    // be used as SelStart directly.
    Line(ctx, "               Wk_SS = Wk_SS - 1");
    Line(ctx, "               If " + k.ok("Wk_Moji$") + " Then");
    Line(ctx, "                  Ct.SelStart = Wk_SS");
    Line(ctx, "                  Ct.SelLength = " + pp + ".Override");
    Line(ctx, "                  GoTo " + end2);
    Line(ctx, "               End If");
    Line(ctx, "            Loop");
    Line(ctx, "            " + k.leave("7"));
    Line(ctx, "         End If");
    Line(ctx, end2 + ":");
    Line(ctx, "      End If");
}

// The refusals come first, then one case per item layout builds the new Wk_Txt$ and caret, and the
// shared tail formats and writes it. An Exit Function before the tail leaves the control's text
// untouched.
void DeleteKeyBranch(GenContext& ctx) {
    const KeyNames k(ctx);
    const std::string& pp = k.pp;
    const std::string& cp = k.cp;
    const std::string numerical = "QN_Numerical(" + cp + ".FormatClass)";
    const std::string value = "QN_Val(" + cp + ", Wk_Txt$, " + cp + ".FractionC)";
    Line(ctx, "   ElseIf Pm_KeyCode = vbKeyDelete And Pm_Shift <= 2 Then");
    Line(ctx, "      Pm_KeyCode = 0");
    Line(ctx, "      Wk_Ln = Len((Ct))");
    Line(ctx, "      If " + cp + ".KeyInOkClass = Asc(\"-\") Then");
    Line(ctx, "         Exit Function");
    Line(ctx, "      ElseIf " + cp + ".TypeA = Cn_InputOnly Then");
    Line(ctx, "         Exit Function");
    if (ctx.a.form.G_HasListBox) {
        Line(ctx, "      ElseIf " + cp + ".TypeA = Cn_ListBox Then");
        Line(ctx, "         Exit Function");
    }
    Line(ctx, "      ElseIf QN_GetInOutMode(" + cp + ".InOutMode, " + pp + ".Mode) <= Cn_InOutMode1 Or Not QN_IsEnable(" +
                  cp + ".BlockNo, " + pp + ".ActiveBlockNo) Then");
    Line(ctx, "         Exit Function");
    Line(ctx, "      ElseIf " + cp + ".FixedFormat = 1 Then");
    Line(ctx, "         If " + k.ok("Space$(1)") + " Then");
    // The character is replaced by blanks of its own width, so the fixed positions after it do not
    // shift. The caret then moves on to the next accepted character, at most to the last position
    // in overwrite mode.
    Line(ctx, "            Wk_Txt$ = Left$(Wk_Txt$, Wk_SS) & Space$(LenWid(Mid$(Wk_Txt$, Wk_SS + 1, 1))) & "
              "Mid$(Wk_Txt$, Wk_SS + 2)");
    Line(ctx, "            Wk_Ln = Len(Wk_Txt$) - " + pp + ".Override");
    Line(ctx, "            Wk_SS = Wk_SS + 1");
    Line(ctx, "            Do While Wk_SS < Wk_Ln");
    Line(ctx, "               Wk_Moji$ = Mid$(Wk_Txt$, Wk_SS + 1, 1)");
    Line(ctx, "               If " + k.ok("Wk_Moji$") + " Then Exit Do");
    Line(ctx, "               Wk_SS = Wk_SS + 1");
    Line(ctx, "            Loop");
    Line(ctx, "         Else");
    Line(ctx, "            Exit Function");
    Line(ctx, "         End If");
    // The test for 0 keeps an empty text, where both lengths are 0, from counting as fully
    // selected.
    Line(ctx, "      ElseIf Ct.SelLength = Wk_Ln And Wk_Ln <> 0 Then");
    Line(ctx, "         Wk_Txt$ = Space$(" + cp + ".MaxLength)");
    Line(ctx, "         If " + cp + ".Alignment = 1 And (" + pp + ".SelValid = False Or " + cp +
                  ".FixedFormat = 1) Then Wk_SS = " + cp + ".MaxLength");
    Line(ctx, "      ElseIf " + cp + ".MaxLength = 0 Then");
    Line(ctx, "         Wk_Txt$ = Left$(Wk_Txt$, Wk_SS) & Mid$(Wk_Txt$, Wk_SS + 2)");
    Line(ctx, "      ElseIf " + cp + ".Alignment <> 1 Then");
    // Blanks of the removed character's width go to the end to keep the total width: "ABCD" with
    // the caret at 1 becomes "ACD ".
    Line(ctx, "         Wk_Txt$ = Left$(Wk_Txt$, Wk_SS) & Mid$(Wk_Txt$, Wk_SS + 2) & Space$(LenWid(Mid$((Ct), Wk_SS + 1, "
              "1)))");
    Line(ctx, "         If " + numerical + " Then");
    Line(ctx, "            If IsNull(" + value + ") Then");
    Line(ctx, "            ElseIf " + value + " = 0 Then");
    Line(ctx, "               Wk_Txt$ = \"\"");
    Line(ctx, "            End If");
    Line(ctx, "         End If");
    Line(ctx, "      Else");
    // With a bare caret in a numeric item, the character to the left is removed. For "  123" with
    // the caret at 5, Wk_SS2 is 4, the 3 goes, and a blank in front gives "   12".
    Line(ctx, "         Wk_SS2 = Wk_SS: If Ct.SelLength = 0 And " + cp + ".Alignment = 1 And " + numerical +
                  " And Wk_SS > 0 Then Wk_SS2 = Wk_SS - 1");
    Line(ctx, "         If Mid$(Wk_Txt$, Wk_SS2 + 1, 1) = \".\" And " + numerical + " Then");
    // Removing the decimal point turns fraction digits into integer digits, so the formatted
    // result can outgrow the item. It is measured before anything is changed.
    Line(ctx, "            Wk_Ln2 = Len(Trim$(QN_Format$(" + cp + ", QN_Val(" + cp +
                  ", Left$(Wk_Txt$, Wk_SS2) & Mid$(Wk_Txt$, Wk_SS2 + 2), Wk_FractionC), Wk_FractionC, True)))");
    Line(ctx, "            If Wk_Ln2 > " + cp + ".MaxLength Or _");
    // Without a minus sign in the text, these two classes keep one position free: with MaxLength
    // 6, a result of length 6 is refused here but accepted for other classes.
    Line(ctx, "               Wk_Ln2 > " + cp + ".MaxLength - 1 And (" + cp + ".FormatClass = Cn_Snum Or " + cp +
                  ".FormatClass = Cn_Schn) And InStr(Wk_Txt$, \"-\") = 0 Then");
    Line(ctx, "               Beep");
    Line(ctx, "               Exit Function");
    Line(ctx, "            End If");
    Line(ctx, "         End If");
    Line(ctx, "         Wk_Txt$ = Space$(LenWid(Mid$((Ct), Wk_SS2 + 1, 1))) & Left$(Wk_Txt$, Wk_SS2) & Mid$(Wk_Txt$, "
              "Wk_SS2 + 2)");
    Line(ctx, "         Do While Wk_SS < Wk_Ln");
    Line(ctx, "            If " + k.ok("Mid$(Pm_TA$, Wk_SS + 1, 1)") + " Then Exit Do");
    Line(ctx, "            Wk_SS = Wk_SS + 1");
    Line(ctx, "         Loop");
    Line(ctx, "         If " + numerical + " Then");
    Line(ctx, "            If IsNull(" + value + ") Then");
    Line(ctx, "               Wk_SS = Wk_Ln");
    Line(ctx, "            ElseIf " + value + " = 0 Then");
    Line(ctx, "               Wk_Txt$ = \"\"");
    Line(ctx, "               Wk_SS = Wk_Ln");
    Line(ctx, "            End If");
    Line(ctx, "         End If");
    Line(ctx, "      End If");
    // The control receives the text formatted anew from the value, not the edited Wk_Txt$ itself.
    Line(ctx, "      Pm_TA$ = QN_Format$(" + cp + ", " + value + ", " + cp + ".FractionC, False)");
    // Assigning to the control raises its Change event, so MaskMode must be on before that and off
    // again afterwards; an exit placed in between would leave it on.
    Line(ctx, "      " + pp + ".MaskMode = True");
    Line(ctx, "         Ct = Pm_TA$");
    Line(ctx, "         Ct.SelStart = Wk_SS");
    Line(ctx, "         Call QN_SetSelLen(" + pp + ", " + cp + ", Ct)");
    Line(ctx, "      " + pp + ".MaskMode = False");
    // Execute compares InitValStatus with the mode to choose its update message, and runs SetCheck
    // first when the current item has Cn_Status1.
    Line(ctx, "      " + pp + ".InitValStatus = Cn_ModeDataChanged");
    Line(ctx, "      " + cp + ".StatusC = Cn_Status1");
    Line(ctx, "      CT.ForeColor = QN_Color(Cn_Status1)");
    Line(ctx, "      Select Case " + cp + ".TypeA");
    Line(ctx, "         Case Cn_NormalOrV, Cn_InputOnly");
    Line(ctx, "            CT.BackColor = " + pp + ".BrightOnOff");
    Line(ctx, "      End Select");
}

void InsertKeyBranch(GenContext& ctx) {
    const KeyNames k(ctx);
    const std::string& pp = k.pp;
    const std::string& cp = k.cp;
    Line(ctx, "   ElseIf Pm_KeyCode = vbKeyInsert Then");
    Line(ctx, "      If " + cp + ".TypeA = Cn_InputOnly Or " + cp + ".TypeA = Cn_ListBox Or " + cp +
                  ".KeyInOkClass = Asc(\"1\") Then Exit Function");
    Line(ctx, "      Wk_Ln = Len(Wk_Txt$)");
    // Xor 1 swaps 0 and 1, the only values that suit its use as a selection length.
    Line(ctx, "      " + pp + ".Override = " + pp + ".Override Xor 1");
    // Behind the last character there is nothing to overwrite, so "ABC" with the caret at 3 moves
    // to 2 and C is selected. The test Wk_SS > 0 prevents a start of -1 for an empty text.
    Line(ctx, "      If " + cp + ".Alignment <> 1 And " + pp + ".Override = 1 And Wk_SS > 0 And Wk_SS = Wk_Ln Then "
                  "Ct.SelStart = Wk_Ln - 1");
    Line(ctx, "      Ct.SelLength = " + pp + ".Override");
}

}  // namespace korvale::generate::routines
