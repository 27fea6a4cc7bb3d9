// The keyboard routine: the short form of flavour "kef", the full key chain of
// the record-style flavours and its field-editing branches.
#include <gtest/gtest.h>

#include <algorithm>

#include "analysis/item_table.h"
#include "generate/routines/routine_emitters.h"
#include "generate/routines/routine_fixture.h"
#include "support/generated_module_check.h"

namespace korvale::generate::routines::testing {
namespace {

using Lines = std::vector<std::string>;

// Both forms of the routine start with this text, so Wk_TopDe is declared here even where no page
// branch uses it. The first two literals have no comma between them and are joined into one
// generated line. Every EXPECT_EQ on these lists compares whole lines, so indentation and the
// trailing VB remark must match exactly.
const Lines kHead = {
    "Static Function QN_KeyDown_Sample(Ct As Control, ByRef Pm_KeyCode As Integer, ByVal Pm_Shift As Integer, "
    "ByRef Pm_TA$) As Integer 'Generated.",
    "Dim Wk_TopDe As Integer",
};

// The tail shared by both forms. The leading Exit Function keeps a key that was fully handled in
// the chain from running into CheckOrSkip, which is reached by GoTo after a branch has set
// CursorDest. At the label, an item whose StatusC is Cn_Status1 makes the function return True;
// any other status calls QN_CursorSkip_Sample. The empty last element is the blank line after End
// Function and counts in the comparison.
const Lines kClosing = {
    "   Exit Function",
    "CheckOrSkip:",
    "   If CP_Sample(Wk_Px).StatusC = Cn_Status1 Then",
    "      QN_KeyDown_Sample = True",
    "   Else",
    "      Wk_Bool = QN_CursorSkip_Sample()",
    "   End If",
    "End Function",
    "",
};

// Right without Ctrl. If the whole text is selected, a left-aligned item is scanned from the back
// for its last accepted non-blank character: "AB  " with Override 1 starts at 3, skips the blank
// and stops at 2, after the B. Otherwise the caret steps forward. Where the class rejects blanks,
// "A  B" goes from 0 to 1, because the blank follows an accepted character; from 1 the next
// character is blank again, so Exit Do leads to CursorDest 6. ArrowLimit or AL keeps the caret in
// the item.
const Lines kRight = {
    "   ElseIf Pm_KeyCode = vbKeyRight And Pm_Shift = 0 Then",
    "      PP_Sample.CursorDirection = Cn_Direction1 '1: Next",
    "      Pm_KeyCode = 0",
    "      Select Case CP_Sample(Wk_Px).TypeA",
    "         Case Cn_InputOnly, Cn_ListBox",
    "            PP_Sample.CursorDest = 6: GoTo CheckOrSkip",
    "      End Select",
    "      If Not (PP_Sample.Override = 1 And Ct.SelLength = 1) And PP_Sample.SelValid And Ct.SelLength = "
    "Len(Wk_Txt$) And Len(Wk_Txt$) > 0 Then",
    "         If CP_Sample(Wk_Px).Alignment <> 1 Then '左詰め",
    "            Wk_SS = Len(Wk_Txt$) - PP_Sample.Override",
    "            Do While Wk_SS > 0",
    "               Wk_Moji$ = Mid$(Wk_Txt$, Wk_SS, 1)",
    "               If Wk_Moji$ <> Space$(1) And QN_KeyInOkChar(PP_Sample, Wk_Moji$, CP_Sample(Wk_Px).KeyInOkClass) "
    "Then",
    "                  Ct.SelStart = Wk_SS",
    "                  GoTo QN_KeyDownRightEnd1_Sample",
    "               End If",
    "               Wk_SS = Wk_SS - 1",
    "            Loop",
    "            Ct.SelStart = 0",
    "         Else",
    "            Ct.SelStart = Len(Wk_Txt$) - PP_Sample.Override",
    "         End If",
    "QN_KeyDownRightEnd1_Sample:",
    "         Ct.SelLength = PP_Sample.Override",
    "      Else",
    "         Wk_Ln = Len(Wk_Txt$)",
    "         If Wk_SS = Wk_Ln Then",
    "            If PP_Sample.ArrowLimit = False And PP_Sample.AL = False Then PP_Sample.CursorDest = 6: GoTo "
    "CheckOrSkip",
    "         ElseIf Wk_SS <= Wk_Ln - 2 Or Wk_Ln <= 1 And CP_Sample(Wk_Px).MaxLength <> 0 Then",
    "            Do While Wk_SS <= Wk_Ln - 2",
    "               Wk_SS = Wk_SS + 1",
    "               Wk_Moji$ = Mid$(Wk_Txt$, Wk_SS + 1, 1)",
    "               If QN_KeyInOkChar(PP_Sample, Wk_Moji$, CP_Sample(Wk_Px).KeyInOkClass) Then",
    "                  Ct.SelStart = Wk_SS",
    "                  Ct.SelLength = PP_Sample.Override",
    "                  GoTo QN_KeyDownRightEnd2_Sample",
    "               ElseIf Wk_Moji$ = Space$(1) And QN_KeyInOkChar(PP_Sample, Mid$(Wk_Txt$, Wk_SS, 1), "
    "CP_Sample(Wk_Px).KeyInOkClass) Then",
    "                  Ct.SelStart = Wk_SS",
    "                  Ct.SelLength = PP_Sample.Override",
    "                  GoTo QN_KeyDownRightEnd2_Sample",
    "               ElseIf Wk_Moji$ = Space$(1) And Mid$(Wk_Txt$, Wk_SS, 1) <> Space$(1) And "
    "CP_Sample(Wk_Px).FixedFormat = 1 Then",
    "                  Ct.SelStart = Wk_SS",
    "                  Ct.SelLength = PP_Sample.Override",
    "                  GoTo QN_KeyDownRightEnd2_Sample",
    "               ElseIf Mid$(Wk_Txt$, Wk_SS, 1) = Space$(1) And Not QN_KeyInOkChar(PP_Sample, Space$(1), "
    "CP_Sample(Wk_Px).KeyInOkClass) Then",
    "                  Exit Do",
    "               End If",
    "            Loop",
    "            If PP_Sample.ArrowLimit = False And PP_Sample.AL = False Then PP_Sample.CursorDest = 6: GoTo "
    "CheckOrSkip",
    "QN_KeyDownRightEnd2_Sample:",
    "         Else",
    "            If CP_Sample(Wk_Px).Alignment <> 1 And CP_Sample(Wk_Px).MaxLength <> 0 Then '左詰め",
    "               If PP_Sample.Override And PP_Sample.ArrowLimit = False And PP_Sample.AL = False Then "
    "PP_Sample.CursorDest = 6: GoTo CheckOrSkip",
    "               If QN_KeyInOkChar(PP_Sample, Mid$(Wk_Txt$, Wk_SS + 1, 1), CP_Sample(Wk_Px).KeyInOkClass) Then",
    "                  Ct.SelStart = Wk_SS + 1",
    "                  Ct.SelLength = PP_Sample.Override",
    "                  GoTo QN_KeyDownRightEnd2_Sample",
    "               End If",
    "            Else",
    "               Ct.SelStart = Wk_Ln",
    "               Ct.SelLength = PP_Sample.Override",
    "            End If",
    "         End If",
    "      End If",
};

// Left without Ctrl, with the scan for a selected text now on right-aligned items: "  12" with
// Override 1 runs from 0 up to 3 and stops at 2, the first accepted character. In the stepping
// loop Mid$ counts from 1 and SelStart from 0, so the character is read at Wk_SS before Wk_SS is
// lowered, and the lowered value is the caret in front of it. A caret behind the last character
// turns Override on and selects that character.
const Lines kLeft = {
    "   ElseIf Pm_KeyCode = vbKeyLeft And Pm_Shift = 0 Then",
    "      PP_Sample.CursorDirection = Cn_Direction2 '2: Prev",
    "      Pm_KeyCode = 0",
    "      Select Case CP_Sample(Wk_Px).TypeA",
    "         Case Cn_InputOnly, Cn_ListBox",
    "            PP_Sample.CursorDest = 7: GoTo CheckOrSkip",
    "      End Select",
    "      If Not (PP_Sample.Override = 1 And Ct.SelLength = 1) And PP_Sample.SelValid And Ct.SelLength = "
    "Len(Wk_Txt$) And Len(Wk_Txt$) > 0 Then",
    "         If CP_Sample(Wk_Px).Alignment = 1 Then '右詰め",
    "            Wk_SS = 0",
    "            Wk_Ln = Len(Wk_Txt$) - PP_Sample.Override",
    "            Do While Wk_SS < Wk_Ln",
    "               Wk_Moji$ = Mid$(Wk_Txt$, Wk_SS + 1, 1)",
    "               If QN_KeyInOkChar(PP_Sample, Wk_Moji$, CP_Sample(Wk_Px).KeyInOkClass) Then",
    "                  Ct.SelStart = Wk_SS",
    "                  GoTo QN_KeyDownLeftEnd1_Sample",
    "               End If",
    "               Wk_SS = Wk_SS + 1",
    "            Loop",
    "            Ct.SelStart = Wk_Ln",
    "         Else",
    "            Ct.SelStart = 0",
    "         End If",
    "QN_KeyDownLeftEnd1_Sample:",
    "         Ct.SelLength = PP_Sample.Override",
    "      Else",
    "         If Wk_SS > 0 And Wk_SS = Len(Wk_Txt$) Then",
    "            PP_Sample.Override = 1",
    "            Ct.SelStart = Wk_SS - 1",
    "            Ct.SelLength = PP_Sample.Override",
    "         ElseIf Wk_SS = 0 Then",
    "            If PP_Sample.ArrowLimit = False And PP_Sample.AL = False Then PP_Sample.CursorDest = 7: GoTo "
    "CheckOrSkip",
    "         Else",
    "            Do While Wk_SS > 0",
    "               Wk_Moji$ = Mid$(Wk_Txt$, Wk_SS, 1)",
    "               Wk_SS = Wk_SS - 1",
    "               If QN_KeyInOkChar(PP_Sample, Wk_Moji$, CP_Sample(Wk_Px).KeyInOkClass) Then",
    "                  Ct.SelStart = Wk_SS",
    "                  Ct.SelLength = PP_Sample.Override",
    "                  GoTo QN_KeyDownLeftEnd2_Sample",
    "               End If",
    "            Loop",
    "            If PP_Sample.ArrowLimit = False And PP_Sample.AL = False Then PP_Sample.CursorDest = 7: GoTo "
    "CheckOrSkip",
    "         End If",
    "QN_KeyDownLeftEnd2_Sample:",
    "      End If",
};

// The Delete branch; the list-box pair stands at index 7 and 8.
const Lines kDelete = {
    "   ElseIf Pm_KeyCode = vbKeyDelete And Pm_Shift <= 2 Then",
    "      Pm_KeyCode = 0",
    "      Wk_Ln = Len((Ct))",
    "      If CP_Sample(Wk_Px).KeyInOkClass = Asc(\"-\") Then",
    "         Exit Function",
    "      ElseIf CP_Sample(Wk_Px).TypeA = Cn_InputOnly Then",
    "         Exit Function",
    "      ElseIf CP_Sample(Wk_Px).TypeA = Cn_ListBox Then",
    "         Exit Function",
    "      ElseIf QN_GetInOutMode(CP_Sample(Wk_Px).InOutMode, PP_Sample.Mode) <= Cn_InOutMode1 Or Not "
    "QN_IsEnable(CP_Sample(Wk_Px).BlockNo, PP_Sample.ActiveBlockNo) Then",
    "         Exit Function",
    "      ElseIf CP_Sample(Wk_Px).FixedFormat = 1 Then",
    "         If QN_KeyInOkChar(PP_Sample, Space$(1), CP_Sample(Wk_Px).KeyInOkClass) Then",
    "            Wk_Txt$ = Left$(Wk_Txt$, Wk_SS) & Space$(LenWid(Mid$(Wk_Txt$, Wk_SS + 1, 1))) & Mid$(Wk_Txt$, Wk_SS + "
    "2)",
    "            Wk_Ln = Len(Wk_Txt$) - PP_Sample.Override",
    "            Wk_SS = Wk_SS + 1",
    "            Do While Wk_SS < Wk_Ln",
    "               Wk_Moji$ = Mid$(Wk_Txt$, Wk_SS + 1, 1)",
    "               If QN_KeyInOkChar(PP_Sample, Wk_Moji$, CP_Sample(Wk_Px).KeyInOkClass) Then Exit Do",
    "               Wk_SS = Wk_SS + 1",
    "            Loop",
    "         Else",
    "            Exit Function",
    "         End If",
    "      ElseIf Ct.SelLength = Wk_Ln And Wk_Ln <> 0 Then",
    "         Wk_Txt$ = Space$(CP_Sample(Wk_Px).MaxLength)",
    "         If CP_Sample(Wk_Px).Alignment = 1 And (PP_Sample.SelValid = False Or CP_Sample(Wk_Px).FixedFormat = 1) "
    "Then Wk_SS = CP_Sample(Wk_Px).MaxLength",
    "      ElseIf CP_Sample(Wk_Px).MaxLength = 0 Then",
    "         Wk_Txt$ = Left$(Wk_Txt$, Wk_SS) & Mid$(Wk_Txt$, Wk_SS + 2)",
    "      ElseIf CP_Sample(Wk_Px).Alignment <> 1 Then",
    "         Wk_Txt$ = Left$(Wk_Txt$, Wk_SS) & Mid$(Wk_Txt$, Wk_SS + 2) & Space$(LenWid(Mid$((Ct), Wk_SS + 1, 1)))",
    "         If QN_Numerical(CP_Sample(Wk_Px).FormatClass) Then",
    "            If IsNull(QN_Val(CP_Sample(Wk_Px), Wk_Txt$, CP_Sample(Wk_Px).FractionC)) Then",
    "            ElseIf QN_Val(CP_Sample(Wk_Px), Wk_Txt$, CP_Sample(Wk_Px).FractionC) = 0 Then",
    "               Wk_Txt$ = \"\"",
    "            End If",
    "         End If",
    "      Else",
    "         Wk_SS2 = Wk_SS: If Ct.SelLength = 0 And CP_Sample(Wk_Px).Alignment = 1 And "
    "QN_Numerical(CP_Sample(Wk_Px).FormatClass) And Wk_SS > 0 Then Wk_SS2 = Wk_SS - 1",
    "         If Mid$(Wk_Txt$, Wk_SS2 + 1, 1) = \".\" And QN_Numerical(CP_Sample(Wk_Px).FormatClass) Then",
    "            Wk_Ln2 = Len(Trim$(QN_Format$(CP_Sample(Wk_Px), QN_Val(CP_Sample(Wk_Px), Left$(Wk_Txt$, Wk_SS2) & "
    "Mid$(Wk_Txt$, Wk_SS2 + 2), Wk_FractionC), Wk_FractionC, True)))",
    "            If Wk_Ln2 > CP_Sample(Wk_Px).MaxLength Or _",
    "               Wk_Ln2 > CP_Sample(Wk_Px).MaxLength - 1 And (CP_Sample(Wk_Px).FormatClass = Cn_Snum Or "
    "CP_Sample(Wk_Px).FormatClass = Cn_Schn) And InStr(Wk_Txt$, \"-\") = 0 Then",
    "               Beep",
    "               Exit Function",
    "            End If",
    "         End If",
    "         Wk_Txt$ = Space$(LenWid(Mid$((Ct), Wk_SS2 + 1, 1))) & Left$(Wk_Txt$, Wk_SS2) & Mid$(Wk_Txt$, Wk_SS2 + 2)",
    "         Do While Wk_SS < Wk_Ln",
    "            If QN_KeyInOkChar(PP_Sample, Mid$(Pm_TA$, Wk_SS + 1, 1), CP_Sample(Wk_Px).KeyInOkClass) Then Exit Do",
    "            Wk_SS = Wk_SS + 1",
    "         Loop",
    "         If QN_Numerical(CP_Sample(Wk_Px).FormatClass) Then",
    "            If IsNull(QN_Val(CP_Sample(Wk_Px), Wk_Txt$, CP_Sample(Wk_Px).FractionC)) Then",
    "               Wk_SS = Wk_Ln",
    "            ElseIf QN_Val(CP_Sample(Wk_Px), Wk_Txt$, CP_Sample(Wk_Px).FractionC) = 0 Then",
    "               Wk_Txt$ = \"\"",
    "               Wk_SS = Wk_Ln",
    "            End If",
    "         End If",
    "      End If",
    "      Pm_TA$ = QN_Format$(CP_Sample(Wk_Px), QN_Val(CP_Sample(Wk_Px), Wk_Txt$, CP_Sample(Wk_Px).FractionC), "
    "CP_Sample(Wk_Px).FractionC, False)",
    "      PP_Sample.MaskMode = True",
    "         Ct = Pm_TA$",
    "         Ct.SelStart = Wk_SS",
    "         Call QN_SetSelLen(PP_Sample, CP_Sample(Wk_Px), Ct)",
    "      PP_Sample.MaskMode = False",
    "      PP_Sample.InitValStatus = Cn_ModeDataChanged",
    "      CP_Sample(Wk_Px).StatusC = Cn_Status1",
    "      CT.ForeColor = QN_Color(Cn_Status1)",
    "      Select Case CP_Sample(Wk_Px).TypeA",
    "         Case Cn_NormalOrV, Cn_InputOnly",
    "            CT.BackColor = PP_Sample.BrightOnOff",
    "      End Select",
};

// The Enter branch on a body row (Sample: rows from control 10 to 29).
const Lines kEnterBodyRows = {
    "         Wk_DeC = 0: If PP_Sample.ActiveDe >= 0 Or Not PP_Sample.DeApendable Then Wk_DeC = 1",
    "         If PP_Sample.De > PP_Sample.LastDe - Wk_DeC Then",
    "            PP_Sample.CursorDirection = Cn_Direction4 '4: Up",
    "            Wk_Bool = QN_CursorUp_Sample(Wk_Tx)",
    "         Else",
    "            QN_KeyDown_Sample = True",
    "            If PP_Sample.ActiveDe = PP_Sample.De Then",
    "               If Not QN_IsClearedDe_Sample(PP_Sample.De) Then",
    "                  PP_Sample.ActiveDe = -1: Call QN_ScrlMax(PP_Sample)",
    "               End If",
    "            End If",
    "         End If",
};

// Xor 1 flips Override between 0 and 1, and the same value then serves as the selection length, so
// overwrite mode shows one selected character. Behind the last character there is nothing to
// select, hence the step back for left-aligned items: "ABC" with the caret at 3 and Override going
// from 0 to 1 gets SelStart 2 and SelLength 1, which selects the C.
const Lines kInsert = {
    "   ElseIf Pm_KeyCode = vbKeyInsert Then",
    "      If CP_Sample(Wk_Px).TypeA = Cn_InputOnly Or CP_Sample(Wk_Px).TypeA = Cn_ListBox Or "
    "CP_Sample(Wk_Px).KeyInOkClass = Asc(\"1\") Then Exit Function",
    "      Wk_Ln = Len(Wk_Txt$)",
    "      PP_Sample.Override = PP_Sample.Override Xor 1",
    "      If CP_Sample(Wk_Px).Alignment <> 1 And PP_Sample.Override = 1 And Wk_SS > 0 And Wk_SS = Wk_Ln Then "
    "Ct.SelStart = Wk_Ln - 1",
    "      Ct.SelLength = PP_Sample.Override",
};

// Adds reading helpers to the shared fixture. A test changes the settings in a and ctx, runs
// XGenQnKeyDown(ctx), and then either compares all of lines() or cuts single branches out of it.
// The settings must be in place before the generator runs, since the helpers look at the finished
// text.
class KeyDownRoutineTest : public RoutineTest {
protected:
    // The lines of the branch that begins with head, up to the next branch of
    // the chain or its end.
    Lines branch(const std::string& head) const {
        // One named copy, so that all the iterators below belong to the same container and stay
        // valid until the result is built.
        const Lines all = lines();
        auto at = std::find(all.begin(), all.end(), head);
        // A missing branch gives an empty list, so a comparison with the expected lines fails with
        // a readable difference and no iterator past the end is used.
        if (at == all.end()) return {};
        // The search starts one line after head because head itself begins with "   ElseIf ".
        // Exactly three blanks mark the outer chain: a nested "      ElseIf" has a blank where the
        // prefix has its E, and a nested End If is indented deeper than the line compared here.
        // Labels in the first column do not match either, so they stay inside their branch. With
        // no further match the branch runs to the end of the output.
        auto end = std::find_if(at + 1, all.end(), [](const std::string& l) {
            return l.rfind("   ElseIf ", 0) == 0 || l == "   End If";
        });
        // The range is half-open: head is included, the line that ends the branch is not. Expected
        // lists therefore begin with their ElseIf and leave out the next one.
        return Lines(at, end);
    }
    // Matches a complete line, indentation included, and not a part of one. A test that a line is
    // absent therefore says something only while its text is spelled as the generator writes it;
    // FullRoutineHasEveryBranchInItsOrder holds the same spellings in their positive form.
    bool has(const std::string& line) const {
        const Lines all = lines();
        return std::find(all.begin(), all.end(), line) != all.end();
    }
    // The generated-module checker over the routine alone (calls not checked).
    std::vector<std::string> check() const {
        // The routine is passed as one module under a made-up name. The result is a list of
        // findings, so callers expect it to be empty and print it when it is not.
        return test_support::CheckGeneratedModules({{"Sample0001", lines()}}, {});
    }
    // Sets up a form with neither body nor extended body rows. The counts come first and
    // PartCountsCompute after them, as it works out the values that depend on them; a test that
    // changes G_BdC or G_EdC by hand has to keep the same order.
    void no_detail_rows() {
        a.form.G_BdC = 0;
        a.form.G_EdC = 0;
        analysis::PartCountsCompute(a);
    }
};

// In this form the generated code decides two cases itself, a screen that is not operable and the
// function keys, and passes every other key to PP_Sample.QN_KeyDown. The text has no GoTo
// CheckOrSkip, so each call ends at the Exit Function that opens kClosing.
TEST_F(KeyDownRoutineTest, FlavourKefHandsKeysToTheScreenObject) {
    // Whatever the settings, the short form: the guard, the function keys
    // (to F13 for the customer system), the screen object's method.
    for (bool varnok : {false, true}) {
        // Adds the value of varnok to every failure message of this pass, since both passes fail
        // on the same source line.
        SCOPED_TRACE(varnok);
        // Both passes share one fixture object, so the output of the first must be gone before the
        // second is compared as a whole.
        clear_output();
        set_lib("kef");
        a.settings.G_SpecVarnok = varnok;
        // This setting and the two after it add branches or list-box blocks in the full form. They
        // are switched on here to show that the short form stays the same; only varnok changes a
        // line, the upper end of the function-key range.
        a.settings.G_TabKey = "1";
        a.form.G_HasListBox = true;
        ctx.g.G_ScrLibFlag = true;
        XGenQnKeyDown(ctx);
        // JoinLines strings the parts together in order, and the comparison covers the whole
        // routine, so an extra line fails just as a missing one does.
        EXPECT_EQ(lines(),
                  JoinLines({kHead,
                        {
                            // Declared so that the closing block compiles under Option Explicit.
                            "Dim Wk_Px As Integer",
                            "   PP_Sample.EditText = False",
                            "   If Not PP_Sample.Operable Then",
                            "      Pm_KeyCode = 0",
                            "      QN_KeyDown_Sample = False",
                            varnok ? "   ElseIf Pm_KeyCode >= vbKeyF1 And Pm_KeyCode <= vbKeyF13 Then"
                                   : "   ElseIf Pm_KeyCode >= vbKeyF1 And Pm_KeyCode <= vbKeyF12 Then",
                            "      Wk_Int = QN_FuncKey_Sample(Pm_KeyCode, Pm_Shift)",
                            "      Pm_KeyCode = 0",
                            "      QN_KeyDown_Sample = False",
                            "   Else",
                            "      QN_KeyDown_Sample = PP_Sample.QN_KeyDown(Ct, Pm_KeyCode, Pm_Shift, Pm_TA$)",
                            "   End If",
                        },
                        kClosing}));
        EXPECT_TRUE(check().empty()) << ::testing::PrintToString(check());
    }
}

// The one test that pins the complete full form from the function head to the blank last line. The
// other tests of this form look at single branches, so a change in the order of branches or in the
// lines before the chain shows up here.
TEST_F(KeyDownRoutineTest, FullRoutineHasEveryBranchInItsOrder) {
    // Tab capture on, the customer system with a selection list, list-box
    // items, a CM_Slist button: all 21 branches.
    a.settings.G_TabKey = "1";
    // The customer system has two effects in this text: together with G_ScrLibFlag it brings the
    // F4 branch, and it moves the end of the function-key range from F12 to F13.
    a.settings.G_SpecVarnok = true;
    // Brings in the Cn_ListBox blocks of Up, Down, PageDown and PageUp and the list-box pair in
    // Delete. In the first four they come before the normal cursor or scroll action, because the
    // arrow and page keys then move the selection inside the list.
    a.form.G_HasListBox = true;
    ctx.g.G_ScrLibFlag = true;
    // With the button on the form, the F4 branch gets its Enabled test; without it, only the call
    // of QN_Slist_Sample is generated.
    add_control("CM_Slist", "COMMANDBUTTON");
    XGenQnKeyDown(ctx);
    // The order matters because an If chain takes the first match. The Operable guard stands first
    // and blocks every key; F4 must come before the range F1 to F13, which contains it; the
    // input-only catch-all comes last, or it would take keys that have a branch of their own. Keys
    // may share a destination: Ctrl+Up and Home both set CursorDest 2, Ctrl+Down and End both set
    // 3. The short form's list is apart from this one, so shared lines are changed in both.
    const Lines want = JoinLines({
        kHead,
        {
            "Dim Wk_Tx As Integer, Wk_Px As Integer, Wk_Txt$, Wk_SS As Long, Wk_SS2 As Long",
            "Dim Wk_Moji$, Wk_Ln As Integer, Wk_Ln2 As Long",
            "Dim Wk_DeC As Integer, Wk_FractionC As Integer",
            "   Wk_Txt$ = Ct",
            "   Wk_Tx = PP_Sample.Tx",
            "   Wk_Px = PP_Sample.Px",
            "   PP_Sample.EditText = False",
            "   Select Case CP_Sample(Wk_Px).TypeA",
            "      Case Cn_InputOnly, Cn_ListBox, Cn_OutputOnly",
            "      Case Else",
            "         Wk_SS = Ct.SelStart",
            "   End Select",
            "   PP_Sample.ClickPosition = -1",
            "   QN_KeyDown_Sample = False",
            "   PP_Sample.CursorDest = 0",
            "   If Not PP_Sample.Operable Then",
            "      Pm_KeyCode = 0",
            // 1 Up
            "   ElseIf Pm_KeyCode = vbKeyUp And Pm_Shift = 0 Then",
            "      PP_Sample.CursorDirection = Cn_Direction4 '4: Up",
            "      Pm_KeyCode = 0",
            "      If CP_Sample(Wk_Px).TypeA = Cn_ListBox Then",
            "         CP_Sample(Wk_Px).StatusC = Cn_Status1",
            "         If Ct.ListCount > 0 And Ct.ListIndex > 0 Then",
            "            CP_Sample(Wk_Px).CIn = Cn_ValueChanged",
            "            Ct.ListIndex = Ct.ListIndex - CP_Sample(Wk_Px).LineCount",
            "         End If",
            "         Exit Function",
            "      End If",
            "      PP_Sample.CursorDest = 4",
            "      GoTo CheckOrSkip",
            // 2 Ctrl+Up
            "   ElseIf Pm_KeyCode = vbKeyUp And Pm_Shift = 2 Then",
            "      PP_Sample.CursorDirection = Cn_Direction1 '1: Next",
            "      PP_Sample.CursorDest = 2",
            "      Pm_KeyCode = 0",
            "      GoTo CheckOrSkip",
            // 3 Down
            "   ElseIf Pm_KeyCode = vbKeyDown And Pm_Shift = 0 Then",
            "      PP_Sample.CursorDirection = Cn_Direction3 '3: Down",
            "      Pm_KeyCode = 0",
            "      If CP_Sample(Wk_Px).TypeA = Cn_ListBox Then",
            "         CP_Sample(Wk_Px).StatusC = Cn_Status1",
            "         If Ct.ListCount > 0 And Ct.ListIndex < Ct.ListCount - 1 Then",
            "            CP_Sample(Wk_Px).CIn = Cn_ValueChanged",
            "            If Ct.ListIndex + CP_Sample(Wk_Px).LineCount + CP_Sample(Wk_Px).LineCount - 1 < Ct.ListCount "
            "Then",
            "               Ct.ListIndex = Ct.ListIndex + CP_Sample(Wk_Px).LineCount + CP_Sample(Wk_Px).LineCount - 1",
            "            Else",
            "               Ct.ListIndex = Ct.ListCount - 1",
            "            End If",
            "         End If",
            "         Exit Function",
            "      End If",
            "         PP_Sample.CursorDest = 5",
            "         GoTo CheckOrSkip",
            // 4 Ctrl+Down
            "   ElseIf Pm_KeyCode = vbKeyDown And Pm_Shift = 2 Then",
            "      PP_Sample.CursorDirection = Cn_Direction2 '2: Prev",
            "      PP_Sample.CursorDest = 3",
            "      Pm_KeyCode = 0",
            "      GoTo CheckOrSkip",
        },
        kRight,  // 5
        {
            // 6 Ctrl+Right
            "   ElseIf Pm_KeyCode = vbKeyRight And Pm_Shift = 2 Then",
            "      PP_Sample.CursorDirection = Cn_Direction1 '1: Next",
            "      Pm_KeyCode = 0",
            "      PP_Sample.CursorDest = 6: GoTo CheckOrSkip",
        },
        kLeft,  // 7
        {
            // 8 Ctrl+Left
            "   ElseIf Pm_KeyCode = vbKeyLeft And Pm_Shift = 2 Then",
            "      PP_Sample.CursorDirection = Cn_Direction2 '2: Prev",
            "      Pm_KeyCode = 0",
            "      PP_Sample.CursorDest = 7: GoTo CheckOrSkip",
            // 9, 10 the Tab key (Aux3 is "0")
            "   ElseIf Pm_KeyCode = 126 Then",
            "      PP_Sample.CursorDirection = Cn_Direction2 '2: Prev",
            "      Pm_KeyCode = 0",
            "      PP_Sample.CursorDest = 7",
            "      GoTo CheckOrSkip",
            "   ElseIf Pm_KeyCode = 127 Then",
            "      PP_Sample.CursorDirection = Cn_Direction1 '1: Next",
            "      Pm_KeyCode = 0",
            "      PP_Sample.CursorDest = 6",
            "      GoTo CheckOrSkip",
            // 11 Enter: body and extended body as branches of one If
            "   ElseIf (Pm_KeyCode = vbKeyExecute Or Pm_KeyCode = vbKeyReturn) And Pm_Shift = 0 Then",
            "      PP_Sample.CursorDirection = Cn_Direction1 '1: Next",
            "      Pm_KeyCode = 0",
            "      If Wk_Tx >= 10 And Wk_Tx < 30 Then",
        },
        kEnterBodyRows,
        {
            "      ElseIf Wk_Tx >= 30 And Wk_Tx < 34 Then",
            "         Wk_DeC = 0: If PP_Sample.ActiveEDe >= 0 Or Not PP_Sample.EDeApendable Then Wk_DeC = 1",
            "         If PP_Sample.De > PP_Sample.LastEDe - Wk_DeC Then",
            "            PP_Sample.CursorDirection = Cn_Direction4 '4: Up",
            "            Wk_Bool = QN_CursorUp_Sample(Wk_Tx)",
            "         Else",
            "            QN_KeyDown_Sample = True",
            "            If PP_Sample.ActiveEDe = PP_Sample.De Then",
            "               If Not QN_IsClearedEDe_Sample(PP_Sample.De) Then",
            "                  PP_Sample.ActiveEDe = -1: Call QN_EScrlMax(PP_Sample)",
            "               End If",
            "            End If",
            "         End If",
            "      Else",
            "         QN_KeyDown_Sample = True",
            "      End If",
            // 12, 13 End and Home
            "   ElseIf Pm_KeyCode = vbKeyEnd And (Pm_Shift And 1) <> 1 Then",
            "      PP_Sample.CursorDirection = Cn_Direction2 '2: Prev",
            "      PP_Sample.CursorDest = 3",
            "      Pm_KeyCode = 0",
            "      GoTo CheckOrSkip",
            "   ElseIf Pm_KeyCode = vbKeyHome And (Pm_Shift And 1) <> 1 Then",
            "      PP_Sample.CursorDirection = Cn_Direction1 '1: Next",
            "      PP_Sample.CursorDest = 2",
            "      Pm_KeyCode = 0",
            "      GoTo CheckOrSkip",
            // 14 PageDown, no page routine
            "   ElseIf Pm_KeyCode = vbKeyPageDown And Pm_Shift = 0 Then",
            "      Pm_KeyCode = 0",
            "      If CP_Sample(Wk_Px).TypeA = Cn_ListBox Then",
            "         CP_Sample(Wk_Px).StatusC = Cn_Status1",
            "         If Ct.ListCount > 0 Then",
            "            CP_Sample(Wk_Px).CIn = Cn_ValueChanged",
            "            Ct.ListIndex = Ct.ListCount - 1",
            "            Exit Function",
            "         End If",
            "      End If",
            "      If (PP_Sample.ScrollObject And 1) > 0 Then",
            "         If PP_Sample.MaxDspC > 0 Then Call QN_Scrl_Sample(PP_Sample.TopDe + PP_Sample.ScrlMaxL, True)",
            "      End If",
            "      If (PP_Sample.ScrollObject And 2) > 0 Then",
            "         If PP_Sample.MaxEDspC > 0 Then Call QN_EScrl_Sample(PP_Sample.TopEDe + PP_Sample.EScrlMaxL, True)",
            "      End If",
            // 15 PageUp
            "   ElseIf Pm_KeyCode = vbKeyPageUp And Pm_Shift = 0 Then",
            "      Pm_KeyCode = 0",
            "      If CP_Sample(Wk_Px).TypeA = Cn_ListBox Then",
            "         CP_Sample(Wk_Px).StatusC = Cn_Status1",
            "         If Ct.ListCount > 0 Then",
            "            CP_Sample(Wk_Px).CIn = Cn_ValueChanged",
            "            Ct.ListIndex = 0",
            "            Exit Function",
            "         End If",
            "      End If",
            "      If (PP_Sample.ScrollObject And 1) > 0 Then Call QN_Scrl_Sample(PP_Sample.TopDe - PP_Sample.ScrlMaxL, "
            "True)",
            "      If (PP_Sample.ScrollObject And 2) > 0 Then Call QN_EScrl_Sample(PP_Sample.TopEDe - "
            "PP_Sample.EScrlMaxL, True)",
            // 16 key code 229
            "   ElseIf Pm_KeyCode = 229 Then",
            "      PP_Sample.EditText = True",
        },
        kDelete,  // 17
        kInsert,  // 18
        {
            // 19 F4
            "   ElseIf Pm_KeyCode = vbKeyF4 Then",
            "      If Not FR_Sample!CM_Slist.Enabled Then Beep: Exit Function",
            "      Call QN_Slist_Sample",
            // 20 function keys
            "   ElseIf Pm_KeyCode >= vbKeyF1 And Pm_KeyCode <= vbKeyF13 Then",
            "      Wk_Int = QN_FuncKey_Sample(Pm_KeyCode, Pm_Shift)",
            "      Pm_KeyCode = 0",
            // 21 input-only items swallow every other key
            "   ElseIf CP_Sample(Wk_Px).TypeA = Cn_InputOnly Then",
            "         Pm_KeyCode = 0",
            "   End If",
        },
        kClosing,
    });
    // Compares the complete text, so this one check also proves that no unexpected line stands
    // between two branches.
    EXPECT_EQ(lines(), want);
    EXPECT_TRUE(check().empty()) << ::testing::PrintToString(check());
}

// The counterpart of the full test: with the optional settings off, the branches that depend on
// them must disappear without a trace, while the rest of the chain keeps its text.
TEST_F(KeyDownRoutineTest, StandardFormLeavesOutTheOptionalBranches) {
    // No Tab capture, no customer system, no list box: no ClickPosition line,
    // no Tab or F4 branch, no list-box blocks, function keys to F12.
    a.settings.G_TabKey = "0";
    // The selection list is present, but this test does not switch on the customer system. The
    // missing F4 branch below thus shows that the flag alone is not enough.
    ctx.g.G_ScrLibFlag = true;
    XGenQnKeyDown(ctx);
    EXPECT_FALSE(has("   PP_Sample.ClickPosition = -1"));
    EXPECT_FALSE(has("   ElseIf Pm_KeyCode = 126 Then"));
    EXPECT_FALSE(has("   ElseIf Pm_KeyCode = vbKeyF4 Then"));
    // With its six blanks and plain If, this line opens the list-box blocks of the arrow and page
    // keys. The test in the Delete branch is an ElseIf and would not be found this way, so that
    // branch is compared separately below.
    EXPECT_FALSE(has("      If CP_Sample(Wk_Px).TypeA = Cn_ListBox Then"));
    // Without the list-box block the branch shrinks to direction, cleared key, destination and
    // jump. Pm_KeyCode is cleared before the GoTo, since nothing in the closing block does it.
    EXPECT_EQ(branch("   ElseIf Pm_KeyCode = vbKeyUp And Pm_Shift = 0 Then"),
              (Lines{"   ElseIf Pm_KeyCode = vbKeyUp And Pm_Shift = 0 Then",
                     "      PP_Sample.CursorDirection = Cn_Direction4 '4: Up", "      Pm_KeyCode = 0",
                     "      PP_Sample.CursorDest = 4", "      GoTo CheckOrSkip"}));
    // The Delete branch without its list-box pair; Right, Left and Insert
    // still name Cn_ListBox.
    Lines del = kDelete;
    // Removes elements 7 and 8, as the end position 9 is not included. The index counts generated
    // lines, not source lines: literals joined without a comma are one element. A line added to
    // kDelete before the pair shifts both numbers.
    del.erase(del.begin() + 7, del.begin() + 9);
    // The expected text shifts what follows the deleted character and pads with as many blanks as
    // LenWid gives for it, at the end or at the front by alignment. With a width of 1 and the
    // caret at 1, "ABCD" becomes "ACD " when left-aligned and " ACD" when right-aligned, so the
    // text keeps its width.
    EXPECT_EQ(branch("   ElseIf Pm_KeyCode = vbKeyDelete And Pm_Shift <= 2 Then"), del);
    EXPECT_EQ(branch("   ElseIf Pm_KeyCode = vbKeyRight And Pm_Shift = 0 Then"), kRight);
    EXPECT_EQ(branch("   ElseIf Pm_KeyCode = vbKeyInsert Then"), kInsert);
    // The range ends at F12 here, one key earlier than for the customer system.
    EXPECT_TRUE(has("   ElseIf Pm_KeyCode >= vbKeyF1 And Pm_KeyCode <= vbKeyF12 Then"));
    EXPECT_TRUE(check().empty()) << ::testing::PrintToString(check());
}

// Both Tab codes set the same destination when the option is on, but keep their own direction: 126
// stays Prev and 127 stays Next. With the option at "0", as in the full test, the destinations are
// 7 and 6.
TEST_F(KeyDownRoutineTest, TabKeyDestinationsFollowAux3) {
    a.settings.G_TabKey = "1";
    // The options are read by position, counted from 1: the "1" in third place is Aux3, and in the
    // same way the last of the ten places is Aux10.
    a.settings.G_Auxili = "0010000000";
    XGenQnKeyDown(ctx);
    EXPECT_EQ(branch("   ElseIf Pm_KeyCode = 126 Then"),
              (Lines{"   ElseIf Pm_KeyCode = 126 Then", "      PP_Sample.CursorDirection = Cn_Direction2 '2: Prev",
                     "      Pm_KeyCode = 0", "      PP_Sample.CursorDest = 1", "      GoTo CheckOrSkip"}));
    EXPECT_EQ(branch("   ElseIf Pm_KeyCode = 127 Then"),
              (Lines{"   ElseIf Pm_KeyCode = 127 Then", "      PP_Sample.CursorDirection = Cn_Direction1 '1: Next",
                     "      Pm_KeyCode = 0", "      PP_Sample.CursorDest = 1", "      GoTo CheckOrSkip"}));
}

// Goes through the forms of the Enter branch as a table. Depending on the detail parts there is no
// row test at all, or one range of control indexes for the part that exists; the form with both
// parts is covered by the full test.
TEST_F(KeyDownRoutineTest, EnterBranchByTheDetailPartsOfTheForm) {
    const std::string enter = "   ElseIf (Pm_KeyCode = vbKeyExecute Or Pm_KeyCode = vbKeyReturn) And Pm_Shift = 0 Then";
    // The three lines every variant starts with. Pm_KeyCode is already 0 before the rows are
    // tested, so Enter is used up whichever way the branch goes.
    const Lines open = {enter, "      PP_Sample.CursorDirection = Cn_Direction1 '1: Next", "      Pm_KeyCode = 0"};
    // The lines decide between moving on and going up from the last row. With LastDe 3 and Wk_DeC
    // 1, row 3 is greater than 2 and calls QN_CursorUp_Sample, while row 2 returns True. Wk_DeC is
    // 0 only if no row is active (ActiveDe below 0) and rows can be appended; then row 3 still
    // returns True and row 4 goes up. Leaving the active row with content in it resets ActiveDe to
    // -1 and calls QN_ScrlMax.
    const Lines& body_rows = kEnterBodyRows;
    // Controls outside the row ranges return True directly. A form without detail rows needs no
    // If, so it has the assignment alone, indented one level less, and does not use this tail.
    const Lines else_true = {"      Else", "         QN_KeyDown_Sample = True", "      End If"};
    struct Case {
        // The label of the case, passed to SCOPED_TRACE so that a failure names its row of the
        // table.
        const char* what;
        // The values for G_BdC and G_EdC. In the expected text a body count of 4 covers 20 control
        // indexes and an extended count of 2 covers 4.
        vb::Integer bd, ed;
        bool varnok;
        // All ten option digits, of which the cases here turn on the last, Aux10.
        const char* aux;
        // The branch exactly as branch() returns it: from the ElseIf line to the last line before
        // the next ElseIf of the chain.
        Lines want;
    } cases[] = {
        {"no detail rows", 0, 0, false, "0000000000", JoinLines({open, {"      QN_KeyDown_Sample = True"}})},
        {"body only", 4, 0, false, "0000000000", JoinLines({open, {"      If Wk_Tx >= 10 And Wk_Tx < 30 Then"}, body_rows,
                                                          else_true})},
        {"extended body only (its rows start where the body's would)",
         0,
         2,
         false,
         "0000000000",
         JoinLines({open,
               {"      If Wk_Tx >= 10 And Wk_Tx < 14 Then",
                "         Wk_DeC = 0: If PP_Sample.ActiveEDe >= 0 Or Not PP_Sample.EDeApendable Then Wk_DeC = 1",
                "         If PP_Sample.De > PP_Sample.LastEDe - Wk_DeC Then",
                "            PP_Sample.CursorDirection = Cn_Direction4 '4: Up",
                "            Wk_Bool = QN_CursorUp_Sample(Wk_Tx)", "         Else",
                "            QN_KeyDown_Sample = True", "            If PP_Sample.ActiveEDe = PP_Sample.De Then",
                "               If Not QN_IsClearedEDe_Sample(PP_Sample.De) Then",
                "                  PP_Sample.ActiveEDe = -1: Call QN_EScrlMax(PP_Sample)", "               End If",
                "            End If", "         End If"},
               else_true})},
        // The customer system with Aux10 "1" has no row-end test; the lines
        // between keep their indentation.  VARNOK alone or Aux10 alone keep it.
        {"VARNOK with Aux10",
         4,
         0,
         true,
         "0000000001",
         JoinLines({open,
               {"      If Wk_Tx >= 10 And Wk_Tx < 30 Then",
                "         Wk_DeC = 0: If PP_Sample.ActiveDe >= 0 Or Not PP_Sample.DeApendable Then Wk_DeC = 1",
                "            QN_KeyDown_Sample = True", "            If PP_Sample.ActiveDe = PP_Sample.De Then",
                "               If Not QN_IsClearedDe_Sample(PP_Sample.De) Then",
                "                  PP_Sample.ActiveDe = -1: Call QN_ScrlMax(PP_Sample)", "               End If",
                "            End If"},
               else_true})},
        {"VARNOK without Aux10", 4, 0, true, "1111111110",
         JoinLines({open, {"      If Wk_Tx >= 10 And Wk_Tx < 30 Then"}, body_rows, else_true})},
        {"Aux10 without VARNOK", 4, 0, false, "0000000001",
         JoinLines({open, {"      If Wk_Tx >= 10 And Wk_Tx < 30 Then"}, body_rows, else_true})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // GoogleTest runs SetUp once, before the test body. Calling it again at the start of each
        // case prepares the fixture anew, so the settings of one row of the table are not meant to
        // reach the next; the case's own values must therefore be assigned after it.
        SetUp();
        // branch() stops at the first match, so a routine left over from the case before would be
        // read in place of the new one.
        clear_output();
        a.form.G_BdC = c.bd;
        a.form.G_EdC = c.ed;
        // Has to follow both counts, because the index ranges come from the parts in order. The
        // body starts at 10: with 20 body indexes the extended body covers 30 to 33, and with no
        // body it moves down to 10 to 13.
        analysis::PartCountsCompute(a);
        // The row-end test is dropped only when this flag and Aux10 are both on. The last two
        // cases of the table set one of them each and expect the normal body rows.
        a.settings.G_SpecVarnok = c.varnok;
        a.settings.G_Auxili = c.aux;
        XGenQnKeyDown(ctx);
        // Compares the Enter branch alone, as the rest of the chain is pinned by the other tests.
        EXPECT_EQ(branch(enter), c.want);
        EXPECT_TRUE(check().empty()) << ::testing::PrintToString(check());
    }
}

// Covers three layouts one after another on the same fixture: separate scrolling of body and
// extended body, single scrolling, and single scrolling without body controls. Each step builds on
// the settings left by the one before, so their order counts.
TEST_F(KeyDownRoutineTest, PageKeysCallTheDevelopersPageRoutines) {
    // The third argument decides what the generated call passes: "PP," gives
    // Sample_PageDown(PP_Sample), while the bare comma of the next line gives Sample_PageUp() with
    // empty brackets.
    add_routine("Sample", "PageDown", "PP,", "Sample_PageDown");
    add_routine("Sample", "PageUp", ",", "Sample_PageUp");
    XGenQnKeyDown(ctx);
    // The position is saved before scrolling and compared afterwards. If TopDe is 0 and still 0
    // after the call that asks for TopDe + ScrlMaxL, nothing moved, and the developer's routine is
    // called. Wk_TopDe is reused for the extended body, so it must be loaded again from TopEDe
    // before the second block. PageUpDownObject is set to 1 or 2 before the call, so it already
    // names the block when the routine runs. With ScrollObject 3 both blocks run.
    EXPECT_EQ(branch("   ElseIf Pm_KeyCode = vbKeyPageDown And Pm_Shift = 0 Then"),
              (Lines{
                  "   ElseIf Pm_KeyCode = vbKeyPageDown And Pm_Shift = 0 Then",
                  "      Pm_KeyCode = 0",
                  "      Wk_TopDe = PP_Sample.TopDe",
                  "      If (PP_Sample.ScrollObject And 1) > 0 Then",
                  "         If PP_Sample.MaxDspC > 0 Then Call QN_Scrl_Sample(PP_Sample.TopDe + PP_Sample.ScrlMaxL, True)",
                  "         PP_Sample.PageUpDownObject = 1",
                  "         If Wk_TopDe = PP_Sample.TopDe Then Wk_Var = Sample_PageDown(PP_Sample)",
                  "      End If",
                  "      Wk_TopDe = PP_Sample.TopEDe",
                  "      If (PP_Sample.ScrollObject And 2) > 0 Then",
                  "         If PP_Sample.MaxEDspC > 0 Then Call QN_EScrl_Sample(PP_Sample.TopEDe + PP_Sample.EScrlMaxL, "
                  "True)",
                  "         PP_Sample.PageUpDownObject = 2",
                  "         If Wk_TopDe = PP_Sample.TopEDe Then Wk_Var = Sample_PageDown(PP_Sample)",
                  "      End If",
              }));
    // PageUp follows the same pattern with ScrlMaxL subtracted, and like the plain form in the
    // full test it has no MaxDspC test around the scroll call. That plain form fits on a
    // single-line If for each part; the extra steps for the page routine need a block.
    EXPECT_EQ(branch("   ElseIf Pm_KeyCode = vbKeyPageUp And Pm_Shift = 0 Then"),
              (Lines{
                  "   ElseIf Pm_KeyCode = vbKeyPageUp And Pm_Shift = 0 Then",
                  "      Pm_KeyCode = 0",
                  "      Wk_TopDe = PP_Sample.TopDe",
                  "      If (PP_Sample.ScrollObject And 1) > 0 Then",
                  "         Call QN_Scrl_Sample(PP_Sample.TopDe - PP_Sample.ScrlMaxL, True)",
                  "         PP_Sample.PageUpDownObject = 1",
                  "         If Wk_TopDe = PP_Sample.TopDe Then Wk_Var = Sample_PageUp()",
                  "      End If",
                  "      Wk_TopDe = PP_Sample.TopEDe",
                  "      If (PP_Sample.ScrollObject And 2) > 0 Then",
                  "         Call QN_EScrl_Sample(PP_Sample.TopEDe - PP_Sample.EScrlMaxL, True)",
                  "         PP_Sample.PageUpDownObject = 2",
                  "         If Wk_TopDe = PP_Sample.TopEDe Then Wk_Var = Sample_PageUp()",
                  "      End If",
              }));

    // Single scrolling: the body's block also serves scroll-object bit 2, and
    // the extended body gets no block of its own.
    clear_output();
    // Now Wk_TopDe is loaded once and both blocks compare it with TopDe. With ScrollObject 2 the
    // first block is skipped, nothing scrolls, and the page routine is called at once. With
    // ScrollObject 3 a successful scroll in the first block changes TopDe, so the second block
    // does not call the routine either.
    a.settings.G_UniScrl = "1";
    XGenQnKeyDown(ctx);
    EXPECT_EQ(branch("   ElseIf Pm_KeyCode = vbKeyPageUp And Pm_Shift = 0 Then"),
              (Lines{
                  "   ElseIf Pm_KeyCode = vbKeyPageUp And Pm_Shift = 0 Then",
                  "      Pm_KeyCode = 0",
                  "      Wk_TopDe = PP_Sample.TopDe",
                  "      If (PP_Sample.ScrollObject And 1) > 0 Then",
                  "         Call QN_Scrl_Sample(PP_Sample.TopDe - PP_Sample.ScrlMaxL, True)",
                  "         PP_Sample.PageUpDownObject = 1",
                  "         If Wk_TopDe = PP_Sample.TopDe Then Wk_Var = Sample_PageUp()",
                  "      End If",
                  "      If (PP_Sample.ScrollObject And 2) > 0 Then",
                  "         PP_Sample.PageUpDownObject = 2",
                  "         If Wk_TopDe = PP_Sample.TopDe Then Wk_Var = Sample_PageUp()",
                  "      End If",
              }));
    EXPECT_TRUE(check().empty()) << ::testing::PrintToString(check());

    // Single scrolling without body controls: no scroll lines at all.
    clear_output();
    // Only the body count goes to 0; the count of the extended body is not touched and G_UniScrl
    // stays on. The page routines are still registered too, which shows that under single
    // scrolling it is the body that decides whether these lines exist.
    a.form.G_BdC = 0;
    analysis::PartCountsCompute(a);
    XGenQnKeyDown(ctx);
    // What remains is the branch that clears the key, so PageDown is still used up by the routine
    // and does not reach the later branches of the chain.
    EXPECT_EQ(branch("   ElseIf Pm_KeyCode = vbKeyPageDown And Pm_Shift = 0 Then"),
              (Lines{"   ElseIf Pm_KeyCode = vbKeyPageDown And Pm_Shift = 0 Then", "      Pm_KeyCode = 0"}));
}

// A page routine that is registered must not be called when the form has nothing to scroll. The
// list-box block is independent of the detail rows and has to stay.
TEST_F(KeyDownRoutineTest, PageKeysOfAFormWithoutDetailRows) {
    add_routine("Sample", "PageDown", ",", "Sample_PageDown");
    no_detail_rows();
    a.form.G_HasListBox = true;
    XGenQnKeyDown(ctx);
    // The inner Exit Function is reached only when the list has entries. For an empty list the
    // code sets StatusC, leaves both Ifs and ends through the closing block's Exit Function.
    EXPECT_EQ(branch("   ElseIf Pm_KeyCode = vbKeyPageDown And Pm_Shift = 0 Then"),
              (Lines{"   ElseIf Pm_KeyCode = vbKeyPageDown And Pm_Shift = 0 Then", "      Pm_KeyCode = 0",
                     "      If CP_Sample(Wk_Px).TypeA = Cn_ListBox Then", "         CP_Sample(Wk_Px).StatusC = Cn_Status1",
                     "         If Ct.ListCount > 0 Then", "            CP_Sample(Wk_Px).CIn = Cn_ValueChanged",
                     "            Ct.ListIndex = Ct.ListCount - 1", "            Exit Function", "         End If",
                     "      End If"}));
    // PageUp has the same ten lines as PageDown above: head, cleared key and eight lines of
    // list-box block. The count is enough to show that no scroll line or call was added, since the
    // full test holds the wording.
    EXPECT_EQ(branch("   ElseIf Pm_KeyCode = vbKeyPageUp And Pm_Shift = 0 Then").size(), 10u);
}

// Builds the F4 branch up in three steps on one fixture: no branch, the bare call, then the call
// with everything that can surround it. The customer setting made at the start stays in force
// throughout.
TEST_F(KeyDownRoutineTest, SelectionListKeyOfTheCustomerSystem) {
    a.settings.G_SpecVarnok = true;
    // Without an item that has a selection list: no F4 branch, the function
    // keys still end at F13.
    XGenQnKeyDown(ctx);
    // Together with the standard form, where only the list flag is set, this shows that the branch
    // needs both conditions.
    EXPECT_FALSE(has("   ElseIf Pm_KeyCode = vbKeyF4 Then"));
    // The longer range depends on the customer system alone. F4 lies inside it, so without a
    // branch of its own the key goes to QN_FuncKey_Sample.
    EXPECT_TRUE(has("   ElseIf Pm_KeyCode >= vbKeyF1 And Pm_KeyCode <= vbKeyF13 Then"));

    // Without a CM_Slist button: no Enabled guard.
    clear_output();
    // From here on both conditions hold, and the branch appears.
    ctx.g.G_ScrLibFlag = true;
    XGenQnKeyDown(ctx);
    // With no button there is no Enabled property to ask, so the list is opened without a
    // condition.
    EXPECT_EQ(branch("   ElseIf Pm_KeyCode = vbKeyF4 Then"),
              (Lines{"   ElseIf Pm_KeyCode = vbKeyF4 Then", "      Call QN_Slist_Sample"}));

    // On a user document the guard reaches the button through Controls; the
    // developer's GetEvent routine of the button gates the call, and what
    // derives from the button is recalculated.
    clear_output();
    add_control("CM_Slist", "COMMANDBUTTON");
    // Changes how the button is addressed: FR_Sample!CM_Slist of the full test becomes a lookup by
    // name in Controls, on the object whose name is given in G_FormRef.
    a.form.G_UserDoc = true;
    a.form.G_FormRef = "RF_Sample";
    // The routine is registered under the name without the CM_ prefix, and the bare comma again
    // gives a call without arguments.
    add_routine("Slist", "GetEvent", ",", "Slist_GetEvent");
    add_routine("Name", "Derived", ",", "Name_Derived");
    set_flag("Name", analysis::kFlagDerived);
    // Each entry is a pair of origin and dependent item. Here HD_Name derives from the button; its
    // Derived routine and flag are set in the lines above, and the generated recalculation call
    // carries the item's name.
    a.derivations.G_Derv = {"CM_Slist,HD_Name"};
    XGenQnKeyDown(ctx);
    // The guard comes first, and both Beep and Exit Function belong to its single-line If, so a
    // disabled button never reaches Slist_GetEvent. The recalculation stands after the End If and
    // so runs whatever Slist_GetEvent returns. DerivedOrigin is set before the call and holds the
    // button's name in capitals, although the control was added as CM_Slist.
    EXPECT_EQ(branch("   ElseIf Pm_KeyCode = vbKeyF4 Then"),
              (Lines{"   ElseIf Pm_KeyCode = vbKeyF4 Then",
                     "      If Not RF_Sample.Controls(\"CM_Slist\").Enabled Then Beep: Exit Function",
                     "      If Slist_GetEvent() Then", "      Call QN_Slist_Sample", "      End If",
                     "   PP_Sample.DerivedOrigin = \"CM_SLIST\"", "   Call QN_Derived_Sample_HD_Name()"}));
    // Checks the last and most nested variant, where an unclosed If or a wrong jump would be
    // easiest to introduce.
    EXPECT_TRUE(check().empty()) << ::testing::PrintToString(check());
}

}  // namespace
}  // namespace korvale::generate::routines::testing
