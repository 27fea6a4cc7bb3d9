// QN_CursorNext, QN_CursorPrev, QN_CursorNextDsp and QN_CursorPrevDsp of the
// screen library by the parts a form has, flavour and project switch,
// CursorScrl, VARNOK with Aux10 and the dzh multi-column body.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "cursor_fixture.h"
#include "generate/library/library_emitters.h"

namespace korvale::generate::testing {
namespace {

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Head 3 controls, tail 2: controls 0-4.
constexpr Layout kHeadTail{.head_controls = 3, .head_items = 3, .tail_controls = 2, .tail_items = 2};

// Adds nothing to LibraryForm; the derived type gives these cases a suite name of their own in the
// test output.
struct SequentialCursor : LibraryForm {};

// With 3 head and 2 tail controls and no body, the upper bound is 3 + 2 = 5 and the expected text
// holds no row counting and no scrolling. These two routines are the bare walk that the
// part-specific sections of the later cases are inserted into.
TEST_F(SequentialCursor, HeadAndTailOnlyWalkOneControlAtATime) {
    layout(kHeadTail);
    // The bound is tested twice because the increment sits inside the loop. Starting from control
    // 4, the loop is entered, Wk_Tx becomes 5, and the inner test keeps index 5 away from
    // CP_Order; the loop then ends and the result is False. In Cn_Mode3 the search is skipped: the
    // cursor is sent home and the result is True.
    EXPECT_THAT(lines(XGenQnCursorNext), ElementsAreArray(Golden(R"(
Function QN_CursorNext_Order(ByVal Pm_Tx As Integer) As Boolean 'Generated.
Dim Wk_Tx As Integer, Wk_ExTopDe As Integer
   If PP_Order.Mode = Cn_Mode3 Then
      Call QN_CursorRestSub_Order(Cn_CursorToHome)
      QN_CursorNext_Order = True: Exit Function
   End If
   Wk_Tx = Pm_Tx
   Do While Wk_Tx < 5
      Wk_Tx = Wk_Tx + 1
      If Wk_Tx < 5 Then
         If QN_CursorCheck_Order(CP_Order(QN_Px(PP_Order, Wk_Tx)).TypeA, Wk_Tx) Then
            Call QN_CursorMove_Order(Wk_Tx)
            QN_CursorNext_Order = True
            Exit Function
         End If
      End If
   Loop
   QN_CursorNext_Order = False
End Function

)")));
    // The mirror image needs the same double test at the lower end: from control 0 the step gives
    // -1, which must not reach QN_Px, and the function returns False.
    EXPECT_THAT(lines(XGenQnCursorPrev), ElementsAreArray(Golden(R"(
Function QN_CursorPrev_Order(ByVal Pm_Tx As Integer) As Boolean 'Generated.
Dim Wk_Tx As Integer, Wk_LastTx As Integer
   If PP_Order.Mode = Cn_Mode3 Then
      Call QN_CursorRestSub_Order(Cn_CursorToHome)
      QN_CursorPrev_Order = True: Exit Function
   End If
   Wk_Tx = Pm_Tx
   Do While Wk_Tx >= 0
      Wk_Tx = Wk_Tx - 1
      If Wk_Tx >= 0 Then
         If QN_CursorCheck_Order(CP_Order(QN_Px(PP_Order, Wk_Tx)).TypeA, Wk_Tx) Then
            Call QN_CursorMove_Order(Wk_Tx)
            QN_CursorPrev_Order = True
            Exit Function
         End If
      End If
   Loop
   QN_CursorPrev_Order = False
End Function

)")));
}

// The expected numbers fix the control ranges: head 0-1, body 2-7 as three shown rows of two
// controls, extended body 8-9 as two rows of one, tail 10. The next two tests rely on the same
// ranges.
TEST_F(SequentialCursor, NextCrossesIntoHiddenRowsAndStopsAtTheRowsInUse) {
    layout(kAllParts);
    const std::vector<std::string> got = lines(XGenQnCursorNext);
    EXPECT_THAT(got, ElementsAreArray(Golden(R"(
Function QN_CursorNext_Order(ByVal Pm_Tx As Integer) As Boolean 'Generated.
Dim Wk_Tx As Integer, Wk_ExTopDe As Integer
Dim Wk_DeC As Integer
   Wk_DeC = 0: If PP_Order.ActiveDe >= 0 Or Not PP_Order.DeApendable Then Wk_DeC = 1
Dim Wk_EDeC As Integer
   Wk_EDeC = 0: If PP_Order.ActiveEDe >= 0 Or Not PP_Order.EDeApendable Then Wk_EDeC = 1
   If PP_Order.Mode = Cn_Mode3 Then
      Call QN_CursorRestSub_Order(Cn_CursorToHome)
      QN_CursorNext_Order = True: Exit Function
   End If
   Wk_Tx = Pm_Tx
   Select Case QN_CursorInOutCheck_Order(Wk_Tx, 1)
      Case -1
         QN_CursorNext_Order = False: Exit Function
   End Select
   Do While Wk_Tx < 11
      Wk_Tx = Wk_Tx + 1
      If Wk_Tx = PP_Order.NrBodyTx Then
         If PP_Order.TopDe < 7 - PP_Order.MaxDspC Then
            If ((Wk_Tx - 2) \ 2) + PP_Order.TopDe > PP_Order.LastDe - Wk_DeC Then
               Wk_Tx = 8
            Else
               Wk_ExTopDe = PP_Order.TopDe
               Call QN_Scrl_Order(PP_Order.TopDe + 1, False)
               If PP_Order.TopDe = Wk_ExTopDe + 1 Then ~
                  Wk_Tx = Wk_Tx - 2
               Else
                  Wk_Tx = 8
               End If
            End If
         End If
      End If
      If Wk_Tx >= 2 And Wk_Tx < 8 Then 'QN_BodyN > 0
         If ((Wk_Tx - 2) \ 2) + PP_Order.TopDe > PP_Order.LastDe - Wk_DeC Then Wk_Tx = 8
      End If
      If Wk_Tx = PP_Order.NrEBodyTx Then
         If PP_Order.TopEDe < 4 - PP_Order.MaxEDspC Then
            If ((Wk_Tx - 8) \ 1) + PP_Order.TopEDe > PP_Order.LastEDe - Wk_EDeC Then
               Wk_Tx = 10
            Else
               Wk_ExTopDe = PP_Order.TopEDe
               Call QN_EScrl_Order(PP_Order.TopEDe + 1, False)
               If PP_Order.TopEDe = Wk_ExTopDe + 1 Then ~
                  Wk_Tx = Wk_Tx - 1
               Else
                  Wk_Tx = 10
               End If
            End If
         End If
      End If
      If Wk_Tx >= 8 And Wk_Tx < 10 Then 'QN_EBodyN > 0
         If ((Wk_Tx - 8) \ 1) + PP_Order.TopEDe > PP_Order.LastEDe - Wk_EDeC Then Wk_Tx = 10
      End If
      If Wk_Tx < 11 Then
         If QN_CursorCheck_Order(CP_Order(QN_Px(PP_Order, Wk_Tx)).TypeA, Wk_Tx) Then
            Call QN_CursorMove_Order(Wk_Tx)
            QN_CursorNext_Order = True
            Exit Function
         End If
      End If
   Loop
   QN_CursorNext_Order = False
End Function

)")));
    EXPECT_THAT(problems(got), IsEmpty());
}

// Going backwards, a body is entered at its lowest shown row in use, and that row is tried from
// left to right before the row above it. Only when the top shown row is exhausted does the body
// scroll up.
TEST_F(SequentialCursor, PrevSearchesTheLastShownRowInUseUpward) {
    layout(kAllParts);
    const std::vector<std::string> got = lines(XGenQnCursorPrev);
    // With NrBodyTx = 8, LastDe = 4, Wk_DeC = 1 and TopDe = 2, Wk_LastTx is 2 + 1 * 2 = 4, below 8
    // - 2 = 6, so the search starts at 4. It tries 4 and 5; at 6 the Mod test takes off 4 and
    // gives 2, the row above. After 3 the same step gives 0, and a scroll brings it back to 2. The
    // increment between the two sections undoes the first one's decrement, so an ordinary pass
    // moves one control, and a 7 left by the extended section becomes the 8 that the body section
    // tests for.
    EXPECT_THAT(got, ElementsAreArray(Golden(R"(
Function QN_CursorPrev_Order(ByVal Pm_Tx As Integer) As Boolean 'Generated.
Dim Wk_Tx As Integer, Wk_LastTx As Integer
Dim Wk_DeC As Integer
   Wk_DeC = 0: If PP_Order.ActiveDe >= 0 Or Not PP_Order.DeApendable Then Wk_DeC = 1
Dim Wk_EDeC As Integer
   Wk_EDeC = 0: If PP_Order.ActiveEDe >= 0 Or Not PP_Order.EDeApendable Then Wk_EDeC = 1
   If PP_Order.Mode = Cn_Mode3 Then
      Call QN_CursorRestSub_Order(Cn_CursorToHome)
      QN_CursorPrev_Order = True: Exit Function
   End If
   Wk_Tx = Pm_Tx
   Do While Wk_Tx >= 0
      If Wk_Tx = 10 Then
         Wk_Tx = PP_Order.NrEBodyTx - 1
         Wk_LastTx = 8+ (PP_Order.LastEDe - Wk_EDeC - PP_Order.TopEDe) * 1
         If Wk_LastTx < Wk_Tx Then Wk_Tx = Wk_LastTx
         If Wk_Tx >= 8 Then
            Do
               If QN_CursorCheck_Order(CP_Order(QN_Px(PP_Order, Wk_Tx)).TypeA, Wk_Tx) Then
                  Call QN_CursorMove_Order(Wk_Tx)
                  QN_CursorPrev_Order = True
                  Exit Function
               End If
               Wk_Tx = Wk_Tx + 1
               If (Wk_Tx - 8) Mod 1 = 0 Then Wk_Tx = Wk_Tx - 1 - 1
               If Wk_Tx < 8 Then
                  If PP_Order.TopEDe > 0 Then
                     Call QN_EScrl_Order(PP_Order.TopEDe - 1, False)
                     Wk_Tx = Wk_Tx + 1
                  End If
               End If
            Loop Until Wk_Tx < 8
         End If
         Wk_Tx = PP_Order.NrBodyTx - 1
      Else
         Wk_Tx = Wk_Tx - 1
      End If
      If Wk_Tx = 7 And PP_Order.TopEDe > 0 Then
         Call QN_EScrl_Order(PP_Order.TopEDe - 1, False)
         Wk_Tx = Wk_Tx + 1
      End If
      Wk_Tx = Wk_Tx + 1
      If Wk_Tx = 8 Then
         Wk_Tx = PP_Order.NrBodyTx - 2
         Wk_LastTx = 2+ (PP_Order.LastDe - Wk_DeC - PP_Order.TopDe) * 2
         If Wk_LastTx < Wk_Tx Then Wk_Tx = Wk_LastTx
         If Wk_Tx >= 2 Then
            Do
               If QN_CursorCheck_Order(CP_Order(QN_Px(PP_Order, Wk_Tx)).TypeA, Wk_Tx) Then
                  Call QN_CursorMove_Order(Wk_Tx)
                  QN_CursorPrev_Order = True
                  Exit Function
               End If
               Wk_Tx = Wk_Tx + 1
               If (Wk_Tx - 2) Mod 2 = 0 Then Wk_Tx = Wk_Tx - 2 - 2
               If Wk_Tx < 2 Then
                  If PP_Order.TopDe > 0 Then
                     Call QN_Scrl_Order(PP_Order.TopDe - 1, False)
                     Wk_Tx = Wk_Tx + 2
                  End If
               End If
            Loop Until Wk_Tx < 2
         End If
         Wk_Tx = 1
      Else
         Wk_Tx = Wk_Tx - 1
      End If
      If Wk_Tx = 1 And PP_Order.TopDe > 0 Then
         Call QN_Scrl_Order(PP_Order.TopDe - 1, False)
         Wk_Tx = Wk_Tx + 2
      End If
      If Wk_Tx >= 0 Then
         If QN_CursorCheck_Order(CP_Order(QN_Px(PP_Order, Wk_Tx)).TypeA, Wk_Tx) Then
            Call QN_CursorMove_Order(Wk_Tx)
            QN_CursorPrev_Order = True
            Exit Function
         End If
      End If
   Loop
   QN_CursorPrev_Order = False
End Function

)")));
    EXPECT_THAT(problems(got), IsEmpty());
}

// The Dsp variants move among the controls on screen: their expected text calls neither scroll
// routine and compares nothing with LastDe or LastEDe.
TEST_F(SequentialCursor, DisplayedControlsOnlySkipTheHiddenRows) {
    layout(kAllParts);
    const std::vector<std::string> accept = Golden(R"(
      If Wk_Tx < 11 Then
         If QN_CursorCheck_Order(CP_Order(QN_Px(PP_Order, Wk_Tx)).TypeA, Wk_Tx) Then
            Call QN_CursorMove_Order(Wk_Tx)
)");
    // NrBodyTx can be below 8 when fewer rows are displayed. If it is 6, a step from 5 to 6 jumps
    // to 8, passing over controls 6 and 7. The loop bound is 10, not 11, so a start on the last
    // control never enters the loop and returns False.
    EXPECT_THAT(lines(XGenQnCursorNextDsp), ElementsAreArray(Golden(R"(
Function QN_CursorNextDsp_Order(ByVal Pm_Tx As Integer) As Boolean 'Generated.
Dim Wk_Tx As Integer, Wk_ExTopDe As Integer
   If PP_Order.Mode = Cn_Mode3 Then
      Call QN_CursorRestSub_Order(Cn_CursorToHome)
      QN_CursorNextDsp_Order = True: Exit Function
   End If
   Wk_Tx = Pm_Tx
   Do While Wk_Tx < 10
      Wk_Tx = Wk_Tx + 1
      If Wk_Tx = PP_Order.NrBodyTx Then Wk_Tx = 8
      If Wk_Tx = PP_Order.NrEBodyTx Then Wk_Tx = 10
      If Wk_Tx < 11 Then
         If QN_CursorCheck_Order(CP_Order(QN_Px(PP_Order, Wk_Tx)).TypeA, Wk_Tx) Then
            Call QN_CursorMove_Order(Wk_Tx)
            QN_CursorNextDsp_Order = True
            Exit Function
         End If
      End If
   Loop
   QN_CursorNextDsp_Order = False
End Function

)")));
    // Here the jump is made before the decrement, because the start value is the first control of
    // the following part. With NrBodyTx = 6, a start at 8 becomes 6 and then 5, the last displayed
    // body control.
    EXPECT_THAT(lines(XGenQnCursorPrevDsp), ElementsAreArray(Golden(R"(
Function QN_CursorPrevDsp_Order(ByVal Pm_Tx As Integer) As Boolean 'Generated.
Dim Wk_Tx As Integer
   If PP_Order.Mode = Cn_Mode3 Then
      Call QN_CursorRestSub_Order(Cn_CursorToHome)
      QN_CursorPrevDsp_Order = True: Exit Function
   End If
   Wk_Tx = Pm_Tx
   Do While Wk_Tx >= 0
      If Wk_Tx = 8 Then Wk_Tx = PP_Order.NrBodyTx
      If Wk_Tx = 10 Then Wk_Tx = PP_Order.NrEBodyTx
      Wk_Tx = Wk_Tx - 1
      If Wk_Tx >= 0 Then
         If QN_CursorCheck_Order(CP_Order(QN_Px(PP_Order, Wk_Tx)).TypeA, Wk_Tx) Then
            Call QN_CursorMove_Order(Wk_Tx)
            QN_CursorPrevDsp_Order = True
            Exit Function
         End If
      End If
   Loop
   QN_CursorPrevDsp_Order = False
End Function

)")));
}

// With this setting the starting item position also decides whether a scroll is tried. Wk_Px is
// worked out once, ahead of the loop, so it describes where the cursor came from and does not
// follow Wk_Tx.
TEST_F(SequentialCursor, CursorScrl0TriesTheScrollOnlyBeforeTheNextPartsCells) {
    h.a.settings.G_CursorScrl = "0";
    layout(kAllParts);
    const std::vector<std::string> next = lines(XGenQnCursorNext);
    EXPECT_TRUE(HasRun(next, {"   End Select", "Dim Wk_Px As Integer", "   Wk_Px = QN_CursorCheckPx_Order(Wk_Tx, 1)",
                              "   Do While Wk_Tx < 11"}));
    // Going forward, each section gets the upper end of its part as limit. The bounds put the body
    // at item positions 2-25 and the extended body at 26-30, so a start at 26 or later no longer
    // scrolls the body.
    EXPECT_TRUE(HasRun(next, {"      If Wk_Tx = PP_Order.NrBodyTx And Wk_Px < 26 Then"}));
    EXPECT_TRUE(HasRun(next, {"      If Wk_Tx = PP_Order.NrEBodyTx And Wk_Px < 31 Then"}));
    EXPECT_THAT(problems(next), IsEmpty());

    const std::vector<std::string> prev = lines(XGenQnCursorPrev);
    // Going backwards, the lower end of the part is the limit: 26 for the extended body, 2 for the
    // body. Both the search from the bottom row and the single-step scroll carry the condition, so
    // a start in the head cannot trigger either.
    EXPECT_TRUE(HasRun(prev, {"   Wk_Tx = Pm_Tx", "Dim Wk_Px As Integer",
                              "   Wk_Px = QN_CursorCheckPx_Order(Wk_Tx, -1)", "   Do While Wk_Tx >= 0",
                              "      If Wk_Tx = 10 And Wk_Px >= 26 Then"}));
    EXPECT_TRUE(HasRun(prev, {"      If Wk_Tx = 7 And PP_Order.TopEDe > 0 And Wk_Px >= 26 Then"}));
    EXPECT_TRUE(HasRun(prev, {"      Wk_Tx = Wk_Tx + 1", "      If Wk_Tx = 8 And Wk_Px >= 2 Then"}));
    EXPECT_TRUE(HasRun(prev, {"      If Wk_Tx = 1 And PP_Order.TopDe > 0 And Wk_Px >= 2 Then"}));
    EXPECT_THAT(problems(prev), IsEmpty());
}

// This combination takes the rows-in-use limit out of both directions; the number of rows the body
// has is then the only bound on scrolling.
TEST_F(SequentialCursor, VarnokWithAux10ScrollsThroughAllDataRows) {
    varnok("0000000001");
    layout(kAllParts);
    const std::vector<std::string> next = lines(XGenQnCursorNext);
    // The text LastDe does not occur inside LastEDe, so this count speaks for the body section
    // alone.
    EXPECT_EQ(CountHolding(next, "LastDe"), 0u);
    EXPECT_EQ(CountHolding(next, "'QN_BodyN > 0"), 0u);
    // Without the limit, only TopDe < 7 - MaxDspC guards the scroll call. The check that TopDe
    // really grew by one stays, so a refused scroll still leads on to control 8 instead of
    // repeating the row.
    EXPECT_TRUE(HasRun(next, Golden(R"(
      If Wk_Tx = PP_Order.NrBodyTx Then
         If PP_Order.TopDe < 7 - PP_Order.MaxDspC Then
               Wk_ExTopDe = PP_Order.TopDe
               Call QN_Scrl_Order(PP_Order.TopDe + 1, False)
               If PP_Order.TopDe = Wk_ExTopDe + 1 Then ~
                  Wk_Tx = Wk_Tx - 2
               Else
                  Wk_Tx = 8
               End If
         End If
      End If
      If Wk_Tx = PP_Order.NrEBodyTx Then
)")));
    EXPECT_THAT(problems(next), IsEmpty());

    const std::vector<std::string> prev = lines(XGenQnCursorPrev);
    // Wk_LastTx stays declared and is never set.
    EXPECT_EQ(CountHolding(prev, "Wk_LastTx"), 1u);
    // The start row is no longer lowered to the last row in use: the search begins at the first
    // control of the bottom shown row, even if that row holds no data.
    EXPECT_TRUE(HasRun(prev, {"         Wk_Tx = PP_Order.NrBodyTx - 2", "         If Wk_Tx >= 2 Then"}));
    EXPECT_THAT(problems(prev), IsEmpty());

    // Aux10 alone, without VARNOK, keeps the limit.
    h.a.settings.G_SpecVarnok = false;
    // The two matches are the body's scroll test and its skip test. Only the VARNOK switch changed
    // since the calls above, which shows that Aux10 has no effect on this limit by itself.
    EXPECT_EQ(CountHolding(lines(XGenQnCursorNext), "LastDe - Wk_DeC"), 2u);
}

// In a body of several columns, leaving a row sideways leads to the same row of the neighbouring
// column instead of the row below or above.
TEST_F(SequentialCursor, DzhMultiColumnBodyJumpsAColumn) {
    h.shell.G_Spec = "dzh";
    h.a.settings.G_BodyCols = 2;  // three columns
    layout(kAllParts);
    const std::vector<std::string> next = lines(XGenQnCursorNext);
    // Wk_Tx already stands on the first control of the following row, so a column's worth of
    // controls is added and one row, 2, taken off again. With MaxDspC = 2 a column is 2 * 3 / 3 =
    // 2 controls: at 6, 6 + 2 is not above 8 and Wk_Tx stays 6; at 8, 10 is above 8 and the
    // function returns True without moving the cursor.
    EXPECT_TRUE(HasRun(next, Golden(R"(
      Wk_Tx = Wk_Tx + 1
      If ((Wk_Tx - 2) Mod 2) = 0 And Wk_Tx > 2 And PP_Order.CursorDest = 6 Then
         If Wk_Tx + 2 * (PP_Order.MaxDspC + 1) / 3 > 8Then
            QN_CursorNext_Order = True: Exit Function
         Else
            Wk_Tx = Wk_Tx + 2 * (PP_Order.MaxDspC + 1) / 3 - 2
         End If
      End If
      If Wk_Tx = PP_Order.NrBodyTx Then
)")));
    const std::vector<std::string> prev = lines(XGenQnCursorPrev);
    // Backwards the test comes before the decrement, on the first control of the current row. With
    // a column of 2 controls, 6 becomes 6 - 2 + 2 = 6 and then 5, the last control of the row one
    // column to the left. From 2 the target would be 0, below the body, so the function returns
    // True and the cursor stays.
    EXPECT_TRUE(HasRun(prev, Golden(R"(
         Wk_Tx = 1
      Else
         If ((Wk_Tx - 2) Mod 2) = 0 And Wk_Tx >= 2 Then
            If Wk_Tx - 2 * (PP_Order.MaxDspC + 1) / 3 < 2 Then
               QN_CursorPrev_Order = True: Exit Function
            Else
               Wk_Tx = Wk_Tx - 2 * (PP_Order.MaxDspC + 1) / 3 + 2
            End If
         End If
         Wk_Tx = Wk_Tx - 1
      End If
      If Wk_Tx = 1 And PP_Order.TopDe > 0 Then
)")));
    // A single-column body, or another edition: no column jumps.
    for (auto [edition, cols] : {std::pair{"dzh", 0}, std::pair{"std", 2}}) {
        h.shell.G_Spec = edition;
        h.a.settings.G_BodyCols = static_cast<vb::Integer>(cols);
        EXPECT_EQ(CountHolding(lines(XGenQnCursorNext), "CursorDest = 6"), 0u) << edition;
        EXPECT_EQ(CountHolding(lines(XGenQnCursorPrev), "MaxDspC + 1"), 0u) << edition;
    }
}

// With one kind of body, the sections for the other must vanish completely, including their
// declarations and the glue between sections.
TEST_F(SequentialCursor, OnePartOnly) {
    // Body only: no increment between the sections of QN_CursorPrev.
    layout({.head_controls = 2, .head_items = 2, .body_controls = 2, .body_items = 3, .body_shown = 3, .body_rows = 8,
            .tail_controls = 1, .tail_items = 1});
    std::vector<std::string> prev = lines(XGenQnCursorPrev);
    // The body section now comes first in the loop and Wk_Tx has not been decremented yet, so its
    // test must follow the loop head directly. An increment left in here would shift the start by
    // one and miss control 8, the tail.
    EXPECT_TRUE(HasRun(prev, {"   Do While Wk_Tx >= 0", "      If Wk_Tx = 8 Then"}));
    EXPECT_EQ(CountHolding(prev, "Wk_EDeC"), 0u);
    EXPECT_THAT(problems(prev), IsEmpty());
    // Extended body only: no Wk_DeC lines, no body section.
    layout({.head_controls = 2, .head_items = 2, .ebody_controls = 1, .ebody_items = 1, .ebody_shown = 2,
            .ebody_rows = 5, .tail_controls = 1, .tail_items = 1});
    prev = lines(XGenQnCursorPrev);
    EXPECT_EQ(CountHolding(prev, "Wk_DeC"), 0u);
    // Calls to QN_EScrl_ do not contain this text, so the extended body may still scroll.
    EXPECT_EQ(CountHolding(prev, "QN_Scrl_"), 0u);
    // The acceptance test follows the extended section at once: with no body section to come, the
    // decrement must stand.
    EXPECT_TRUE(HasRun(prev, {"      End If", "      If Wk_Tx >= 0 Then"}));
    const std::vector<std::string> next = lines(XGenQnCursorNext);
    // The in/out check belongs to either kind of body, so it stays although the ordinary body is
    // gone.
    EXPECT_TRUE(HasRun(next, {"   Select Case QN_CursorInOutCheck_Order(Wk_Tx, 1)"}));
    EXPECT_EQ(CountHolding(next, "NrBodyTx"), 0u);
}

// Without the switch, all four emitters must produce no lines at all, not even an empty function.
TEST_F(SequentialCursor, ClassFlavourNeedsTheProjectSwitch) {
    layout(kAllParts);
    flavour("kef");
    for (auto emit : {XGenQnCursorNext, XGenQnCursorPrev, XGenQnCursorNextDsp, XGenQnCursorPrevDsp})
        EXPECT_THAT(lines(emit), IsEmpty());
    flavour("kef", true);
    const std::vector<std::string> next = lines(XGenQnCursorNext);
    // In this flavour the shared helpers lose the form suffix and take PP_Order as first argument.
    // QN_CursorMove_Order and the generated functions themselves keep the suffix, so callers of
    // the form's own routines use the same names in both flavours.
    EXPECT_TRUE(HasRun(next, {"      Call QN_CursorRestSub(PP_Order, Cn_CursorToHome)"}));
    EXPECT_TRUE(HasRun(next, {"   Select Case QN_CursorInOutCheck(PP_Order, Wk_Tx, 1)"}));
    EXPECT_TRUE(HasRun(next, {"         If QN_CursorCheck(PP_Order, CP_Order(QN_Px(PP_Order, Wk_Tx)).TypeA, Wk_Tx) Then",
                              "            Call QN_CursorMove_Order(Wk_Tx)"}));
    EXPECT_EQ(lines(XGenQnCursorPrevDsp).front(),
              "Function QN_CursorPrevDsp_Order(ByVal Pm_Tx As Integer) As Boolean 'Generated.");
}

}  // namespace
}  // namespace korvale::generate::testing
