// QN_Scrl and QN_EScrl of the screen library: the refill of the shown rows,
// colours by ItemColor, the VARNOK redraw, the developer's Scroll routine, the
// class flavour, and the extended body's replacements.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "analysis/routine_catalogue.h"
#include "cursor_fixture.h"
#include "generate/routines/routine_emitters.h"
#include "vb/strings.h"

namespace korvale::generate::testing {
namespace {

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using routines::XGenQnEScrl;
using routines::XGenQnScrl;

// Drives the emitters of two generated Basic scroll routines and compares their text with expected
// Basic. The constructor lays out a form, a test may replace that layout, switch settings or
// register developer routines on the shared fixture, and lines() then runs one emitter against
// that state. Setup therefore has to come before the lines() call it is meant to affect. One test
// compares a complete routine; the others check excerpts, counts or that nothing is emitted, so an
// edit to common text shows up first in the complete one.
struct ScrollRoutines : LibraryForm {
    ScrollRoutines() { layout(kOrder); }
    // Registers a developer routine for the form. The entry carries the event in upper case, while
    // the name passed beside it keeps the given spelling, and that is the spelling the generated
    // call shows: "Scroll" gives Order_Scroll. The params text is a list in which each name ends
    // with a comma, and a lone "," means no arguments.
    void form_routine(const std::string& event, const std::string& params) {
        analysis::RtnInsertSorted(h.a.catalogue,
                                  analysis::RtnEntryMake("F", "Order", vb::UCase(event), params, "C:\\A.BAS"),
                                  "Order_" + event);
    }
};

// Pins the whole routine for the fixture's default layout, where the body starts at 7 and has 15
// controls and 15 cells per row. Controls are numbered by shown row, cells by absolute row: with
// TopDe 2, shown row 1 has control base 7 + 15 * 1 = 22 and cell base 7 + 15 * 3 = 52. A base at
// or past EBodyPx falls back to row MaxDe and sets Wk_OutOfDe, which clears check boxes to "0" and
// formats the other controls from Null.
TEST_F(ScrollRoutines, ScrlRefillsTheShownRowsAndFollowsTheCursor) {
    const std::vector<std::string> got = lines(XGenQnScrl);
    // The cursor part keeps the same record under the cursor where it can. After scrolling by 2,
    // control 56 (row 3, column 4) becomes 56 - 30 = 26, which is row 1, column 4. From control 26
    // the result would be -4, below the body, so the Mod branch gives 7 + 19 Mod 15 = 11, the same
    // column in the first row. The search then tries that column row by row before going control
    // by control. A cursor in the head or past the body exits early and keeps its place.
    EXPECT_THAT(got, ElementsAreArray(Golden(R"(
Sub QN_Scrl_Order(ByVal Pm_DeNo As Integer, ByVal Pm_SetFocusOk As Integer) 'Generated.
Dim Wk_Displacement As Integer
Dim Wk_ExTopDe As Integer, Wk_ExTx As Integer, Wk_NewTx As Integer, Wk_NewTx2 As Integer
Dim Wk_ww As Integer, Wk_De As Integer, Wk_LastDe As Integer
Dim Wk_InOutMode as integer, Wk_SaveMask As Boolean
Dim Wk_NewPxBase As Integer, Wk_ExPxBase As Integer, Wk_TxBase As Integer
Dim Wk_OutOfDe As Boolean
   If Pm_DeNo = PP_Order.TopDe Then Exit Sub
   Wk_ExTopDe = PP_Order.TopDe
   Wk_ExTx = PP_Order.Tx
   Wk_Displacement = QN_ScrlDisp(PP_Order, Pm_DeNo)
   PP_Order.TopDe = PP_Order.TopDe + Wk_Displacement
   If PP_Order.TopDe = Wk_ExTopDe Then
      Exit Sub
   Else
      QN_ScrlBar(PP_Order.ScX) = PP_Order.TopDe
   End If
   Wk_SaveMask =  PP_Order.MaskMode
   PP_Order.MaskMode = True
   Wk_De = 0
   Do While Wk_De <= PP_Order.MaxDspC
      Wk_NewPxBase = 7 + 15 * (Wk_De + PP_Order.TopDe): Wk_OutOfDe = False
      If Wk_NewPxBase >= PP_Order.EBodyPx Then Wk_NewPxBase = 7 + 15 * (PP_Order.MaxDe): Wk_OutOfDe = True
      Wk_ExPxBase = 7 + 15 * (Wk_De + Wk_ExTopDe)
      If Wk_ExPxBase >= PP_Order.EBodyPx Then Wk_ExPxBase = 7 + 15 * (PP_Order.MaxDe)
      Wk_TxBase = 7 + 15 * Wk_De
      Wk_ww = 0
      Do While Wk_ww < 15
         If CP_Order(Wk_NewPxBase + Wk_ww).TypeA = Cn_CheckBox Then
            If Trim$(CP_Order(Wk_NewPxBase + Wk_ww).TpStr) <> "1" Or Wk_OutOfDe Then
                QN_Controls(PP_Order.CtB + Wk_TxBase + Wk_ww) = "0"
            Else
                QN_Controls(PP_Order.CtB + Wk_TxBase + Wk_ww) = "1"
            End If
         ElseIf Wk_OutOfDe Then
             QN_Controls(PP_Order.CtB + Wk_TxBase + Wk_ww) = QN_Format$(CP_Order(Wk_NewPxBase + Wk_ww), Null, 0, True)
         Else
             QN_Controls(PP_Order.CtB + Wk_TxBase + Wk_ww) = CP_Order(Wk_NewPxBase + Wk_ww).TpStr
         End If
         If CP_Order(Wk_NewPxBase + Wk_ww).StatusC < Cn_Status6 Or CP_Order(Wk_ExPxBase + Wk_ww).StatusC < Cn_Status6 Then
            If CP_Order(Wk_NewPxBase + Wk_ww).TypeA = Cn_NormalOrV Then
               Call QN_ColorSub2(PP_Order, CP_Order(Wk_NewPxBase + Wk_ww), 0, Wk_TxBase + Wk_ww)
            End If
         End If
         Wk_InOutMode = QN_GetInOutMode(CP_Order(Wk_NewPxBase + Wk_ww).InOutMode, PP_Order.Mode)
         If Wk_InOutMode <> QN_GetInOutMode(CP_Order(Wk_ExPxBase + Wk_ww).InOutMode, PP_Order.Mode) Or (CP_Order(Wk_NewPxBase + Wk_ww).BlockNo) <> (CP_Order(Wk_ExPxBase + Wk_ww).BlockNo) Then
            If CP_Order(Wk_ExPxBase + Wk_ww).TypeA = Cn_OutputOnly Then
            ElseIf CP_Order(Wk_ExPxBase + Wk_ww).TypeA = Cn_OptionButtonH Or CP_Order(Wk_ExPxBase + Wk_ww).TypeA = Cn_OptionButtonC Or CP_Order(Wk_ExPxBase + Wk_ww).TypeA = Cn_CheckBox Then
               QN_Controls(PP_Order.CtB + Wk_TxBase + Wk_ww).Enabled = (Wk_InOutMode >= Cn_InOutMode2)
            Else
               QN_Controls(PP_Order.CtB + Wk_TxBase + Wk_ww).TabStop = (Wk_InOutMode >= Cn_InOutMode2) And (QN_IsEnable(CP_Order(Wk_NewPxBase + Wk_ww).BlockNo, PP_Order.ActiveBlockNo))
            End If
         End If
         Wk_ww = Wk_ww + 1
      Loop
      Wk_De = Wk_De + 1
   Loop
   PP_Order.MaskMode = Wk_SaveMask
   Wk_LastDe = PP_Order.LastDe
   If PP_Order.LastDe > Wk_LastDe And PP_Order.Mode <> 1 Then
      Call QN_ScrlMax(PP_Order)
      Call QN_RecalcAll_Order
   End If
   If Wk_ExTx >= 0 And Wk_ExTx < 7 Then Exit Sub
   If Wk_ExTx >= PP_Order.NrBodyTx Then Exit Sub
   If Not PP_Order.UpDownFlag Then PP_Order.ScrlFlag = True
   Wk_NewTx = Wk_ExTx - 15 * (PP_Order.TopDe - Wk_ExTopDe)
   If Wk_ExTx < 0 Then
   ElseIf Wk_NewTx < 7 Then
      Wk_NewTx = 7 + (Wk_ExTx - 7) Mod 15
   ElseIf Wk_NewTx >= PP_Order.NrBodyTx Then
      Wk_NewTx = 7 + 15 * PP_Order.MaxDspC + (Wk_ExTx - 7) Mod 15
   End If
   Call QN_ScrlMax(PP_Order)
   If Wk_Displacement > 0 Then
      If PP_Order.TopDe < 0 And PP_Order.TopDe >= PP_Order.MaxDe Then
      ElseIf Wk_ExTx >= 0 Then
         Wk_NewTx2 = Wk_NewTx
         PP_Order.CursorDirection = Cn_Direction3
         Do While Wk_NewTx2 < PP_Order.NrBodyTx
            If QN_CursorCheck_Order(CP_Order(QN_Px(PP_Order, Wk_NewTx2)).TypeA, Wk_NewTx2) Then
               If Pm_SetFocusOk Then Call QN_CursorMove_Order(Wk_NewTx2)
               Exit Sub
            End If
            Wk_NewTx2 = Wk_NewTx2 + 15
         Loop
         PP_Order.CursorDirection = Cn_Direction1
         Do While Wk_NewTx < 84
            If QN_CursorCheck_Order(CP_Order(QN_Px(PP_Order, Wk_NewTx)).TypeA, Wk_NewTx) Then
               If Pm_SetFocusOk Then Call QN_CursorMove_Order(Wk_NewTx)
               Exit Sub
            End If
            Wk_NewTx = Wk_NewTx + 1
         Loop
      End If
      Wk_NewTx = 7
      PP_Order.CursorDirection = Cn_Direction1
      Do While Wk_NewTx < 84 And PP_Order.TopDe >= 0 And PP_Order.TopDe < PP_Order.MaxDe
         If QN_CursorCheck_Order(CP_Order(QN_Px(PP_Order, Wk_NewTx)).TypeA, Wk_NewTx) Then
            If Pm_SetFocusOk Then Call QN_CursorMove_Order(Wk_NewTx)
            Exit Sub
         End If
         Wk_NewTx = Wk_NewTx + 1
      Loop
      If Pm_SetFocusOk Then Call QN_CursorRestSub_Order(Cn_CursorToRest)
   ElseIf Wk_Displacement < 0 Then
      If PP_Order.TopDe < 0 And PP_Order.TopDe >= PP_Order.MaxDe Then
      ElseIf Wk_ExTx >= 0 Then
         Wk_NewTx2 = Wk_NewTx
         Do While Wk_NewTx2 >= 15
            If QN_CursorCheck_Order(CP_Order(QN_Px(PP_Order, Wk_NewTx2)).TypeA, Wk_NewTx2) Then
               If Pm_SetFocusOk Then Call QN_CursorMove_Order(Wk_NewTx2)
               Exit Sub
            End If
            Wk_NewTx2 = Wk_NewTx2 - 15
         Loop
         PP_Order.CursorDirection = Cn_Direction2
         Do While Wk_NewTx >= 0
            If QN_CursorCheck_Order(CP_Order(QN_Px(PP_Order, Wk_NewTx)).TypeA, Wk_NewTx) Then
               If Pm_SetFocusOk Then Call QN_CursorMove_Order(Wk_NewTx)
               Exit Sub
            End If
            Wk_NewTx = Wk_NewTx - 1
         Loop
      End If
      Wk_NewTx = PP_Order.NrBodyTx - 1
      PP_Order.CursorDirection = Cn_Direction2
      Do While Wk_NewTx >= 0 And PP_Order.TopDe >= 0 And PP_Order.TopDe < PP_Order.MaxDe
         If QN_CursorCheck_Order(CP_Order(QN_Px(PP_Order, Wk_NewTx)).TypeA, Wk_NewTx) Then
            If Pm_SetFocusOk Then Call QN_CursorMove_Order(Wk_NewTx)
            Exit Sub
         End If
         Wk_NewTx = Wk_NewTx - 1
      Loop
      If Pm_SetFocusOk Then Call QN_CursorRestSub_Order(Cn_CursorToRest)
   End If
End Sub

)")));
    EXPECT_THAT(problems(got), IsEmpty());
    // No extended body: no QN_EScrl.
    EXPECT_THAT(lines(XGenQnEScrl), IsEmpty());
}

// The emitter must write no line at all here, not an empty Sub.
TEST_F(ScrollRoutines, OnlyAFormWithBodyControlsGetsQnScrl) {
    // Replaces the layout made by the constructor. The body counts are not named, so they keep
    // their defaults, and that is what makes this a form without body controls.
    layout({.head_controls = 3, .head_items = 3, .tail_controls = 1, .tail_items = 1});
    EXPECT_THAT(lines(XGenQnScrl), IsEmpty());
}

// Turns on three independent features together, so the excerpts also fix the order in which their
// lines are woven into the refill loop.
TEST_F(ScrollRoutines, ColoursRedrawAndTheDevelopersScrollRoutine) {
    h.a.settings.G_ItemColor = "1";
    varnok();
    // The "PP," parameter has to come out as the argument PP_Order in the call checked below.
    form_routine("Scroll", "PP,");
    const std::vector<std::string> got = lines(XGenQnScrl);
    // Compared with the default text, the colour call has lost its StatusC and TypeA conditions
    // and passes the cell's CL_Order entry instead of 0. It follows directly after the End If, so
    // it runs for each control of the row, while QN_CtSet2 belongs to the two branches that fill
    // in text.
    EXPECT_TRUE(HasRun(got, Golden(R"(
         ElseIf Wk_OutOfDe Then
             QN_Controls(PP_Order.CtB + Wk_TxBase + Wk_ww) = QN_Format$(CP_Order(Wk_NewPxBase + Wk_ww), Null, 0, True)
             Call QN_CtSet2(PP_Order, CP_Order(Wk_NewPxBase + Wk_ww))
         Else
             QN_Controls(PP_Order.CtB + Wk_TxBase + Wk_ww) = CP_Order(Wk_NewPxBase + Wk_ww).TpStr
             Call QN_CtSet2(PP_Order, CP_Order(Wk_NewPxBase + Wk_ww))
         End If
         Call QN_ColorSub2(PP_Order, CP_Order(Wk_NewPxBase + Wk_ww), CL_Order(Wk_NewPxBase + Wk_ww), Wk_TxBase + Wk_ww)
         Wk_InOutMode = QN_GetInOutMode(CP_Order(Wk_NewPxBase + Wk_ww).InOutMode, PP_Order.Mode)
)")));
    // The order matters: LastDe is saved, the developer's routine runs, then the two are compared.
    // Rows the routine adds are noticed only because the old value was taken first; with the call
    // after the comparison, neither QN_ScrlMax nor the recalculation would follow.
    EXPECT_TRUE(HasRun(got, {"   Wk_LastDe = PP_Order.LastDe", "   Wk_Var = Order_Scroll(PP_Order)",
                             "   If PP_Order.LastDe > Wk_LastDe And PP_Order.Mode <> 1 Then"}));
    EXPECT_THAT(problems(got), IsEmpty());
}

// In this flavour the generated code reaches controls through members of PP_Order and calls shared
// cursor routines that take PP_Order as first argument, in place of routines with the form's name
// as suffix.
TEST_F(ScrollRoutines, ClassFlavour) {
    flavour("kef");
    const std::vector<std::string> got = lines(XGenQnScrl);
    EXPECT_TRUE(HasRun(got, {"   Else", "      PP_Order.TheScrlBar.Value = PP_Order.TopDe", "   End If"}));
    EXPECT_TRUE(HasRun(got, {"            If QN_CursorCheck(PP_Order, CP_Order(QN_Px(PP_Order, Wk_NewTx2)).TypeA, Wk_NewTx2) Then",
                             "               If Pm_SetFocusOk Then Call QN_CursorMove(PP_Order, Wk_NewTx2)"}));
    EXPECT_TRUE(HasRun(got, {"      If Pm_SetFocusOk Then Call QN_CursorRestSub(PP_Order, Cn_CursorToRest)"}));
    // Indexes shift by one, as TheControls is addressed from 1 while Wk_TxBase + Wk_ww counts from
    // 0. For Wk_TxBase 22 and Wk_ww 3, control 25 is TheControls(26).
    EXPECT_TRUE(HasRun(got, {"                PP_Order.TheControls(1 + Wk_TxBase + Wk_ww) = \"0\""}));
    // The project switch keeps the library's own QN_CursorMove.
    flavour("kef", true);
    // Emits again, because got still holds the text made before the second flavour call.
    EXPECT_TRUE(HasRun(lines(XGenQnScrl), {"               If Pm_SetFocusOk Then Call QN_CursorMove_Order(Wk_NewTx2)"}));
}

// Uses different control and item counts per row, so a mix-up of the two, or of body and extended
// body, changes a number in the expected text.
TEST_F(ScrollRoutines, EScrlScrollsTheExtendedBody) {
    // Head 2, body 2 controls in 3 of 8 rows (cells 2-25), extended body 3
    // controls per row from control 8 in 2 of 5 rows (cells from 26), tail 1.
    layout({.head_controls = 2, .head_items = 2, .body_controls = 2, .body_items = 3, .body_shown = 3, .body_rows = 8,
            .ebody_controls = 3, .ebody_items = 4, .ebody_shown = 2, .ebody_rows = 5, .tail_controls = 1,
            .tail_items = 1});
    // Both routines are registered, so each emitter has to pick its own. The lone "," leads to
    // calls with empty parentheses.
    form_routine("Scroll", ",");
    form_routine("EScroll", ",");
    const std::vector<std::string> got = lines(XGenQnEScrl);
    // Cells step by 4 items and controls by 3. With TopEDe 3, shown row 1 reads from cell 26 + 4 *
    // 4 = 42, the last of the five rows, and fills controls from 8 + 3 * 1 = 11. One row further
    // would give 46, past cells 26 to 45, and is treated as out of range.
    EXPECT_TRUE(HasRun(got, Golden(R"(
Sub QN_EScrl_Order(ByVal Pm_DeNo As Integer, ByVal Pm_SetFocusOk As Integer) 'Generated.
Dim Wk_Displacement As Integer
Dim Wk_ExTopEDe As Integer, Wk_ExTx As Integer, Wk_NewTx As Integer, Wk_NewTx2 As Integer
Dim Wk_ww As Integer, Wk_De As Integer, Wk_LastEDe As Integer
Dim Wk_InOutMode as Integer, Wk_SaveMask As Boolean
Dim Wk_NewPxBase As Integer, Wk_ExPxBase As Integer, Wk_TxBase As Integer
Dim Wk_OutOfEDe As Boolean
   If Pm_DeNo = PP_Order.TopEDe Then Exit Sub
   Wk_ExTopEDe = PP_Order.TopEDe
   Wk_ExTx = PP_Order.Tx
   Wk_Displacement = QN_EScrlDisp(PP_Order, Pm_DeNo)
   PP_Order.TopEDe = PP_Order.TopEDe + Wk_Displacement
   If PP_Order.TopEDe = Wk_ExTopEDe Then
      Exit Sub
   Else
      QN_EScrlBar(PP_Order.ScX) = PP_Order.TopEDe
   End If
   Wk_SaveMask =  PP_Order.MaskMode
   PP_Order.MaskMode = True
   Wk_De = 0
   Do While Wk_De <= PP_Order.MaxEDspC
      Wk_NewPxBase = 26 + 4 * (Wk_De + PP_Order.TopEDe): Wk_OutOfEDe = False
      If Wk_NewPxBase >= PP_Order.TailPx Then Wk_NewPxBase = 26 + 4 * (PP_Order.MaxEDe): Wk_OutOfEDe = True
      Wk_ExPxBase = 26 + 4 * (Wk_De + Wk_ExTopEDe)
      If Wk_ExPxBase >= PP_Order.TailPx Then Wk_ExPxBase = 26 + 4 * (PP_Order.MaxEDe)
      Wk_TxBase = 8 + 3 * Wk_De
      Wk_ww = 0
      Do While Wk_ww < 3
)")));
    // Control 12 is row 1, column 1 of the extended body. Scrolling down by 1 gives 12 - 3 = 9;
    // down by 4 gives 0, which is below 8 and becomes 8 + 4 Mod 3 = 9. Scrolling up by 1 gives 15,
    // past the last shown row, and becomes 8 + 3 * 1 + 1 = 12.
    EXPECT_TRUE(HasRun(got, Golden(R"(
   PP_Order.MaskMode = Wk_SaveMask
   Wk_LastEDe = PP_Order.LastEDe
   Wk_Var = Order_EScroll()
   If PP_Order.LastEDe > Wk_LastEDe And PP_Order.Mode <> 1 Then
      Call QN_EScrlMax(PP_Order)
      Call QN_RecalcAll_Order
   End If
   If Wk_ExTx >= 0 And Wk_ExTx < 8 Then Exit Sub
   If Wk_ExTx >= PP_Order.NrEBodyTx Then Exit Sub
   If Not PP_Order.UpDownFlag Then PP_Order.ScrlFlag = True
   Wk_NewTx = Wk_ExTx - 3 * (PP_Order.TopEDe - Wk_ExTopEDe)
   If Wk_ExTx < 0 Then
   ElseIf Wk_NewTx < 8 Then
      Wk_NewTx = 8 + (Wk_ExTx - 8) Mod 3
   ElseIf Wk_NewTx >= PP_Order.NrEBodyTx Then
      Wk_NewTx = 8 + 3 * PP_Order.MaxEDspC + (Wk_ExTx - 8) Mod 3
   End If
   Call QN_EScrlMax(PP_Order)
   If Wk_Displacement > 0 Then
      If PP_Order.TopEDe < 0 And PP_Order.TopEDe >= PP_Order.MaxEDe Then
)")));
    // The limit 15 is the number of controls on the form: head 2, body 2 * 3, extended body 3 * 2
    // and tail 1. The forward search may thus run on from the extended body into the tail.
    EXPECT_TRUE(HasRun(got, {"      Wk_NewTx = 8", "      PP_Order.CursorDirection = Cn_Direction1",
                             "      Do While Wk_NewTx < 15 And PP_Order.TopEDe >= 0 And PP_Order.TopEDe < PP_Order.MaxEDe"}));
    // The limit equals the step of one row, 3 here as against 15 in the default layout, so the
    // index never drops below 0 inside the loop.
    EXPECT_TRUE(HasRun(got, {"         Do While Wk_NewTx2 >= 3"}));
    // Scrolling back searches from the last shown control of the extended body towards the front.
    EXPECT_TRUE(HasRun(got, {"      Wk_NewTx = PP_Order.NrEBodyTx - 1"}));
    EXPECT_THAT(problems(got), IsEmpty());
    // The body's routine calls the Scroll routine, not EScroll.
    const std::vector<std::string> scrl = lines(XGenQnScrl);
    // Exactly one call is expected; "Order_EScroll()" does not contain this text and could not be
    // counted by mistake.
    EXPECT_EQ(CountHolding(scrl, "Order_Scroll()"), 1u);
    EXPECT_EQ(CountHolding(scrl, "EScroll"), 0u);
}

}  // namespace
}  // namespace korvale::generate::testing
