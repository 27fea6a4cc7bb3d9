// The cursor-rest box's three procedures, written through GenTX.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "generate/form/code_emitters.h"
#include "generate/form/cursor_rest_procedures.h"
#include "form_gen_fixture.h"

namespace korvale::generate::form {
namespace {

using testing::Joined;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// Fixture for the procedures written for TX_CursorRest. It sets a form with body rows and three
// counts whose values differ from one another, so a number found in the expected Basic text points
// back to one setting. Each test then changes a few fields and calls either GenTX or one of the
// CursorRest functions directly, and compares the text that was written.
class CursorRest : public testing::FormGen {
protected:
    void SetUp() override {
        // The base set-up comes first because the assignments below adjust the state it prepares.
        // Run the other way round, its own defaults could replace these values.
        FormGen::SetUp();
        // Anything above zero turns the body scrolling code on.
        // KeyDownWithoutRowsInEditionPqmAndTheVarnokVariant sets it to 0 and expects that code to
        // vanish.
        a.form.G_BdC = 2;
        // The counts are strings because they are pasted into the generated text as they stand.
        // This one becomes the argument of the calls that move backwards, such as
        // QN_CursorUp_Order(12), QN_CursorPrev_Order(12) and QN_CursorPrevDsp_Order(12), while the
        // forward calls start from -1.
        a.counts.G_TxCStr = "12";
        // Used by the End key, which in Cn_Mode3 scrolls the body with QN_Scrl_Order(9, False).
        a.counts.G_BodyRowsStr = "9";
        // The same for the extended body, QN_EScrl_Order(4, False). It shows up in the output just
        // when G_EdC is set, so the tests that leave G_EdC alone do not depend on it.
        a.counts.G_EBodyRowsStr = "4";
    }
};

// Both branches set KeyAscii to 0, which in Visual Basic cancels the typed character, so the box
// stays empty in each mode. The modes differ in one point: outside Cn_Mode3 the key press also
// calls QN_CursorInit_Order.
TEST_F(CursorRest, KeyPressSwallowsTypedCharacters) {
    // The control name and class are passed in capitals, yet the procedure must be written with
    // the mixed-case name TX_CursorRest. This is the one test here that goes through the
    // dispatcher; the others call the emitters themselves.
    GenTX(gen(), "TX_CURSORREST", "TEXTBOX");
    // A substring match, because GenTX may write the box's other procedures around this one. The
    // tests that call a single emitter can compare the whole output instead.
    EXPECT_THAT(output_text(), HasSubstr(Joined({
                                   "Private Sub TX_CursorRest_KeyPress(KeyAscii As Integer) 'Generated.",
                                   "   If PP_Order.Mode = Cn_Mode3 Then",
                                   "      KeyAscii = 0",
                                   "   Else",
                                   "      KeyAscii = 0",
                                   "      Call QN_CursorInit_Order",
                                   "   End If",
                                   "End Sub",
                                   "",
                               })));
    EXPECT_THAT(problems(), IsEmpty());
}

// Two settings are combined. With G_Lib at "kef" the body shrinks to one call that hands the key
// to PP_Order, and G_SpecVarnok puts a guard in front of it. The guard has to come first: when
// FR_Order is disabled the key is cancelled and the procedure left before PP_Order sees it.
TEST_F(CursorRest, KeyPressOfTheClassStyleAndTheVarnokVariant) {
    shell.G_Lib = "kef";
    a.settings.G_SpecVarnok = true;
    CursorRestKeyPress(gen());
    EXPECT_EQ(output_text(), Joined({
                                 "Private Sub TX_CursorRest_KeyPress(KeyAscii As Integer) 'Generated.",
                                 "   If Not FR_Order.Enabled Then KeyAscii = 0: Exit Sub",
                                 "    Call PP_Order.QN_KeyPressTX(KeyAscii)",
                                 "End Sub",
                                 "",
                             }));
}

// The longest form of the procedure, with each optional part switched on by one of the three
// set-up lines. GotFocusWithoutTabPagesOrSelectionButton is its counterpart with all three off, so
// a change to one of these parts normally needs both tests updated.
TEST_F(CursorRest, GotFocusWithItemsOnTabPages) {
    // A non-empty list adds the Dim line and the Do While loop in the Cn_CursorToHome branch. The
    // loop looks for the first item that accepts input in the current mode and lies in an active
    // block, and brings its page to the front before QN_CursorNext_Order(-1) moves the cursor.
    a.form.G_TabItems = {"01BD_Code"};
    // Makes BrightOnOff take its colour from CL_Order. Just the last decimal digit counts: an
    // entry of 23 would give QN_BackColor(3). Without this setting the constant Cn_ClNormalBack is
    // written.
    a.settings.G_ItemColor = "1";
    // The CM_Slist.Enabled = False line appears because this control is on the form. Naming a
    // control the form lacks would stop the generated program from working, so the emitter depends
    // on the control list here.
    control("CM_Slist", "CommandButton");
    CursorRestGotFocus(gen());
    // The branches are tried in order: no items at all, a pending SSCommand5Ajst, a cleared
    // NextTx, and otherwise a return to the item in Tx. In the page selection, the empty Case -1
    // and Case SS_Tab.Tab keep the tab control from being touched when the item has no page or its
    // page is already shown. SetFocus is reached just for an item that is visible, enabled and a
    // tab stop.
    EXPECT_EQ(output_text(),
              Joined({
                  "Private Sub TX_CursorRest_GotFocus() 'Generated.",
                  "Dim Wk_Tx As Integer, Wk_Px As Integer",
                  "   CM_Slist.Enabled = False",
                  "   If PP_Order.PrpC = 0  Then",
                  "      PP_Order.De2 = -1",
                  "      TX_CursorRest.TabStop = False",
                  "   ElseIf PP_Order.SSCommand5Ajst Then",
                  "      TX_CursorRest.TabStop = False",
                  "      PP_Order.BrightOnOff = QN_BackColor(CL_Order(PP_Order.Px) Mod 10)",
                  "      PP_Order.SSCommand5Ajst = False",
                  "   ElseIf PP_Order.NextTx = Cn_NextTxCleared Then",
                  "      PP_Order.De2 = -1",
                  "      PP_Order.Tx = -1",
                  "      If PP_Order.CursorToWhere >= 0 Then",
                  "         If PP_Order.Mode <> Cn_Mode3 Then",
                  "            If PP_Order.CursorToWhere = Cn_CursorToHome Then",
                  "               PP_Order.CursorDirection = Cn_Direction1 '1: Next",
                  "               Wk_Tx = 0",
                  "               Do While Wk_Tx < PP_Order.ControlsC",
                  "                  Wk_Px = QN_Px(PP_Order, Wk_Tx)",
                  "                  If QN_GetInOutMode(CP_Order(Wk_Px).InOutMode, PP_Order.Mode) >= Cn_InOutMode2 And "
                  "QN_IsEnable(CP_Order(Wk_Px).BlockNo, PP_Order.ActiveBlockNo) Then",
                  "                     Select Case CP_Order(Wk_Px).TabTab",
                  "                        Case -1",
                  "                        Case SS_Tab.Tab",
                  "                        Case Else",
                  "                           SS_Tab.Tab = CP_Order(Wk_Px).TabTab",
                  "                     End Select",
                  "                     Exit Do",
                  "                  End If",
                  "                  Wk_Tx = Wk_Tx + 1",
                  "               Loop",
                  "               If QN_CursorNext_Order(-1) Then TX_CursorRest.TabStop = False",
                  "            Else",
                  "               If CP_Order(QN_Px(PP_Order, PP_Order.CursorToWhere)).TypeA = Cn_OutputOnly Then",
                  "               ElseIf CP_Order(QN_Px(PP_Order, PP_Order.CursorToWhere)).TypeA = Cn_OptionButtonH Or "
                  "CP_Order(QN_Px(PP_Order, PP_Order.CursorToWhere)).TypeA = Cn_OptionButtonC Then",
                  "               Else",
                  "                  If QN_Controls(PP_Order.CtB + PP_Order.CursorToWhere).Visible And "
                  "QN_Controls(PP_Order.CtB + PP_Order.CursorToWhere).Enabled And "
                  "QN_Controls(PP_Order.CtB + PP_Order.CursorToWhere).TabStop Then",
                  "                     PP_Order.NextTx = PP_Order.CursorToWhere",
                  "                     On Error Resume Next",
                  "                     QN_Controls(PP_Order.CtB + PP_Order.CursorToWhere).SetFocus",
                  "                     TX_CursorRest.TabStop = False",
                  "                  End If",
                  "               End If",
                  "            End If",
                  "         End If",
                  "         PP_Order.CursorToWhere = Cn_CursorToRest",
                  "      Else",
                  "         PP_Order.ExMode = PP_Order.Mode",
                  "      End If",
                  "   Else",
                  "      PP_Order.De2 = -1",
                  "      If PP_Order.Tx >= 0 Then",
                  "         If CP_Order(QN_Px(PP_Order, PP_Order.Tx)).TypeA = Cn_OutputOnly Then",
                  "         ElseIf CP_Order(QN_Px(PP_Order, PP_Order.Tx)).TypeA = Cn_OptionButtonH Or "
                  "CP_Order(QN_Px(PP_Order, PP_Order.Tx)).TypeA = Cn_OptionButtonC Then",
                  "         Else",
                  "            If QN_Controls(PP_Order.CtB + PP_Order.Tx).Visible And "
                  "QN_Controls(PP_Order.CtB + PP_Order.Tx).Enabled And QN_Controls(PP_Order.CtB + PP_Order.Tx).TabStop Then",
                  "               On Error Resume Next",
                  "               QN_Controls(PP_Order.CtB + PP_Order.Tx).SetFocus",
                  "               TX_CursorRest.TabStop = False",
                  "               Exit Sub",
                  "            End If",
                  "         End If",
                  "      End If",
                  "      TX_CursorRest.TabStop = True",
                  "      PP_Order.Tx = -1",
                  "      PP_Order.CursorToWhere = Cn_CursorToRest",
                  "   End If",
                  "End Sub",
                  "",
              }));
    EXPECT_THAT(problems(), IsEmpty());
}

// Neither tab items, item colour nor CM_Slist is set, so each optional part must be gone.
TEST_F(CursorRest, GotFocusWithoutTabPagesOrSelectionButton) {
    CursorRestGotFocus(gen());
    const std::string text = output_text();
    // The If must follow the Sub line directly. That adjacency proves that both the Dim line and
    // the CM_Slist line were left out, which two separate searches would not show.
    EXPECT_THAT(text, HasSubstr(Joined({
                          "Private Sub TX_CursorRest_GotFocus() 'Generated.",
                          "   If PP_Order.PrpC = 0  Then",
                      })));
    EXPECT_THAT(text, HasSubstr("      PP_Order.BrightOnOff = Cn_ClNormalBack\r\n"));
    // Again a check by adjacency: with no pages to turn, QN_CursorNext_Order comes straight after
    // the direction is set, with no search loop between them.
    EXPECT_THAT(text, HasSubstr(Joined({
                          "               PP_Order.CursorDirection = Cn_Direction1 '1: Next",
                          "               If QN_CursorNext_Order(-1) Then TX_CursorRest.TabStop = False",
                      })));
    // Covers the rest of the text, so no stray reference to a tab control that the form does not
    // have can slip through.
    EXPECT_THAT(text, Not(HasSubstr("SS_Tab")));
}

// For the arrow keys the pattern is the same four times: in Cn_Mode3 the rows scroll, in other
// modes the cursor moves. Up and Down scroll by ScrlMaxL, Left and Right by one row. Unshifted F10
// leaves the procedure before the closing KeyCode = 0, so that key alone keeps its code among the
// function keys; the rest are cancelled.
TEST_F(CursorRest, KeyDownOfTheRecordStyle) {
    // A routine is registered for PageDown but not for PageUp, so one run shows both shapes of the
    // page keys. PageDown stores TopDe in Wk_TopDe, scrolls, and calls Order_PageDown() if TopDe
    // has not changed, meaning the rows could go no further. PageUp remains a single scrolling
    // line.
    routine("Order", "PageDown", "Order_PageDown");
    CursorRestKeyDown(gen());
    EXPECT_EQ(output_text(),
              Joined({
                  "Private Sub TX_CursorRest_KeyDown(KeyCode As Integer, Shift As Integer) 'Generated.",
                  "Dim Wk_TopDe As Integer",
                  "   If KeyCode = vbKeyUp And Shift = 0 Then",
                  "      If PP_Order.Mode = Cn_Mode3 Then",
                  "         Call QN_Scrl_Order(PP_Order.TopDe - PP_Order.ScrlMaxL, False)",
                  "      Else",
                  "         PP_Order.CursorDirection = Cn_Direction4 '4: Up",
                  "         Wk_Bool = QN_CursorUp_Order(12)",
                  "      End If",
                  "   ElseIf KeyCode = vbKeyDown And Shift = 0 Then",
                  "      If PP_Order.Mode = Cn_Mode3 Then",
                  "         Call QN_Scrl_Order(PP_Order.TopDe + PP_Order.ScrlMaxL, False)",
                  "      Else",
                  "         PP_Order.CursorDirection = Cn_Direction3 '3: Down",
                  "         Wk_Bool = QN_CursorDown_Order(-1)",
                  "      End If",
                  "   ElseIf KeyCode = vbKeyRight And Shift = 0 Then",
                  "      If PP_Order.Mode = Cn_Mode3 Then",
                  "         Call QN_Scrl_Order(PP_Order.TopDe + 1, False)",
                  "      Else",
                  "         PP_Order.CursorDirection = Cn_Direction1 '1: Next",
                  "         Wk_Bool = QN_CursorNext_Order(-1)",
                  "      End If",
                  "   ElseIf KeyCode = vbKeyLeft And Shift = 0 Then",
                  "      If PP_Order.Mode = Cn_Mode3 Then",
                  "         Call QN_Scrl_Order(PP_Order.TopDe - 1, False)",
                  "      Else",
                  "         PP_Order.CursorDirection = Cn_Direction2 '2: Prev",
                  "         Wk_Bool = QN_CursorPrev_Order(12)",
                  "      End If",
                  "   ElseIf (KeyCode = vbKeyExecute Or KeyCode = vbKeyReturn) And Shift = 0 Then",
                  "      If PP_Order.Mode = Cn_Mode3 Then",
                  "         PP_Order.TimerWorkId = 9: QN_Timer(PP_Order.ScX).Interval = 10: QN_Timer(PP_Order.ScX) = True",
                  "      End If",
                  "   ElseIf KeyCode = vbKeyEnd And Shift = 0 Then",
                  "      PP_Order.CursorDirection = Cn_Direction2 '2: Prev",
                  "      If PP_Order.Mode = Cn_Mode3 Then Call QN_Scrl_Order(9, False)",
                  "      If PP_Order.Mode <> Cn_Mode3 Then",
                  "         If QN_CursorPrevDsp_Order(12) Then Call QN_CursorRestSub_Order(Cn_CursorToRest)",
                  "      End If",
                  "   ElseIf KeyCode = vbKeyHome And Shift = 0 Then",
                  "      PP_Order.CursorDirection = Cn_Direction1 '1: Next",
                  "      If PP_Order.Mode = Cn_Mode3 Then Call QN_Scrl_Order(0, False)",
                  "      If PP_Order.Mode <> Cn_Mode3 Then",
                  "         If QN_CursorNextDsp_Order(-1) Then Call QN_CursorRestSub_Order(Cn_CursorToRest)",
                  "      End If",
                  "   ElseIf KeyCode = vbKeyPageDown And Shift = 0 Then",
                  "      Wk_TopDe = PP_Order.TopDe",
                  "      If (PP_Order.ScrollObject And 1) > 0 Then",
                  "         Call QN_Scrl_Order(PP_Order.TopDe + PP_Order.ScrlMaxL, PP_Order.Mode <> Cn_Mode3)",
                  "         PP_Order.PageUpDownObject = 1",
                  "         If Wk_TopDe = PP_Order.TopDe Then Wk_Var = Order_PageDown()",
                  "      End If",
                  "   ElseIf KeyCode = vbKeyPageUp And Shift = 0 Then",
                  "      If (PP_Order.ScrollObject And 1) > 0 Then Call QN_Scrl_Order(PP_Order.TopDe - "
                  "PP_Order.ScrlMaxL, PP_Order.Mode <> Cn_Mode3)",
                  "   ElseIf KeyCode = vbKeyShift Then",
                  "   ElseIf KeyCode = vbKeyControl Then",
                  "   ElseIf KeyCode = vbKeyMenu Then",
                  "   ElseIf KeyCode >= vbKeyF1 And KeyCode <= vbKeyF12 Then",
                  "      Wk_Int = QN_FuncKey_Order(KeyCode, Shift)",
                  "      If KeyCode = vbKeyF10 And Shift = 0 Then Exit Sub",
                  "   Else",
                  "      If Shift <> 4 Then Beep",
                  "   End If",
                  "   KeyCode = 0",
                  "End Sub",
                  "",
              }));
    EXPECT_THAT(problems(), IsEmpty());
}

// The form now has a body and an extended body. Bit 1 of ScrollObject selects the body and bit 2
// the extended one, so a value of 3 lets one key press scroll both. PageUpDownObject is set to 1
// or 2 before the routine runs, which tells it which part hit its limit.
TEST_F(CursorRest, PageKeysOfBothPartsByScrollSetting) {
    a.form.G_EdC = 1;
    // Registered for PageUp here, the mirror image of KeyDownOfTheRecordStyle, so now PageDown has
    // the one-line form.
    routine("Order", "PageUp", "Order_PageUp");
    CursorRestKeyDown(gen());
    const std::string separate = output_text();
    // Each part scrolls by its own page, and the routine runs when its rows do not move.
    EXPECT_THAT(separate, HasSubstr(Joined({
                              "   ElseIf KeyCode = vbKeyPageDown And Shift = 0 Then",
                              "      If (PP_Order.ScrollObject And 1) > 0 Then Call QN_Scrl_Order(PP_Order.TopDe + "
                              "PP_Order.ScrlMaxL, PP_Order.Mode <> Cn_Mode3)",
                              "      If (PP_Order.ScrollObject And 2) > 0 Then Call QN_EScrl_Order(PP_Order.TopEDe + "
                              "PP_Order.EScrlMaxL, PP_Order.Mode <> Cn_Mode3)",
                              "   ElseIf KeyCode = vbKeyPageUp And Shift = 0 Then",
                              "      Wk_TopDe = PP_Order.TopDe",
                              "      If (PP_Order.ScrollObject And 1) > 0 Then",
                              "         Call QN_Scrl_Order(PP_Order.TopDe - PP_Order.ScrlMaxL, PP_Order.Mode <> Cn_Mode3)",
                              "         PP_Order.PageUpDownObject = 1",
                              "         If Wk_TopDe = PP_Order.TopDe Then Wk_Var = Order_PageUp()",
                              "      End If",
                              "      Wk_TopDe = PP_Order.TopEDe",
                              "      If (PP_Order.ScrollObject And 2) > 0 Then",
                              "         Call QN_EScrl_Order(PP_Order.TopEDe - PP_Order.EScrlMaxL, PP_Order.Mode <> Cn_Mode3)",
                              "         PP_Order.PageUpDownObject = 2",
                              "         If Wk_TopDe = PP_Order.TopEDe Then Wk_Var = Order_PageUp()",
                              "      End If",
                              "   ElseIf KeyCode = vbKeyShift Then",
                          })));
    // The End key needs a scroll line of its own for the extended body, with the row count 4 from
    // SetUp instead of the body's 9.
    EXPECT_THAT(separate, HasSubstr("      If PP_Order.Mode = Cn_Mode3 Then Call QN_EScrl_Order(4, False)\r\n"));

    // Starts a second generation within the same test. G_EdC and the PageUp routine stay in force,
    // as the second expectation still relies on both.
    restart();
    a.settings.G_UniScrl = "1";
    CursorRestKeyDown(gen());
    // With G_UniScrl at "1" the extended body gets no QN_EScrl_Order call from the page keys. Its
    // block still sets PageUpDownObject to 2 and may run the routine, but it compares TopDe with
    // the value saved before the body scrolled, so Wk_TopDe is not stored a second time as it is
    // with separate scrolling.
    EXPECT_THAT(output_text(), HasSubstr(Joined({
                                   "   ElseIf KeyCode = vbKeyPageDown And Shift = 0 Then",
                                   "      If (PP_Order.ScrollObject And 1) > 0 Then Call QN_Scrl_Order(PP_Order.TopDe + "
                                   "PP_Order.ScrlMaxL, PP_Order.Mode <> Cn_Mode3)",
                                   "   ElseIf KeyCode = vbKeyPageUp And Shift = 0 Then",
                                   "      Wk_TopDe = PP_Order.TopDe",
                                   "      If (PP_Order.ScrollObject And 1) > 0 Then",
                                   "         Call QN_Scrl_Order(PP_Order.TopDe - PP_Order.ScrlMaxL, PP_Order.Mode <> Cn_Mode3)",
                                   "         PP_Order.PageUpDownObject = 1",
                                   "         If Wk_TopDe = PP_Order.TopDe Then Wk_Var = Order_PageUp()",
                                   "      End If",
                                   "      If (PP_Order.ScrollObject And 2) > 0 Then",
                                   "         PP_Order.PageUpDownObject = 2",
                                   "         If Wk_TopDe = PP_Order.TopDe Then Wk_Var = Order_PageUp()",
                                   "      End If",
                                   "   ElseIf KeyCode = vbKeyShift Then",
                               })));
    EXPECT_THAT(problems(), IsEmpty());
}

// Without body rows there is nothing to scroll, but the If and ElseIf lines must stay. If an empty
// branch were removed along with its contents, its key would fall through to the last Else and
// beep.
TEST_F(CursorRest, KeyDownWithoutRowsInEditionPqmAndTheVarnokVariant) {
    a.form.G_BdC = 0;
    shell.G_Spec = "pqm";
    a.settings.G_SpecVarnok = true;
    CursorRestKeyDown(gen());
    const std::string text = output_text();
    // The guard stands after the Dim line and before the first key test. The empty Cn_Mode3 branch
    // is what remains of the arrow key once its scroll call is gone.
    EXPECT_THAT(text, HasSubstr(Joined({
                          "Dim Wk_TopDe As Integer",
                          "   If Not FR_Order.Enabled Then KeyCode = 0: Exit Sub",
                          "   If KeyCode = vbKeyUp And Shift = 0 Then",
                          "      If PP_Order.Mode = Cn_Mode3 Then",
                          "      Else",
                      })));
    EXPECT_THAT(text, HasSubstr(Joined({
                          "   ElseIf (KeyCode = vbKeyExecute Or KeyCode = vbKeyReturn) And Shift = 0 Then",
                          "   ElseIf KeyCode = vbKeyEnd And Shift = 0 Then",
                          "      PP_Order.CursorDirection = Cn_Direction2 '2: Prev",
                          "      If PP_Order.Mode <> Cn_Mode3 Then",
                      })));
    // Empty page branches also show that no test of ScrollObject is left over. The search for
    // "Scrl" further down would miss that, since "ScrollObject" does not contain those four
    // letters in a row.
    EXPECT_THAT(text, HasSubstr(Joined({
                          "   ElseIf KeyCode = vbKeyPageDown And Shift = 0 Then",
                          "   ElseIf KeyCode = vbKeyPageUp And Shift = 0 Then",
                          "   ElseIf KeyCode = vbKeyShift Then",
                      })));
    // The function key range ends at vbKeyF13 under these settings, one key later than the
    // vbKeyF12 of the other KeyDown tests.
    EXPECT_THAT(text, HasSubstr("   ElseIf KeyCode >= vbKeyF1 And KeyCode <= vbKeyF13 Then\r\n"));
    EXPECT_THAT(text, Not(HasSubstr("Scrl")));
    EXPECT_THAT(problems(), IsEmpty());
}

// In this style the procedure handles the function keys alone and passes other keys to
// PP_Order.QN_KeyDownTX. KeyCode goes there unchanged and is not cleared afterwards. For function
// keys the condition spares just unshifted F10: F10 with Shift 0 makes both comparisons false and
// keeps its code, while F10 with Shift 1 or F5 with Shift 0 is cancelled.
TEST_F(CursorRest, KeyDownOfTheClassStyle) {
    shell.G_Lib = "kef";
    CursorRestKeyDown(gen());
    EXPECT_EQ(output_text(), Joined({
                                 "Private Sub TX_CursorRest_KeyDown(KeyCode As Integer, Shift As Integer) 'Generated.",
                                 "Dim Wk_TopDe As Integer",
                                 "   If KeyCode >= vbKeyF1 And KeyCode <= vbKeyF12 Then",
                                 "      Wk_Int = QN_FuncKey_Order(KeyCode, Shift)",
                                 "      If KeyCode <> vbKeyF10 Or Shift <> 0 Then KeyCode = 0",
                                 "   Else",
                                 "      Call PP_Order.QN_KeyDownTX(KeyCode, Shift)",
                                 "   End If",
                                 "End Sub",
                                 "",
                             }));
}

}  // namespace
}  // namespace korvale::generate::form
