// The procedures of the tab control, the work timer, the runtime text boxes
// and the scroll bars.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "generate/form/code_emitters.h"
#include "form_gen_fixture.h"
#include "vb/errors.h"

namespace korvale::generate::form {
namespace {

using testing::Joined;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

using StandardControlProcedures = testing::FormGen;

// The form has two body controls per row, the first at index 3. The generated inner loop therefore
// runs Wk_ww below 2 and works on Tx = 3 + 2 * De + Wk_ww. For De = 1 that is 5 and 6, which take
// their Visible from 3 and 4; for De = 2 it is 7 and 8.
TEST_F(StandardControlProcedures, TimerFinishesStartUpAndRunsTheDeferredWork) {
    // G_BdC and G_BdCStr hold the same count as a number and as text, so they have to be changed
    // together.
    a.form.G_BdC = 2;
    a.counts.G_BdCStr = "2";
    a.counts.G_BdTxStr = "3";
    // The form's Open routine must come before those of the items, which follow in the order of
    // their entries below. Order_Timer belongs outside the start-up block, so that it runs on
    // every tick. HD_Name has no routine and so gets no call.
    routine("Order", "Open", "Order_Open");
    routine("Order", "Timer", "Order_Timer");
    routine("Code", "Open", "Code_Open");
    routine("Kind", "Open", "Kind_Open");
    item_entry("HD_Code", "1111 code 6 0 - L", "1");
    item_entry("HD_Name", "1111 name 20 0 - L");
    // The buttons of an option group share their item's routine.
    item_entry("HD_Kind", "1111 code 1 0 - L", "1");
    // This second entry of the same name must not add a call: the expected text has Kind_Open
    // once.
    item_entry("HD_Kind", "1111 code 1 0 - L", "1");
    // The control name is passed in upper case here and in mixed case in the next test; the
    // generated code spells it TM_StartUp both times.
    GenTM(gen(), "TM_STARTUP");
    // The order of the lines matters. The timer is switched off before the loop with DoEvents,
    // which would otherwise let another tick in during start-up. TimerStartUp is cleared at once,
    // so later ticks skip the block and only look at TimerWorkId. Each branch sets that id to 0
    // before its call, so an id stored during the call is kept for the next tick.
    EXPECT_EQ(output_text(),
              Joined({
                  "Private Sub TM_StartUp_Timer() 'Generated.",
                  "Dim Wk_ww As Integer, De As Integer, Tx As Integer",
                  "Dim Wk_Cursor As Integer",
                  "   TM_StartUp.Enabled = False",
                  "   If PP_Order.TimerStartUp = True Then",
                  "      PP_Order.TimerStartUp = False",
                  "      De = 1",
                  "      Do While De <= PP_Order.MaxDspC",
                  "         Wk_ww = 0",
                  "         Do While Wk_ww < 2",
                  "            Tx = 3 + 2 * De + Wk_ww",
                  "            QN_Controls(PP_Order.CtB + Tx).Visible = QN_Controls(PP_Order.CtB + 3 + Wk_ww).Visible",
                  "            Wk_ww = Wk_ww + 1",
                  "         Loop",
                  "         De = De + 1",
                  "         DoEvents",
                  "      Loop",
                  "      PP_Order.MaskMode = False",
                  "      Wk_Var = Order_Open()",
                  "      Wk_Var = Code_Open()",
                  "      Wk_Var = Kind_Open()",
                  "      PP_Order.Operable = True",
                  "      If QN_AppendC_Order(Cn_Mode1) = Cn_CuCurrent Then",
                  "         PP_Order.CloseCode = 0",
                  "         Call QN_EndCm_Order",
                  "      Else",
                  "         Call QN_CursorInit_Order",
                  "      End If",
                  "   End If",
                  "   If PP_Order.TimerWorkId = 1 Then",
                  "      PP_Order.TimerWorkId = 0",
                  "      Call QN_CursorSub_Order(QN_ExecuteX_Order())",
                  "   ElseIf PP_Order.TimerWorkId = 8 Then",
                  "      PP_Order.TimerWorkId = 0",
                  "      On Error Resume Next",
                  "      QN_Controls(PP_Order.CtB + PP_Order.CursorSave).SetFocus",
                  "   ElseIf PP_Order.TimerWorkId = 9 Then",
                  "      PP_Order.TimerWorkId = 0",
                  "      Call QN_CursorSub_Order(QN_SelectCm_Order(PP_Order.Mode))",
                  "   End If",
                  "   Wk_Var = Order_Timer()",
                  "End Sub",
                  "",
              }));
    // A matching text does not show whether a problem was also reported, so the list is checked
    // separately.
    EXPECT_THAT(problems(), IsEmpty());
}

// Here the rows belong to the other part: one control per row, the first at index 8, with MaxEDspC
// as the row limit. Tx = 8 + 1 * De + Wk_ww gives 9 for the first row and 10 for the second, both
// copying from index 8.
TEST_F(StandardControlProcedures, TimerOfABatchUserDocumentStartingInSelectMode) {
    a.form.G_UserDoc = true;
    a.form.G_FormObjKind = "UserDocument";
    a.settings.G_AppType = "U";
    a.settings.G_SpecVarnok = true;
    a.form.G_EdC = 1;
    a.counts.G_EdCStr = "1";
    a.counts.G_EdTxStr = "8";
    // The routine becomes a loop condition: as long as Order_Batch returns true, QN_ExecuteX_Order
    // runs once more. Its result goes to Wk_Int and does not steer the loop.
    routine("Order", "Batch", "Order_Batch");
    GenTM(gen(), "TM_StartUp");
    // Compared with the plain form above, start-up goes through QN_SelectCm_Order, and neither the
    // Operable line nor the check that ends the form is written. A branch for work id 7 is added,
    // which shows a modeless form. No Timer routine is registered, so nothing stands between the
    // last End If and End Sub.
    EXPECT_EQ(output_text(),
              Joined({
                  "Private Sub TM_StartUp_Timer() 'Generated.",
                  "Dim Wk_ww As Integer, De As Integer, Tx As Integer",
                  "Dim Wk_Cursor As Integer",
                  "   TM_StartUp.Enabled = False",
                  "   If PP_Order.TimerStartUp = True Then",
                  "      PP_Order.TimerStartUp = False",
                  "      De = 1",
                  "      Do While De <= PP_Order.MaxEDspC",
                  "         Wk_ww = 0",
                  "         Do While Wk_ww < 1",
                  "            Tx = 8 + 1 * De + Wk_ww",
                  "            QN_Controls(PP_Order.CtB + Tx).Visible = QN_Controls(PP_Order.CtB + 8 + Wk_ww).Visible",
                  "            Wk_ww = Wk_ww + 1",
                  "         Loop",
                  "         De = De + 1",
                  "         DoEvents",
                  "      Loop",
                  "      PP_Order.MaskMode = False",
                  "      Wk_Cursor = QN_SelectCm_Order(PP_Order.Mode)",
                  "      Call QN_CursorSub_Order(Wk_Cursor)",
                  "      Do While Order_Batch()",
                  "         Wk_Int = QN_ExecuteX_Order()",
                  "      Loop",
                  "   End If",
                  "   If PP_Order.TimerWorkId = 1 Then",
                  "      PP_Order.TimerWorkId = 0",
                  "      Call QN_CursorSub_Order(QN_ExecuteX_Order())",
                  "   ElseIf PP_Order.TimerWorkId = 7 Then",
                  "      PP_Order.TimerWorkId = 0",
                  "      On Error Resume Next",
                  "      PP_Order.ModelessForm.Show vbModeless",
                  "   ElseIf PP_Order.TimerWorkId = 8 Then",
                  "      PP_Order.TimerWorkId = 0",
                  "      On Error Resume Next",
                  "      QN_Controls(PP_Order.CtB + PP_Order.CursorSave).SetFocus",
                  "   ElseIf PP_Order.TimerWorkId = 9 Then",
                  "      PP_Order.TimerWorkId = 0",
                  "      Call QN_CursorSub_Order(QN_SelectCm_Order(PP_Order.Mode))",
                  "   End If",
                  "End Sub",
                  "",
              }));
    EXPECT_THAT(problems(), IsEmpty());
}

// The application type chooses the first command. With "EU" start-up still asks QN_AppendC_Order,
// as it does with the fixture's default, while "I" goes straight to QN_SelectCm_Order.
TEST_F(StandardControlProcedures, TimerOfAFormStartingInSelectModeEndsWhenTheCommandSaysSo) {
    a.settings.G_AppType = "EU";
    GenTM(gen(), "TM_StartUp");
    EXPECT_THAT(output_text(), HasSubstr("      If QN_AppendC_Order(Cn_Mode1) = Cn_CuCurrent Then\r\n"));
    // Without a fresh output the second search would also run over the text of the first call.
    restart();
    a.settings.G_AppType = "I";
    GenTM(gen(), "TM_StartUp");
    // In Visual Basic the colon keeps both statements under the one-line If, so CloseCode and
    // QN_EndCm_Order depend on Cn_CuCurrent, while the QN_CursorSub_Order call on the next line
    // runs in either case.
    EXPECT_THAT(output_text(), HasSubstr(Joined({
                                   "      PP_Order.Operable = True",
                                   "      Wk_Cursor = QN_SelectCm_Order(PP_Order.Mode)",
                                   "      If Wk_Cursor = Cn_CuCurrent Then PP_Order.CloseCode = 0: Call QN_EndCm_Order",
                                   "      Call QN_CursorSub_Order(Wk_Cursor)",
                                   "   End If",
                               })));
}

// With this library the cursor routines lose their _Order suffix and take PP_Order as first
// argument, and controls are reached through PP_Order.TheControls with a base of 1 instead of
// QN_Controls with CtB. QN_ExecuteX_Order keeps its suffix, so the two styles are mixed within one
// line.
TEST_F(StandardControlProcedures, TheClassStyleCallsTheScreenObject) {
    shell.G_Lib = "kef";
    GenTM(gen(), "TM_STARTUP");
    const std::string text = output_text();
    EXPECT_THAT(text, HasSubstr("         Call QN_CursorInit(PP_Order)\r\n"));
    EXPECT_THAT(text, HasSubstr("      Call QN_CursorSub(PP_Order, QN_ExecuteX_Order())\r\n"));
    EXPECT_THAT(text, HasSubstr("      PP_Order.TheControls(1 + PP_Order.CursorSave).SetFocus\r\n"));
}

// A bar's procedure depends on which parts have controls and on whether they scroll together. With
// G_UniScrl "1" the VS_Scrl procedure moves both parts and VS_EScrl gets nothing; with "0" each
// bar moves its own. If both counts are 0, VS_Scrl still gets an empty procedure. The class
// VSCROLLBIG adds a Click procedure. The inner parentheses in (VS_Scrl) make Visual Basic pass the
// bar's value instead of the control.
TEST_F(StandardControlProcedures, ScrollBars) {
    struct Case {
        const char* name;
        const char* cls;
        int bd, ed;
        const char* uni;
        std::vector<std::string> want;
    } cases[] = {
        {"VS_SCRL", "VSCROLLBAR", 2, 0, "0",
         {"Private Sub VS_Scrl_Change() 'Generated.", "   Call QN_Scrl_Order((VS_Scrl), True)", "End Sub", ""}},
        {"VS_SCRL", "VSCROLLBAR", 2, 1, "1",
         {"Private Sub VS_Scrl_Change() 'Generated.", "   Call QN_Scrl_Order((VS_Scrl), True)",
          "   Call QN_EScrl_Order((VS_Scrl), False)", "End Sub", ""}},
        {"VS_SCRL", "VSCROLLBAR", 0, 0, "0", {"Private Sub VS_Scrl_Change() 'Generated.", "End Sub", ""}},
        {"VS_ESCRL", "VSCROLLBAR", 2, 1, "0",
         {"Private Sub VS_EScrl_Change() 'Generated.", "   Call QN_EScrl_Order((VS_EScrl), True)", "End Sub", ""}},
        {"VS_ESCRL", "VSCROLLBAR", 2, 1, "1", {}},
        {"VS_ESCRL", "VSCROLLBIG", 2, 1, "0",
         {"Private Sub VS_EScrl_Change() 'Generated.", "   Call QN_EScrl_Order((VS_EScrl), True)", "End Sub", "",
          "Private Sub VS_EScrl_Click() 'Generated.", "   Call QN_CursorCurrent_Order", "End Sub", ""}},
        {"VS_OTHER", "VSCROLLBAR", 2, 1, "0", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.cls + " " + c.uni);
        // The restart empties the output but leaves the settings in a as they are, so each case
        // assigns all three that it depends on.
        restart();
        a.form.G_BdC = c.bd;
        a.form.G_EdC = c.ed;
        a.settings.G_UniScrl = c.uni;
        GenVS(gen(), c.name, c.cls);
        // The whole text is compared, so a procedure too many fails as surely as a missing one. An
        // empty list stands for no output at all.
        EXPECT_EQ(output_text(), Joined(c.want));
    }
}

// The generated Click walks the controls from index 0 and stops at the first one that the mode and
// the active block allow and whose TabTab is the page now shown. It hands QN_CursorNext_Order the
// index before that control: a match at 4 passes 3. If the cursor cannot be placed there, Exit Do
// leads to the last call, which starts over with -1. The click is ignored while the form is
// disabled, and this check comes before the form's own TabClick routine.
TEST_F(StandardControlProcedures, TabControl) {
    a.settings.G_SpecVarnok = true;
    routine("Order", "TabClick", "Order_TabClick");
    GenSSTab(gen(), "SS_TAB");
    EXPECT_EQ(output_text(),
              Joined({
                  "Private Sub SS_Tab_Click(PreviousTab As Integer) 'Generated.",
                  "Dim Wk_Tx As Integer, Wk_Px As Integer",
                  "   If Not FR_Order.Enabled Then Exit Sub",
                  "   Wk_Var = Order_TabClick()",
                  "   Wk_Tx = 0",
                  "   Do While Wk_Tx < PP_Order.ControlsC",
                  "      Wk_Px = QN_Px(PP_Order, Wk_Tx)",
                  "      If QN_GetInOutMode(CP_Order(Wk_Px).InOutMode, PP_Order.Mode) >= Cn_InOutMode2 And "
                  "QN_IsEnable(CP_Order(Wk_Px).BlockNo, PP_Order.ActiveBlockNo) Then",
                  "         Select Case CP_Order(Wk_Px).TabTab",
                  "            Case SS_Tab.Tab",
                  "               If QN_CursorNext_Order(Wk_Tx - 1) Then Exit Sub",
                  "               Exit Do",
                  "         End Select",
                  "      End If",
                  "      Wk_Tx = Wk_Tx + 1",
                  "   Loop",
                  "   Wk_Bool = QN_CursorNext_Order(-1)",
                  "End Sub",
                  "",
                  "Private Sub SS_Tab_MouseUp(Button As Integer, Shift As Integer, X As Single, Y As Single) 'Generated.",
                  "   Call QN_CursorCurrent_Order",
                  "End Sub",
                  "",
              }));
    EXPECT_THAT(problems(), IsEmpty());
    // The name SS_TAB is the accepted one, so the request to rename seen in the next test must not
    // appear.
    EXPECT_THAT(shown_texts(), IsEmpty());
}

// Only the one expected name is supported. The user is asked to rename the control, and no
// half-fitting procedure is written under the other name.
TEST_F(StandardControlProcedures, ATabControlOfAnotherNameIsReportedAndGetsNothing) {
    GenSSTab(gen(), "SS_PAGES");
    EXPECT_EQ(output_text(), "");
    EXPECT_THAT(shown_texts(), ElementsAre("48 SS_PAGES の名前を SS_TAB に変えてください。"));
}

TEST_F(StandardControlProcedures, RuntimeTextBoxesByNameAndClass) {
    // These lines serve both text box classes below. Setting KeyCode and KeyAscii to 0 makes
    // Visual Basic drop the key, so the user cannot type into the box; the cursor is sent back to
    // an item instead.
    const std::vector<std::string> text_box = {
        "Private Sub TX_MCode_Click() 'Generated.",
        "   Call QN_CursorCurrent_Order",
        "End Sub",
        "",
        "Private Sub TX_MCode_KeyDown(KeyCode As Integer, Shift As Integer) 'Generated.",
        "   Call QN_CursorInit_Order",
        "   KeyCode = 0",
        "End Sub",
        "",
        "Private Sub TX_MCode_KeyPress(KeyAscii As Integer) 'Generated.",
        "   Call QN_CursorInit_Order",
        "   KeyAscii = 0",
        "End Sub",
        "",
    };
    // Name and class decide together. A LABEL gets nothing as TX_MCODE but three procedures as
    // TX_MODE, and a TEXTBOX gets nothing under an unlisted name. The panel classes get just a
    // MouseUp procedure, without key handling.
    struct Case {
        const char* name;
        const char* cls;
        std::vector<std::string> want;
    } cases[] = {
        {"TX_MCODE", "TEXTBOX", text_box},
        {"TX_MCODE", "PQMTEXT", text_box},
        {"TX_MCODE", "SSPANEL5",
         {"Private Sub TX_MCode_MouseUp(Button As Integer, Shift As Integer, X As Single, Y As Single) 'Generated.",
          "   Call QN_CursorCurrent_Order", "End Sub", ""}},
        {"TX_MCODE", "LABEL", {}},
        {"TX_MESSAGE", "SSPANEL",
         {"Private Sub TX_Message_MouseUp(Button As Integer, Shift As Integer, X As Single, Y As Single) 'Generated.",
          "   Call QN_CursorCurrent_Order", "End Sub", ""}},
        {"TX_MODE", "LABEL",
         {"Private Sub TX_Mode_GotFocus() 'Generated.", "   Beep", "   Call QN_CursorMove_Order(PP_Order.Tx)",
          "End Sub", "", "Private Sub TX_Mode_KeyDown(KeyCode As Integer, Shift As Integer) 'Generated.",
          "   Call QN_CursorInit_Order", "   KeyCode = 0", "End Sub", "",
          "Private Sub TX_Mode_KeyPress(KeyAscii As Integer) 'Generated.", "   Call QN_CursorInit_Order",
          "   KeyAscii = 0", "End Sub", ""}},
        {"TX_OTHER", "TEXTBOX", {}},
    };
    // The message line has to be in the control table with the same class that its case passes,
    // here SSPanel; a different class raises the internal error of the next test.
    control("TX_Message", "SSPanel");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.cls);
        // Restarting keeps the TX_Message registered above the loop, on which the fifth case
        // relies.
        restart();
        GenTX(gen(), c.name, c.cls);
        EXPECT_EQ(output_text(), Joined(c.want));
    }
}

// The table says Label and the caller says TEXTBOX. Such a contradiction cannot come from the
// user's input alone, so it is thrown and not shown as a message.
TEST_F(StandardControlProcedures, AMessageLineOfAnotherClassThanTheFormsIsAnInternalError) {
    control("TX_Message", "Label");
    try {
        GenTX(gen(), "TX_MESSAGE", "TEXTBOX");
        // FAIL marks the test as failed and returns, so a missing exception cannot pass unnoticed.
        FAIL() << "no internal error";
    } catch (const vb::SystemError& e) {
        // The place and the number are both checked, which a bare check for the exception type
        // would leave open.
        EXPECT_EQ(e.where(), "GenTX に");
        EXPECT_EQ(e.number(), 830);
    }
}

// The name decides, not the control type: a timer that is not TM_StartUp belongs to the form's own
// code.
TEST_F(StandardControlProcedures, OtherTimersGetNothing) {
    GenTM(gen(), "TM_CLOCK");
    EXPECT_EQ(output_text(), "");
}

}  // namespace
}  // namespace korvale::generate::form
