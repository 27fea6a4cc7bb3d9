// The function-key routine of the screen library: the developer's key
// routines, the keys the summary table assigns commands to, the commands'
// branches, and the item-record copy routine of the record style.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "form_gen_fixture.h"
#include "generate/form/library_routines.h"

namespace korvale::generate::form {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

using Lines = std::vector<std::string>;

// The six opening lines shared by every record-style routine in these tests. The closing "If False
// Then" opens a chain in which nothing has matched yet, so each key can be written uniformly as an
// ElseIf, whichever key happens to come first. Wk_Cursor starts at Cn_CuCurrent, which later code
// reads as "no cursor move wanted".
const Lines kHead = {
    "Static Function QN_FuncKey_Order(ByVal Pm_KeyCode As Integer, ByVal Pm_Shift As Integer) As Integer 'Generated.",
    "Dim Wk_Cursor As Integer",
    "   QN_FuncKey_Order = True",
    "   If Not PP_Order.Operable Then Exit Function",
    "   Wk_Cursor = Cn_CuCurrent",
    "   If False Then",
};
// The End If closes the chain opened by the last line of kHead. The empty string is the blank line
// written after the routine, so dropping it from the generator would fail the tests that call
// branches().
const Lines kTail = {"   End If", "End Function", ""};

// Sets up a form named Order with a row layout, lets a test assign commands to key slots, and
// hands back only the ElseIf branches, so that each expectation shows just what its assignment
// adds.
class FunctionKeys : public testing::FormGen {
protected:
    // The layout is in place before a test body runs, so a test may override parts of it
    // afterwards, as those setting G_BdC or G_EdC to 0 do.
    void SetUp() override {
        FormGen::SetUp();
        row_layout();
    }
    // Slots 1 to 12 stand for F1 to F12 without Shift, and slots from 13 on for the same keys with
    // Pm_Shift = 1. Slot 20 is therefore 20 - 12 = 8, Shift+F8, and slot 24 is Shift+F12. A second
    // call for the same slot replaces its command.
    void key(int slot, const std::string& event) { a.keys.G_FuncKey[static_cast<std::size_t>(slot)] = event; }
    // The routine's lines between its head and its tail.
    Lines branches() {
        GenFuncKey(gen());
        const Lines out = output();
        // A routine without any branch has exactly 6 + 3 = 9 lines. This is EXPECT and not ASSERT
        // because the fatal macros contain a plain return, which does not compile in a function
        // that returns a value.
        EXPECT_GE(out.size(), kHead.size() + kTail.size());
        // The head is compared on every call, so each test using this helper also proves that its
        // settings leave the opening lines alone. The cast makes the size a signed iterator
        // offset.
        EXPECT_EQ(Lines(out.begin(), out.begin() + static_cast<long>(kHead.size())), kHead);
        EXPECT_EQ(Lines(out.end() - static_cast<long>(kTail.size()), out.end()), kTail);
        // Cuts six lines from the front and three from the back. The result is empty when no key
        // is served.
        return Lines(out.begin() + static_cast<long>(kHead.size()), out.end() - static_cast<long>(kTail.size()));
    }
};

// Spells the nine lines out instead of using kHead and kTail, so the frame the other tests lean on
// is pinned once independently of those constants. With no ElseIf the chain is an empty If False
// block, and having nothing assigned is not reported.
TEST_F(FunctionKeys, WithoutAssignmentsTheRoutineDoesNothing) {
    GenFuncKey(gen());
    EXPECT_THAT(output(),
                ElementsAre("Static Function QN_FuncKey_Order(ByVal Pm_KeyCode As Integer, ByVal Pm_Shift As Integer) "
                            "As Integer 'Generated.",
                            "Dim Wk_Cursor As Integer", "   QN_FuncKey_Order = True",
                            "   If Not PP_Order.Operable Then Exit Function", "   Wk_Cursor = Cn_CuCurrent",
                            "   If False Then", "   End If", "End Function", ""));
    EXPECT_THAT(problems(), IsEmpty());
}

// F3Down_GetEvent gets a branch of its own, placed before the assigned keys. F1 has both a routine
// and an assignment: the assignment wins, F1Down_GetEvent is not called, and the duplicate
// definition is reported.
TEST_F(FunctionKeys, DeveloperKeyRoutinesServeUnassignedUnshiftedKeys) {
    routine("F1Down", "GetEvent", "F1Down_GetEvent");
    routine("F3Down", "GetEvent", "F3Down_GetEvent");
    key(1, "Help");
    // Slot 15 is Shift+F3. The "-" in it yields no branch and no message, and it does not keep
    // F3Down_GetEvent from serving the unshifted F3.
    key(15, "-");
    EXPECT_THAT(branches(), ElementsAre("   ElseIf Pm_KeyCode = vbKeyF3 And Pm_Shift = 0 Then",
                                        "      If Not PP_Order.Operable Then Exit Function",
                                        "      Wk_Var = F3Down_GetEvent()",
                                        "   ElseIf Pm_KeyCode = vbKeyF1 And Pm_Shift = 0 Then",
                                        "      Call QN_Help_Order"));
    EXPECT_THAT(shown_texts(), ElementsAre("48 高級イベントルーチン F1Down_GetEvent と総括表の F1 の定義が重複しています。"));
}

// With G_SpecVarnok set, key number 4 is tested as vbKeyF13 both unshifted (slot 4) and shifted
// (slot 16, since 16 - 12 = 4), while its neighbour F5 keeps its own code.
TEST_F(FunctionKeys, VarnokFormsTestF13ForTheFourthKey) {
    a.settings.G_SpecVarnok = true;
    key(4, "Help");
    // Assigned before slot 5, yet expected after it: branches follow the slot number and not the
    // order of assignment.
    key(16, "Help");
    key(5, "Help");
    EXPECT_THAT(branches(), ElementsAre("   ElseIf Pm_KeyCode = vbKeyF13 And Pm_Shift = 0 Then",
                                        "      Call QN_Help_Order",
                                        "   ElseIf Pm_KeyCode = vbKeyF5 And Pm_Shift = 0 Then",
                                        "      Call QN_Help_Order",
                                        "   ElseIf Pm_KeyCode = vbKeyF13 And Pm_Shift = 1 Then",
                                        "      Call QN_Help_Order"));
}

// A command whose CM_ control exists is refused with a beep while that control is disabled. What
// follows depends on the class of the control: a CommandButton is focused and clicked, so its own
// Click code does the work, whereas a PictureBox only supplies the Enabled test and the command is
// called directly.
TEST_F(FunctionKeys, AKeyOfACommandButtonPressesIt) {
    control("CM_execute", "CommandButton");
    control("CM_Help", "PictureBox");
    key(12, "execute");
    key(1, "Help");
    // F1 is slot 1 and F12 is slot 12, so the Help branch comes first in the expected list
    // although its key was assigned second.
    const Lines help = {"   ElseIf Pm_KeyCode = vbKeyF1 And Pm_Shift = 0 Then",
                        "      If Not FR_Order!CM_Help.Enabled Then Beep: Exit Function", "      Call QN_Help_Order"};
    EXPECT_THAT(branches(), ElementsAreArray(help + Lines{
                                                        "   ElseIf Pm_KeyCode = vbKeyF12 And Pm_Shift = 0 Then",
                                                        "      If Not FR_Order!CM_execute.Enabled Then Beep: Exit Function",
                                                        "      PP_Order.NeglectLostFocusCheck = True",
                                                        "      On Error Resume Next",
                                                        "      FR_Order!CM_execute.SetFocus",
                                                        "      If Err = 0 Then SendMessage FR_Order!CM_execute.hwnd, 245, 0, 0",
                                                        "      Err = 0",
                                                    }));

    // The second pass relies on the controls and keys assigned above still standing after
    // restart(); only the output and the Varnok setting are to differ.
    restart();
    a.settings.G_SpecVarnok = true;
    // Index 8 is the click line: the Help branch takes 0 to 2, and the F12 branch follows with its
    // ElseIf at 3, the Enabled test at 4, the focus flag at 5, On Error at 6 and SetFocus at 7.
    // Varnok forms set DoButtonClick there instead of sending a message to the button.
    EXPECT_EQ(branches().at(8), "      If Err = 0 Then PP_Order.DoButtonClick = True");
}

// Execute and SearchCm both end in QN_Execute_Order, wrapped in the same flag handling. Execute
// asks the developer's Execute_GetEvent first, and SearchCm runs only in Cn_Mode2 and beeps
// otherwise. If the gate refuses, Wk_Cursor still holds the Cn_CuCurrent from the head, so no
// cursor move follows.
TEST_F(FunctionKeys, ExecuteAndSearchRunOnceAtATimeInsideTheirGate) {
    routine("Execute", "GetEvent", "Execute_GetEvent");
    key(12, "Execute");
    key(24, "SearchCm");
    // The order matters: Executing is cleared last, so the cursor move still happens under the
    // flag and a key arriving during it cannot start a second run. The final End If closes the
    // test opened by the first line of start.
    const Lines done = {
        "         PP_Order.ExplicitExec = False",
        "         If Wk_Cursor <> Cn_CuCurrent Then Call QN_CursorSub_Order(Wk_Cursor)",
        "         PP_Order.Executing = False",
        "      End If",
    };
    // Executing is tested and set before anything else runs. A second key press while it is True
    // falls through the whole block without a beep.
    const Lines start = {
        "      If PP_Order.Executing = False Then",
        "         PP_Order.Executing = True",
        "         PP_Order.ExplicitExec = True",
    };
    EXPECT_THAT(branches(),
                ElementsAreArray(Lines{"   ElseIf Pm_KeyCode = vbKeyF12 And Pm_Shift = 0 Then"} + start +
                                 Lines{"         If Execute_GetEvent() Then", "         Wk_Cursor = QN_Execute_Order()",
                                       "         End If"} +
                                 done + Lines{"   ElseIf Pm_KeyCode = vbKeyF12 And Pm_Shift = 1 Then"} + start +
                                 Lines{"         If PP_Order.Mode = Cn_Mode2 Then",
                                       "            Wk_Cursor = QN_Execute_Order()", "         Else", "            Beep",
                                       "         End If"} +
                                 done));
    // Information goes to the run log.
    EXPECT_THAT(h->log_lines(),
                ::testing::Contains("*0 Execute 高級イベントの処理は、普通 Append または Update 高級イベントルーチンで行うものです。"));
}

// One command per case, each with the mode test it needs. Modes are compared by order as well as
// by equality: DeleteCm and Indicate beep below Cn_Mode4, while last and Prev need at least
// Cn_Mode3. Where a command can return Cn_CuInit, a tail line sends the cursor to its initial
// place; Prev does so unconditionally.
TEST_F(FunctionKeys, CommandsGuardedByTheDataMode) {
    struct Case {
        const char* word;
        // The lines after the ElseIf; the loop adds that line itself, since it is the same for
        // every case. An empty list, as for Oprt, means that the key is recognised but does
        // nothing.
        Lines branch;
    } cases[] = {
        {"AppendC",
         {"      If PP_Order.Mode = Cn_Mode1 Then", "         Beep", "      Else",
          "         Wk_Cursor = QN_AppendC_Order(PP_Order.Mode)", "      End If",
          "      If Wk_Cursor = Cn_CuInit Then Call QN_CursorInit_Order"}},
        {"Cancel",
         {"      If PP_Order.Mode = Cn_Mode3 Then Beep: Call QN_CursorCurrent_Order: Exit Function",
          "      Wk_Cursor = QN_Cancel_Order()", "      If Wk_Cursor = Cn_CuInit Then Call QN_CursorInit_Order"}},
        {"DeleteCm",
         {"      If PP_Order.Mode < Cn_Mode4 Then", "         Beep", "      Else", "         Wk_Cursor = QN_DeleteCm_Order()",
          "      End If", "      If Wk_Cursor = Cn_CuInit Then Call QN_CursorInit_Order"}},
        {"last",
         {"      If PP_Order.Mode >= Cn_Mode3 Then", "         Wk_Cursor = QN_Last_Order(True)", "      Else",
          "         Beep", "      End If", "      If Wk_Cursor = Cn_CuInit Then Call QN_CursorInit_Order"}},
        {"Indicate",
         {"      If PP_Order.Mode < Cn_Mode4 Then", "         Beep", "      Else",
          "         Wk_Cursor = QN_Indicate_Order(PP_Order.Mode, False)", "      End If",
          "      If Wk_Cursor = Cn_CuInit Then Call QN_CursorInit_Order"}},
        {"Prev",
         {"      If PP_Order.Mode >= Cn_Mode3 Then", "         Wk_Int = QN_Prev_Order(True)", "      Else",
          "         Beep", "      End If", "      Call QN_CursorInit_Order"}},
        {"SelectCm",
         {"      If PP_Order.Mode = Cn_Mode2 Then", "         Beep", "      Else",
          "         Wk_Cursor = QN_SelectCm_Order(PP_Order.Mode)", "      End If",
          "      If Wk_Cursor = Cn_CuInit Then Call QN_CursorInit_Order"}},
        {"UpdateC",
         {"      If PP_Order.Mode <> Cn_Mode3 Then", "         Beep", "      Else",
          "         Wk_Cursor = QN_UpdateC_Order(PP_Order.Mode, False)", "      End If",
          "      If Wk_Cursor = Cn_CuInit Then Call QN_CursorInit_Order"}},
        {"NextItem",
         {"      If PP_Order.Mode <> Cn_Mode3 Then PP_Order.CursorDirection = Cn_Direction1: Wk_Bool = "
          "QN_CursorNext_Order(PP_Order.Tx)"}},
        {"ClearItm",
         {"      Call QN_ClearItm_Order(False)",
          "      Call QN_SetSel(PP_Order, CP_Order(PP_Order.Px), QN_Controls(PP_Order.CtB + PP_Order.Tx))"}},
        {"Exit", {"      FR_Order.Hide"}},
        {"PullMnF", {"      SendKeys \"%F\""}},
        {"NextLine",
         {"      If PP_Order.Mode = Cn_Mode3 Then Beep: Call QN_CursorCurrent_Order: Exit Function",
          "      PP_Order.CursorDirection = Cn_Direction1", "      Wk_Cursor = QN_NextLine_Order(PP_Order.Tx)",
          "      IF Wk_Cursor >= 0 Then QN_CursorNext_Order(Wk_Cursor)"}},
        {"Oprt", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        // A fresh output is needed for each case, because branches() expects the routine's head on
        // the first line. Slot 2 is overwritten each time, so only one key is ever assigned.
        restart();
        key(2, c.word);
        EXPECT_THAT(branches(), ElementsAreArray(Lines{"   ElseIf Pm_KeyCode = vbKeyF2 And Pm_Shift = 0 Then"} + c.branch));
        // Also holds for Oprt: an empty branch is legitimate there and draws no message, unlike
        // the empty branches of the misnamed commands further down.
        EXPECT_THAT(shown_texts(), IsEmpty());
    }
}

// Differs from the AppendC case above only by the edition: the Cn_Mode1 test with its beep is
// gone, and the mode is merely passed on to QN_AppendC_Order.
TEST_F(FunctionKeys, EditionPqmAppendsInEveryMode) {
    shell.G_Spec = "pqm";
    key(2, "AppendC");
    EXPECT_THAT(branches(), ElementsAre("   ElseIf Pm_KeyCode = vbKeyF2 And Pm_Shift = 0 Then",
                                        "      Wk_Cursor = QN_AppendC_Order(PP_Order.Mode)",
                                        "      If Wk_Cursor = Cn_CuInit Then Call QN_CursorInit_Order"));
}

// With this library the routines carry no form suffix and take PP_Order as their first argument.
// The line move steps backwards here: Cn_Direction2, and QN_CursorNext is given Wk_Cursor - 1,
// where NextLine in the record style passes Wk_Cursor unchanged.
TEST_F(FunctionKeys, TheClassStyleCallsTheLineMoveAsAStatement) {
    shell.G_Lib = "kef";
    key(2, "PrevLine");
    GenFuncKey(gen());
    const Lines out = output();
    ASSERT_GE(out.size(), 10u);
    // Index 6 is the ElseIf of the only key, after six head lines, so 7 to 10 are the four lines
    // of its branch. The head itself is not compared here, which is why branches() is not used.
    EXPECT_THAT(Lines(out.begin() + 7, out.begin() + 11),
                ElementsAre("      If PP_Order.Mode = Cn_Mode3 Then Beep: Call QN_CursorCurrent(PP_Order): Exit Function",
                            "      PP_Order.CursorDirection = Cn_Direction2",
                            "      Wk_Cursor = QN_PrevLine(PP_Order, PP_Order.Tx)",
                            "      IF Wk_Cursor >= 0 Then Call QN_CursorNext(PP_Order, Wk_Cursor - 1)"));
}

TEST_F(FunctionKeys, DetailRowCommandsWorkOnTheRowOfTheCursor) {
    key(14, "CopyDe");
    // Both blocks act through the same two calls; only the range test and the row arithmetic
    // around them differ.
    const Lines copy = {"            Call QN_CopyDe_Order", "            Call QN_CursorCurrent_Order"};
    EXPECT_THAT(branches(),
                ElementsAreArray(Lines{
                                     "   ElseIf Pm_KeyCode = vbKeyF2 And Pm_Shift = 1 Then",
                                     "      If PP_Order.Mode = Cn_Mode3 Then Beep: Call QN_CursorCurrent_Order: Exit Function",
                                     "      If PP_Order.Tx >= 3 And PP_Order.Tx < 13 Then",
                                     "         If (PP_Order.Tx - 3) \\ 2 + PP_Order.TopDe <= PP_Order.LastDe Then",
                                 } +
                                 copy +
                                 Lines{
                                     "         End If",
                                     "      ElseIf PP_Order.Tx >= 13 And PP_Order.Tx < 16 Then",
                                     "         If (PP_Order.Tx - 13) \\ 1 + PP_Order.TopEDe <= PP_Order.LastEDe Then",
                                 } +
                                 copy + Lines{"         End If", "      Else", "         Beep", "      End If"}));
}

// Without body controls ClearDe loses its first range, and "If False Then" takes its place so that
// the ElseIf for the second range still has an If to belong to. The bound is strict here, so the
// row equal to LastEDe is not cleared, while CopyDe accepts it. UnDoDe writes both ranges even
// with G_BdC at 0.
TEST_F(FunctionKeys, ClearingARowWithoutBodyControlsStartsWithIfFalse) {
    a.form.G_BdC = 0;
    key(3, "ClearDe");
    key(5, "UnDoDe");
    EXPECT_THAT(branches(), ElementsAre("   ElseIf Pm_KeyCode = vbKeyF3 And Pm_Shift = 0 Then",
                                        "      If PP_Order.Mode = Cn_Mode3 Then Beep: Call QN_CursorCurrent_Order: Exit Function",
                                        "      If False Then", "      ElseIf PP_Order.Tx >= 13 And PP_Order.Tx < 16 Then",
                                        "         If (PP_Order.Tx - 13) \\ 1 + PP_Order.TopEDe < PP_Order.LastEDe Then",
                                        "            If Not QN_IsClearedEDe_Order(PP_Order.De) Then",
                                        "               Call QN_ClearDe2_Order", "            End If", "         End If",
                                        "      Else", "         Beep", "      End If",
                                        "   ElseIf Pm_KeyCode = vbKeyF5 And Pm_Shift = 0 Then",
                                        "      If PP_Order.Mode = Cn_Mode3 Then Beep: Call QN_CursorCurrent_Order: Exit Function",
                                        "      If PP_Order.Tx >= 3 And PP_Order.Tx < 13 Then", "         Call QN_UnDoDe_Order",
                                        "      ElseIf PP_Order.Tx >= 13 And PP_Order.Tx < 16 Then",
                                        "         Call QN_UnDoDe_Order", "      Else", "         Beep", "      End If"));
}

// With both counts at 0 there is no range to test, so only the ElseIf line is left. Generation
// goes on, and the developer is told which key and which command caused it.
TEST_F(FunctionKeys, DetailRowCommandsWithoutBodyItemsLeaveTheirBranchEmpty) {
    a.form.G_BdC = 0;
    a.form.G_EdC = 0;
    key(6, "DeleteDe");
    EXPECT_THAT(branches(), ElementsAre("   ElseIf Pm_KeyCode = vbKeyF6 And Pm_Shift = 0 Then"));
    EXPECT_THAT(shown_texts(), ElementsAre("48 ボディ項目がないにもかかわらず、総括表の F6 の指定として DeleteDe が指定されています。\r\n"
                                           "★このために、文法エラーが含まれたプログラムを生成する場合があります。"));
}

// Words that lack the suffix of the real command name are reported and leave their branch empty.
// Slot 13 is Shift+F1, which the messages call SF1. A lower-case word is still recognised: "end"
// is reported as End. PullMn_ differs in that the focus flag is set and reset around nothing.
TEST_F(FunctionKeys, MisnamedAssignmentsAreReported) {
    struct Case {
        const char* word;
        Lines branch;
        const char* message;
    } cases[] = {
        {"Append", {}, "32 総括表の中で SF1 に割当てた Append を変更してください。AppendC の誤りでしょうか？"},
        {"Delete", {}, "48 メニュー項目 Delete を DeleteCm という名前に変更してください。"},
        {"end", {}, "48 総括表の中で SF1 に割当てた End を EndCm に変更してください。"},
        {"Next", {}, "48 総括表の中で SF1 に割当てた Next を NextCm に変更してください。"},
        {"Select", {}, "48 総括表の中で SF1 に割当てた Select を SelectCm に変更してください。"},
        {"Update", {}, "32 総括表の中で SF1 に割当てた Update を変更してください。UpdateC の誤りでしょうか？"},
        {"PullMn_",
         {"      PP_Order.NeglectLostFocusCheck = True", "      PP_Order.NeglectLostFocusCheck = False"},
         "48 ﾌｧﾝｸｼｮﾝｷｰの設定画面の中で SF1 に割当てた PullMn_ は解釈できません。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        restart();
        // The expectation below wants exactly one message, so those shown for earlier cases have
        // to be gone first.
        h->box.clear_shown();
        key(13, c.word);
        EXPECT_THAT(branches(), ElementsAreArray(Lines{"   ElseIf Pm_KeyCode = vbKeyF1 And Pm_Shift = 1 Then"} + c.branch));
        EXPECT_THAT(shown_texts(), ElementsAre(c.message));
    }
}

// A word that is no standard command but has an MN_ control and a GetEvent routine is accepted
// without a message. The routine is called as the condition of an If with an empty body, so
// whatever it does itself is the command. NeglectLostFocusCheck is True only while it runs.
TEST_F(FunctionKeys, ACommandOfTheDevelopersOwnRunsItsGate) {
    control("MN_Tally", "Menu");
    routine("Tally", "GetEvent", "Tally_GetEvent");
    key(7, "Tally");
    EXPECT_THAT(branches(), ElementsAre("   ElseIf Pm_KeyCode = vbKeyF7 And Pm_Shift = 0 Then",
                                        "      PP_Order.NeglectLostFocusCheck = True", "      If Tally_GetEvent() Then",
                                        "      End If", "      PP_Order.NeglectLostFocusCheck = False"));
    EXPECT_THAT(shown_texts(), IsEmpty());
}

// A key of a command that starts derivations recalculates what depends on
// it: a word of the developer's own then needs no routine, a standard command
// recalculates before its cursor tail.
TEST_F(FunctionKeys, KeysRecalculateTheItemsDerivedFromTheirCommand) {
    control("MN_Calc", "Menu");
    control("MN_Cancel", "Menu");
    // A derived head item is recalculated by its own routine, QN_Derived_Order_HD_Sum(0), with
    // DerivedOrigin set to the control name in upper case.
    derived_item(0, "HD_Sum", "Calc,");
    // A derived body item is recalculated through QN_RecalcBd_Order, which covers the body as a
    // whole, and DerivedOrigin is then the empty string.
    derived_item(1, "BD_Amt", "Cancel,");
    // Each entry pairs a starting control with the item derived from it. The part before the comma
    // has to match the control of the assigned word: key word Calc, control MN_Calc.
    a.derivations.G_Derv = {"MN_Calc,HD_Sum", "MN_Cancel,BD_Amt"};
    key(7, "Calc");
    key(13, "Cancel");
    EXPECT_THAT(branches(),
                ElementsAre("   ElseIf Pm_KeyCode = vbKeyF7 And Pm_Shift = 0 Then",
                            "      PP_Order.NeglectLostFocusCheck = True", "   PP_Order.DerivedOrigin = \"MN_CALC\"",
                            "   Call QN_Derived_Order_HD_Sum(0)", "      PP_Order.NeglectLostFocusCheck = False",
                            "   ElseIf Pm_KeyCode = vbKeyF1 And Pm_Shift = 1 Then",
                            "      If PP_Order.Mode = Cn_Mode3 Then Beep: Call QN_CursorCurrent_Order: Exit Function",
                            "      Wk_Cursor = QN_Cancel_Order()", "   PP_Order.DerivedOrigin = \"\"",
                            "   Call QN_RecalcBd_Order", "      If Wk_Cursor = Cn_CuInit Then Call QN_CursorInit_Order"));
    EXPECT_THAT(shown_texts(), IsEmpty());
}

// EndCm in a user document only sets CloseCode and leaves a line in the run log, since such a
// document cannot close itself. The focus flag is still put back afterwards.
TEST_F(FunctionKeys, AUserDocumentCannotEndByItsKey) {
    a.form.G_UserDoc = true;
    a.form.G_FormRef = "RF_Order";
    // This name replaces Screen in the generated Cut code, so the active control is looked up as
    // UserDocument.ActiveControl. G_FormRef likewise leads to RF_Order.Controls("CM_EndCm") in
    // place of the form!control notation.
    a.form.G_ObjKind = "UserDocument";
    control("CM_EndCm", "PictureBox");
    key(10, "EndCm");
    // Cut joins the text on both sides of the selection. With "ABCDE", SelStart 1 and SelLength 2,
    // Left$ gives "A" and Mid$ from 1 + 2 + 1 = 4 gives "DE", so "ADE" remains. An empty selection
    // leaves the clipboard untouched, and a result of blanks only clears the item.
    key(11, "Cut");
    EXPECT_THAT(branches(),
                ElementsAre("   ElseIf Pm_KeyCode = vbKeyF10 And Pm_Shift = 0 Then",
                            "      If Not RF_Order.Controls(\"CM_EndCm\").Enabled Then Beep: Exit Function",
                            "      PP_Order.NeglectLostFocusCheck = True", "      PP_Order.CloseCode = 1",
                            "      PP_Order.NeglectLostFocusCheck = False",
                            "   ElseIf Pm_KeyCode = vbKeyF11 And Pm_Shift = 0 Then",
                            "      If TypeOf UserDocument.ActiveControl Is TextBox Then",
                            "         If UserDocument.ActiveControl.SelLength > 0 Then",
                            "            Clipboard.SetText UserDocument.ActiveControl.SelText",
                            "            UserDocument.ActiveControl.Text = Left$(UserDocument.ActiveControl.Text, "
                            "UserDocument.ActiveControl.SelStart) & Mid$(UserDocument.ActiveControl.Text, "
                            "UserDocument.ActiveControl.SelStart + UserDocument.ActiveControl.SelLength + 1)",
                            "            If Trim$(UserDocument.ActiveControl.Text) = \"\" Then Call QN_ClearItm_Order(False)",
                            "         End If", "      End If"));
    EXPECT_THAT(h->log_lines(), ::testing::Contains("*0 ﾕｰｻﾞ ﾄﾞｷｭﾒﾝﾄ では EndCm で終了できません。"));
}

// Visual Basic gives a Dim the scope of the whole procedure, so a second one for the same names in
// another branch would not compile. The first Paste branch, F8, therefore carries the Dim line and
// the one for Shift+F8 does not. EndEof replaces the text behind the cursor with as many blanks as
// LenWid gives for the part cut off.
TEST_F(FunctionKeys, PasteDeclaresItsVariablesOnceAndEndEofKeepsTheWidth) {
    key(8, "Paste");
    key(20, "Paste");
    key(9, "EndEof");
    // Text goes in as it is when the control has no maximum length or its Tx is 18 or more.
    // Otherwise it is cut and padded to exactly MaxLB - Cn_Surplus4: right-aligned controls keep
    // the right end and get blanks in front, the others keep the left end and get blanks behind.
    const Lines paste = {
        "      Tx = Screen.ActiveControl.TabIndex",
        "      If TypeOf Screen.ActiveControl Is TextBox Then",
        "         Wk_Txt$ = Clipboard.GetText()",
        "         MaxLB = Screen.ActiveControl.MaxLength",
        "         If MaxLB = 0 Or Tx >= 18 Then",
        "            Screen.ActiveControl.SelText = Wk_Txt$",
        "         Else",
        "            If Screen.ActiveControl.Alignment = \"1\" Then",
        "               Wk_Str$ = RightWid$(Wk_Txt$, MaxLB - Cn_Surplus4)",
        "               Wk_LnSt = LenWid(Wk_Str$)",
        "               If Wk_LnSt < MaxLB - Cn_Surplus4 Then Wk_Str$ = Space$(MaxLB - Cn_Surplus4 - Wk_LnSt) & Wk_Str$",
        "               CP_Order(QN_Px(PP_Order, Tx)).CIn = Cn_ChrInput",
        "               Screen.ActiveControl = Wk_Str$",
        "               Screen.ActiveControl.SelStart = MaxLB - Cn_Surplus4",
        "               Screen.ActiveControl.SelLength = PP_Order.Override",
        "            Else",
        "               Wk_Str$ = LeftWid$(Wk_Txt$, MaxLB - Cn_Surplus4)",
        "               Wk_LnSt = LenWid(Wk_Str$)",
        "               If Wk_LnSt < MaxLB - Cn_Surplus4 Then Wk_Str$ = Wk_Str$ & Space$(MaxLB - Cn_Surplus4 - Wk_LnSt)",
        "            CP_Order(QN_Px(PP_Order, Tx)).CIn = Cn_ChrInput",
        "               Screen.ActiveControl = Wk_Str$",
        "            End If",
        "         End If",
        "      End If",
    };
    EXPECT_THAT(
        branches(),
        ElementsAreArray(
            Lines{"   ElseIf Pm_KeyCode = vbKeyF8 And Pm_Shift = 0 Then",
                  "Dim Wk_Txt$, MaxLB As Integer, Wk_Str$, Wk_LnSt As Integer, Tx As Integer"} +
            paste +
            Lines{
                "   ElseIf Pm_KeyCode = vbKeyF9 And Pm_Shift = 0 Then",
                "      If PP_Order.Mode = Cn_Mode3 Then Beep: Call QN_CursorCurrent_Order: Exit Function",
                "      If CP_Order(PP_Order.Px).TypeA = Cn_NormalOrV And CP_Order(PP_Order.Px).FixedFormat = 0 Then",
                "         PP_Order.MaskMode = True",
                "         CP_Order(PP_Order.Px).TpStr = Left$(CP_Order(PP_Order.Px).TpStr, QN_Controls(PP_Order.CtB + "
                "PP_Order.Tx).SelStart) & Space$(LenWid(Mid$(CP_Order(PP_Order.Px).TpStr, QN_Controls(PP_Order.CtB + "
                "PP_Order.Tx).SelStart + 1)))",
                "         CP_Order(PP_Order.Px).StatusC = Cn_Status1",
                "         Call QN_CtSet(PP_Order, CP_Order(PP_Order.Px).CpPx, CP_Order(PP_Order.Px).TpStr, "
                "CP_Order(PP_Order.Px).TypeA, True)",
                "         QN_Controls(PP_Order.CtB + PP_Order.Tx).ForeColor = QN_Color(Cn_Status1)",
                "         PP_Order.MaskMode = False",
                "         PP_Order.InitValStatus = Cn_ModeDataChanged",
                "      End If",
                "      If PP_Order.Mode <> Cn_Mode3 Then PP_Order.CursorDirection = Cn_Direction1: Wk_Bool = "
                "QN_CursorNext_Order(PP_Order.Tx)",
                "   ElseIf Pm_KeyCode = vbKeyF8 And Pm_Shift = 1 Then",
            } +
            paste));
    // Declared once, the routine loads.
    EXPECT_THAT(test_support::CheckGeneratedModules({test_support::ModuleText{"ORDER.FPR", output()}}, {}), IsEmpty());
}

// Twelve fields describing the item are copied from the base entry. The remaining six belong to
// the copy alone: CpPx must be its own index Pm_Px, and the status, ExVal and error fields start
// afresh instead of inheriting the state of the base row.
TEST(CopyCp, TheRecordStyleCopiesTheFirstRowsDefinition) {
    const std::filesystem::path dir = test_support::FreshTestDir("korvale_copycp_");
    test_support::GenHarness h(dir);
    // One body control is enough for the routine to be written; the test after this one covers the
    // counts and styles that leave it out.
    h.a.form.G_BdC = 1;
    // GenCopyCp writes to the context's current output, so the file has to be opened first.
    OpenOutput(h.ctx, dir / "Order.FPR");
    GenCopyCp(h.ctx);
    EXPECT_THAT(test_support::GenHarness::lines_of(h.ctx.out()),
                ElementsAre("Sub QN_CopyCp_Order(ByVal Pm_Px, ByVal Pm_PxBase) 'Generated.",
                            "   CP_Order(Pm_Px).InOutMode = CP_Order(Pm_PxBase).InOutMode",
                            "   CP_Order(Pm_Px).MaxLength = CP_Order(Pm_PxBase).MaxLength",
                            "   CP_Order(Pm_Px).FormatChr = CP_Order(Pm_PxBase).FormatChr",
                            "   CP_Order(Pm_Px).AutoEnter = CP_Order(Pm_PxBase).AutoEnter",
                            "   CP_Order(Pm_Px).Alignment = CP_Order(Pm_PxBase).Alignment",
                            "   CP_Order(Pm_Px).KeyInOkClass = CP_Order(Pm_PxBase).KeyInOkClass",
                            "   CP_Order(Pm_Px).FixedFormat = CP_Order(Pm_PxBase).FixedFormat",
                            "   CP_Order(Pm_Px).BlockNo = CP_Order(Pm_PxBase).BlockNo",
                            "   CP_Order(Pm_Px).FormatClass = CP_Order(Pm_PxBase).FormatClass",
                            "   CP_Order(Pm_Px).CIn = CP_Order(Pm_PxBase).CIn",
                            "   CP_Order(Pm_Px).TabTab = CP_Order(Pm_PxBase).TabTab",
                            "   CP_Order(Pm_Px).TypeA = CP_Order(Pm_PxBase).TypeA",
                            "   CP_Order(Pm_Px).CpPx = Pm_Px", "   CP_Order(Pm_Px).StatusC = Cn_Status0",
                            "   CP_Order(Pm_Px).StatusF = Cn_Status0", "   CP_Order(Pm_Px).ExStatus = Cn_Status0",
                            "   CP_Order(Pm_Px).ExVal = Null", "   CP_Order(Pm_Px).ErrorFlag = False", "End Sub", ""));
}

// Two conditions decide: the library must not be the class style "kef", and at least one of the
// two detail counts must be above 0. "bas" fails on the counts, "kef" fails although both counts
// are 1, and "old" passes with extra rows alone.
TEST(CopyCp, NotWrittenWithoutDetailRowsNorInTheClassStyle) {
    struct Case {
        const char* lib;
        int bd, ed;
    } cases[] = {{"bas", 0, 0}, {"kef", 1, 1}, {"old", 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lib);
        // A new directory per case, so the line count checked below cannot include output from the
        // case before.
        const std::filesystem::path dir = test_support::FreshTestDir("korvale_copycp_");
        test_support::GenHarness h(dir);
        h.shell.G_Lib = c.lib;
        h.a.form.G_BdC = static_cast<vb::Integer>(c.bd);
        h.a.form.G_EdC = static_cast<vb::Integer>(c.ed);
        OpenOutput(h.ctx, dir / "Order.FPR");
        GenCopyCp(h.ctx);
        // The 21 lines are the Sub line, twelve copied fields, six fields set afresh, End Sub and
        // the blank line after it.
        EXPECT_EQ(h.ctx.out().lines(), std::string(c.lib) == "old" ? 21 : 0);
    }
}

}  // namespace
}  // namespace korvale::generate::form
