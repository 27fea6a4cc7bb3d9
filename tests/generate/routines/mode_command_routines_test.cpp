// The routines that change a screen's data mode: append, select, display,
// update and the deferred change.
#include <gtest/gtest.h>

#include "generate/routines/routine_emitters.h"
#include "generate/routines/routine_fixture.h"

namespace korvale::generate::routines::testing {
namespace {

using Lines = std::vector<std::string>;

// Flattens the parts in the order given, so an expected text can mix literal blocks with lines
// built by helpers.
Lines join(std::initializer_list<Lines> parts) {
    Lines all;
    for (const Lines& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

class ModeCommandTest : public RoutineTest {};

// QN_Indicate_ and QN_UpdateC_ without the developer's routine: they differ
// in name, message key and mode.
Lines entering_short(const std::string& word, const std::string& mode) {
    // A Visual Basic function returns by assigning to its own name, so this string serves both the
    // head and the assignments of Cn_CuCurrent and Cn_CuInit.
    const std::string self = "QN_" + word + "_Sample";
    // Pm_NextRec carries three requests. 1000 skips the question and recalculates the screen, True
    // (-1 in Visual Basic) calls for the next record and False (0) for the current one; another
    // number does none of these. Mode is compared with ChOprtMode to see whether the change took
    // effect, and if not, Pm_ExMode is put back. Clearing ChOprtMode last matters, since the
    // question is only put while it is 0.
    return {
        "Function " + self + "(ByVal Pm_ExMode As Integer, ByVal Pm_NextRec as Integer) As Integer 'Generated.",
        "   If PP_Sample.Mode <> Cn_Mode2 And PP_Sample.InitValStatus <> PP_Sample.Mode And Pm_NextRec <> 1000 Then",
        "      If PP_Sample.ChOprtMode = 0 Then",
        "         If QN_MsgLibrary(PP_Sample, \"" + word + "\") Then " + self + " = Cn_CuCurrent: Exit Function",
        "      End If",
        "   End If",
        "   PP_Sample.ChOprtMode = " + mode,
        "   Call QN_ModeChange_Sample(PP_Sample.ChOprtMode)",
        "   If PP_Sample.Mode = PP_Sample.ChOprtMode Then",
        "      If Pm_NextRec = 1000 Then",
        "         Call QN_RecalcAll_Sample",
        "      ElseIf Pm_NextRec = True Then",
        "         Wk_Int = QN_NextCm_Sample(False)",
        "      ElseIf Pm_NextRec = False Then",
        "         Wk_Int = QN_Current_Sample()",
        "      End If",
        "      PP_Sample.InitValStatus = PP_Sample.Mode",
        "      " + self + " = Cn_CuInit",
        "   Else",
        "      Call QN_ModeChange_Sample(Pm_ExMode)",
        "      " + self + " = Cn_CuCurrent",
        "   End If",
        "   PP_Sample.ChOprtMode = 0",
        "End Function",
        "",
    };
}

TEST_F(ModeCommandTest, WithoutDeveloperRoutinesEachRoutineHasItsShortForm) {
    XGenQnAppendC(ctx);
    XGenQnIndicate(ctx);
    XGenQnLater(ctx);
    XGenQnSelectCm(ctx);
    XGenQnUpdateC(ctx);
    // Append asks only when leaving Cn_Mode4 with InitValStatus out of step with Mode, while
    // Indicate and UpdateC ask in modes other than Cn_Mode2. With no developer routine to refuse
    // the change, the text goes straight to Cn_Mode1, resets the items and answers Cn_CuInit.
    const Lines append = {
        "Function QN_AppendC_Sample(ByVal Pm_ExMode As Integer, Optional ByVal Pm_Current) As Integer 'Generated.",
        "   If PP_Sample.Mode = Cn_Mode4 And PP_Sample.InitValStatus <> PP_Sample.Mode Then",
        "      If PP_Sample.ChOprtMode = 0 Then",
        "         If QN_MsgLibrary(PP_Sample, \"AppendC\") Then QN_AppendC_Sample = Cn_CuCurrent: Exit Function",
        "      End If",
        "   End If",
        "   PP_Sample.ChOprtMode = Cn_Mode1",
        "   Call QN_ModeChange_Sample(Cn_Mode1)",
        "   Call QN_InitValAll_Sample",
        "   PP_Sample.InitValStatus = PP_Sample.Mode",
        "   QN_AppendC_Sample = Cn_CuInit",
        "   PP_Sample.ChOprtMode = 0",
        "End Function",
        "",
    };
    // ChOprtMode holds the postponed mode and selects the call. Cn_Mode15, for example, becomes an
    // append with a second argument, which makes IsMissing(Pm_Current) false in the long form of
    // QN_AppendC_. While the value is non-zero it also keeps the called routine from asking. It is
    // reset after the Select, so an unlisted value does not linger.
    const Lines later = {
        "Sub QN_Later_Sample() 'Generated.",
        "   Select Case PP_Sample.ChOprtMode",
        "      Case Cn_Mode1",
        "         If PP_Sample.Mode <> Cn_Mode1 Then Wk_Int = QN_AppendC_Sample(PP_Sample.Mode)",
        "      Case Cn_Mode15",
        "         Wk_Int = QN_AppendC_Sample(PP_Sample.Mode, True)",
        "      Case Cn_Mode2",
        "         Wk_Int = QN_SelectCm_Sample(PP_Sample.Mode)",
        "      Case Cn_Mode3",
        "         Wk_Int = QN_Indicate_Sample(PP_Sample.Mode, False)",
        "      Case Cn_Mode4",
        "         Wk_Int = QN_UpdateC_Sample(PP_Sample.Mode, False)",
        "   End Select",
        "   PP_Sample.ChOprtMode = 0",
        "End Sub",
        "",
    };
    // Selecting while already in Cn_Mode2 returns at once. Otherwise ChOprtMode is set before the
    // hand-over, and a non-zero value there stops QN_Indicate_ from asking a second question after
    // this one.
    const Lines select = {
        "Function QN_SelectCm_Sample(ByVal Pm_ExMode As Integer) As Integer 'Generated.",
        "Dim Wk_ReturnCd As Integer",
        "   If PP_Sample.Mode = Cn_Mode2 Then QN_SelectCm_Sample = Cn_CuCurrent: Exit Function",
        "   If PP_Sample.InitValStatus <> PP_Sample.Mode Then",
        "      If PP_Sample.ChOprtMode = 0 Then",
        "         If QN_MsgLibrary(PP_Sample, \"SelectCm\") Then QN_SelectCm_Sample = Cn_CuCurrent: Exit Function",
        "      End If",
        "   End If",
        "   PP_Sample.ChOprtMode = Cn_Mode2",
        "   QN_SelectCm_Sample = QN_Indicate_Sample(Pm_ExMode, False)",
        "   PP_Sample.ChOprtMode = 0",
        "End Function",
        "",
    };
    EXPECT_EQ(lines(), join({append, entering_short("Indicate", "Cn_Mode3"), later, select,
                             entering_short("UpdateC", "Cn_Mode4")}));
    // Nothing to report: a missing routine only selects the short form.
    EXPECT_TRUE(boxes().empty());
}

// Pins how the developer's answer steers the text: a true AppendC or UpdateC lets the mode change
// go on, a false one restores Pm_ExMode, and Select returns a code that picks the next command.
TEST_F(ModeCommandTest, DeveloperRoutinesDecideTheModeChange) {
    // The third argument is the parameter list with a comma after each name. "PP," is written as
    // PP_Sample in the call, "CD_ERROR," as Ck_Error and a lone "," as empty parentheses.
    add_routine("Sample", "AppendC", "PP,", "Sample_AppendC");
    add_routine("Sample", "Indicate", ",", "Sample_Indicate");
    add_routine("Sample", "UpdateC", "CD_ERROR,", "Sample_UpdateC");
    // UpdateE gets no function of its own in this test. Its call is placed inside QN_UpdateC_,
    // after the success and refusal branches have met, so it runs for both outcomes but not after
    // an early exit at the question. Code becomes CP_Sample(0).CuVal, the value of cell 0.
    add_routine("Sample", "UpdateE", "PP,Code,", "Sample_UpdateE");
    // A Select routine replaces the direct hand-over with a chain on Wk_ReturnCd: 0 stays, 1
    // enters Cn_Mode2 and resets the items, 3 goes to Indicate, 4 to UpdateC and 15 to append with
    // True. Code 2 depends on the application type, and a value outside the list falls to a plain
    // append.
    add_routine("Sample", "Select", "PP,", "Sample_Select");
    XGenQnAppendC(ctx);
    XGenQnSelectCm(ctx);
    XGenQnUpdateC(ctx);
    // The question is the same as in the short form. It stands before ChOprtMode is set and before
    // the developer's routine is called, so an exit here has nothing to undo.
    const Lines confirm_update = {
        "   If PP_Sample.Mode <> Cn_Mode2 And PP_Sample.InitValStatus <> PP_Sample.Mode And Pm_NextRec <> 1000 Then",
        "      If PP_Sample.ChOprtMode = 0 Then",
        "         If QN_MsgLibrary(PP_Sample, \"UpdateC\") Then QN_UpdateC_Sample = Cn_CuCurrent: Exit Function",
        "      End If",
        "   End If",
    };
    // Adjacent literals without a comma between them form one expected line; a comma there would
    // split it in two. In QN_UpdateC_ the block known from the short form sits three blanks
    // deeper, under the developer's If.
    EXPECT_EQ(lines(),
              join({{
                        "Function QN_AppendC_Sample(ByVal Pm_ExMode As Integer, Optional ByVal Pm_Current) As Integer "
                        "'Generated.",
                        "   If PP_Sample.Mode = Cn_Mode4 And PP_Sample.InitValStatus <> PP_Sample.Mode Then",
                        "      If PP_Sample.ChOprtMode = 0 Then",
                        "         If QN_MsgLibrary(PP_Sample, \"AppendC\") Then QN_AppendC_Sample = Cn_CuCurrent: Exit "
                        "Function",
                        "      End If",
                        "   End If",
                        "   PP_Sample.ChOprtMode = Cn_Mode1",
                        "   If Sample_AppendC(PP_Sample) Then",
                        "      Call QN_ModeChange_Sample(Cn_Mode1)",
                        "      If IsMissing(Pm_Current) Then",
                        "         Call QN_InitValAll_Sample",
                        "      Else",
                        "         Wk_Int = QN_Current_Sample()",
                        "      End If",
                        "      PP_Sample.InitValStatus = PP_Sample.Mode",
                        "      QN_AppendC_Sample = Cn_CuInit",
                        "   Else",
                        "      Call QN_ModeChange_Sample(Pm_ExMode)",
                        "      QN_AppendC_Sample = Cn_CuCurrent",
                        "   End If",
                        "   PP_Sample.ChOprtMode = 0",
                        "End Function",
                        "",
                        "Function QN_SelectCm_Sample(ByVal Pm_ExMode As Integer) As Integer 'Generated.",
                        "Dim Wk_ReturnCd As Integer",
                        "   If PP_Sample.Mode = Cn_Mode2 Then QN_SelectCm_Sample = Cn_CuCurrent: Exit Function",
                        "   If PP_Sample.InitValStatus <> PP_Sample.Mode Then",
                        "      If PP_Sample.ChOprtMode = 0 Then",
                        "         If QN_MsgLibrary(PP_Sample, \"SelectCm\") Then QN_SelectCm_Sample = Cn_CuCurrent: Exit "
                        "Function",
                        "      End If",
                        "   End If",
                        "   Wk_ReturnCd = Sample_Select(PP_Sample)",
                        "   If Wk_ReturnCd = 0 Then",
                        "      PP_Sample.NeglectLostFocusCheck = True",
                        "      QN_SelectCm_Sample = Cn_CuCurrent",
                        "      PP_Sample.NeglectLostFocusCheck = False",
                        "   ElseIf Wk_ReturnCd = 1 Then",
                        "      PP_Sample.ChOprtMode = Cn_Mode2",
                        "      Call QN_ModeChange_Sample(Cn_Mode2)",
                        "      Call QN_InitValAll_Sample",
                        "      QN_SelectCm_Sample = Cn_CuInit",
                        "   ElseIf Wk_ReturnCd = 2 Then",
                        "      QN_SelectCm_Sample = QN_Indicate_Sample(Pm_ExMode, False)",
                        "   ElseIf Wk_ReturnCd = 3 Then",
                        "      QN_SelectCm_Sample = QN_Indicate_Sample(Pm_ExMode, False)",
                        "   ElseIf Wk_ReturnCd = 4 Then",
                        "      QN_SelectCm_Sample = QN_UpdateC_Sample(Pm_ExMode, False)",
                        "   ElseIf Wk_ReturnCd = 15 Then",
                        "      QN_SelectCm_Sample = QN_AppendC_Sample(Pm_ExMode, True)",
                        "   Else",
                        "      QN_SelectCm_Sample = QN_AppendC_Sample(Pm_ExMode)",
                        "   End If",
                        "   PP_Sample.ChOprtMode = 0",
                        "End Function",
                        "",
                        "Function QN_UpdateC_Sample(ByVal Pm_ExMode As Integer, ByVal Pm_NextRec as Integer) As Integer "
                        "'Generated.",
                    },
                    confirm_update,
                    {
                        "   PP_Sample.ChOprtMode = Cn_Mode4",
                        "   If Sample_UpdateC(Ck_Error) Then",
                        "      Call QN_ModeChange_Sample(PP_Sample.ChOprtMode)",
                        "      If PP_Sample.Mode = PP_Sample.ChOprtMode Then",
                        "         If Pm_NextRec = 1000 Then",
                        "            Call QN_RecalcAll_Sample",
                        "         ElseIf Pm_NextRec = True Then",
                        "            Wk_Int = QN_NextCm_Sample(False)",
                        "         ElseIf Pm_NextRec = False Then",
                        "            Wk_Int = QN_Current_Sample()",
                        "         End If",
                        "         PP_Sample.InitValStatus = PP_Sample.Mode",
                        "         QN_UpdateC_Sample = Cn_CuInit",
                        "      Else",
                        "         Call QN_ModeChange_Sample(Pm_ExMode)",
                        "         QN_UpdateC_Sample = Cn_CuCurrent",
                        "      End If",
                        "   Else",
                        "      Call QN_ModeChange_Sample(Pm_ExMode)",
                        "      QN_UpdateC_Sample = Cn_CuCurrent",
                        "   End If",
                        "   Wk_Var = Sample_UpdateE(PP_Sample, CP_Sample(0).CuVal)",
                        "   PP_Sample.ChOprtMode = 0",
                        "End Function",
                        "",
                    }}));

    // The Indicate routine wraps the same block; the UpdateE call is only
    // Update's.
    clear_output();
    // The registrations outlast clear_output, so Indicate is still found. Its text has the head at
    // index 0, the question at 1 to 5 and the ChOprtMode assignment at 6, which puts the
    // developer's call at 7.
    XGenQnIndicate(ctx);
    const Lines got = lines();
    ASSERT_GE(got.size(), 9u);
    EXPECT_EQ(got[7], "   If Sample_Indicate() Then");
    EXPECT_EQ(got[8], "      Call QN_ModeChange_Sample(PP_Sample.ChOprtMode)");
    // Sample_UpdateE is still registered here, so its absence comes from the Indicate emitter and
    // not from a lack of the routine.
    for (const std::string& line : got) EXPECT_EQ(line.find("UpdateE"), std::string::npos) << line;
}

TEST_F(ModeCommandTest, ApplicationTypeChoosesTheRoutineOfCodeTwo) {
    struct Case {
        const char* type;
        const char* target;
    } cases[] = {{"E", "QN_Indicate_Sample"}, {"I", "QN_Indicate_Sample"}, {"EU", "QN_UpdateC_Sample"},
                 {"U", "QN_UpdateC_Sample"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        a.settings.G_AppType = c.type;
        // Without a Select routine: the direct hand-over.
        clear_output();
        XGenQnSelectCm(ctx);
        Lines got = lines();
        // The short text has 13 lines counting the empty one at the end; index 8 sets ChOprtMode
        // and index 9 is the hand-over.
        ASSERT_EQ(got.size(), 13u);
        EXPECT_EQ(got[9], std::string("   QN_SelectCm_Sample = ") + c.target + "(Pm_ExMode, False)");
    }
    // With one: only the code-2 line changes; codes 3 and 4 stay.
    add_routine("Sample", "Select", ",", "Sample_Select");
    // U is used because its target, UpdateC, differs from the Indicate that code 2 gave in the
    // test above, so index 19 shows that the setting is read.
    a.settings.G_AppType = "U";
    clear_output();
    XGenQnSelectCm(ctx);
    const Lines got = lines();
    ASSERT_GE(got.size(), 24u);
    EXPECT_EQ(got[19], "      QN_SelectCm_Sample = QN_UpdateC_Sample(Pm_ExMode, False)");
    EXPECT_EQ(got[21], "      QN_SelectCm_Sample = QN_Indicate_Sample(Pm_ExMode, False)");
    EXPECT_EQ(got[23], "      QN_SelectCm_Sample = QN_UpdateC_Sample(Pm_ExMode, False)");
}

// With the kef library the mode change goes to QN_ModeChange, which takes PP_Sample as its first
// argument, instead of QN_ModeChange_Sample with the mode alone.
TEST_F(ModeCommandTest, KefFlavourCallsTheFrameworkModeChange) {
    set_lib("kef");
    add_routine("Sample", "AppendC", ",", "Sample_AppendC");
    XGenQnAppendC(ctx);
    XGenQnIndicate(ctx);
    XGenQnSelectCm(ctx);
    Lines mode_changes;
    // The search text is a prefix of both spellings, so a leftover QN_ModeChange_Sample call would
    // also be collected and break the comparison.
    for (const std::string& line : lines())
        if (line.find("QN_ModeChange") != std::string::npos) mode_changes.push_back(line);
    // The first pair is append's success and refusal, present because AppendC has a developer
    // routine. The second pair is Indicate's short form. Select adds none, as its short form
    // leaves the change to Indicate.
    EXPECT_EQ(mode_changes, (Lines{
                                "      Call QN_ModeChange(PP_Sample, Cn_Mode1)",
                                "      Call QN_ModeChange(PP_Sample, Pm_ExMode)",
                                "   Call QN_ModeChange(PP_Sample, PP_Sample.ChOprtMode)",
                                "      Call QN_ModeChange(PP_Sample, Pm_ExMode)",
                            }));
}

// Both option button classes count. The frame name comes from the control name, with FM_ for the
// part prefix and the rest in capitals: HD_Sex gives FM_SEX.
TEST_F(ModeCommandTest, OptionButtonFramesAreRepaintedAfterTheChange) {
    add_control("HD_Sex", "OPTIONBUTTON");
    add_control("HD_Sex", "OPTIONBUTTON");  // a control array: one line
    add_control("BD_Kind", "SSOPTION");
    XGenQnAppendC(ctx);
    const Lines got = lines();
    ASSERT_GE(got.size(), 5u);
    // The repaint stands between the reset of ChOprtMode and End Function, so an early exit at the
    // question skips it. KIND comes before SEX although it was added last.
    EXPECT_EQ(Lines(got.end() - 5, got.end()), (Lines{
                                                   "   PP_Sample.ChOprtMode = 0",
                                                   "   FR_Sample!FM_KIND.Refresh",
                                                   "   FR_Sample!FM_SEX.Refresh",
                                                   "End Function",
                                                   "",
                                               }));
    clear_output();
    XGenQnSelectCm(ctx);
    for (const std::string& line : lines()) EXPECT_EQ(line.find(".Refresh"), std::string::npos) << line;
}

// Sixty arguments make a call of about 740 characters, so it cannot stay below the 500 checked
// here unless it is continued.
TEST_F(ModeCommandTest, LongCallIsBrokenAndTheOtherLinesAreNot) {
    std::string params;
    for (int k = 0; k < 60; ++k) params += "PM_Argument" + std::to_string(k) + ",";
    add_routine("Sample", "Select", params, "Sample_Select");
    XGenQnSelectCm(ctx);
    const Lines got = lines();
    ASSERT_GE(got.size(), 10u);
    // A match with rfind at position 0 is a prefix test. The argument names appear in the call
    // without their PM_.
    EXPECT_EQ(got[8].rfind("   Wk_ReturnCd = Sample_Select(Argument0, ", 0), 0u) << got[8];
    EXPECT_EQ(got[8].substr(got[8].size() - 2), " _");
    std::size_t continued = 0;
    for (const std::string& line : got) {
        EXPECT_LT(line.size(), 500u);
        // The length is tested first because size() - 2 wraps round on the empty last line, and
        // substr would throw.
        if (line.size() >= 2 && line.substr(line.size() - 2) == " _") ++continued;
    }
    EXPECT_GE(continued, 1u);
}

}  // namespace
}  // namespace korvale::generate::routines::testing
