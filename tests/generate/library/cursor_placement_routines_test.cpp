// The cursor placement and dispatch routines of the screen library:
// QN_CursorMove with the developer's NextCtrl routines and tab pages,
// QN_CursorRestSub, Current, Init, Sub, Skip, ToError (VARNOK, Aux1, UniScrl)
// and Rivise, by flavour and project switch.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "analysis/routine_catalogue.h"
#include "cursor_fixture.h"
#include "generate/library/library_emitters.h"
#include "generate/routines/routine_emitters.h"

namespace korvale::generate::testing {
namespace {

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using routines::XGenQnCursorMove;

// Head 2 controls (3 items, the third virtual); body 2 controls in 3 shown of
// 8 rows; extended body 1 control in 2 shown of 5 rows; tail 1.  Controls:
// body 2-7, extended body 8-9, tail 10; cells: body 3-18, extended body
// 19-23, tail 24.
constexpr Layout kVirtualHeadItem{.head_controls = 2, .head_items = 3, .body_controls = 2, .body_items = 2,
                                  .body_shown = 3, .body_rows = 8, .ebody_controls = 1, .ebody_items = 1,
                                  .ebody_shown = 2, .ebody_rows = 5, .tail_controls = 1, .tail_items = 1};

// Head item 2 has no control, so cell and control numbers part from there on: the body starts at
// cell 3 but at control 2. Controls run from 0 to 10, and 11 in the expected texts is the first
// index past them.
struct CursorPlacement : LibraryForm {
    CursorPlacement() { layout(kVirtualHeadItem); }

