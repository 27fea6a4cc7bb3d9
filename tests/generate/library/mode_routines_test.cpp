// The mode and tab-stop routines of the screen library: QN_ModeChange,
// QN_TabStop (tab pages, extended body), QN_InOutModeM and QN_InOutModeN with
// the parts a form has and the documentation copy.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "cursor_fixture.h"
#include "generate/library/library_emitters.h"

namespace korvale::generate::testing {
namespace {

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

struct ModeRoutines : LibraryForm {
    // In this layout the controls run from 0 to 83 with the tail from 82, and the 24 items split
    // at 7 and 22 into head, body and tail. The numbers in the expected texts below come from
    // these.
    ModeRoutines() { layout(kOrder); }
};

TEST_F(ModeRoutines, ModeChangeNamesTheModeAndRecomputesTheTabStops) {
    const std::vector<std::string> got = lines(XGenQnModeChange);
    // Each case acts only when the mode really changes. PP_Order.Mode has to be set before the
    // call, because QN_TabStop reads it to work out every control from 0 to 83; False leaves the
    // stored in/out modes alone. The cursor rest takes a tab stop only in Cn_Mode3, and an unknown
    // mode ends in system error 562.
    EXPECT_THAT(got, ElementsAreArray(Golden(R"(
Static Sub QN_ModeChange_Order(ByVal Pm_NewMode As Integer) 'Generated.
   Select Case Pm_NewMode
      Case Cn_Mode1
         If PP_Order.Mode <> Cn_Mode1 Then
            PP_Order.Mode = Cn_Mode1: QN_ModeBar(PP_Order.ScX) = "追加"
            Call QN_TabStop_Order(0, 83, False)
            QN_CursorRest(PP_Order.ScX).TabStop = False
         End If
      Case Cn_Mode2
         If PP_Order.Mode <> Cn_Mode2 Then
            PP_Order.Mode = Cn_Mode2: QN_ModeBar(PP_Order.ScX) = "選択"
            Call QN_TabStop_Order(0, 83, False)
            QN_CursorRest(PP_Order.ScX).TabStop = False
         End If
      Case Cn_Mode3
         If PP_Order.Mode <> Cn_Mode3 Then
            PP_Order.Mode = Cn_Mode3: QN_ModeBar(PP_Order.ScX) = "表示"
            Call QN_TabStop_Order(0, 83, False)
            QN_CursorRest(PP_Order.ScX).TabStop = True
         End If
      Case Cn_Mode4
         If PP_Order.Mode <> Cn_Mode4 Then
            PP_Order.Mode = Cn_Mode4: QN_ModeBar(PP_Order.ScX) = "更新"
            Call QN_TabStop_Order(0, 83, False)
            QN_CursorRest(PP_Order.ScX).TabStop = False
         End If
      Case Else
         Call QN_SystemError("QN_ModeChange のパラメタに", 562)
   End Select
End Sub

)")));
    EXPECT_THAT(problems(got), IsEmpty());
    // This flavour gets neither routine, while QN_InOutModeM is still written for it, as a later
    // test shows.
    flavour("kef");
    EXPECT_THAT(lines(XGenQnModeChange), IsEmpty());
    EXPECT_THAT(lines(XGenQnTabStop), IsEmpty());
}

TEST_F(ModeRoutines, TabStopFollowsTheInOutCodes) {
    const std::vector<std::string> got = lines(XGenQnTabStop);
    // Null limits end the routine at once, which matters because a cell may have no control.
    // Controls from NrBodyTx up to 82, the start of the tail, are passed over. The mode used is
    // the second byte of InOutMode; with Pm_SetInOut it is also copied to the low byte, so &H1B00
    // becomes 27 * 256 + 27 = &H1B1B. Option buttons and check boxes never get a tab stop and are
    // enabled or disabled instead; output-only controls are left as they are.
    EXPECT_THAT(got, ElementsAreArray(Golden(R"(
Static Sub QN_TabStop_Order(ByVal Pm_FromTx As Variant, ByVal Pm_ToTx As Variant, ByVal Pm_SetInOut As Boolean) 'Generated.
Dim Wk_Tx As Integer, Wk_Px As Integer, Wk_InOutMode As Long
   If IsNull(Pm_FromTx) Or IsNull(Pm_ToTx) Then Exit Sub
   Wk_Tx = Pm_FromTx
   Do While Wk_Tx <= Pm_ToTx
      If Wk_Tx >= PP_Order.NrBodyTx And Wk_Tx < 82 Then
      Else
         Wk_Px = QN_Px(PP_Order, Wk_Tx)
         Wk_InOutMode = CP_Order(Wk_Px).InOutMode \ 256
         Wk_InOutMode = Wk_InOutMode And &HFF
         If Pm_SetInOut Then CP_Order(Wk_Px).InOutMode = Wk_InOutMode * 256 + Wk_InOutMode
         If CP_Order(Wk_Px).TypeA = Cn_OutputOnly Then
         ElseIf CP_Order(Wk_Px).TypeA = Cn_OptionButtonH Or CP_Order(Wk_Px).TypeA = Cn_OptionButtonC Or CP_Order(Wk_Px).TypeA = Cn_CheckBox Then
            QN_Controls(PP_Order.CtB + Wk_Tx).TabStop = False
            QN_Controls(PP_Order.CtB + Wk_Tx).Enabled = (QN_GetInOutMode(CP_Order(Wk_Px).InOutMode, PP_Order.Mode) >= Cn_InOutMode2)
         Else
            QN_Controls(PP_Order.CtB + Wk_Tx).TabStop = (QN_GetInOutMode(CP_Order(Wk_Px).InOutMode, PP_Order.Mode) >= Cn_InOutMode2) And (QN_IsEnable(CP_Order(Wk_Px).BlockNo, PP_Order.ActiveBlockNo))
         End If
      End If
      Wk_Tx = Wk_Tx + 1
   Loop
End Sub

)")));
    EXPECT_THAT(problems(got), IsEmpty());
}

TEST_F(ModeRoutines, TabStopWithTabPagesAndAnExtendedBody) {
    // The body takes controls 2 to 7 (two in each of three rows), the extended body 8 to 9 and the
    // tail 10; hence the limits 8 and 10 in the two range tests below.
    layout({.head_controls = 2, .head_items = 2, .body_controls = 2, .body_items = 2, .body_shown = 3, .body_rows = 8,
            .ebody_controls = 1, .ebody_items = 1, .ebody_shown = 2, .ebody_rows = 5, .tail_controls = 1,
            .tail_items = 1});
    // Entries in G_TabItems are what makes the form one with tab pages; the standard text above
    // was written without them.
    h.a.form.G_TabItems = {"00HD_Code", "01BD_Qty"};
    const std::vector<std::string> got = lines(XGenQnTabStop);
    // The extra parameter is optional and comes last, so calls with three arguments, such as those
    // in QN_ModeChange, still fit.
    EXPECT_EQ(got.front(),
              "Static Sub QN_TabStop_Order(ByVal Pm_FromTx As Variant, ByVal Pm_ToTx As Variant, ByVal Pm_SetInOut As "
              "Boolean, Optional ByVal Pm_FormLoad) 'Generated.");
    // Each row part has its own range test, since NrBodyTx and NrEBodyTx can leave a gap at the
    // end of either part.
    EXPECT_TRUE(HasRun(got, {"      If Wk_Tx >= PP_Order.NrBodyTx And Wk_Tx < 8 Then",
                             "      ElseIf Wk_Tx >= PP_Order.NrEBodyTx And Wk_Tx < 10 Then", "      Else"}));
    // When Pm_FormLoad is left out, a control on a tab page other than the current one loses its
    // tab stop; TabTab -1 exempts a control from this. Passing the argument skips the test, so the
    // page then plays no part.
    EXPECT_TRUE(HasRun(got, {"         ElseIf IsMissing(Pm_FormLoad) And CP_Order(Wk_Px).TabTab <> FR_Order!SS_Tab.Tab And "
                             "CP_Order(Wk_Px).TabTab <> -1 Then",
                             "            QN_Controls(PP_Order.CtB + Wk_Tx).TabStop = False", "         Else"}));
    EXPECT_THAT(problems(got), IsEmpty());
}

// The lines of QN_InOutModeM_Order up to its part test.
std::vector<std::string> InOutModeMHead() {
    // The search may stop at index 24, one past the last item, and still reads CQ_Order(24), since
    // VB evaluates both sides of And; the array is declared with that bound, so the read stays
    // inside it. The comparison after the loop then tells a match from a name not found. The mode
    // must have exactly four characters, because the code that follows reads each one by its
    // position.
    return Golden(R"(
Static Sub QN_InOutModeM_Order(ByVal Pm_ItemName$, ByVal Pm_Mode$) 'Generated.
Dim Wk_Qx As Integer, Wk_TxVariant As Variant
Dim Wk_BodyV As Integer, Wk_Px1 As Integer, Wk_Px2 As Integer
Dim Wk_UCaseObjA$
   Wk_UCaseObjA$ = UCase$(Pm_ItemName$)
   Wk_Qx = 0
   Do While Wk_Qx < 24 And UCase$(Mid$(CQ_Order(Wk_Qx), Cn_AfterPrfx)) <> Wk_UCaseObjA$
       Wk_Qx = Wk_Qx + 1
   Loop
   If UCase$(Mid$(CQ_Order(Wk_Qx), Cn_AfterPrfx)) <> Wk_UCaseObjA$ Then
      Call QN_SystemError("QN_InOutModeM のパラメタ Pm_ItemName$ に", 550)
      Exit Sub
   End If
   If Len(Pm_Mode$) <> 4 Then
      Call QN_SystemError("QN_InOutModeM のパラメタ Pm_Mode$ に", 551)
      Exit Sub
   End If
)");
}

TEST_F(ModeRoutines, InOutModeMChangesTheItemInEveryRow) {
    // QN_InOutModeM turns the item index into cells. A head item has one cell with its own number.
    // A body item steps by 15 up to 307, so item 7 covers 7, 22, 37 and so on to 292, its 20 rows.
    // A tail item is moved by 285: item 22 becomes 307, the first cell after 7 + 15 * 20.
    const std::vector<std::string> got = lines(XGenQnInOutModeM);
    EXPECT_THAT(got, ElementsAreArray(Cat({InOutModeMHead(), Golden(R"(
   Wk_BodyV = 1
   If Wk_Qx < 7 Then
      Wk_Px1 = Wk_Qx
      Wk_Px2 = Wk_Px1 + 1
   ElseIf Wk_Qx < 22 Then
      Wk_Px1 = Wk_Qx
      Wk_Px2 = 307
      Wk_BodyV = 15
   Else
      Wk_Px1 = Wk_Qx + 285
      Wk_Px2 = Wk_Px1 + 1
   End If
   Do While Wk_Px1 < Wk_Px2
      CP_Order(Wk_Px1).InOutMode = (CP_Order(Wk_Px1).InOutMode \ 256) * 256 + CLng(Mid$(Pm_Mode$, 1, 1)) * 64 + CLng(Mid$(Pm_Mode$, 2, 1)) * 16 + CLng(Mid$(Pm_Mode$, 3, 1)) * 4 + CLng(Mid$(Pm_Mode$, 4, 1))
      Wk_TxVariant = QN_TxVariant(PP_Order, Wk_Px1)
      If Not IsNull(Wk_TxVariant) Then
         If CP_Order(Wk_Px1).TypeA = Cn_OutputOnly Then
         ElseIf CP_Order(Wk_Px1).TypeA = Cn_OptionButtonH Or CP_Order(Wk_Px1).TypeA = Cn_OptionButtonC Or CP_Order(Wk_Px1).TypeA = Cn_CheckBox Then
            QN_Controls(PP_Order.CtB + Wk_TxVariant).Enabled = (QN_GetInOutMode(CP_Order(Wk_Px1).InOutMode, PP_Order.Mode) >= Cn_InOutMode2)
         Else
            QN_Controls(PP_Order.CtB + Wk_TxVariant).TabStop = (QN_GetInOutMode(CP_Order(Wk_Px1).InOutMode, PP_Order.Mode) >= Cn_InOutMode2) And (QN_IsEnable(CP_Order(Wk_Px1).BlockNo, PP_Order.ActiveBlockNo))
         End If
      End If
      Wk_Px1 = Wk_Px1 + Wk_BodyV
   Loop
End Sub

)")})));
    EXPECT_THAT(problems(got), IsEmpty());
    // The class flavour differs only in the control expression.
    flavour("kef");
    const std::vector<std::string> kef = lines(XGenQnInOutModeM);
    // Equal length, together with the two counts below, shows that the control expression was
    // replaced in place: once for Enabled and once for TabStop.
    ASSERT_EQ(kef.size(), got.size());
    EXPECT_EQ(CountHolding(kef, "PP_Order.TheControls(1 + Wk_TxVariant)"), 2u);
    EXPECT_EQ(CountHolding(kef, "QN_Controls"), 0u);
}

TEST_F(ModeRoutines, InOutModeNChangesTheCurrentRowOnly) {
    EXPECT_THAT(lines(XGenQnInOutModeN), IsEmpty());  // standard edition, not VARNOK
    // The body has 3 items in 8 rows, so its cells run from 2 to 25 and the extended body starts
    // at 26. Its first item has index 5, which gives the offset 26 - 5 = 21.
    layout({.head_controls = 2, .head_items = 2, .body_controls = 2, .body_items = 3, .body_shown = 3, .body_rows = 8,
            .ebody_controls = 1, .ebody_items = 2, .ebody_shown = 2, .ebody_rows = 5});
    // Either condition alone is enough to get the routine; each pass turns one on and the other
    // off, and both must give the same text.
    for (bool pqm : {true, false}) {
        SCOPED_TRACE(pqm ? "pqm" : "VARNOK");
        h.shell.G_Spec = pqm ? "pqm" : "std";
        h.a.settings.G_SpecVarnok = !pqm;
        // Unlike QN_InOutModeM this routine has no loop: it picks one cell from the current row
        // PP_Order.De. Body item 3 in row 2 is cell 3 + 3 * 2 = 9; extended-body item 6 in row 1
        // is 6 + 21 + 2 * 1 = 29. It leaves without a change when De2 is negative or when the
        // cursor, PP_Order.Tx, is on the wrong side of control 8, because De would then not be a
        // row of the item's part. Head items need no such test.
        const std::vector<std::string> got = lines(XGenQnInOutModeN);
        // Head 0-1, body columns 2-4 (cells from 2), extended-body columns
        // 5-6 (cells from 26 = 5 + 21), no tail.
        EXPECT_THAT(got, ElementsAreArray(Golden(R"(
Static Sub QN_InOutModeN_Order(ByVal Pm_ItemName$, ByVal Pm_Mode$) 'Generated.
Dim Wk_Qx As Integer, Wk_TxVariant As Variant, Wk_Px As Integer
Dim UCaseObjA$
   UCaseObjA$ = UCase$(Pm_ItemName$)
   Wk_Qx = 0
   Do While Wk_Qx < 7 And UCase$(Mid$(CQ_Order(Wk_Qx), Cn_AfterPrfx)) <> UCaseObjA$
       Wk_Qx = Wk_Qx + 1
   Loop
   If UCase$(Mid$(CQ_Order(Wk_Qx), Cn_AfterPrfx)) <> UCaseObjA$ Then
      Call QN_SystemError("QN_InOutModeN のパラメタ Pm_ItemName$ に", 552)
      Exit Sub
   End If
   If Len(Pm_Mode$) <> 4 Then
      Call QN_SystemError("QN_InOutModeN のパラメタ Pm_Mode$ に", 553)
      Exit Sub
   End If
   If Wk_Qx < 2 Then
      Wk_Px = Wk_Qx
   ElseIf Wk_Qx < 5 Then
      If PP_Order.De2 < 0 Or PP_Order.Tx >= 8 Then Exit Sub
      Wk_Px = Wk_Qx + 3 * PP_Order.De
   ElseIf Wk_Qx < 7 Then
      If PP_Order.De2 < 0 Or PP_Order.Tx < 8 Then Exit Sub
      Wk_Px = Wk_Qx + 21 + 2 * PP_Order.De
   End If
   CP_Order(Wk_Px).InOutMode = (CP_Order(Wk_Px).InOutMode \ 256) * 256 + CLng(Mid$(Pm_Mode$, 1, 1)) * 64 + CLng(Mid$(Pm_Mode$, 2, 1)) * 16 + CLng(Mid$(Pm_Mode$, 3, 1)) * 4 + CLng(Mid$(Pm_Mode$, 4, 1))
   Wk_TxVariant = QN_TxVariant(PP_Order, Wk_Px)
   If Not IsNull(Wk_TxVariant) Then
      If CP_Order(Wk_Px).TypeA = Cn_OutputOnly Then
      ElseIf CP_Order(Wk_Px).TypeA = Cn_OptionButtonH Or CP_Order(Wk_Px).TypeA = Cn_OptionButtonC Or CP_Order(Wk_Px).TypeA = Cn_CheckBox Then
         QN_Controls(PP_Order.CtB + Wk_TxVariant).Enabled = (QN_GetInOutMode(CP_Order(Wk_Px).InOutMode, PP_Order.Mode) >= Cn_InOutMode2)
      Else
         QN_Controls(PP_Order.CtB + Wk_TxVariant).TabStop = (QN_GetInOutMode(CP_Order(Wk_Px).InOutMode, PP_Order.Mode) >= Cn_InOutMode2) And (QN_IsEnable(CP_Order(Wk_Px).BlockNo, PP_Order.ActiveBlockNo))
      End If
   End If
End Sub

)")));
        EXPECT_THAT(problems(got), IsEmpty());
    }
}

TEST_F(ModeRoutines, TheDocumentationCopyHoldsTheInOutRoutinesEmpty) {
    // Needed for QN_InOutModeN, which the fixture's standard settings do not write.
    varnok();
    h.ctx.g.outputs.clear();
    OutputSink& copy = OpenOutput(h.ctx, h.dir / "DOC" / "ORDER.FPR");
    // The emitters are given only the context, not a sink. The library is opened after the copy,
    // and the copy is known to them through G_DocNo.
    OutputSink& library = OpenOutput(h.ctx, h.dir / "ORDER.FPR");
    // GenLib0001 does not run here, so the flag and the sink of the copy are both set by hand.
    h.ctx.g.G_DocCopy = true;
    h.ctx.g.G_DocNo = &copy;
    XGenQnInOutModeM(h.ctx);
    XGenQnInOutModeN(h.ctx);
    // A lower bound is enough, as the full texts are compared line by line in the tests above.
    EXPECT_GT(test_support::GenHarness::lines_of(library).size(), 40u);
    // The copy keeps each signature with its End Sub and blank line, so the routines can still be
    // looked up there by name and parameters without their bodies.
    EXPECT_THAT(test_support::GenHarness::lines_of(copy),
                ElementsAreArray(Golden(R"(
Static Sub QN_InOutModeM_Order(ByVal Pm_ItemName$, ByVal Pm_Mode$) 'Generated.
End Sub

Static Sub QN_InOutModeN_Order(ByVal Pm_ItemName$, ByVal Pm_Mode$) 'Generated.
End Sub

)")));
}

}  // namespace
}  // namespace korvale::generate::testing
