// The commands on the shown record: Cancel, Current, DeleteCm and Hardcopy.
#include <gtest/gtest.h>

#include "generate/routines/routine_emitters.h"
#include "generate/routines/routine_fixture.h"
#include "generate/routines/section_form_fixture.h"

namespace korvale::generate::routines::testing {
namespace {

using Lines = std::vector<std::string>;

// Runs the emitters for four record commands and compares the Basic source they write, line by
// line, with the text expected. A test first prepares the analysis state in a (routines, controls,
// function keys, settings), calls an XGen function with ctx, then reads lines() for the generated
// code and boxes() and styles() for the messages raised on the way. The generated functions also
// depend on each other: Cancel calls Current in one mode and tests the InitValStatus that Current
// sets.
class RecordCommandTest : public PartFormTest {
protected:
    // Keeps the order in which the boxes were shown, and gives an empty vector when there were
    // none. Comparing the whole vector therefore also proves that no further box appeared.
    std::vector<int> styles() const {
        std::vector<int> got;
        for (const auto& b : msg.box.shown()) got.push_back(b.style);
        return got;
    }
};

TEST_F(RecordCommandTest, CurrentWithoutRoutineIsThreeLinesAndAdvice) {
    struct Case {
        const char* type;
        const char* message;
        int style;
    } cases[] = {
        {"E", "Current の処理を行う高級イベントルーチンが必要だと思われます。", 64},
        {"EU", "Current の処理を行う高級イベントルーチンが必要です。このままでは、動作が異常になります。", 16},
        {"I", "Current の処理を行う高級イベントルーチンが必要です。このままでは、動作が異常になります。", 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // The exact comparisons below allow one function and one box, so output left from the
        // previous type would fail them. The type is set after the reset and before the emitter
        // runs.
        fresh();
        a.settings.G_AppType = c.type;
        XGenQnCurrent(ctx);
        EXPECT_EQ(lines(), (Lines{"Function QN_Current_Sample() As Integer 'Generated.",
                                  "   QN_Current_Sample = Cn_CuInit", "End Function", ""}));
        EXPECT_EQ(boxes(), Lines{c.message});
        EXPECT_EQ(styles(), std::vector<int>{c.style});
    }
}

TEST_F(RecordCommandTest, CurrentLoadsTheRecordAndShowsIt) {
    // The third argument lists the parameters, each ended by a comma: PP becomes PP_Sample and Qty
    // becomes the value of its cell, CP_Sample(0).CuVal. The lone comma in the next test gives an
    // empty pair of brackets.
    add_routine("Sample", "Current", "PP,Qty,", "Sample_Current");
    // Shows up as the True argument of QN_InitValAll_Sample; the next test leaves this setting
    // alone and expects the call without an argument.
    a.settings.G_SprsHdClr = "1";
    XGenQnCurrent(ctx);
    // The routine's result goes to LastDe. At 0 the library's answer decides: False calls
    // QN_InitValAll_Sample again, True goes on to the same five calls that any other result
    // reaches directly. InitValStatus is then set to Mode, and that equality is what the generated
    // Cancel tests to see that nothing has to be discarded.
    EXPECT_EQ(lines(), (Lines{
                           "Function QN_Current_Sample() As Integer 'Generated.",
                           "   Call QN_InitValAll_Sample(True)",
                           "   PP_Sample.LastDe = Sample_Current(PP_Sample, CP_Sample(0).CuVal)",
                           "   If PP_Sample.LastDe = 0 Then",
                           "      If Not QN_MsgLibrary(PP_Sample, \"Current\") Then",
                           "         Call QN_InitValAll_Sample(True)",
                           "      Else",
                           "         Call QN_ScrlMax(PP_Sample)",
                           "         Call QN_EScrlMax(PP_Sample)",
                           "         Call QN_RecalcAll2_Sample",
                           "         Call QN_Scrl_Sample(PP_Sample.DspTopDe, True)",
                           "         Call QN_EScrl_Sample(PP_Sample.DspTopEDe, True)",
                           "      End If",
                           "   Else",
                           "      Call QN_ScrlMax(PP_Sample)",
                           "      Call QN_EScrlMax(PP_Sample)",
                           "      Call QN_RecalcAll2_Sample",
                           "      Call QN_Scrl_Sample(PP_Sample.DspTopDe, True)",
                           "      Call QN_EScrl_Sample(PP_Sample.DspTopEDe, True)",
                           "   End If",
                           "   PP_Sample.InitValStatus = PP_Sample.Mode",
                           "   QN_Current_Sample = Cn_CuInit",
                           "End Function",
                           "",
                       }));
    EXPECT_TRUE(boxes().empty());
}

TEST_F(RecordCommandTest, CustomerSystemCurrentAsksOnMinusOne) {
    add_routine("Sample", "Current", ",", "Sample_Current");
    a.settings.G_SpecVarnok = true;
    // Without controls in G_EdC the QN_EScrlMax and QN_EScrl calls drop out, and
    // QN_RecalcAll_Sample takes the place of QN_RecalcAll2_Sample.
    no_controls(&analysis::FormState::G_EdC);
    XGenQnCurrent(ctx);
    // Traced for -1: the library's answer is kept in Wk_Bool, LastDe becomes 0, and the second If
    // uses that answer. For 0, Wk_Bool is True and nothing is asked. The ElseIf matters: a
    // separate If would see the LastDe just set to 0 and overwrite the answer. A result such as 5
    // goes straight to the last Else.
    EXPECT_EQ(lines(), (Lines{
                           "Function QN_Current_Sample() As Integer 'Generated.",
                           "   Call QN_InitValAll_Sample",
                           "   PP_Sample.LastDe = Sample_Current()",
                           "   If PP_Sample.LastDe = -1 Then",
                           "      Wk_Bool = QN_MsgLibrary(PP_Sample, \"Current\")",
                           "      PP_Sample.LastDe = 0",
                           "      PP_Sample.LastReadDe = 0",
                           "   ElseIf PP_Sample.LastDe = 0 Then",
                           "      Wk_Bool = True",
                           "   End If",
                           "   If PP_Sample.LastDe = 0 Then",
                           "      If Not Wk_Bool Then",
                           "         Call QN_InitValAll_Sample",
                           "      Else",
                           "         Call QN_ScrlMax(PP_Sample)",
                           "         Call QN_RecalcAll_Sample",
                           "         Call QN_Scrl_Sample(PP_Sample.DspTopDe, True)",
                           "      End If",
                           "   Else",
                           "      Call QN_ScrlMax(PP_Sample)",
                           "      Call QN_RecalcAll_Sample",
                           "      Call QN_Scrl_Sample(PP_Sample.DspTopDe, True)",
                           "   End If",
                           "   PP_Sample.InitValStatus = PP_Sample.Mode",
                           "   QN_Current_Sample = Cn_CuInit",
                           "End Function",
                           "",
                       }));
}

TEST_F(RecordCommandTest, CancelDiscardsByModeAndLeavesDisplayModeWithTheCursorInPlace) {
    // A control or a function key naming the command is needed before anything is written;
    // CancelVariants takes the other route, through G_FuncKey.
    add_control("CM_Cancel", "COMMANDBUTTON");
    XGenQnCancel(ctx);
    // Here True from QN_MsgLibrary stops the command, the reverse of its use in Current. After
    // that the mode decides: Cn_Mode1 and Cn_Mode2 reset the values, Cn_Mode1 also empties both
    // status bars, Cn_Mode4 reads the record again through QN_Current_Sample, and any other mode
    // returns Cn_CuCurrent and changes nothing.
    EXPECT_EQ(lines(),
              (Lines{
                  "Function QN_Cancel_Sample() As Integer 'Generated.",
                  "   If PP_Sample.InitValStatus = PP_Sample.Mode Then Beep: QN_Cancel_Sample = Cn_CuCurrent: Exit Function",
                  "   If QN_MsgLibrary(PP_Sample, \"Cancel\") Then QN_Cancel_Sample = Cn_CuCurrent: Exit Function",
                  "   If PP_Sample.Mode = Cn_Mode1 Then",
                  "      Call QN_InitValAll_Sample",
                  "      QN_StatusCodeBar(PP_Sample.ScX) = \"\"",
                  "      QN_StatusBar(PP_Sample.ScX) = \"\"",
                  "      QN_Cancel_Sample = Cn_CuInit",
                  "   ElseIf PP_Sample.Mode = Cn_Mode2 Then",
                  "      Call QN_InitValAll_Sample",
                  "      QN_Cancel_Sample = Cn_CuInit",
                  "   ElseIf PP_Sample.Mode = Cn_Mode4 Then",
                  "      Wk_Int = QN_Current_Sample()",
                  "      QN_Cancel_Sample = Cn_CuInit",
                  "   Else",
                  "      QN_Cancel_Sample = Cn_CuCurrent",
                  "   End If",
                  "End Function",
                  "",
              }));
}

// Covers what may differ near the top of Cancel: how the status line is emptied, and whether the
// opening InitValStatus test is there. Only that stretch is compared, since the mode branches are
// checked in full above.
TEST_F(RecordCommandTest, CancelVariants) {
    struct Case {
        const char* what;
        const char* lib;
        const char* status_kind;
        bool varnok;
        Lines want;  // lines 2 to 7
    } cases[] = {
        {"kef, text box", "kef", "TEXTBOX", false,
         {"   If PP_Sample.InitValStatus = PP_Sample.Mode Then Beep: QN_Cancel_Sample = Cn_CuCurrent: Exit Function",
          "   If QN_MsgLibrary(PP_Sample, \"Cancel\") Then QN_Cancel_Sample = Cn_CuCurrent: Exit Function",
          "   If PP_Sample.Mode = Cn_Mode1 Then", "      Call QN_InitValAll_Sample",
          "      PP_Sample.TheStatusBar.Text = \"\"", "      QN_Cancel_Sample = Cn_CuInit"}},
        {"kef, label", "kef", "LABEL", false,
         {"   If PP_Sample.InitValStatus = PP_Sample.Mode Then Beep: QN_Cancel_Sample = Cn_CuCurrent: Exit Function",
          "   If QN_MsgLibrary(PP_Sample, \"Cancel\") Then QN_Cancel_Sample = Cn_CuCurrent: Exit Function",
          "   If PP_Sample.Mode = Cn_Mode1 Then", "      Call QN_InitValAll_Sample",
          "      PP_Sample.TheStatusBar.Caption = \"\"", "      QN_Cancel_Sample = Cn_CuInit"}},
        {"no status line, customer system", "old", "", true,
         {"   If QN_MsgLibrary(PP_Sample, \"Cancel\") Then QN_Cancel_Sample = Cn_CuCurrent: Exit Function",
          "   If PP_Sample.Mode = Cn_Mode1 Then", "      Call QN_InitValAll_Sample", "      QN_Cancel_Sample = Cn_CuInit",
          "   ElseIf PP_Sample.Mode = Cn_Mode2 Then", "      Call QN_InitValAll_Sample"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        a.keys.G_FuncKey[5] = "Cancel";
        set_lib(c.lib);
        // With the kef library the kind picks the property to empty, Text for a text box and
        // Caption for a label. The case with an empty kind expects no such line at all.
        ctx.g.controls.G_StatusBarKind = c.status_kind;
        // When true, the line with Beep is left out, so the same six-line window reaches further
        // down, as far as the reset in the Cn_Mode2 branch.
        a.settings.G_SpecVarnok = c.varnok;
        XGenQnCancel(ctx);
        const Lines got = lines();
        // Must stop the test when it fails, because the slice below would otherwise run past the
        // end of the vector.
        ASSERT_GE(got.size(), 7u);
        EXPECT_EQ(Lines(got.begin() + 1, got.begin() + 7), c.want);
    }
}

// The registered Delete routine makes the difference here: DeleteCm reports that the routine will
// not be called, while Cancel and Hardcopy, equally without control or key, stay silent. Hence
// exactly one box after three calls.
TEST_F(RecordCommandTest, CommandsWithoutControlOrKeyAreNotWritten) {
    add_routine("Sample", "Delete", ",", "Sample_Delete");
    XGenQnCancel(ctx);
    XGenQnDeleteCm(ctx);
    XGenQnHardcopy(ctx);
    EXPECT_TRUE(lines().empty());
    EXPECT_EQ(boxes(), Lines{"DeleteCm に関する指示コントロールがないので、DeleteCm 高級イベントルーチンは呼出されません。"});
    EXPECT_EQ(styles(), std::vector<int>{64});
}

TEST_F(RecordCommandTest, DeleteHandsOverByTheDevelopersCode) {
    add_control("MN_DeleteCm", "MENU");
    add_routine("Sample", "Delete", "PP,", "Sample_Delete");
    // Builds the whole expected function, with the answer to return code 2 as the one part that
    // varies. Codes 0 to 4 each have a branch; any other value, such as 5 or -1, ends in
    // QN_AppendC_Sample. Below Cn_Mode3 the routine is not called and the command only beeps.
    const auto delete_lines = [](const std::string& code2) {
        return Lines{
            "Function QN_DeleteCm_Sample() As Integer 'Generated.",
            "Dim Wk_ReturnCd As Integer",
            "   If PP_Sample.Mode >= Cn_Mode3 Then",
            "      If QN_MsgLibrary(PP_Sample, \"DeleteCm\") Then QN_DeleteCm_Sample = Cn_CuCurrent: Exit Function",
            "      Wk_ReturnCd = Sample_Delete(PP_Sample)",
            "      If Wk_ReturnCd = 0 Then",
            "         QN_DeleteCm_Sample = Cn_CuCurrent",
            "      ElseIf Wk_ReturnCd = 1 Then",
            "         QN_DeleteCm_Sample = QN_SelectCm_Sample(PP_Sample.Mode)",
            "      ElseIf Wk_ReturnCd = 2 Then",
            "         QN_DeleteCm_Sample = " + code2,
            "      ElseIf Wk_ReturnCd = 3 Then",
            "         QN_DeleteCm_Sample = QN_Indicate_Sample(PP_Sample.Mode, True)",
            "      ElseIf Wk_ReturnCd = 4 Then",
            "         QN_DeleteCm_Sample = QN_NextCm_Sample(False)",
            "      Else",
            "         QN_DeleteCm_Sample = QN_AppendC_Sample(PP_Sample.Mode)",
            "      End If",
            "   Else",
            "      Beep",
            "      QN_DeleteCm_Sample = Cn_CuCurrent",
            "   End If",
            "End Function",
            "",
        };
    };
    XGenQnDeleteCm(ctx);
    EXPECT_EQ(lines(), delete_lines("QN_Indicate_Sample(PP_Sample.Mode, True)"));
    // Drops the first run's text but has to leave the control and the routine registered, as the
    // second run needs both to write the full function again.
    clear_output();
    // Type EU changes code 2 from QN_Indicate_Sample to QN_NextCm_Sample(False), the same call
    // that code 4 makes.
    a.settings.G_AppType = "EU";
    XGenQnDeleteCm(ctx);
    EXPECT_EQ(lines(), delete_lines("QN_NextCm_Sample(False)"));
    EXPECT_TRUE(boxes().empty());
}

// The reverse of the test with a routine but no control: the function is written and still asks
// the library, but both answers lead to Cn_CuCurrent, and a box with style 48 asks for the Delete
// routine.
TEST_F(RecordCommandTest, DeleteWithoutRoutineOnlyRefuses) {
    add_control("CM_DeleteCm", "COMMANDBUTTON");
    XGenQnDeleteCm(ctx);
    EXPECT_EQ(lines(),
              (Lines{
                  "Function QN_DeleteCm_Sample() As Integer 'Generated.",
                  "Dim Wk_ReturnCd As Integer",
                  "   If PP_Sample.Mode >= Cn_Mode3 Then",
                  "      If QN_MsgLibrary(PP_Sample, \"DeleteCm\") Then QN_DeleteCm_Sample = Cn_CuCurrent: Exit Function",
                  "      QN_DeleteCm_Sample = Cn_CuCurrent",
                  "   End If",
                  "End Function",
                  "",
              }));
    EXPECT_EQ(boxes(), Lines{"DeleteCm の処理を行う高級イベントルーチン Delete が必要です。"});
    EXPECT_EQ(styles(), std::vector<int>{48});
}

TEST_F(RecordCommandTest, HardcopyPrintsTheForm) {
    // Written in lower case on purpose of the comparison: the command is found whatever its case,
    // while the generated names keep the spelling Hardcopy.
    a.keys.G_FuncKey[20] = "hardcopy";
    // The form is addressed by this reference for MousePointer and PrintForm, whereas the other
    // lines go on using PP_Sample.
    a.form.G_FormRef = "RF_Sample";
    XGenQnHardcopy(ctx);
    // On Error Resume Next lets the code run on after a failed PrintForm, so the pointer is put
    // back to 1 in either case. Err keeps its value across that assignment and can be tested
    // afterwards. On Error GoTo 0 must come after the test, because it clears Err.
    EXPECT_EQ(lines(),
              (Lines{
                  "Function QN_Hardcopy_Sample() As Integer 'Generated.",
                  "   If QN_MsgLibrary(PP_Sample, \"Hardcopy\") Then QN_Hardcopy_Sample = Cn_CuCurrent: Exit Function",
                  "   On Error Resume Next",
                  "   DoEvents",
                  "   RF_Sample.MousePointer = 11",
                  "   RF_Sample.PrintForm",
                  "   RF_Sample.MousePointer = 1",
                  "   If Err <> 0 Then",
                  "      If QN_MsgLibrary(PP_Sample, \"HardcopyError\") Then QN_Hardcopy_Sample = Cn_CuCurrent: Exit Function",
                  "   End If",
                  "   On Error GoTo 0",
                  "   QN_Hardcopy_Sample = Cn_CuCurrent",
                  "End Function",
                  "",
              }));
}

}  // namespace
}  // namespace korvale::generate::routines::testing