    // Registers a NextCtrl routine for an object, as if the developer had written one. The params
    // text decides the call: "PP," makes the generated line pass PP_Order and "," leaves the
    // brackets empty. Entries are inserted sorted by the name given last, so the calls may come in
    // any order.
    void next_ctrl(const std::string& object, const std::string& params) {
        analysis::RtnInsertSorted(h.a.catalogue, analysis::RtnEntryMake("f", object, "NEXTCTRL", params, "C:\\A.BAS"),
                                  object + "_NextCtrl");
    }
};

TEST_F(CursorPlacement, MoveGivesTheFocusOrParksTheCursor) {
    const std::vector<std::string> got = lines(XGenQnCursorMove);
    // An index of -2 means do nothing, and other values outside 0 to 10 send the cursor to the
    // rest control. The range test has to stand before QN_Controls is indexed. When the target is
    // already the current control, its index goes to RestSub, which keeps it in CursorToWhere.
    // NextTx is filled before SetFocus, since the focus events run during that call, and On Error
    // Resume Next keeps a refused focus from stopping the program.
    EXPECT_THAT(got, ElementsAreArray(Golden(R"(
Sub QN_CursorMove_Order(ByVal Pm_Tx As Integer) 'Generated.
Dim Wk_Tx
   Wk_Tx = Pm_Tx
   If Wk_Tx = -2 Then Exit Sub
   If Wk_Tx < 0 Or Wk_Tx >= 11 Then Call QN_CursorRestSub_Order(Cn_CursorToRest): Exit Sub
   If QN_Controls(PP_Order.CtB + Wk_Tx).TabStop And QN_Controls(PP_Order.CtB + Wk_Tx).Enabled And QN_Controls(PP_Order.CtB + Wk_Tx).Visible Then
      If Wk_Tx = PP_Order.Tx Then
         Call QN_CursorRestSub_Order(Wk_Tx)
      Else 'If Wk_Tx <> PP_Order.Tx Then
         QN_CursorRest(PP_Order.ScX).TabStop = False
         If PP_Order.CursorSet = False Then
            PP_Order.NextTx = Wk_Tx
            On Error Resume Next
            QN_Controls(PP_Order.CtB + Wk_Tx).SetFocus
         End If
      End If
   Else
      Call QN_CursorRestSub_Order(Cn_CursorToRest)
   End If
End Sub

)")));
    EXPECT_THAT(problems(got), IsEmpty());
    // Without the project switch this flavour gets no Move routine of its own.
    flavour("kef");
    EXPECT_THAT(lines(XGenQnCursorMove), IsEmpty());
}

TEST_F(CursorPlacement, MoveWithTheSwitchButNoNextCtrlRoutine) {
    flavour("kef", true);
    const std::vector<std::string> got = lines(XGenQnCursorMove);
    // "If False Then" opens the chain so that each NextCtrl branch can be written as an ElseIf,
    // whichever comes first. With no routine to ask, the Else is the one branch that can run, and
    // it copies Pm_Tx.
    EXPECT_TRUE(HasRun(got, {"Dim Wk_Tx", "   If False Then", "   Else", "      Wk_Tx = Pm_Tx", "   End If",
                             "   If Wk_Tx = -2 Then Exit Sub"}));
    // This flavour reaches the controls through PP_Order.TheControls, where control 0 is element
    // 1, and calls the shared RestSub with PP_Order as its first argument.
    EXPECT_TRUE(HasRun(got, {"   If Wk_Tx < 0 Or Wk_Tx >= 11 Then Call QN_CursorRestSub(PP_Order, Cn_CursorToRest): Exit Sub",
                             "   If PP_Order.TheControls(1 + Wk_Tx).TabStop And PP_Order.TheControls(1 + Wk_Tx).Enabled And "
                             "PP_Order.TheControls(1 + Wk_Tx).Visible Then"}));
    EXPECT_TRUE(HasRun(got, {"         PP_Order.TheCursorRest.TabStop = False"}));
    EXPECT_THAT(problems(got), IsEmpty());
}

TEST_F(CursorPlacement, MoveAsksTheNextCtrlRoutineOfTheItemBeingLeft) {
    const vb::Integer flag = analysis::kFlagNextCtrl;
    // The item number counts within its part, from 0. Each item with the flag also gets a routine
    // below, so a branch that is missing for Memo or Past is due to the item's position and not to
    // a missing routine.
    h.item(0, "HD_Code", {flag});
    h.item(1, "HD_Name", {flag});
    h.item(2, "HV_Memo", {flag});  // virtual: no branch of its own
    // Neither flagged nor given a routine, so the body must produce a branch for its second
    // control alone.
    h.item(0, "BD_Qty");
    h.item(1, "BD_Price", {flag});
    h.item(0, "ED_Note", {flag});
    h.item(0, "TL_Sum", {flag});
    h.item(1, "TL_Past", {flag});  // past the form's items
    next_ctrl("Code", "PP,");
    next_ctrl("Name", ",");
    next_ctrl("Memo", ",");
    next_ctrl("Price", ",");
    next_ctrl("Note", ",");
    next_ctrl("Sum", ",");
    next_ctrl("Past", ",");
    flavour("bas", true);
    const std::vector<std::string> got = lines(XGenQnCursorMove);
    // Price is the second of two body controls per row, so (Tx - 2) Mod 2 = 1 picks controls 3, 5
    // and 7. With one control per row the Mod test holds for all indexes, and the range 8 to 9
    // decides. An answer of -1 takes the requested control and -2 stays on the current one. The
    // order matters: if Pm_Tx is -2 and the routine answers -1, the second line still turns the -2
    // into PP_Order.Tx, so the Exit Sub at the end is not taken.
    EXPECT_TRUE(HasRun(got, Golden(R"(
Sub QN_CursorMove_Order(ByVal Pm_Tx As Integer) 'Generated.
Dim Wk_Tx
   If False Then
   ElseIf PP_Order.Tx = 0 Then
      Wk_Tx = Code_NextCtrl(PP_Order) ~
      If Wk_Tx = -1 Then Wk_Tx = Pm_Tx
      If Wk_Tx = -2 Then Wk_Tx = PP_Order.Tx
   ElseIf PP_Order.Tx = 1 Then
      Wk_Tx = Name_NextCtrl() ~
      If Wk_Tx = -1 Then Wk_Tx = Pm_Tx
      If Wk_Tx = -2 Then Wk_Tx = PP_Order.Tx
   ElseIf ((PP_Order.Tx - 2) Mod 2 = 1) And PP_Order.Tx >= 2 And PP_Order.Tx < 8 Then
      If PP_Order.De - PP_Order.TopDe < 0 Then
         Wk_Tx = Pm_Tx
      Else
         Wk_Tx = Price_NextCtrl() ~
      End If
      If Wk_Tx = -1 Then Wk_Tx = Pm_Tx
      If Wk_Tx = -2 Then Wk_Tx = PP_Order.Tx
   ElseIf ((PP_Order.Tx - 8) Mod 1 = 0) And PP_Order.Tx >= 8 And PP_Order.Tx < 10 Then
      If PP_Order.De - PP_Order.TopEDe < 0 Then
         Wk_Tx = Pm_Tx
      Else
         Wk_Tx = Note_NextCtrl() ~
      End If
      If Wk_Tx = -1 Then Wk_Tx = Pm_Tx
      If Wk_Tx = -2 Then Wk_Tx = PP_Order.Tx
   ElseIf PP_Order.Tx = 10 Then
      Wk_Tx = Sum_NextCtrl() ~
      If Wk_Tx = -1 Then Wk_Tx = Pm_Tx
      If Wk_Tx = -2 Then Wk_Tx = PP_Order.Tx
   Else
      Wk_Tx = Pm_Tx
   End If
   If Wk_Tx = -2 Then Exit Sub
)")));
    EXPECT_THAT(problems(got), IsEmpty());
}

TEST_F(CursorPlacement, MoveBringsAHiddenTabPageForward) {
    // One entry in this list is enough to make the emitter write the tab page branch.
    h.a.form.G_TabItems = {"01HD_Code"};
    // A user document reaches the tab control by name through Controls(), so the same property is
    // spelled in two ways. The form reference and the flag are set as a pair, since both shape the
    // text.
    struct Case {
        bool user_doc;
        const char* form_ref;
        const char* tab;
    } cases[] = {{false, "FR_Order", "FR_Order!SS_Tab.Tab"}, {true, "RF_Order", "RF_Order.Controls(\"SS_Tab\").Tab"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form_ref);
        h.a.form.G_UserDoc = c.user_doc;
        h.a.form.G_FormRef = c.form_ref;
        const std::vector<std::string> got = lines(XGenQnCursorMove);
        const std::string tab = c.tab;
        // This branch is reached when the control fails the TabStop, Enabled and Visible test, as
        // one on a hidden page does. TabTab -1 leaves the page alone, and a page already in front
        // needs no change; otherwise the page is switched. That must come before SetFocus, because
        // a control that cannot be seen cannot take the focus.
        EXPECT_TRUE(HasRun(got, {
                                    "      End If",
                                    "   ElseIf QN_GetInOutMode(CP_Order(QN_Px(PP_Order, Wk_Tx)).InOutMode, PP_Order.Mode) >= "
                                    "Cn_InOutMode2 And QN_IsEnable(CP_Order(QN_Px(PP_Order, Wk_Tx)).BlockNo, "
                                    "PP_Order.ActiveBlockNo) Then",
                                    "      QN_CursorRest(PP_Order.ScX).TabStop = False",
                                    "      If PP_Order.CursorSet = False Then",
                                    "         Select Case CP_Order(QN_Px(PP_Order, Wk_Tx)).TabTab",
                                    "            Case -1",
                                    "            Case " + tab,
                                    "            Case Else",
                                    "               " + tab + " = CP_Order(QN_Px(PP_Order, Wk_Tx)).TabTab",
                                    "         End Select",
                                    "         PP_Order.NextTx = Wk_Tx",
                                    "         On Error Resume Next",
                                    "         QN_Controls(PP_Order.CtB + Wk_Tx).SetFocus",
                                    "      End If",
                                    "   Else",
                                }));
        EXPECT_THAT(problems(got), IsEmpty());
    }
}

TEST_F(CursorPlacement, RestSubCurrentAndInit) {
    // The test for Nothing has a branch of its own because reading TabIndex without an active
    // control would fail. If the rest control already has the focus the routine leaves, and
    // CursorToWhere and NextTx keep their values. TabStop is turned on again here because Move
    // turns it off when it gives the focus to a control.
    EXPECT_THAT(lines(XGenQnCursorRestSub), ElementsAreArray(Golden(R"(
Sub QN_CursorRestSub_Order(ByVal Pm_CurSorTo As Integer) 'Generated.
   If PP_Order.CursorSet = False And QN_CursorRest(PP_Order.ScX).Visible And QN_CursorRest(PP_Order.ScX).Enabled Then
      If FR_Order.ActiveControl Is Nothing Then
      ElseIf FR_Order.ActiveControl.TabIndex <> QN_CursorRest(PP_Order.ScX).TabIndex Then
      Else
         Exit Sub
      End If
      QN_CursorRest(PP_Order.ScX).TabStop = True
      PP_Order.CursorToWhere = Pm_CurSorTo
      PP_Order.NextTx = Cn_NextTxCleared
      On Error Resume Next
      QN_CursorRest(PP_Order.ScX).SetFocus
   End If
End Sub

)")));
    // A current control in the range 0 to 10 that can still take the focus is handed to RestSub,
    // and the Exit Sub keeps Init from running after it. In the other cases, such as Tx -1 or a
    // disabled control, Init chooses a place.
    EXPECT_THAT(lines(XGenQnCursorCurrent), ElementsAreArray(Golden(R"(
Sub QN_CursorCurrent_Order() 'Generated.
   If PP_Order.CursorSet = True Then Exit Sub
   If PP_Order.Tx >= 0 And PP_Order.Tx < 11 Then
      If QN_Controls(PP_Order.CtB + PP_Order.Tx).Visible And QN_Controls(PP_Order.CtB + PP_Order.Tx).Enabled And QN_Controls(PP_Order.CtB + PP_Order.Tx).TabStop Then
         Call QN_CursorRestSub_Order(PP_Order.Tx)
         Exit Sub
      End If
   End If
   Call QN_CursorInit_Order
End Sub

)")));
    // RestSub is then shared code, so none is printed, and the Init text below calls it with
    // PP_Order.
    flavour("kef", true);
    EXPECT_THAT(lines(XGenQnCursorRestSub), IsEmpty());
    // With no current control, Tx < 0, the cursor goes home unless the rest control already has
    // the focus; then a search forward from -1 looks for the first control. With a current control
    // an item in error comes first, and home is the answer when ToError finds none. Cn_Mode3 is
    // tested before all this and parks the cursor.
    EXPECT_THAT(lines(XGenQnCursorInit), ElementsAreArray(Golden(R"(
Sub QN_CursorInit_Order() 'Generated.
   PP_Order.CursorDirection = Cn_Direction1 '1: Next
   If PP_Order.Mode = Cn_Mode3 Then
      Call QN_CursorRestSub(PP_Order, Cn_CursorToRest)
   ElseIf PP_Order.Tx < 0 Then
      If FR_Order.ActiveControl Is Nothing Then
         Call QN_CursorRestSub(PP_Order, Cn_CursorToHome)
      ElseIf FR_Order.ActiveControl.TabIndex <> PP_Order.TheCursorRest.TabIndex Then
         Call QN_CursorRestSub(PP_Order, Cn_CursorToHome)
      Else
         Wk_Int = QN_CursorNext_Order(-1)
      End If
   Else
      If QN_CursorToError_Order() = False Then
         Call QN_CursorRestSub(PP_Order, Cn_CursorToHome)
      End If
   End If
End Sub

)")));
}

TEST_F(CursorPlacement, SubCarriesOutACommandsCursorDirective) {
    const std::vector<std::string> got = lines(XGenQnCursorSub);
    EXPECT_THAT(got, ElementsAreArray(Golden(R"(
Sub QN_CursorSub_Order(ByVal Pm_CurSor As Integer) 'Generated.
Dim Wk_TxVariant
   If Pm_CurSor = Cn_CuInCompletePx Then
      If PP_Order.InCompletePx = -1 Then Call QN_CursorCurrent_Order: Exit Sub
      If CP_Order(PP_Order.InCompletePx).TypeA = Cn_OptionButtonH Or CP_Order(PP_Order.InCompletePx).TypeA = Cn_OptionButtonC Or CP_Order(PP_Order.InCompletePx).TypeA = Cn_CheckBox Then PP_Order.CursorDirection = Cn_Direction2: Wk_Bool = QN_CursorPrev_Order(PP_Order.Tx): Exit Sub
      Wk_TxVariant = QN_TxVariant(PP_Order, PP_Order.InCompletePx)
      If Not IsNull(Wk_TxVariant) Then
         Call QN_CursorMove_Order(Wk_TxVariant)
      ElseIf PP_Order.InCompletePx < 19 Then
         Call QN_Scrl_Order((PP_Order.InCompletePx - 3) \ PP_Order.BodyV, False)
         Call QN_CursorMove_Order(QN_TxVariant(PP_Order, PP_Order.InCompletePx))
      ElseIf PP_Order.InCompletePx >= 19 Then
         Call QN_EScrl_Order((PP_Order.InCompletePx - PP_Order.EBodyPx) \ PP_Order.EBodyV, False)
         Call QN_CursorMove_Order(QN_TxVariant(PP_Order, PP_Order.InCompletePx))
      Else
         Call QN_CursorCurrent_Order
      End If
   ElseIf Pm_CurSor = Cn_CuCurrent Then
      If CP_Order(PP_Order.Px).TypeA = Cn_OptionButtonH Or CP_Order(PP_Order.Px).TypeA = Cn_OptionButtonC Or CP_Order(PP_Order.Px).TypeA = Cn_CheckBox Then PP_Order.CursorDirection = Cn_Direction2: Wk_Bool = QN_CursorPrev_Order(PP_Order.Tx): Exit Sub
      Call QN_CursorCurrent_Order
   ElseIf Pm_CurSor = Cn_CuInit Then
      Call QN_CursorInit_Order
   ElseIf Pm_CurSor = Cn_CuExTx Then
      Call QN_CursorMove_Order(PP_Order.ExTx)
   End If
End Sub

)")));
    EXPECT_THAT(problems(got), IsEmpty());
    // Without detail parts "Else" follows the IsNull test.
    layout({.head_controls = 2, .head_items = 2, .tail_controls = 1, .tail_items = 1});
    // The two scroll branches are tied to the detail parts: on this form the line after the first
    // move is directly followed by the Else.
    EXPECT_TRUE(HasRun(lines(XGenQnCursorSub), {"         Call QN_CursorMove_Order(Wk_TxVariant)", "      Else",
                                                 "         Call QN_CursorCurrent_Order"}));
}

TEST_F(CursorPlacement, SkipOfTheClassFlavourCallsTheFramework) {
    // The switch is off, so next, previous and rest are the framework's routines and take
    // PP_Order, while up and down are still routines of the form.
    flavour("kef");
    const std::vector<std::string> got = lines(XGenQnCursorSkip);
    // The starts -1 and 11 lie just outside the controls 0 to 10, so a search from them covers the
    // form from its first or last control. Destinations 4 and 5 hold UpDownFlag at True during the
    // up or down move and its fallback, and clear it afterwards. Destinations 2 to 7 leave Wk_Bool
    // True even when the cursor is parked. In the Case Else a failed move gives False, but if the
    // current control can no longer take the focus, the cursor is parked and the answer becomes
    // True.
    EXPECT_THAT(got, ElementsAreArray(Golden(R"(
Function QN_CursorSkip_Order() As Boolean 'Generated.
Dim Wk_Bool As Boolean
   Wk_Bool = True
   Select Case PP_Order.CursorDest
      Case 2
         If QN_CursorNext(PP_Order, -1) = False Then Call QN_CursorRestSub(PP_Order, Cn_CursorToRest)
      Case 3
         If QN_CursorPrev(PP_Order, 11) = False Then Call QN_CursorRestSub(PP_Order, Cn_CursorToRest)
      Case 4
         PP_Order.UpDownFlag = True
         If QN_CursorUp_Order(PP_Order.Tx) = False Then
            If QN_CursorNext(PP_Order, -1) = False Then Call QN_CursorRestSub(PP_Order, Cn_CursorToRest)
         End If
         PP_Order.UpDownFlag = False
      Case 5
         PP_Order.UpDownFlag = True
         If QN_CursorDown_Order(PP_Order.Tx) = False Then
            If QN_CursorPrev(PP_Order, 11) = False Then Call QN_CursorRestSub(PP_Order, Cn_CursorToRest)
         End If
         PP_Order.UpDownFlag = False
      Case 6
         If QN_CursorNext(PP_Order, PP_Order.Tx) = False Then
            If QN_CursorPrev(PP_Order, 11) = False Then Call QN_CursorRestSub(PP_Order, Cn_CursorToRest)
         End If
      Case 7
         If QN_CursorPrev(PP_Order, PP_Order.Tx) = False Then
            If QN_CursorNext(PP_Order, -1) = False Then Call QN_CursorRestSub(PP_Order, Cn_CursorToRest)
         End If
      Case Else
         Select Case PP_Order.CursorDirection
            Case Is <= Cn_Direction1
               Wk_Bool = QN_CursorNext(PP_Order, PP_Order.Tx)
               If PP_Order.CursorDest = 1 And Wk_Bool = False Then Wk_Bool = QN_CursorNext(PP_Order, -1)
            Case Cn_Direction2
               Wk_Bool = QN_CursorPrev(PP_Order, PP_Order.Tx)
               If PP_Order.CursorDest = 0 And Wk_Bool = False Then Wk_Bool = QN_CursorNext(PP_Order, -1)
               If PP_Order.CursorDest = 1 And Wk_Bool = False Then Wk_Bool = QN_CursorPrev(PP_Order, 11)
            Case Cn_Direction3
               Wk_Bool = QN_CursorDown_Order(PP_Order.Tx)
            Case Cn_Direction4
               Wk_Bool = QN_CursorUp_Order(PP_Order.Tx)
            Case Else
               Wk_Bool = False
         End Select
   End Select
   QN_CursorSkip_Order = Wk_Bool
   If Wk_Bool Or PP_Order.Tx < 0 Then
   ElseIf Not PP_Order.TheControls(1 + PP_Order.Tx).TabStop Or Not PP_Order.TheControls(1 + PP_Order.Tx).Enabled Or Not PP_Order.TheControls(1 + PP_Order.Tx).Visible Then
      Call QN_CursorRestSub(PP_Order, Cn_CursorToRest)
      QN_CursorSkip_Order = True
   End If
End Function

)")));
    EXPECT_THAT(problems(got), IsEmpty());
}

// The scan of the controls and the end of QN_CursorToError_Order.
std::vector<std::string> ErrorScan(bool server) {
    // In the server form a cell outside the active block meets an empty branch first, so its
    // status is not looked at.
    const std::vector<std::string> test =
        server ? Golden(R"(
      If CP_Order(Wk_Px).BlockNo <> PP_Order.ActiveBlockNo Then
      ElseIf CP_Order(Wk_Px).StatusC >= Cn_Status2 And CP_Order(Wk_Px).StatusC <= Cn_Status5 Then
)")
               : Golden(R"(
      If CP_Order(Wk_Px).StatusC >= Cn_Status2 And CP_Order(Wk_Px).StatusC <= Cn_Status5 Then
)");
    // The plain form goes to the first cell with Cn_Status2 at once. The server form does so only
    // if StatusF is not Cn_Status2; a cell where both are is remembered in Wk_TxRel. That first
    // server error replaces a weaker item remembered earlier, and Wk_ServerError then keeps later
    // ones from replacing it.
    const std::vector<std::string> found =
        server ? Golden(R"(
                  If CP_Order(Wk_Px).StatusC = Cn_Status2 And CP_Order(Wk_Px).StatusF <> Cn_Status2 Then
                     Call QN_CursorMove_Order(Wk_Tx)
                     QN_CursorToError_Order = True
                     Exit Function
                  ElseIf Wk_ServerError = False And CP_Order(Wk_Px).StatusC = Cn_Status2 And CP_Order(Wk_Px).StatusF = Cn_Status2 Then
                     Wk_ServerError = True
                     Wk_TxRel = Wk_Tx
                  ElseIf Wk_ServerError = False And Wk_TxRel = -1 Then
)")
               : Golden(R"(
                  If CP_Order(Wk_Px).StatusC = Cn_Status2 Then
                     Call QN_CursorMove_Order(Wk_Tx)
                     QN_CursorToError_Order = True
                     Exit Function
                  ElseIf Wk_TxRel = -1 Then
)");
    // Wk_TxRel is -1 until a fallback is remembered. Suppose control 1 has Cn_Status3 and control
    // 4 has Cn_Status2 in the plain form: 1 is remembered, but the scan goes on and moves to 4.
    // Without control 4 the loop ends and the cursor goes to 1. If Wk_TxRel is still -1 the answer
    // is False, and the caller has to place the cursor. The blank in "Wk_Tx +1" is compared as
    // written.
    return Cat({Golden(R"(
   Wk_TxRel = -1
   Wk_Tx = 0
   Do While Wk_Tx < 11
      Wk_Px = QN_Px(PP_Order, Wk_Tx)
)"),
                test,
                Golden(R"(
         Select Case CP_Order(Wk_Px).TypeA
            Case Cn_NormalOrV, Cn_InputOnly
               If QN_GetInOutMode(CP_Order(Wk_Px).InOutMode, PP_Order.Mode) >= Cn_InOutMode2 And QN_IsEnable(CP_Order(Wk_Px).BlockNo, PP_Order.ActiveBlockNo) Then
)"),
                found,
                Golden(R"(
                     Wk_TxRel = Wk_Tx
                  End If
               End If
         End Select
      End If
      Wk_Tx = Wk_Tx +1
   Loop
   If Wk_TxRel >= 0 Then
      Call QN_CursorMove_Order(Wk_TxRel)
      QN_CursorToError_Order = True
   Else
      QN_CursorToError_Order = False
   End If
End Function

)")});
}

TEST_F(CursorPlacement, ToErrorTakesTheFirstItemInError) {
    const std::vector<std::string> got = lines(XGenQnCursorToError);
    // Without VARNOK no row is scrolled, so the scan follows the single Dim line and covers just
    // the rows on show.
    EXPECT_THAT(got, ElementsAreArray(Cat({{"Function QN_CursorToError_Order() As Boolean 'Generated.",
                                            "Dim Wk_Tx As Integer, Wk_TxRel As Integer, Wk_Px As Integer"},
                                           ErrorScan(false)})));
    EXPECT_THAT(problems(got), IsEmpty());
}

TEST_F(CursorPlacement, ToErrorOfVarnokScrollsTheRowInErrorIntoView) {
    // Aux1 brings in the server form of the scan, and UniScrl "1" makes both detail parts scroll
    // together.
    varnok("1000000000");
    h.a.settings.G_UniScrl = "1";
    std::vector<std::string> got = lines(XGenQnCursorToError);
    EXPECT_THAT(got, ElementsAreArray(Cat({Golden(R"(
Function QN_CursorToError_Order() As Boolean 'Generated.
Dim Wk_Tx As Integer, Wk_TxRel As Integer, Wk_Px As Integer
Dim Wk_De As Integer, Wk_ServerError As Boolean
Dim Wk_EDe As Integer
   Wk_De = 1000
   Wk_ServerError = False
   Wk_Px = 3
   Do While Wk_Px <= 3 + 2 * PP_Order.LastDe - 1
      If CP_Order(Wk_Px).StatusC = Cn_Status2 Then
         Wk_De = (Wk_Px - 3) \ 2
         If Wk_De > PP_Order.MaxDspC Then
             Call QN_Scrl_Order(Wk_De, False)
         ElseIf Wk_De < PP_Order.TopDe Then
             Call QN_Scrl_Order(Wk_De, False)
         End If
         Exit Do
      End If
      Wk_Px = Wk_Px + 1
   Loop
   Wk_Px = 19
   Do While Wk_Px <= 19 + 1 * PP_Order.LastEDe - 1
      If CP_Order(Wk_Px).StatusC = Cn_Status2 Then
         Wk_EDe = (Wk_Px - 19) \ 1
         If Wk_EDe >= Wk_De Then Exit Do
         If Wk_EDe > PP_Order.MaxEDspC Or Wk_De <> 1000 Then
             Call QN_Scrl_Order(Wk_EDe, False)
         ElseIf Wk_EDe < PP_Order.TopDe Then
             Call QN_Scrl_Order(Wk_EDe, False)
         End If
         Exit Do
      End If
      Wk_Px = Wk_Px + 1
   Loop
)"),
                                           ErrorScan(true)})));
    EXPECT_THAT(problems(got), IsEmpty());

    // Each part scrolled by itself; Aux1 "0": no server errors.
    varnok("0000000000");
    h.a.settings.G_UniScrl = "0";
    got = lines(XGenQnCursorToError);
    // Scrolled separately, the extended body is measured against its own TopEDe and moved by its
    // own routine, and the comparison with Wk_De falls away because a row of one part no longer
    // moves the other.
    EXPECT_TRUE(HasRun(got, Golden(R"(
         Wk_EDe = (Wk_Px - 19) \ 1
         If Wk_EDe > PP_Order.MaxEDspC Then
             Call QN_EScrl_Order(Wk_EDe, False)
         ElseIf Wk_EDe < PP_Order.TopEDe Then
             Call QN_EScrl_Order(Wk_EDe, False)
         End If
)")));
    EXPECT_EQ(CountHolding(got, "Wk_ServerError"), 2u);  // declared and cleared
    EXPECT_EQ(CountHolding(got, "BlockNo <> PP_Order.ActiveBlockNo"), 0u);

    // Extended body only: both declarations, no body search.
    layout({.head_controls = 2, .head_items = 2, .ebody_controls = 1, .ebody_items = 1, .ebody_shown = 2,
            .ebody_rows = 5, .tail_controls = 1, .tail_items = 1});
    got = lines(XGenQnCursorToError);
    // The start at cell 2, right after the two head items, directly follows the assignments, so no
    // body loop was written. Wk_De is still declared and set.
    EXPECT_TRUE(HasRun(got, {"Dim Wk_De As Integer, Wk_ServerError As Boolean", "Dim Wk_EDe As Integer",
                             "   Wk_De = 1000", "   Wk_ServerError = False", "   Wk_Px = 2"}));
    // "LastDe" does not occur inside "LastEDe", so the extended body's own loop does not disturb
    // this count.
    EXPECT_EQ(CountHolding(got, "LastDe"), 0u);
}

TEST_F(CursorPlacement, RiviseRepairsTheCursorAfterAClickOrAModalWindow) {
    // MouseDownTx -1 means no click is pending. A click is looked at before the modal flag, so
    // after both the cursor goes to the clicked control and not to PP_Order.Tx. The three flags
    // are reset on all paths, also when LostFocusCheck is False, so that an old click or window
    // cannot affect the next call.
    EXPECT_THAT(lines(XGenQnCursorRivise), ElementsAreArray(Golden(R"(
Sub QN_CursorRivise_Order() 'Generated.
   If PP_Order.LostFocusCheck = False Then
   ElseIf PP_Order.MouseDownTx <> -1 Then
      If PP_Order.ModalFlag Or (CP_Order(PP_Order.MouseDownTx).TypeA = Cn_NormalOrV And Not PP_Order.ChangeAtGotFocus) Then Call QN_CursorRestSub_Order(PP_Order.MouseDownTx)
   ElseIf PP_Order.ModalFlag Then
      Call QN_CursorRestSub_Order(PP_Order.Tx)
   End If
   PP_Order.LostFocusCheck = False
   PP_Order.MouseDownTx = -1
   PP_Order.ModalFlag = False
End Sub

)")));
}

TEST_F(CursorPlacement, WhichRoutinesEachFlavourGets) {
    // The emitters share one signature, so a plain function pointer is enough. The order of this
    // table is also the order of the names in the cases below.
    struct Emitter {
        const char* name;
        void (*emit)(GenContext&);
    } emitters[] = {
        {"Move", XGenQnCursorMove},     {"RestSub", XGenQnCursorRestSub}, {"Current", XGenQnCursorCurrent},
        {"Init", XGenQnCursorInit},     {"Sub", XGenQnCursorSub},         {"Skip", XGenQnCursorSkip},
        {"ToError", XGenQnCursorToError}, {"Rivise", XGenQnCursorRivise},
    };
    // For "kef" the switch makes the difference: without it just Skip and Rivise are printed, with
    // it all but RestSub. "bas" and "old" get the full set here, once without and once with the
    // switch.
    struct Case {
        const char* lib;
        bool project_switch;
        std::vector<std::string> written;
    } cases[] = {
        {"bas", false, {"Move", "RestSub", "Current", "Init", "Sub", "Skip", "ToError", "Rivise"}},
        {"old", true, {"Move", "RestSub", "Current", "Init", "Sub", "Skip", "ToError", "Rivise"}},
        {"kef", false, {"Skip", "Rivise"}},
        {"kef", true, {"Move", "Current", "Init", "Sub", "Skip", "ToError", "Rivise"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lib) + (c.project_switch ? " with the switch" : ""));
        // Sets library, switch and call style together, so a case does not depend on the one
        // before. The layout stays that of the fixture.
        flavour(c.lib, c.project_switch);
        std::vector<std::string> written;
        // lines() clears the outputs before each emitter, so an empty result means that this
        // emitter printed nothing.
        for (const Emitter& e : emitters)
            if (!lines(e.emit).empty()) written.push_back(e.name);
        EXPECT_THAT(written, ElementsAreArray(c.written));
    }
}

}  // namespace
}  // namespace korvale::generate::testing
