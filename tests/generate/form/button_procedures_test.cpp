// The procedures of command buttons, selection-list buttons and frames.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "analysis/item_table.h"
#include "form_gen_fixture.h"
#include "generate/form/code_emitters.h"

namespace korvale::generate::form {
namespace {

using testing::Joined;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

using Lines = std::vector<std::string>;

// FR_Order with a head of two controls, body rows of three controls and cells
// (controls from 2, cells from 2), an extended body of two per row (controls
// from 32, cells from 302) and the tail (controls from 36, cells from 322).
class Buttons : public testing::FormGen {
protected:
    // The positions fit together and must change together. Body controls run from 2 to 31, which
    // is 30 controls or 10 rows of three; body cells run from 2 to 301, which is 100 rows of
    // three. The extended body has controls 32 to 35, two rows of two, and cells 302 to 321, ten
    // rows of two. The expected texts of the tests quote these bounds as literal numbers, so a new
    // value here breaks them.
    void SetUp() override {
        // An override replaces the base SetUp, so it has to be called by hand, and first: the
        // assignments below adjust what it has prepared.
        FormGen::SetUp();
        a.form.G_HdC = 2;
        a.form.G_BdC = 3;
        a.form.G_EdC = 2;
        analysis::PartCounts& k = a.counts;
        k.G_BdTx = 2;
        k.G_BdPx = 2;
        k.G_EdTx = 32;
        k.G_EdPx = 302;
        k.G_TlTx = 36;
        k.G_TlPx = 322;
        // The string fields repeat numbers that are also held as integers: "2", "32" and "36" are
        // the first controls of the body, the extended body and the tail, and "3" and "2" are the
        // sizes of their rows. Keep both forms equal when one changes, or the generated bounds and
        // the counts describe different forms.
        k.G_BdTxStr = "2";
        k.G_EdTxStr = "32";
        k.G_TlTxStr = "36";
        k.G_BdCStr = "3";
        k.G_EdCStr = "2";
        k.G_BdNStr = "3";
        k.G_EdNStr = "2";
        // Item cells per row, as against the controls per row in G_BdC and G_EdC above. The two
        // agree here because no row holds a virtual item.
        a.items.G_BdN = 3;
        a.items.G_EdN = 2;
    }
};

// The button of the done-when list, on a form FR_Sales with body rows only.
TEST(SalesButtons, UnDoDeOnABodyOnlyForm) {
    // With one kind of row there is nothing to choose between, so the Click calls QN_UnDoDe_Sales
    // without a test of Tx. The same command on the fixture's form, which has both bodies, is
    // wrapped in two range tests and a Beep; the CM_UNDODE entry of CommandFramesAndClosings shows
    // that shape.
    const auto dir = test_support::FreshTestDir("korvale_cm_");
    {
        // The harness lives in an inner block so that it is destroyed before the directory is
        // removed below. Without the block it would still be alive, with its output file in that
        // directory, when remove_all runs.
        test_support::GenHarness h(dir, "Sales");
        h.a.form.G_BdC = 4;
        h.ctx.g.G_OutNo = nullptr;
        OpenOutput(h.ctx, dir / "FR_Sales.F~M");
        GenCM(h.ctx, "CM_UNDODE", "COMMANDBUTTON", -1);
        // The whole output is compared, so the order of the procedures counts as well as their
        // text. The bytes are CP932 and are converted before the comparison. The Click carries the
        // command's standard spelling, CM_UnDoDe, while the other events keep the name as it was
        // passed, CM_UNDODE; Visual Basic ignores case in names, so they all belong to one
        // control.
        EXPECT_EQ(vb::cp932_to_utf8(h.ctx.out().bytes()),
                  Joined({
                      "Private Sub CM_UnDoDe_Click() 'Generated.",
                      "   PP_Sales.ButtonClick = True",
                      "   If Not PP_Sales.Operable Then Exit Sub",
                      "      Call QN_UnDoDe_Sales",
                      "   PP_Sales.NeglectLostFocusCheck = False",
                      "   Call QN_CursorCurrent_Sales",
                      "End Sub",
                      "",
                      "Private Sub CM_UNDODE_GotFocus() 'Generated.",
                      "   PP_Sales.ButtonClick = False",
                      "End Sub",
                      "",
                      "Private Sub CM_UNDODE_KeyUp(KeyCode As Integer, Shift As Integer) 'Generated.",
                      "   If PP_Sales.ButtonClick = False Then",
                      "      If KeyCode = vbKeySelect Then Call QN_CursorCurrent_Sales",
                      "   End If",
                      "End Sub",
                      "",
                      "Private Sub CM_UNDODE_MouseDown(Button As Integer, Shift As Integer, X As Single, Y As Single) "
                      "'Generated.",
                      "   PP_Sales.NeglectLostFocusCheck = True",
                      "End Sub",
                      "",
                      "Private Sub CM_UNDODE_MouseUp(Button As Integer, Shift As Integer, X As Single, Y As Single) "
                      "'Generated.",
                      "   PP_Sales.NeglectLostFocusCheck = False",
                      "End Sub",
                      "",
                  }));
    }
    // The overload with an error code does not throw for a file system error, so a directory that
    // cannot be removed does not fail the test.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

// In the mode that a command refuses, the branch beeps and sets Wk_Cursor to Cn_CuCurrent;
// otherwise Wk_Cursor comes from the command routine. Both branches therefore leave a value for
// the QN_CursorSub call that closes the procedure. restart() drops the text generated so far, but
// settings on shell and a stay as they are, so each step below inherits those of the step before
// unless it resets them.
TEST_F(Buttons, ModeCommandsBeepInTheModesOfTheirTest) {
    GenCM(gen(), "CM_APPENDC", "COMMANDBUTTON", -1);
    EXPECT_EQ(procedure("CM_AppendC_Click"), Joined({
                                                 "Private Sub CM_AppendC_Click() 'Generated.",
                                                 "Dim Wk_Cursor As Integer",
                                                 "   PP_Order.ButtonClick = True",
                                                 "   If Not PP_Order.Operable Then Exit Sub",
                                                 "   If PP_Order.Mode = Cn_Mode1 Then",
                                                 "      Beep",
                                                 "      Wk_Cursor = Cn_CuCurrent",
                                                 "   Else",
                                                 "      Wk_Cursor = QN_AppendC_Order(PP_Order.Mode)",
                                                 "   End If",
                                                 "   PP_Order.NeglectLostFocusCheck = False",
                                                 "   Call QN_CursorSub_Order(Wk_Cursor)",
                                                 "End Sub",
                                                 "",
                                             }));
    // Edition pqm appends in every mode.
    restart();
    shell.G_Spec = "pqm";
    // The name is passed in lower case on purpose: the command is still recognised, and the Click
    // still gets its standard spelling CM_AppendC. The expected text joins the Operable line
    // directly to the assignment, which shows that the mode test and its Beep are gone as a whole.
    GenCM(gen(), "cm_appendc", "COMMANDBUTTON", -1);
    EXPECT_THAT(procedure("CM_AppendC_Click"),
                HasSubstr("Exit Sub\r\n   Wk_Cursor = QN_AppendC_Order(PP_Order.Mode)\r\n   PP_Order.Neglect"));

    // The class style calls the cursor routine with the screen record, the
    // library's command with its suffix; G_ProjOpt1 keeps the record style.
    restart();
    shell.G_Spec = "";
    shell.G_Lib = "kef";
    GenCM(gen(), "CM_UPDATEC", "COMMANDBUTTON", -1);
    // UpdateC turns the test round: it beeps in any mode other than Cn_Mode3, where AppendC beeps
    // in the one mode it names. Its routine also takes a second argument, False. The cursor call
    // has lost the suffix _Order and takes PP_Order as its first argument instead, while
    // QN_UpdateC_Order keeps its suffix.
    EXPECT_THAT(procedure("CM_UpdateC_Click"),
                HasSubstr("   If PP_Order.Mode <> Cn_Mode3 Then\r\n      Beep\r\n      Wk_Cursor = Cn_CuCurrent\r\n"
                          "   Else\r\n      Wk_Cursor = QN_UpdateC_Order(PP_Order.Mode, False)\r\n   End If\r\n"
                          "   PP_Order.NeglectLostFocusCheck = False\r\n"
                          "   Call QN_CursorSub(PP_Order, Wk_Cursor)\r\n"));
    restart();
    // G_Lib is still "kef" from the step above. With this flag set the closing goes back to
    // QN_CursorSub_Order(Wk_Cursor), so the library name alone does not decide the style of the
    // call.
    a.catalogue.G_HasNextCtrl = true;
    GenCM(gen(), "CM_DELETECM", "COMMANDBUTTON", -1);
    // DeleteCm uses an ordered comparison: it beeps in the modes below Cn_Mode4. The three
    // commands thus cover the three forms of the test, =, <> and <.
    EXPECT_THAT(procedure("CM_DeleteCm_Click"),
                HasSubstr("   If PP_Order.Mode < Cn_Mode4 Then\r\n"));
    EXPECT_THAT(procedure("CM_DeleteCm_Click"), HasSubstr("   Call QN_CursorSub_Order(Wk_Cursor)\r\n"));
}

// Each entry is the full Click of one standard command, compared line by line, because the
// commands differ in their frames as much as in the routine they call. CM_CLEARITM, for example,
// does not set ButtonClick, CM_DELETEDR ends without a cursor call, and CM_CANCEL resets
// NeglectLostFocusCheck only when the cursor is to move.
TEST_F(Buttons, CommandFramesAndClosings) {
    struct Case {
        const char* name;
        std::vector<std::string> click;
    };
    const std::vector<Case> cases = {
        {"CM_CANCEL",
         {"Private Sub CM_Cancel_Click() 'Generated.", "Dim Wk_Cursor As Integer", "   PP_Order.ButtonClick = True",
          "   If Not PP_Order.Operable Then Exit Sub",
          "   If PP_Order.Mode = Cn_Mode3 Then Beep: Call QN_CursorCurrent_Order: Exit Sub",
          "   Wk_Cursor = QN_Cancel_Order()", "   If Wk_Cursor <> Cn_CuCurrent Then",
          "      PP_Order.NeglectLostFocusCheck = False", "   End If", "   Call QN_CursorSub_Order(Wk_Cursor)",
          "End Sub", ""}},
        {"CM_EXECUTE",
         {"Private Sub CM_Execute_Click() 'Generated.", "Dim Wk_Cursor As Integer", "   PP_Order.ButtonClick = True",
          "   If Not PP_Order.Operable Then Exit Sub", "   If PP_Order.Executing Then Exit Sub",
          "   PP_Order.Executing = True", "   PP_Order.ExplicitExec = True", "   Wk_Cursor = QN_Execute_Order()",
          "   PP_Order.ExplicitExec = False", "   PP_Order.NeglectLostFocusCheck = False",
          "   Call QN_CursorSub_Order(Wk_Cursor)", "   PP_Order.Executing = False", "End Sub", ""}},
        {"CM_SEARCHCM",
         {"Private Sub CM_SearchCm_Click() 'Generated.", "Dim Wk_Cursor As Integer", "   PP_Order.ButtonClick = True",
          "   If Not PP_Order.Operable Then Exit Sub", "   If PP_Order.Executing Then Exit Sub",
          "   PP_Order.Executing = True", "   PP_Order.ExplicitExec = True", "   If PP_Order.Mode = Cn_Mode2 Then",
          "       Wk_Cursor = QN_Execute_Order()", "   Else", "      Beep", "   End If",
          "   PP_Order.ExplicitExec = False", "   PP_Order.NeglectLostFocusCheck = False",
          "   Call QN_CursorSub_Order(Wk_Cursor)", "   PP_Order.Executing = False", "End Sub", ""}},
        {"CM_CLEARITM",
         {"Private Sub CM_ClearItm_Click() 'Generated.", "   If Not PP_Order.Operable Then Exit Sub",
          "   Call QN_ClearItm_Order(False)", "   PP_Order.NeglectLostFocusCheck = False",
          "   Call QN_CursorCurrent_Order", "End Sub", ""}},
        {"CM_ENDCM",
         {"Private Sub CM_EndCm_Click() 'Generated.", "   PP_Order.ButtonClick = True",
          "   If Not PP_Order.Operable Then Exit Sub", "   PP_Order.NeglectLostFocusCheck = True",
          "   PP_Order.CloseCode = 1", "   Call QN_EndCm_Order", "   PP_Order.NeglectLostFocusCheck = False",
          "   Call QN_CursorCurrent_Order", "End Sub", ""}},
        {"CM_EXIT",
         {"Private Sub CM_Exit_Click() 'Generated.", "   PP_Order.ButtonClick = True",
          "   If Not PP_Order.Operable Then Exit Sub", "   FR_Order.Hide", "   PP_Order.NeglectLostFocusCheck = False",
          "   Call QN_CursorCurrent_Order", "End Sub", ""}},
        {"CM_FIRST",
         {"Private Sub CM_First_Click() 'Generated.", "Dim Wk_Cursor As Integer", "   PP_Order.ButtonClick = True",
          "   If Not PP_Order.Operable Then Exit Sub", "   If PP_Order.Mode >= Cn_Mode3 Then",
          "      Wk_Cursor = QN_First_Order(True)", "   Else", "      Beep", "      Wk_Cursor = Cn_CuCurrent",
          "   End If", "   PP_Order.NeglectLostFocusCheck = False", "   Call QN_CursorSub_Order(Wk_Cursor)",
          "End Sub", ""}},
        {"CM_PREV",
         {"Private Sub CM_Prev_Click() 'Generated.", "   PP_Order.ButtonClick = True",
          "   If Not PP_Order.Operable Then Exit Sub", "   If PP_Order.Mode >= Cn_Mode3 Then",
          "      Wk_Int = QN_Prev_Order(True)", "   Else", "      Beep", "   End If",
          "   PP_Order.NeglectLostFocusCheck = False", "   Call QN_CursorInit_Order", "End Sub", ""}},
        {"CM_SLIST",
         {"Private Sub CM_Slist_Click() 'Generated.", "   PP_Order.ButtonClick = True",
          "   If Not PP_Order.Operable Then Exit Sub", "   Call QN_Slist_Order",
          "   PP_Order.NeglectLostFocusCheck = False",
          "   If PP_Order.SlistPx >= 0 Or Ck_Error <> 0 Then Call QN_CursorCurrent_Order", "End Sub", ""}},
        {"CM_DELETEDR",
         {"Private Sub CM_DeleteDR_Click() 'Generated.", "   PP_Order.ButtonClick = True",
          "   If Not PP_Order.Operable Then Exit Sub",
          "   If PP_Order.Mode = Cn_Mode3 Then Beep: Call QN_CursorCurrent_Order: Exit Sub",
          "   If PP_Order.Tx >= 2 And PP_Order.Tx < 32 Then",
          "      If (PP_Order.Tx - 2) \\ 3 + PP_Order.TopDe < PP_Order.LastDe Then",
          "         Call QN_DeleteDR_Order", "      End If", "   ElseIf PP_Order.Tx >= 32 And PP_Order.Tx < 36 Then",
          "      If (PP_Order.Tx - 32) \\ 2 + PP_Order.TopEDe < PP_Order.LastEDe Then",
          "         Call QN_DeleteDR_Order", "      End If", "   Else", "      Beep", "   End If",
          "   PP_Order.NeglectLostFocusCheck = False", "End Sub", ""}},
        {"CM_COPYDE",
         {"Private Sub CM_CopyDe_Click() 'Generated.", "   PP_Order.ButtonClick = True",
          "   If Not PP_Order.Operable Then Exit Sub",
          "   If PP_Order.Mode = Cn_Mode3 Then Beep: Call QN_CursorCurrent_Order: Exit Sub",
          "   If PP_Order.Tx >= 2 And PP_Order.Tx < 32 Then",
          "      If (PP_Order.Tx - 2) \\ 3 + PP_Order.TopDe <= PP_Order.LastDe Then",
          "         Call QN_CopyDe_Order", "      End If", "   ElseIf PP_Order.Tx >= 32 And PP_Order.Tx < 36 Then",
          "      If (PP_Order.Tx - 32) \\ 2 + PP_Order.TopEDe <= PP_Order.LastEDe Then",
          "         Call QN_CopyDe_Order", "      End If", "   Else", "      Beep", "   End If",
          "   PP_Order.NeglectLostFocusCheck = False", "   Call QN_CursorCurrent_Order", "End Sub", ""}},
        {"CM_CLEARDE",
         {"Private Sub CM_ClearDe_Click() 'Generated.", "   PP_Order.ButtonClick = True",
          "   If Not PP_Order.Operable Then Exit Sub",
          "   If PP_Order.Mode = Cn_Mode3 Then Beep: Call QN_CursorCurrent_Order: Exit Sub",
          "   If PP_Order.Tx >= 2 And PP_Order.Tx < 32 Then",
          "      If (PP_Order.Tx - 2) \\ 3 + PP_Order.TopDe < PP_Order.LastDe Then",
          "         If Not QN_IsClearedDe_Order(PP_Order.De) Then", "            Call QN_ClearDe2_Order",
          "         End If", "      End If", "   ElseIf PP_Order.Tx >= 32 And PP_Order.Tx < 36 Then",
          "      If (PP_Order.Tx - 32) \\ 2 + PP_Order.TopEDe < PP_Order.LastEDe Then",
          "         If Not QN_IsClearedEDe_Order(PP_Order.De) Then", "            Call QN_ClearDe2_Order",
          "         End If", "      End If", "   Else", "      Beep", "   End If",
          "   PP_Order.NeglectLostFocusCheck = False", "   Call QN_CursorCurrent_Order", "End Sub", ""}},
        {"CM_UNDODE",
         {"Private Sub CM_UnDoDe_Click() 'Generated.", "   PP_Order.ButtonClick = True",
          "   If Not PP_Order.Operable Then Exit Sub", "   If PP_Order.Tx >= 2 And PP_Order.Tx < 32 Then",
          "      Call QN_UnDoDe_Order", "   ElseIf PP_Order.Tx >= 32 And PP_Order.Tx < 36 Then",
          "      Call QN_UnDoDe_Order", "   Else", "      Beep", "   End If",
          "   PP_Order.NeglectLostFocusCheck = False", "   Call QN_CursorCurrent_Order", "End Sub", ""}},
    };
    // The commands are generated here for SSCOMMAND, while other tests use COMMANDBUTTON; the
    // Click of a standard command has the same form for both. The button's name is added to each
    // check because one loop serves the whole table.
    for (const Case& c : cases) {
        restart();
        GenCM(gen(), c.name, "SSCOMMAND", -1);
        // Cuts the procedure's name out of its own header, so the table need not hold it twice.
        // "Private Sub " is 12 characters long; in the CM_CANCEL entry the bracket stands at 27,
        // and the 27 - 12 = 15 characters from position 12 are CM_Cancel_Click.
        const std::string word = c.click[0].substr(12, c.click[0].find('(') - 12);
        EXPECT_EQ(procedure(word), Joined(c.click)) << c.name;
        EXPECT_THAT(problems(), IsEmpty()) << c.name;
    }
}

TEST_F(Buttons, ClearDeOfAFormWithAnExtendedBodyOnly) {
    // Only the number of controls per body row becomes zero. The start positions stay, which is
    // why the extended body is still found at 32 to 35 in the expected text.
    a.form.G_BdC = 0;
    GenCM(gen(), "CM_CLEARDE", "COMMANDBUTTON", -1);
    // The branch for the extended body is written as an ElseIf and needs an If before it. With no
    // body to test, "If False Then" fills that place: it is never taken, and the generated
    // procedure remains valid Visual Basic.
    EXPECT_THAT(procedure("CM_ClearDe_Click"),
                HasSubstr("Exit Sub\r\n   If False Then\r\n   ElseIf PP_Order.Tx >= 32 And PP_Order.Tx < 36 Then\r\n"));
    EXPECT_THAT(problems(), IsEmpty());
}

// A name that is refused costs the button its Click but not its other procedures. The first four
// names are reserved: the messages propose AppendC for Append and EndCm for End, and say that
// DataMn and UnDoItem cannot be used. CM_COPYDE is a proper command, refused here because the form
// has no rows to copy.
TEST_F(Buttons, ReservedNamesAndDetailRowCommandsWithoutRowsGetNoClick) {
    struct Case {
        const char* name;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"CM_APPEND", "32 CM_Append の名前を変更してください。CM_AppendC の誤りでしょうか？"},
        {"CM_END", "48 コマンド CM_End を CM_EndCm という名前に変更してください。"},
        {"CM_DATAMN", "48 CM_DataMn の名前を変更してください。この名前は使用できません。"},
        {"CM_UNDOITEM", "48 CM_UnDoItem の名前を変更してください。この名前は使用できません。"},
        {"CM_COPYDE",
         "48 ボディ項目がないにもかかわらず、CM_CopyDe が指定されています。\r\n"
         "★このために、文法エラーが含まれたプログラムを生成する場合があります。"},
    };
    // Both row sizes have to be zero for the CM_COPYDE case. One body is enough for a row command,
    // as the test above shows for a form with an extended body alone.
    a.form.G_BdC = 0;
    a.form.G_EdC = 0;
    for (const Case& c : cases) {
        restart();
        // The list of shown messages is emptied for each case, since ElementsAre below demands
        // exactly one message and a leftover from the previous name would fail it.
        h->box.clear_shown();
        GenCM(gen(), c.name, "COMMANDBUTTON", -1);
        EXPECT_THAT(shown_texts(), ElementsAre(c.message)) << c.name;
        std::vector<std::string> events;
        // Takes the event's name from between the last underscore and the opening bracket. In
        // "Private Sub CM_END_KeyUp(KeyCode ..." the underscore is at 18 and the bracket at 24, so
        // 24 - 18 - 1 = 5 characters from 19 give KeyUp. This depends on the parameter lists
        // having no underscore, because rfind looks at the whole line.
        for (const std::string& l : headers()) events.push_back(l.substr(l.rfind('_') + 1, l.find('(') - l.rfind('_') - 1));
        EXPECT_THAT(events, ElementsAre("GotFocus", "KeyUp", "MouseDown", "MouseUp")) << c.name;
    }
}

// A name outside the standard commands keeps the spelling it was passed with, here CM_DETAILF,
// even in its Click. Without a GetEvent routine the frame is still written, with nothing between
// the two NeglectLostFocusCheck lines, and a message asks for the routine.
TEST_F(Buttons, OtherNamesCallTheirGetEventRoutine) {
    GenCM(gen(), "CM_DETAILF", "COMMANDBUTTON", -1);
    EXPECT_EQ(procedure("CM_DETAILF_Click"), Joined({
                                                 "Private Sub CM_DETAILF_Click() 'Generated.",
                                                 "   PP_Order.ButtonClick = True",
                                                 "   If Not PP_Order.Operable Then Exit Sub",
                                                 "   PP_Order.NeglectLostFocusCheck = True",
                                                 "   PP_Order.NeglectLostFocusCheck = False",
                                                 "   Call QN_CursorCurrent_Order",
                                                 "End Sub",
                                                 "",
                                             }));
    EXPECT_THAT(shown_texts(), ElementsAre("48 コマンド CM_DETAILF に対応する高級イベントルーチンが必要です。"));

    restart();
    h->box.clear_shown();
    // Registering the routine settles both points: the message no longer appears, and the call
    // stands between the two flag lines. The routine is found although its key is DetailF and the
    // button's name is in capitals, and the call is written in the routine's own spelling. The If
    // around it is empty, so for such a button the result of the routine decides nothing.
    routine("DetailF", "GetEvent", "DetailF_GetEvent");
    GenCM(gen(), "CM_DETAILF", "COMMANDBUTTON", -1);
    EXPECT_THAT(procedure("CM_DETAILF_Click"), HasSubstr("   PP_Order.NeglectLostFocusCheck = True\r\n"
                                                         "   If DetailF_GetEvent() Then\r\n"
                                                         "   End If\r\n"
                                                         "   PP_Order.NeglectLostFocusCheck = False\r\n"));
    EXPECT_THAT(shown_texts(), IsEmpty());
}

// A button that starts derivations recalculates what depends on it: the
// derivation block of its head and tail targets, the body's recalculation
// routine when a body item depends on it.  The button then needs no routine.
TEST_F(Buttons, OtherNamesRecalculateTheItemsDerivedFromThem) {
    // The control and the two derived items stay in place for both cases below, as restart() does
    // not remove them. What changes from case to case is the list of pairs in G_Derv, and that
    // list alone decides which recalculation lines appear.
    control("CM_Calc", "CommandButton");
    derived_item(0, "HD_Sum", "Calc,");
    derived_item(1, "BD_Amt", "Calc,");
    // The opening and closing lines are the same in both cases, so they are held once and the
    // recalculation lines are set between them when the expected text is built.
    const Lines head = {
        "Private Sub CM_CALC_Click() 'Generated.",
        "   PP_Order.ButtonClick = True",
        "   If Not PP_Order.Operable Then Exit Sub",
        "   PP_Order.NeglectLostFocusCheck = True",
    };
    const Lines tail = {"   PP_Order.NeglectLostFocusCheck = False", "   Call QN_CursorCurrent_Order", "End Sub", ""};
    struct Case {
        const char* what;
        Lines pairs;
        Lines recalc;
    } cases[] = {
        {"a head and a body target",
         {"CM_Calc,BD_Amt", "CM_Calc,HD_Sum"},
         {"   PP_Order.DerivedOrigin = \"CM_CALC\"", "   Call QN_Derived_Order_HD_Sum(0)", "   Call QN_RecalcBd_Order"}},
        {"a body target only", {"CM_Calc,BD_Amt"}, {"   PP_Order.DerivedOrigin = \"\"", "   Call QN_RecalcBd_Order"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        h->box.clear_shown();
        a.derivations.G_Derv = c.pairs;
        GenCM(gen(), "CM_CALC", "COMMANDBUTTON", -1);
        EXPECT_EQ(procedure("CM_CALC_Click"), Joined(head + c.recalc + tail));
        EXPECT_THAT(shown_texts(), IsEmpty());
    }
}

// A standard command's recalculation follows its body and comes before its
// closing lines; a button of a control array hands its Index on.
TEST_F(Buttons, StandardClickRecalculatesBeforeItsClosing) {
    control("CM_Execute", "CommandButton");
    derived_item(0, "HD_Total", "Execute,");
    a.derivations.G_Derv = {"CM_Execute,HD_Total"};
    GenCM(gen(), "CM_EXECUTE", "COMMANDBUTTON", -1);
    // The recalculation runs while Executing and ExplicitExec are still True and before the cursor
    // moves. Wk_Cursor already holds the result of QN_Execute_Order at that point and is used only
    // afterwards, so the two added lines must not touch it. The guard on Executing stands before
    // the flag is set: a second click during the run leaves at once and does not clear the flag of
    // the first.
    EXPECT_EQ(procedure("CM_Execute_Click"), Joined({
                                                 "Private Sub CM_Execute_Click() 'Generated.",
                                                 "Dim Wk_Cursor As Integer",
                                                 "   PP_Order.ButtonClick = True",
                                                 "   If Not PP_Order.Operable Then Exit Sub",
                                                 "   If PP_Order.Executing Then Exit Sub",
                                                 "   PP_Order.Executing = True",
                                                 "   PP_Order.ExplicitExec = True",
                                                 "   Wk_Cursor = QN_Execute_Order()",
                                                 "   PP_Order.DerivedOrigin = \"CM_EXECUTE\"",
                                                 "   Call QN_Derived_Order_HD_Total(0)",
                                                 "   PP_Order.ExplicitExec = False",
                                                 "   PP_Order.NeglectLostFocusCheck = False",
                                                 "   Call QN_CursorSub_Order(Wk_Cursor)",
                                                 "   PP_Order.Executing = False",
                                                 "End Sub",
                                                 "",
                                             }));
    restart();
    // An index of 0 already marks an element of a control array; -1 stands for a button without an
    // Index. The text searched for includes the parameter list, which checks the header at the
    // same time.
    GenCM(gen(), "CM_EXECUTE", "IMAGE", 0);
    EXPECT_THAT(procedure("CM_Execute_Click(Index As Integer)"),
                HasSubstr("   Wk_Cursor = QN_Execute_Order()\r\n"
                          "   PP_Order.DerivedOrigin = \"CM_EXECUTE\"\r\n"
                          "   Call QN_Derived_Order_HD_Total(Index)\r\n"
                          "   PP_Order.ExplicitExec = False\r\n"));
}

TEST_F(Buttons, StandardClickInsideTheGetEventGate) {
    routine("Help", "GetEvent", "Help_GetEvent");
    GenCM(gen(), "CM_HELP", "COMMANDBUTTON", -1);
    // The routine acts as a gate here: QN_Help_Order runs only when Help_GetEvent returns True.
    // The closing lines come after the End If, so NeglectLostFocusCheck is reset whether the
    // command ran or not. Contrast the button with a name of its own above, where the same If has
    // an empty body.
    EXPECT_THAT(procedure("CM_Help_Click"), HasSubstr("Exit Sub\r\n"
                                                      "   If Help_GetEvent() Then\r\n"
                                                      "   Call QN_Help_Order\r\n"
                                                      "   End If\r\n"
                                                      "   PP_Order.NeglectLostFocusCheck = False\r\n"));
}

TEST_F(Buttons, OptionButtonsGetADblClick) {
    // Both click events of an SSOPTION take a Value parameter. The class has no mouse procedures
    // in the list, and ElementsAre also fixes the order: Click, DblClick, GotFocus, KeyUp.
    GenCM(gen(), "CM_MARK", "SSOPTION", -1);
    EXPECT_THAT(headers(), ElementsAre("Private Sub CM_MARK_Click(Value As Integer) 'Generated.",
                                       "Private Sub CM_MARK_DblClick(Value As Integer) 'Generated.",
                                       "Private Sub CM_MARK_GotFocus() 'Generated.",
                                       "Private Sub CM_MARK_KeyUp(KeyCode As Integer, Shift As Integer) 'Generated."));
    // Without a routine of its own the DblClick only puts the cursor back, and it does that only
    // while the form is operable. It sets neither ButtonClick nor NeglectLostFocusCheck.
    EXPECT_EQ(procedure("CM_MARK_DblClick"), Joined({
                                                 "Private Sub CM_MARK_DblClick(Value As Integer) 'Generated.",
                                                 "   If Not PP_Order.Operable Then Exit Sub",
                                                 "   Call QN_CursorCurrent_Order",
                                                 "End Sub",
                                                 "",
                                             }));
    EXPECT_THAT(shown_texts(), ElementsAre("48 コマンド CM_MARK に対応する高級イベントルーチンが必要です。"));

    restart();
    control("CM_Mark", "OptionButton", 1);
    h->box.clear_shown();  // the control table's own message on the button's container
    // The entry goes straight into the catalogue by the sorted insert, which keeps the catalogue
    // in order. The last argument, Mark_GetDblC, is the spelling that the generated call uses,
    // while the key itself is in capitals.
    analysis::RtnInsertSorted(a.catalogue, analysis::RtnEntryMake("F", "Mark", "GETDBLC", "Mark,", "/p/A.BAS"),
                              "Mark_GetDblC");
    GenCM(gen(), "CM_MARK", "OPTIONBUTTON", 1);
    // An OPTIONBUTTON in a control array takes Index where the SSOPTION above took Value, and
    // passes it on to the routine so that one procedure can tell the elements apart. As with
    // GetEvent on a button of this kind, the If is empty and the cursor returns whatever the
    // routine answers.
    EXPECT_EQ(procedure("CM_MARK_DblClick"), Joined({
                                                 "Private Sub CM_MARK_DblClick(Index As Integer) 'Generated.",
                                                 "   If Not PP_Order.Operable Then Exit Sub",
                                                 "   If Mark_GetDblC(Index) Then",
                                                 "   End If",
                                                 "   Call QN_CursorCurrent_Order",
                                                 "End Sub",
                                                 "",
                                             }));
    // The DblClick routine counts: the Click needs no routine of its own.
    EXPECT_THAT(shown_texts(), IsEmpty());
}

TEST_F(Buttons, PushButtonArraysAreWarnedAbout) {
    // Index 0 is enough for the warning, which asks for the Index property to be removed.
    // Generation goes on all the same, and the procedures are written for an array: Index comes
    // first, ahead of the event's own parameters. The option button array in the test above draws
    // no such message.
    GenCM(gen(), "CM_EXECUTE", "COMMANDBUTTON", 0);
    EXPECT_THAT(shown_texts(), ElementsAre("48 コマンド CM_EXECUTE のプロパティ Index の指定を取り除いてください。"));
    EXPECT_THAT(headers(), Contains("Private Sub CM_Execute_Click(Index As Integer) 'Generated."));
    EXPECT_THAT(headers(), Contains("Private Sub CM_EXECUTE_KeyUp(Index As Integer, KeyCode As Integer, Shift As "
                                    "Integer) 'Generated."));
}

TEST_F(Buttons, VarnokGuardsAndTheDeferredClick) {
    // The setting adds a test of the form's Enabled property, placed after the Dim lines and
    // before the Operable test, so a disabled form leaves the procedure before ButtonClick is
    // changed. KeyUp gets the same line as its first statement.
    a.settings.G_SpecVarnok = true;
    GenCM(gen(), "CM_EXECUTE", "COMMANDBUTTON", -1);
    EXPECT_THAT(procedure("CM_Execute_Click"), HasSubstr("'Generated.\r\nDim Wk_Cursor As Integer\r\n"
                                                         "   If Not FR_Order.Enabled Then Exit Sub\r\n"));
    // A click that was put off is carried out when the button gets the focus: in Visual Basic,
    // setting a command button's Value to True raises its Click. DoButtonClick is cleared before
    // that, so the request is used up and a later GotFocus does not click again. ButtonClick is
    // reset last, after the Click has set it.
    EXPECT_EQ(procedure("CM_EXECUTE_GotFocus"), Joined({
                                                    "Private Sub CM_EXECUTE_GotFocus() 'Generated.",
                                                    "   If PP_Order.DoButtonClick = True Then",
                                                    "      PP_Order.DoButtonClick = False",
                                                    "      CM_EXECUTE.Value = True",
                                                    "   End If",
                                                    "   PP_Order.ButtonClick = False",
                                                    "End Sub",
                                                    "",
                                                }));
    EXPECT_THAT(procedure("CM_EXECUTE_KeyUp"), HasSubstr("'Generated.\r\n   If Not FR_Order.Enabled Then Exit Sub\r\n"));

    // An element of an array is set through its Index.
    restart();
    // The procedure is shared by the whole array, so the text must say CM_MARK(Index) and not the
    // 2 passed here, which is just the element the generator happened to be given.
    GenCM(gen(), "CM_MARK", "OPTIONBUTTON", 2);
    EXPECT_THAT(procedure("CM_MARK_GotFocus"), HasSubstr("      CM_MARK(Index).Value = True\r\n"));
    EXPECT_THAT(problems(), IsEmpty());
}

TEST_F(Buttons, ImageButtonsSwapTheirPicture) {
    // A Visual Basic Image cannot take the focus, so there is no GotFocus and no KeyUp to write.
    // What remains is the Click and the two mouse events, which here swap the picture and leave
    // NeglectLostFocusCheck alone.
    GenCM(gen(), "CM_EXECUTE", "IMAGE", -1);
    EXPECT_THAT(headers(), ElementsAre("Private Sub CM_Execute_Click() 'Generated.",
                                       "Private Sub CM_EXECUTE_MouseDown(Button As Integer, Shift As Integer, X As "
                                       "Single, Y As Single) 'Generated.",
                                       "Private Sub CM_EXECUTE_MouseUp(Button As Integer, Shift As Integer, X As "
                                       "Single, Y As Single) 'Generated."));
    // The pictures come from a control array named after the button with IM_ in place of CM_.
    // Element 1 is shown while the mouse button is down and element 0 when it is released, both
    // only while the form is operable.
    EXPECT_THAT(output_text(), HasSubstr("'Generated.\r\n   If PP_Order.Operable Then CM_EXECUTE.Picture = "
                                         "IM_EXECUTE(1).Picture\r\nEnd Sub\r\n"));
    EXPECT_THAT(output_text(), HasSubstr("'Generated.\r\n   If PP_Order.Operable Then CM_EXECUTE.Picture = "
                                         "IM_EXECUTE(0).Picture\r\nEnd Sub\r\n"));
    restart();
    // For an array of image buttons the target takes the Index but the source does not:
    // CM_TOOL(Index) is given IM_TOOL(1). All elements of the array therefore share one pair of
    // pictures.
    GenCM(gen(), "CM_TOOL", "IMAGE", 3);
    EXPECT_THAT(procedure("CM_TOOL_MouseDown"),
                HasSubstr("(Index As Integer, Button As Integer, Shift As Integer, X As Single, Y As Single) "
                          "'Generated.\r\n   If PP_Order.Operable Then CM_TOOL(Index).Picture = IM_TOOL(1).Picture\r\n"));
}

TEST_F(Buttons, ProceduresByClass) {
    struct Case {
        const char* cls;
        std::vector<std::string> command;  // after the Click part
        std::vector<std::string> slist;
    };
    // The two columns differ only for COMMANDBUTTON: as a command button it gets MouseDown and
    // MouseUp, as a selection-list button it does not. SSCOMMAND5 has MouseUp without MouseDown in
    // both roles, and CHECKBOX gets nothing after its Click.
    const std::vector<Case> cases = {
        {"COMMANDBUTTON", {"GotFocus", "KeyUp", "MouseDown", "MouseUp"}, {"GotFocus", "KeyUp"}},
        {"SSCOMMAND", {"GotFocus", "KeyUp"}, {"GotFocus", "KeyUp"}},
        {"SSCOMMAND5", {"GotFocus", "KeyUp", "MouseUp"}, {"GotFocus", "KeyUp", "MouseUp"}},
        {"OPTIONBUTTON", {"GotFocus", "KeyUp"}, {"GotFocus", "KeyUp"}},
        {"IMAGE", {"MouseDown", "MouseUp"}, {"MouseDown", "MouseUp"}},
        {"CHECKBOX", {}, {}},
    };
    // CS_CODE needs three things before anything is generated for it: a summary row, a control of
    // the same item and a Slist routine. They are set up once, because restart() keeps them.
    // CM_EXECUTE needs none of them.
    summary_row("HD", "Code", "コード", 4, "L", "A");
    control("HD_Code", "TextBox");
    routine("Code", "Slist", "Code_Slist");
    // Click and DblClick are left out so that the classes can be compared on the rest; an
    // OPTIONBUTTON, for example, would otherwise show a DblClick that the table does not list. The
    // event's name is cut from the header in the same way as in the test of the reserved names.
    auto after_click = [this] {
        std::vector<std::string> events;
        for (const std::string& l : headers()) {
            const std::string event = l.substr(l.rfind('_') + 1, l.find('(') - l.rfind('_') - 1);
            if (event != "Click" && event != "DblClick") events.push_back(event);
        }
        return events;
    };
    for (const Case& c : cases) {
        restart();
        GenCM(gen(), "CM_EXECUTE", c.cls, -1);
        EXPECT_THAT(after_click(), ElementsAreArray(c.command)) << c.cls;
        restart();
        GenCS(gen(), "CS_CODE", c.cls, -1);
        EXPECT_THAT(after_click(), ElementsAreArray(c.slist)) << c.cls;
    }
}

TEST_F(Buttons, FramesAndPanelsReturnTheCursor) {
    // A PICTUREBOX and an SSPANEL get a single MouseUp that hands the cursor back, and a FRAME
    // gets no text at all. The whole output is compared, so an additional procedure would fail the
    // test. The SSPANEL case also has the class style, where the record PP_Order becomes the
    // argument, and an Index placed before the mouse parameters.
    GenFM(gen(), "FM_TOOLBAR", "PICTUREBOX", -1);
    EXPECT_EQ(output_text(), Joined({
                                 "Private Sub FM_TOOLBAR_MouseUp(Button As Integer, Shift As Integer, X As Single, Y "
                                 "As Single) 'Generated.",
                                 "   Call QN_CursorCurrent_Order",
                                 "End Sub",
                                 "",
                             }));
    restart();
    shell.G_Lib = "kef";
    GenFM(gen(), "FM_PANE", "SSPANEL", 0);
    EXPECT_EQ(output_text(), Joined({
                                 "Private Sub FM_PANE_MouseUp(Index As Integer, Button As Integer, Shift As Integer, X "
                                 "As Single, Y As Single) 'Generated.",
                                 "   Call QN_CursorCurrent(PP_Order)",
                                 "End Sub",
                                 "",
                             }));
    restart();
    GenFM(gen(), "FM_BOX", "FRAME", -1);
    EXPECT_EQ(output_text(), "");
}

TEST_F(Buttons, SelectionListButtonOfTheFirstHeadItem) {
    summary_row("HD", "Code", "コード", 4, "L", "A");
    control("HD_Code", "TextBox");
    routine("Code", "Slist", "Code_Slist");
    GenCS(gen(), "CS_CODE", "COMMANDBUTTON", -1);
    // The item is found by the part of the name after CS_, and HD_Code is the first of the form,
    // so its cell and its control are both 0. The check takes the TypeA of the cell and the number
    // of the control; if it fails, the procedure beeps and the cursor stays. SlistCall and
    // CursorDirection are set before the move so that they are in force during it, and
    // CursorDirection is cleared on both paths.
    EXPECT_EQ(procedure("CS_CODE_Click"), Joined({
                                              "Private Sub CS_CODE_Click() 'Generated.",
                                              "Dim Wk_Slisted, Wk_SaveTx As Integer",
                                              "   PP_Order.ButtonClick = True",
                                              "   If Not PP_Order.Operable Then Exit Sub",
                                              "   If QN_CursorCheck_Order(CP_Order(0).TypeA, 0) Then",
                                              "      PP_Order.SlistCall = True",
                                              "      PP_Order.CursorDirection = Cn_Direction1 '1: Next",
                                              "      Call QN_CursorMove_Order(0)",
                                              "   Else",
                                              "      Beep",
                                              "      Call QN_CursorCurrent_Order",
                                              "   End If",
                                              "   PP_Order.CursorDirection = 0",
                                              "End Sub",
                                              "",
                                          }));
    EXPECT_THAT(headers(), ElementsAre("Private Sub CS_CODE_Click() 'Generated.",
                                       "Private Sub CS_CODE_GotFocus() 'Generated.",
                                       "Private Sub CS_CODE_KeyUp(KeyCode As Integer, Shift As Integer) 'Generated."));
    EXPECT_THAT(problems(), IsEmpty());
}

TEST_F(Buttons, SelectionListButtonOfABodyItemInTheClassStyle) {
    shell.G_Lib = "kef";
    a.settings.G_SpecVarnok = true;
    // The items have to fill the layout of SetUp, two in the head and three in a body row, because
    // the button's position is counted through them. The 9 passed for the body controls is the
    // highest Index: ten rows of three, which gives the controls 2 to 31.
    for (const char* n : {"Code", "Date"}) {
        summary_row("HD", n, "コード", 4, "L", "A");
        control(std::string("HD_") + n, "TextBox");
    }
    for (const char* n : {"Item", "Qty", "Price"}) {
        summary_row("BD", n, "コード", 4, "L", "A");
        control(std::string("BD_") + n, "TextBox", 9);
    }
    routine("Price", "Slist", "Price_Slist");
    GenCS(gen(), "CS_PRICE", "SSCOMMAND5", -1);
    // BD_Price is third in its row, so its base is 2 + 2 = 4 for cell and control alike. With De =
    // 7 and TopDe = 5 the offsets are 3 * 7 = 21 and 3 * (7 - 5) = 6, giving cell 25 and control
    // 10. When the cursor is not in a body row, the Else takes the top row shown: cell offset 3 *
    // TopDe, control offset 0. The SSCommand5Ajst line is for the class SSCOMMAND5 and does not
    // appear for a COMMANDBUTTON.
    EXPECT_EQ(procedure("CS_PRICE_Click"),
              Joined({
                  "Private Sub CS_PRICE_Click() 'Generated.",
                  "Dim Wk_Slisted, Wk_SaveTx As Integer",
                  "Dim Wk_TxBase As Integer, Wk_PxBase As Integer",
                  "   If Not FR_Order.Enabled Then Exit Sub",
                  "   PP_Order.ButtonClick = True",
                  "   If Not PP_Order.Operable Then Exit Sub",
                  "   If PP_Order.De2 >= 0 And PP_Order.Tx < 32 Then",
                  "      Wk_PxBase = 3 * PP_Order.De",
                  "      Wk_TxBase = 3 * (PP_Order.De - PP_Order.TopDe)",
                  "   Else",
                  "      Wk_PxBase = 3 * PP_Order.TopDe",
                  "      Wk_TxBase = 0",
                  "   End If",
                  "   If QN_CursorCheck(PP_Order, CP_Order(4 + Wk_PxBase).TypeA, 4 + Wk_TxBase) Then",
                  "      PP_Order.SlistCall = True",
                  "      PP_Order.CursorDirection = Cn_Direction1 '1: Next",
                  "      Call QN_CursorMove(PP_Order, 4 + Wk_TxBase)",
                  "      If PP_Order.Tx <> 4 + Wk_TxBase Then PP_Order.SSCommand5Ajst = True",
                  "   Else",
                  "      Beep",
                  "      Call QN_CursorCurrent(PP_Order)",
                  "   End If",
                  "   PP_Order.CursorDirection = 0",
                  "End Sub",
                  "",
              }));
    // The selection-list button's GotFocus has no deferred click.
    EXPECT_EQ(procedure("CS_PRICE_GotFocus"), Joined({
                                                  "Private Sub CS_PRICE_GotFocus() 'Generated.",
                                                  "   PP_Order.ButtonClick = False",
                                                  "End Sub",
                                                  "",
                                              }));
    EXPECT_THAT(problems(), IsEmpty());
}

TEST_F(Buttons, SelectionListButtonOfAnExtendedBodyAndATailItem) {
    summary_row("HD", "Code", "コード", 4, "L", "A");
    control("HD_Code", "TextBox");
    summary_row("BD", "Item", "コード", 4, "L", "A");
    control("BD_Item", "TextBox", 9);
    summary_row("ED", "Memo", "コード", 4, "L", "A");
    control("ED_Memo", "TextBox", 3);
    summary_row("TL", "Kind", "コード", 4, "L", "A");
    control("TL_Kind", "OptionButton", 2);  // three cells
    summary_row("TL", "Total", "コード", 4, "L", "A");
    control("TL_Total", "TextBox");
    routine("Memo", "Slist", "Memo_Slist");
    routine("Total", "Slist", "Total_Slist");
    // Cells before ED_Memo: the head's one and one body row's one; before
    // TL_Total also the extended row's one and TL_Kind's three.
    a.form.G_HdN = 1;
    // In that running count HD_Code is 0, BD_Item 1, ED_Memo 2, TL_Kind 3 to 5 and TL_Total 6.
    // These values serve to find the item; the positions 302 and 322 in the expected texts come
    // from G_EdPx and G_TlPx, which keep the values of SetUp.
    a.counts.G_BdPx = 1;
    a.items.G_BdN = 1;
    a.items.G_EdN = 1;
    GenCS(gen(), "CS_MEMO", "COMMANDBUTTON", -1);
    // The branch for an extended row tests Tx >= 32, where the body tests Tx < 32, and uses TopEDe
    // with a row size of 2. With De = 3 and TopEDe = 2 the offsets are 6 and 2, so the check reads
    // cell 308 and control 34.
    EXPECT_THAT(procedure("CS_MEMO_Click"),
                HasSubstr("   If PP_Order.De2 >= 0 And PP_Order.Tx >= 32 Then\r\n"
                          "      Wk_PxBase = 2 * PP_Order.De\r\n"
                          "      Wk_TxBase = 2 * (PP_Order.De - PP_Order.TopEDe)\r\n"
                          "   Else\r\n"
                          "      Wk_PxBase = 2 * PP_Order.TopEDe\r\n"
                          "      Wk_TxBase = 0\r\n"
                          "   End If\r\n"
                          "   If QN_CursorCheck_Order(CP_Order(302 + Wk_PxBase).TypeA, 32 + Wk_TxBase) Then\r\n"));
    restart();
    GenCS(gen(), "CS_TOTAL", "COMMANDBUTTON", -1);
    // The tail has no rows, so both numbers are constants and no Wk_TxBase is written. TL_Kind
    // takes three places ahead of TL_Total, which makes the cell 322 + 3 = 325 and the control 36
    // + 3 = 39.
    EXPECT_THAT(procedure("CS_TOTAL_Click"),
                HasSubstr("Exit Sub\r\n   If QN_CursorCheck_Order(CP_Order(325).TypeA, 39) Then\r\n"));
    EXPECT_THAT(procedure("CS_TOTAL_Click"), HasSubstr("      Call QN_CursorMove_Order(39)\r\n"));
    EXPECT_THAT(procedure("CS_TOTAL_Click"), Not(HasSubstr("Wk_TxBase")));
}

// A virtual item has an item cell but no control: one before the item in its
// own part moves the cell index and leaves the control index alone.
TEST_F(Buttons, SelectionListButtonLeavesVirtualItemsOutOfTheControlIndex) {
    struct Row {
        const char* prefix;
        const char* abbr;
    };
    struct Case {
        std::vector<Row> rows;
        const char* button;
        const char* check;
    };
    // In the first case Name is cell 2 but control 1, as HV_Rate lies between it and Code. The
    // body case gives the same pair with the row offsets added. In the tail two virtual items come
    // between: the cells from 100 are Count, Rate, Tax and Total, so Total is 103, while the
    // controls from 20 are Count and Total, so Total is 21. The move must use the control number,
    // hence the CursorMove line is checked too.
    const std::vector<Case> cases = {
        {{{"HD", "Code"}, {"HV", "Rate"}, {"HD", "Name"}},
         "CS_NAME",
         "   If QN_CursorCheck_Order(CP_Order(2).TypeA, 1) Then\r\n"
         "      PP_Order.SlistCall = True\r\n"
         "      PP_Order.CursorDirection = Cn_Direction1 '1: Next\r\n"
         "      Call QN_CursorMove_Order(1)\r\n"},
        {{{"BD", "Item"}, {"BV", "Amount"}, {"BD", "Qty"}},
         "CS_QTY",
         "   If QN_CursorCheck_Order(CP_Order(2 + Wk_PxBase).TypeA, 1 + Wk_TxBase) Then\r\n"
         "      PP_Order.SlistCall = True\r\n"
         "      PP_Order.CursorDirection = Cn_Direction1 '1: Next\r\n"
         "      Call QN_CursorMove_Order(1 + Wk_TxBase)\r\n"},
        {{{"TL", "Count"}, {"TV", "Rate"}, {"TV", "Tax"}, {"TL", "Total"}},
         "CS_TOTAL",
         "   If QN_CursorCheck_Order(CP_Order(103).TypeA, 21) Then\r\n"
         "      PP_Order.SlistCall = True\r\n"
         "      PP_Order.CursorDirection = Cn_Direction1 '1: Next\r\n"
         "      Call QN_CursorMove_Order(21)\r\n"},
    };
    for (const Case& c : cases) {
        restart();
        // The rows and controls of the previous case have to be taken away by hand, as restart()
        // leaves them. If they stayed, they would be counted in front of the new ones and shift
        // both indexes.
        qnvb.PP.LastDe = 0;
        a.controls = analysis::ControlTable{};
        for (const Row& r : c.rows) {
            summary_row(r.prefix, r.abbr, "コード", 4, "L", "A");
            const std::string name = std::string(r.prefix) + "_" + r.abbr;
            // The second letter of the prefix tells a virtual item from one with a control. Body
            // items are made as arrays with the highest Index 9, head and tail items as single
            // controls.
            if (r.prefix[1] == 'V')
                control(name, "VirtualCtrl");
            else
                control(name, "TextBox", r.prefix[0] == 'B' ? 9 : -1);
        }
        // Mid counts from 1, so position 4 skips "CS_" and CS_NAME gives NAME. The item itself was
        // entered as Name; the two are matched without regard to case.
        const std::string item = vb::Mid(c.button, 4);
        routine(item, "Slist", item + "_Slist");
        GenContext& ctx = gen();
        // The body from control and item cell 0, the tail from control 20
        // and item cell 100.
        a.counts.G_BdTx = a.counts.G_BdPx = 0;
        a.items.G_BdN = a.items.G_EdN = 0;
        a.counts.G_TlTx = 20;
        a.counts.G_TlPx = 100;
        GenCS(ctx, c.button, "COMMANDBUTTON", -1);
        EXPECT_THAT(procedure(std::string(c.button) + "_Click"), HasSubstr(c.check)) << c.button;
    }
}

TEST_F(Buttons, SelectionListButtonWithoutItemOrRoutine) {
    // A virtual item has no control for the cursor to go to, so it does not count as an item for
    // the button, even with its Slist routine in place. A failed selection-list button gets no
    // text at all, unlike a refused command button, which keeps its focus and key procedures.
    summary_row("HV", "Rate", "数値", 4, "R", "0");
    control("HV_Rate", "VirtualCtrl");
    routine("Rate", "Slist", "Rate_Slist");
    GenCS(gen(), "CS_RATE", "COMMANDBUTTON", -1);
    EXPECT_EQ(output_text(), "");
    EXPECT_THAT(shown_texts(),
                ElementsAre("48 コマンド CS_RATE は、ヘッド、ボディ、またはテールの項目と対応させることが必要です。"));

    restart();
    h->box.clear_shown();
    // Neither an item nor a routine exists for this name, and only the message about the item is
    // shown: the item is looked for first, and its absence ends the work.
    GenCS(gen(), "CS_NONE", "COMMANDBUTTON", -1);
    EXPECT_EQ(output_text(), "");
    EXPECT_THAT(shown_texts(),
                ElementsAre("48 コマンド CS_NONE は、ヘッド、ボディ、またはテールの項目と対応させることが必要です。"));

    restart();
    h->box.clear_shown();
    summary_row("HD", "Code", "コード", 4, "L", "A");
    control("HD_Code", "TextBox");
    // Now the item is there and the routine is not, so the other message appears. The item alone
    // is not enough, and again nothing is written.
    GenCS(gen(), "CS_CODE", "COMMANDBUTTON", -1);
    EXPECT_EQ(output_text(), "");
    EXPECT_THAT(shown_texts(), ElementsAre("48 コマンド CS_CODE に対応する Slist 高級イベントルーチンが必要です。"));
}

}  // namespace
}  // namespace korvale::generate::form
