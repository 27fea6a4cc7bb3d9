// The Execute command and its guard.
#include <gtest/gtest.h>

#include <algorithm>

#include "analysis/item_table.h"
#include "generate/routines/routine_emitters.h"
#include "generate/routines/routine_fixture.h"
#include "generate/routines/section_form_fixture.h"

namespace korvale::generate::routines::testing {
namespace {

using Lines = std::vector<std::string>;

// The tests here compare either the whole output or a slice of it. Slices are found by their text,
// so a change in one branch of the routine does not shift the expectations for another.
class ExecuteTest : public PartFormTest {
protected:
    // The lines from the first one equal to from up to (not including) the
    // first one after it equal to to.
    Lines between(const std::string& from, const std::string& to) const {
        // Both iterators must belong to the same vector, so the lines are held in a local copy
        // until the slice is built.
        const Lines got = lines();
        auto b = std::find(got.begin(), got.end(), from);
        // A missing start line gives this marker instead of an empty result, so the failure
        // message says which line was not found.
        if (b == got.end()) return {"(no " + from + ")"};
        // The search starts behind the first line, so the start line cannot end its own slice. If
        // the end line does not occur, the slice runs to the end of the output.
        auto e = std::find(b + 1, got.end(), to);
        return Lines(b, e);
    }
};

// Without developer routines there is no return code to act on, so each mode ends in a fixed
// action. Mode 3 leaves before the completeness check and has no question to ask. In the other
// modes a True from QN_MsgLibrary stops the work and keeps the cursor where it is. Mode 2 exits by
// itself, so it sets no status text.
const Lines kShortExecute = {
    "Function QN_Execute_Sample() As Integer 'Generated.",
    "Dim Wk_ReturnCd As Integer",
    "Dim Wk_De As Integer",
    "   With PP_Sample",
    "   If CP_Sample(.Px).StatusC = Cn_Status1 Then",
    "      Call QN_SetCheck_Sample(QN_Val2(CP_Sample(.Px)), Cn_Status6, True)",
    "   End If",
    "   If .Mode = Cn_Mode3 Then",
    "      If .ServerCheck = False Then",
    "         Wk_Int = QN_NextCm_Sample(True)",
    "         QN_Execute_Sample = Cn_CuInit",
    "      Else",
    "         .InitValStatus = .Mode",
    "         If QN_SelectCm_Sample(Cn_Mode3) Then",
    "            QN_Execute_Sample = Cn_CuInit",
    "         Else",
    "            QN_Execute_Sample = Cn_CuNop",
    "         End If",
    "      End If",
    "      Exit Function",
    "   End If",
    "   If QN_CompleteCheck_Sample(False) > 0 Then QN_Execute_Sample = Cn_CuInCompletePx: Exit Function",
    "   If .Mode = Cn_Mode1 Then",
    "      If QN_MsgLibrary(PP_Sample, \"Append\") Then QN_Execute_Sample = Cn_CuCurrent: Exit Function",
    "      Call QN_Term_Sample",
    "      Call QN_InitValAll_Sample",
    "      QN_Execute_Sample = Cn_CuInit",
    "      .ExMessage = (QN_StatusBar(.ScX))",
    "   ElseIf .Mode = Cn_Mode2 Then",
    "      If QN_MsgLibrary(PP_Sample, \"SelectE\") Then QN_Execute_Sample = Cn_CuCurrent: Exit Function",
    "      QN_Execute_Sample = QN_Indicate_Sample(Cn_Mode2, False)",
    "      Exit Function",
    "   ElseIf .Mode = Cn_Mode4 Then",
    "      If .InitValStatus <> .Mode Then",
    "         If QN_MsgLibrary(PP_Sample, \"Update\") Then QN_Execute_Sample = Cn_CuCurrent: Exit Function",
    "      Else",
    "         If QN_MsgLibrary(PP_Sample, \"Update2\") Then QN_Execute_Sample = Cn_CuCurrent: Exit Function",
    "      End If",
    "      QN_Execute_Sample = Cn_CuInit",
    "      .ExMessage = (QN_StatusBar(.ScX))",
    "   End If",
    "   End With",
    "End Function",
    "",
};

// The result is set to Cn_CuCurrent before the flag is tested, so a call made while Execute is
// already running returns at once and leaves the cursor in place. The flag is cleared after the
// result has been taken over.
const Lines kShortGuard = {
    "Function QN_ExecuteX_Sample() As Integer 'Generated.",
    "Dim Wk_Cursor As Integer",
    "   QN_ExecuteX_Sample = Cn_CuCurrent",
    "   If PP_Sample.Executing = False Then",
    "      PP_Sample.Executing = True",
    "      Wk_Cursor = QN_Execute_Sample()",
    "      QN_ExecuteX_Sample = Wk_Cursor",
    "      PP_Sample.Executing = False",
    "   End If",
    "End Function",
    "",
};

TEST_F(ExecuteTest, WithoutDeveloperRoutinesBothRoutinesHaveTheirShortForm) {
    XGenQnExecute(ctx);
    // One emitter writes both routines, the command first and its guard after it, so the expected
    // text is the two joined in that order.
    Lines want = kShortExecute;
    want.insert(want.end(), kShortGuard.begin(), kShortGuard.end());
    EXPECT_EQ(lines(), want);
    EXPECT_TRUE(boxes().empty());
}

TEST_F(ExecuteTest, DeveloperRoutinesOfEveryModeInTheKefFlavour) {
    set_lib("kef");
    a.settings.G_AppType = "EU";
    // Asks for empty rows to be closed before the question is put. With both parts on the form
    // this also brings in the Wk_Tx variable.
    a.settings.G_NullDeUp = "1";
    // The third argument decides how the routine is called: "PP," gives Sample_Append(PP_Sample),
    // while the lone comma used for SelectE gives a call with empty brackets.
    add_routine("Sample", "Append", "PP,", "Sample_Append");
    add_routine("Sample", "SelectE", ",", "Sample_SelectE");
    add_routine("Sample", "Update", "PP,", "Sample_Update");
    XGenQnExecute(ctx);
    // Return codes 1000-1005 mean the same as 0-5 but leave the server check on. 1002 becomes 2
    // with .ServerCheck still 1000; a plain 2 stays 2 and .ServerCheck is set to False. Code 0,
    // also when it came as 1000, leaves the function with Cn_CuInit before QN_Term_Sample is
    // called.
    const auto call_block = [](const std::string& call) {
        return Lines{
            "      Wk_ReturnCd = " + call,
            "      .ServerCheck = 1000",
            "      If Wk_ReturnCd >= .ServerCheck And  Wk_ReturnCd <= .ServerCheck + 5 Then",
            "         Wk_ReturnCd = Wk_ReturnCd - .ServerCheck",
            "      Else",
            "         .ServerCheck = False",
            "      End If",
            "      QN_Execute_Sample = Cn_CuInit",
            "      If Wk_ReturnCd = 0 Then Exit Function",
            "      Call QN_Term_Sample",
        };
    };
    // Append and select share this dispatch and differ in the mode constant. Codes 2 and 4 make
    // the same call, and a code outside 1-4 initialises the whole form.
    const auto entry_dispatch = [](const std::string& mode) {
        return Lines{
            "      If Wk_ReturnCd = 1 Then",
            "         QN_Execute_Sample = QN_SelectCm_Sample(" + mode + ")",
            "      ElseIf Wk_ReturnCd = 2 Then",
            "         QN_Execute_Sample = QN_UpdateC_Sample(" + mode + ", .ServerCheck)",
            "      ElseIf Wk_ReturnCd = 3 Then",
            "         .InitValStatus = .Mode",
            "         QN_Execute_Sample = QN_Indicate_Sample(" + mode + ", .ServerCheck)",
            "      ElseIf Wk_ReturnCd = 4 Then",
            "         QN_Execute_Sample = QN_UpdateC_Sample(" + mode + ", .ServerCheck)",
            "      Else",
            "         .InitValStatus = .Mode",
            "         Call QN_InitValAll_Sample",
            "         QN_Execute_Sample = Cn_CuInit",
            "      End If",
        };
    };
    Lines want = {
        "Function QN_Execute_Sample() As Integer 'Generated.",
        "Dim Wk_ReturnCd As Integer",
        "Dim Wk_De As Integer",
        "Dim Wk_Tx As Integer",
        "   With PP_Sample",
    };
    const Lines got = lines();
    ASSERT_GE(got.size(), 5u);
    EXPECT_EQ(Lines(got.begin(), got.begin() + 5), want);
    // The line stands one later than in the short form, at 22 instead of 21, because of the added
    // Wk_Tx declaration.
    EXPECT_EQ(got[22], "   If QN_CompleteCheck(PP_Sample, False) > 0 Then QN_Execute_Sample = Cn_CuInCompletePx: Exit Function");

    // Append: the empty rows closed up (the cursor placed into the part of
    // each row for the call), the question, the routine and its code.
    want = {
        "   If .Mode = Cn_Mode1 Then",
        "   Wk_De = QN_ClearedDe(PP_Sample, -1)",
        "   If Wk_De >= 0 Then Wk_Tx = .Tx: .Tx = 3: Call QN_DeUp_Sample(Wk_De): .Tx = Wk_Tx: .ActiveDe = -1",
        "   Wk_De = QN_ClearedEDe(PP_Sample, -1)",
        "   If Wk_De >= 0 Then Wk_Tx = .Tx: .Tx = 13: Call QN_DeUp_Sample(Wk_De): .Tx = Wk_Tx: .ActiveEDe = -1",
        "      If QN_MsgLibrary(PP_Sample, \"Append\") Then QN_Execute_Sample = Cn_CuCurrent: Exit Function",
    };
    // The parts are appended in the order in which the generated lines run: first the call with
    // its code handling, then the dispatch on the code that remains.
    for (const Lines& part : {call_block("Sample_Append(PP_Sample)"), entry_dispatch("Cn_Mode1")})
        want.insert(want.end(), part.begin(), part.end());
    // The status text is set after the dispatch, so it applies whichever branch was taken, except
    // for code 0, which has left by then.
    want.push_back("      .ExMessage = (.TheStatusBar)");
    EXPECT_EQ(between("   If .Mode = Cn_Mode1 Then", "   ElseIf .Mode = Cn_Mode2 Then"), want);

    // Select: no status text.
    want = {
        "   ElseIf .Mode = Cn_Mode2 Then",
        "      If QN_MsgLibrary(PP_Sample, \"SelectE\") Then QN_Execute_Sample = Cn_CuCurrent: Exit Function",
    };
    for (const Lines& part : {call_block("Sample_SelectE()"), entry_dispatch("Cn_Mode2")})
        want.insert(want.end(), part.begin(), part.end());
    EXPECT_EQ(between("   ElseIf .Mode = Cn_Mode2 Then", "   ElseIf .Mode = Cn_Mode4 Then"), want);

    // Update: the rows closed at six blanks; codes 2 and 4 move on only
    // without the server check.
    want = {
        "   ElseIf .Mode = Cn_Mode4 Then",
        "      Wk_De = QN_ClearedDe(PP_Sample, -1)",
        "      If Wk_De >= 0 Then Wk_Tx = .Tx: .Tx = 3: Call QN_DeUp_Sample(Wk_De): .Tx = Wk_Tx: .ActiveDe = -1",
        "      Wk_De = QN_ClearedEDe(PP_Sample, -1)",
        "      If Wk_De >= 0 Then Wk_Tx = .Tx: .Tx = 13: Call QN_DeUp_Sample(Wk_De): .Tx = Wk_Tx: .ActiveEDe = -1",
        "      If .InitValStatus <> .Mode Then",
        "         If QN_MsgLibrary(PP_Sample, \"Update\") Then QN_Execute_Sample = Cn_CuCurrent: Exit Function",
        "      Else",
        "         If QN_MsgLibrary(PP_Sample, \"Update2\") Then QN_Execute_Sample = Cn_CuCurrent: Exit Function",
        "      End If",
    };
    // Update has its own dispatch: here codes 2 and 4 go to the next record and any other code
    // beyond 4 to append. The closing lines of the function are included because this is the last
    // mode.
    const Lines update_dispatch = {
        "      If Wk_ReturnCd = 1 Then",
        "         .InitValStatus = .Mode",
        "         QN_Execute_Sample = QN_SelectCm_Sample(Cn_Mode4)",
        "      ElseIf Wk_ReturnCd = 2 Then",
        "         If .ServerCheck = False Then QN_Execute_Sample = QN_NextCm_Sample(True)",
        "      ElseIf Wk_ReturnCd = 3 Then",
        "         .InitValStatus = .Mode",
        "         QN_Execute_Sample = QN_Indicate_Sample(Cn_Mode4, .ServerCheck)",
        "      ElseIf Wk_ReturnCd = 4 Then",
        "         If .ServerCheck = False Then QN_Execute_Sample = QN_NextCm_Sample(True)",
        "      Else",
        "         .InitValStatus = .Mode",
        "         QN_Execute_Sample = QN_AppendC_Sample(Cn_Mode4)",
        "      End If",
        "      .ExMessage = (.TheStatusBar)",
        "   End If",
        "   End With",
        "End Function",
        "",
    };
    for (const Lines& part : {call_block("Sample_Update(PP_Sample)"), update_dispatch})
        want.insert(want.end(), part.begin(), part.end());
    // The end line is the first line of the guard, so the slice also covers the blank line between
    // the two routines.
    EXPECT_EQ(between("   ElseIf .Mode = Cn_Mode4 Then", "Function QN_ExecuteX_Sample() As Integer 'Generated."), want);
}

TEST_F(ExecuteTest, RowClosingOfTheBodyAloneNeedsNoCursorMove) {
    a.settings.G_NullDeUp = "1";
    // Leaves the body as the one part with rows. The close routine then has no cursor test, so no
    // control has to be made current for it.
    no_controls(&analysis::FormState::G_EdC);
    XGenQnExecute(ctx);
    const Lines got = lines();
    // The variable would have no use without the cursor move, so its declaration must go too.
    EXPECT_EQ(std::count(got.begin(), got.end(), "Dim Wk_Tx As Integer"), 0);
    // The question line ends the slice and is not part of it, which leaves just the two closing
    // lines under the mode test.
    EXPECT_EQ(between("   If .Mode = Cn_Mode1 Then", "      If QN_MsgLibrary(PP_Sample, \"Append\") Then "
                                                      "QN_Execute_Sample = Cn_CuCurrent: Exit Function"),
              (Lines{
                  "   If .Mode = Cn_Mode1 Then",
                  "   Wk_De = QN_ClearedDe_Sample(-1)",
                  "   If Wk_De >= 0 Then Call QN_DeUp_Sample(Wk_De): .ActiveDe = -1",
              }));
}

TEST_F(ExecuteTest, EditionsAndCustomerSystemChangeTheirLines) {
    // A developer routine is needed here because the short form has no dispatch on return codes
    // that an edition could extend.
    add_routine("Sample", "Update", ",", "Sample_Update");
    // pqm: code 104 reloads the record.
    msg.shell.G_Spec = "pqm";
    XGenQnExecute(ctx);
    // The slice ends at the Else of the dispatch, so it shows that the branch for 104 comes after
    // the one for 4. Like code 4 it acts only while the server check is off.
    EXPECT_EQ(between("      ElseIf Wk_ReturnCd = 4 Then", "      Else"),
              (Lines{
                  "      ElseIf Wk_ReturnCd = 4 Then",
                  "         If .ServerCheck = False Then QN_Execute_Sample = QN_NextCm_Sample(True)",
                  "      ElseIf Wk_ReturnCd = 104 Then",
                  "         If .ServerCheck = False Then QN_Execute_Sample = QN_Current_Sample()",
              }));

    // The customer system goes back to select mode from display mode.
    clear_output();
    // The edition is taken back before the second run, so the changed line can be put down to the
    // customer setting alone.
    msg.shell.G_Spec = "";
    a.settings.G_SpecVarnok = true;
    XGenQnExecute(ctx);
    const Lines got = lines();
    ASSERT_GE(got.size(), 10u);
    // Index 9 is the action of mode 3 without a server check. The short form has
    // QN_NextCm_Sample(True) in this place.
    EXPECT_EQ(got[9], "         Wk_Int = QN_SelectCm_Sample(Cn_Mode3)");
    EXPECT_EQ(std::count(got.begin(), got.end(), "      ElseIf Wk_ReturnCd = 104 Then"), 0);
}

TEST_F(ExecuteTest, ConfirmationItemOfDzhSwitchesInputAndGivesSavedCodesBack) {
    add_routine("Sample", "Update", ",", "Sample_Update");
    msg.shell.G_Spec = "dzh";
    // Without the confirmation item in the first summary row: the usual lines.
    XGenQnExecute(ctx);
    // Two lines, the test and its single action, show that neither code 5 nor the loop over the
    // cells has been added.
    EXPECT_EQ(between("      ElseIf Wk_ReturnCd = 4 Then", "      Else").size(), 2u);

    clear_output();
    // The edition alone changed nothing above; this caption in the first summary row is what
    // switches the confirmation code on.
    set_cell("HD_Qty", 1, "確認指示区分");
    XGenQnExecute(ctx);
    // The generated lines repeat this cell member many times; the short name keeps the bit
    // operations below readable.
    const std::string c = "CP_Sample(Wk_Px1).InOutMode";
    // The low byte of the code is copied into bits 16-23. For &HFF that gives &H1FF00FF; the first
    // cell under code 4 then becomes &H1FF00F3, since 243 is &HF3, and other cells &H1FF0055. A
    // later run without the server check divides by 65536, takes the low byte and is back at &HFF.
    // The test against &H1000000 stops a second run from saving the changed code over the
    // original.
    EXPECT_EQ(
        between("      ElseIf Wk_ReturnCd = 4 Or Wk_ReturnCd = 5 Then", "      Else"),
        (Lines{
            "      ElseIf Wk_ReturnCd = 4 Or Wk_ReturnCd = 5 Then",
            "Dim Wk_Px1 As Integer",
            "Dim Wk_TxVariant",
            "         Wk_Px1 = 0",
            "         Do While Wk_Px1 < PP_Sample.PrpC",
            "            If .ServerCheck Then",
            // The cell's own code is kept once (bit 24 marks it kept).
            "               If " + c + " < &H1000000 Then " + c + " = (" + c + " And &HFFFF&) + &H1000000 + 65536 * (" + c +
                " And &HFF)",
            "               If Wk_Px1 = 0 And Wk_ReturnCd = 4 Then",
            "                  " + c + " = (" + c + " And &H1FFFF00) + 243 '3 * 64 + 3 * 16 + 3",
            "               Else",
            "                  " + c + " = " + c + " And &H1FFFF55",
            "               End If",
            // Only a kept code is given back, and the copy is used up.
            "            ElseIf " + c + " >= &H1000000 Then",
            "               " + c + " = (" + c + " And &HFF00&) + ((" + c + " \\ 65536) And &HFF)",
            "            End If",
            "            Wk_TxVariant = QN_TxVariant(PP_Sample, Wk_Px1)",
            "            If Not IsNull(Wk_TxVariant) Then",
            "               If CP_Sample(Wk_Px1).TypeA = Cn_OutputOnly Then",
            "               ElseIf CP_Sample(Wk_Px1).TypeA = Cn_OptionButtonH Or CP_Sample(Wk_Px1).TypeA = Cn_OptionButtonC "
            "Or CP_Sample(Wk_Px1).TypeA = Cn_CheckBox Then",
            "                  QN_Controls(PP_Sample.CtB + Wk_TxVariant).Enabled = (QN_GetInOutMode(" + c +
                ", PP_Sample.Mode) >= Cn_InOutMode2)",
            "               Else",
            "                  QN_Controls(PP_Sample.CtB + Wk_TxVariant).TabStop = (QN_GetInOutMode(" + c +
                ", PP_Sample.Mode) >= Cn_InOutMode2) And (QN_IsEnable(CP_Sample(Wk_Px1).BlockNo, "
                "PP_Sample.ActiveBlockNo))",
            "               End If",
            "            End If",
            "            Wk_Px1 = Wk_Px1 + 1",
            "         Loop",
        }));
}

TEST_F(ExecuteTest, GuardAsksGetEventAndRecalculatesWhatDerivesFromExecute) {
    // Registered under EXECUTE and not under the form, this routine is called by the guard and
    // decides whether QN_Execute_Sample runs at all.
    add_routine("EXECUTE", "GetEvent", ",", "Execute_GetEvent");
    add_routine("Amount", "Derived", ",", "Amount_Derived");
    set_flag("Amount", analysis::kFlagDerived);
    // The item has a Derived routine and the matching flag; this entry names EXECUTE as what it
    // derives from, which puts the recalculation into the guard.
    a.derivations.G_Derv = {"XX_EXECUTE,BD_Amount"};
    XGenQnExecute(ctx);
    // No generated line equals "(end)", so the slice runs to the end of the output. The
    // recalculation stands after the End If of the GetEvent test, so it also runs after a refusal,
    // and Executing is still True while it does.
    EXPECT_EQ(between("Function QN_ExecuteX_Sample() As Integer 'Generated.", "(end)"),
              (Lines{
                  "Function QN_ExecuteX_Sample() As Integer 'Generated.",
                  "Dim Wk_Cursor As Integer",
                  "   QN_ExecuteX_Sample = Cn_CuCurrent",
                  "   If PP_Sample.Executing = False Then",
                  "      PP_Sample.Executing = True",
                  // A refusal of the GetEvent routine leaves the cursor in place.
                  "      Wk_Cursor = Cn_CuCurrent",
                  "      If Execute_GetEvent() Then",
                  "      Wk_Cursor = QN_Execute_Sample()",
                  "   End If",
                  "   PP_Sample.DerivedOrigin = \"\"",
                  "   Call QN_RecalcBd_Sample",
                  "      QN_ExecuteX_Sample = Wk_Cursor",
                  "      PP_Sample.Executing = False",
                  "   End If",
                  "End Function",
                  "",
              }));
    // The box is advice and does not stop generation: the guard above contains the call to the
    // GetEvent routine.
    EXPECT_EQ(boxes(), Lines{"EXECUTE 高級イベントの処理は、普通 Append または Update 高級イベントルーチンで行うものです。"});
}

}  // namespace
}  // namespace korvale::generate::routines::testing
