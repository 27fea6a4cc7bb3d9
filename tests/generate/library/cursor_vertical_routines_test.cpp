// QN_CursorDown and QN_CursorUp of the screen library: the short form of the
// class flavour, each detail part's section, CursorScrl "0" with its labels,
// and the VARNOK blocks with Aux10.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "cursor_fixture.h"
#include "generate/library/library_emitters.h"

namespace korvale::generate::testing {
namespace {

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Head 2; body 2 controls (3 items) in 3 shown of 8 rows; tail 1.  Controls:
// body 2-7, tail 8; cells: body 2-25, tail 26.
constexpr Layout kBody{.head_controls = 2, .head_items = 2, .body_controls = 2, .body_items = 3, .body_shown = 3,
                       .body_rows = 8, .tail_controls = 1, .tail_items = 1};
// Head 2; extended body 1 control in 2 shown of 5 rows; tail 1.  Controls:
// extended body 2-3, tail 4; cells: extended body 2-6, tail 7.
constexpr Layout kEBody{.head_controls = 2, .head_items = 2, .ebody_controls = 1, .ebody_items = 1,
                        .ebody_shown = 2, .ebody_rows = 5, .tail_controls = 1, .tail_items = 1};

// Both emitters run through this fixture, which adds only a suite name to LibraryForm. A test sets
// switches and a layout on the inherited harness h, lets lines() run an emitter and compares the
// Visual Basic text. The numbers in that text are control and cell indices worked out from the
// layout, so changing a layout constant changes many of them.
struct VerticalCursor : LibraryForm {};

// Without the switch the form's routine handles only Mode3 itself and passes the rest to
// PP_Order's own method; with it the search is written out in the form. The layout stays the same,
// so the second flavour() call is the only difference.
TEST_F(VerticalCursor, ClassFlavourWithoutTheSwitchForwardsToTheScreenObject) {
    layout(kAllParts);
    flavour("kef");
    EXPECT_THAT(lines(XGenQnCursorUp), ElementsAreArray(Golden(R"(
Function QN_CursorUp_Order(ByVal Pm_Tx As Integer) As Boolean 'Generated.
Dim Wk_Tx As Integer, Wk_LastTx As Integer
   If PP_Order.Mode = Cn_Mode3 Then
      Call QN_CursorRestSub(PP_Order, Cn_CursorToHome)
      QN_CursorUp_Order = True: Exit Function
   End If
   QN_CursorUp_Order = PP_Order.QN_CursorUp(Pm_Tx)
End Function

)")));
    EXPECT_THAT(lines(XGenQnCursorDown), ElementsAreArray(Golden(R"(
Function QN_CursorDown_Order(ByVal Pm_Tx As Integer, Optional ByVal Pm_Int) As Boolean 'Generated.
Dim Wk_Tx As Integer, Wk_ExTopDe As Integer
   If PP_Order.Mode = Cn_Mode3 Then
      Call QN_CursorRestSub(PP_Order, Cn_CursorToHome)
      QN_CursorDown_Order = True: Exit Function
   End If
   QN_CursorDown_Order = PP_Order.QN_CursorDown(Pm_Tx)
End Function

)")));
    // With the switch the full text, calling the framework's checks.
    flavour("kef", true);
    const std::vector<std::string> down = lines(XGenQnCursorDown);
    // The short form above is nine lines counting the blank one at its end, so ten or more means
    // that the search itself was written.
    EXPECT_GT(down.size(), 9u);
    EXPECT_TRUE(HasRun(down, {"         If QN_CursorInOutCheck(PP_Order, Wk_Tx, 1) >= 0 Then"}));
    EXPECT_TRUE(HasRun(down, {"                  Call QN_CursorMove_Order(Wk_Tx)"}));
}

// Follows a cursor going down in kBody with NrBodyTx at 8. From control 4 the step of two controls
// gives 6, which is still in the body. From 6 it would give 8, so the routine scrolls by one row
// and takes the two back, leaving Wk_Tx at 6 on the next row. If TopDe has not moved by exactly
// one, the cursor goes to the tail instead.
TEST_F(VerticalCursor, DownThroughTheBodyWithCursorScrl0) {
    h.a.settings.G_CursorScrl = "0";
    layout(kBody);
    const std::vector<std::string> got = lines(XGenQnCursorDown);
    // Nine controls bound the loop, cell 26 is the first behind the body's 3 x 8 cells starting at
    // 2, and 7 is the last of eight rows counted from 0. Offset 3 asks for the cell one row of
    // items further on. Wk_DeC is 0 only when ActiveDe is negative and DeApendable is set, which
    // lets the cursor reach one row more.
    EXPECT_THAT(got, ElementsAreArray(Golden(R"(
Function QN_CursorDown_Order(ByVal Pm_Tx As Integer, Optional ByVal Pm_Int) As Boolean 'Generated.
Dim Wk_Tx As Integer, Wk_ExTopDe As Integer
   If PP_Order.Mode = Cn_Mode3 Then
      Call QN_CursorRestSub_Order(Cn_CursorToHome)
      QN_CursorDown_Order = True: Exit Function
   End If
Dim Wk_DeC As Integer
   Wk_DeC = 0: If PP_Order.ActiveDe >= 0 Or Not PP_Order.DeApendable Then Wk_DeC = 1
Dim Wk_Px As Integer
   Wk_Tx = Pm_Tx
   Wk_Px = QN_CursorCheckPx_Order(Wk_Tx, 1)
   Do While Wk_Tx < 9
      If Wk_Tx < 1 Or Wk_Tx >= 8 Then
         Wk_Tx = Wk_Tx + 1
      ElseIf Wk_Tx = 1 Then
         If Wk_Px >= 26 Then
            Wk_Tx = 8
            Goto EBodyDown
         End If
         If QN_CursorInOutCheck_Order(Wk_Tx, 1) >= 0 Then
            Do
               Wk_Tx = Wk_Tx + 1
               If QN_CursorCheck_Order(CP_Order(QN_Px(PP_Order, Wk_Tx)).TypeA, Wk_Tx) Then
                  Call QN_CursorMove_Order(Wk_Tx)
                  QN_CursorDown_Order = True
                  Exit Function
               End If
               If Wk_Tx = PP_Order.NrBodyTx - 1 Then
                  If PP_Order.TopDe < 7 - PP_Order.MaxDspC Then
                     Wk_ExTopDe = PP_Order.TopDe
                     Call QN_Scrl_Order(PP_Order.TopDe + 1, False)
                     If PP_Order.TopDe = Wk_ExTopDe + 1 Then Wk_Tx = Wk_Tx - 2
                  End If
               End If
               If ((Wk_Tx - 2) \ 2) + PP_Order.TopDe > PP_Order.LastDe - Wk_DeC Then Exit Do
            Loop Until Wk_Tx >= PP_Order.NrBodyTx - 1
         End If
         Wk_Tx = 8
      ElseIf Wk_Tx + 2 < PP_Order.NrBodyTx Then
         Wk_Tx = Wk_Tx + 2
         If ((Wk_Tx - 2) \ 2) + PP_Order.TopDe > PP_Order.LastDe - Wk_DeC Then Wk_Tx = 8
'     以降は (Wk_Tx + 2 >= PP_Order.NrBodyTx) の場合
      ElseIf PP_Order.TopDe < 7 - PP_Order.MaxDspC Then
         If QN_CursorCheckPx_Order(Wk_Tx, 3) >= 26 Then
            Wk_Tx = 8
            Goto EBodyDown
         End If
         If QN_CursorInOutCheck_Order(Wk_Tx, 3) >= 0 Then
            Wk_Tx = Wk_Tx + 2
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
         Else
            Wk_Tx = 8
         End If
      Else
         Wk_Tx = 8
      End If
EBodyDown:
TailDown:
      If Wk_Tx < 9 Then
         If QN_CursorCheck_Order(CP_Order(QN_Px(PP_Order, Wk_Tx)).TypeA, Wk_Tx) Then
            Call QN_CursorMove_Order(Wk_Tx)
            QN_CursorDown_Order = True
            Exit Function
         End If
      End If
   Loop
   QN_CursorDown_Order = False
End Function

)")));
    EXPECT_THAT(problems(got), IsEmpty());
}

// Follows a cursor going up from the tail of kEBody. Control 4 starts the search at the last
// extended control, limited by Wk_LastTx: with LastEDe 1, Wk_EDeC 1 and TopEDe 0 that is 2 + 0 * 1
// = 2, so control 3 is passed over.
TEST_F(VerticalCursor, UpThroughTheExtendedBody) {
    layout(kEBody);
    const std::vector<std::string> got = lines(XGenQnCursorUp);
    // With one control per row the Mod 1 test is true after each step, so control 3 becomes 4 and
    // then 2. Falling below 2 while TopEDe is above 0 scrolls one row and puts Wk_Tx back on 2; at
    // TopEDe 0 the loop ends and the cursor goes to control 1.
    EXPECT_THAT(got, ElementsAreArray(Golden(R"(
Function QN_CursorUp_Order(ByVal Pm_Tx As Integer) As Boolean 'Generated.
Dim Wk_Tx As Integer, Wk_LastTx As Integer
   If PP_Order.Mode = Cn_Mode3 Then
      Call QN_CursorRestSub_Order(Cn_CursorToHome)
      QN_CursorUp_Order = True: Exit Function
   End If
Dim Wk_EDeC As Integer
   Wk_EDeC = 0: If PP_Order.ActiveEDe >= 0 Or Not PP_Order.EDeApendable Then Wk_EDeC = 1
   Wk_Tx = Pm_Tx
   Do While Wk_Tx >= 0
      If Wk_Tx < 2 Or Wk_Tx > 4 Then
         Wk_Tx = Wk_Tx - 1
      ElseIf Wk_Tx = 4 Then
         Wk_Tx = PP_Order.NrEBodyTx - 1
         Wk_LastTx = 2+ (PP_Order.LastEDe - Wk_EDeC - PP_Order.TopEDe) * 1
         If Wk_LastTx < Wk_Tx Then Wk_Tx = Wk_LastTx
         Do
            If QN_CursorCheck_Order(CP_Order(QN_Px(PP_Order, Wk_Tx)).TypeA, Wk_Tx) Then
               Call QN_CursorMove_Order(Wk_Tx)
               QN_CursorUp_Order = True
               Exit Function
            End If
            Wk_Tx = Wk_Tx + 1
            If (Wk_Tx - 2) Mod 1 = 0 Then Wk_Tx = Wk_Tx - 1 - 1
            If Wk_Tx < 2 Then
               If PP_Order.TopEDe > 0 Then
                  Call QN_EScrl_Order(PP_Order.TopEDe - 1, False)
                  Wk_Tx = Wk_Tx + 1
               End If
            End If
         Loop Until Wk_Tx < 2
         Wk_Tx = 1
      ElseIf Wk_Tx - 1 >= 2 Then
         Wk_Tx = Wk_Tx - 1
      Else  'Wk_Tx - 1 < 2 Then
         If PP_Order.TopEDe > 0 Then
            Call QN_EScrl_Order(PP_Order.TopEDe - 1, False)
         Else
            Wk_Tx = 1
         End If
      End If
      If Wk_Tx >= 0 Then
         If QN_CursorCheck_Order(CP_Order(QN_Px(PP_Order, Wk_Tx)).TypeA, Wk_Tx) Then
            Call QN_CursorMove_Order(Wk_Tx)
            QN_CursorUp_Order = True
            Exit Function
         End If
      End If
   Loop
   QN_CursorUp_Order = False
End Function

)")));
    EXPECT_THAT(problems(got), IsEmpty());
    // No step between the sections when the form has no body.
    EXPECT_EQ(std::count(got.begin(), got.end(), "      Wk_Tx = Wk_Tx + 1"), 0);
}

// Leaving the body downwards puts Wk_Tx on 8, but the extended body recognises an entry from above
// by Wk_Tx = 7, so one step back is needed for that branch to fire. A cursor still inside the body
// keeps its place: 5 becomes 4, and the branch for Wk_Tx < 7 adds the one again. Going up mirrors
// this, from 7 to 8.
TEST_F(VerticalCursor, BothPartsAreJoinedByOneStep) {
    // Each join is a run of neighbouring lines: the end of one section, the step and the opening
    // test of the next. With "0" the label stands before the step, so a Goto takes the step too,
    // and Wk_Px is worked out again because Wk_Tx has changed.
    struct Case {
        const char* cursor_scrl;
        std::vector<std::string> down_join, up_join;
    } cases[] = {
        {"1",
         {"         Wk_Tx = 8", "      End If", "      Wk_Tx = Wk_Tx - 1", "      If Wk_Tx < 7 Or Wk_Tx >= 10 Then"},
         {"      End If", "      Wk_Tx = Wk_Tx + 1", "      If Wk_Tx < 2 Or Wk_Tx > 8 Then"}},
        {"0",
         {"      End If", "EBodyDown:", "      Wk_Tx = Wk_Tx - 1", "      Wk_Px = QN_CursorCheckPx_Order(Wk_Tx, 1)",
          "      If Wk_Tx < 7 Or Wk_Tx >= 10 Then"},
         {"      End If", "BodyUp:", "      Wk_Tx = Wk_Tx + 1", "      Wk_Px = QN_CursorCheckPx_Order(Wk_Tx, -1)",
          "      If Wk_Tx < 2 Or Wk_Tx > 8 Then"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("CursorScrl ") + c.cursor_scrl);
        // The value of the last pass, "0", stays in force after the loop, and the checks of labels
        // and Wk_Px down there depend on it.
        h.a.settings.G_CursorScrl = c.cursor_scrl;
        layout(kAllParts);
        const std::vector<std::string> down = lines(XGenQnCursorDown);
        const std::vector<std::string> up = lines(XGenQnCursorUp);
        EXPECT_TRUE(HasRun(down, c.down_join));
        EXPECT_TRUE(HasRun(up, c.up_join));
        EXPECT_THAT(problems(down), IsEmpty());
        EXPECT_THAT(problems(up), IsEmpty());
    }
    // The extended body's sections as the replacements make them.
    const std::vector<std::string> down = lines(XGenQnCursorDown);
    // A next cell of 31 or more lies in the tail, so the cursor jumps over the whole extended body
    // to control 10.
    EXPECT_TRUE(HasRun(down, Golden(R"(
      ElseIf Wk_Tx = 7 Then
         If Wk_Px >= 31 Then
            Wk_Tx = 10
            Goto TailDown
         End If
         If QN_CursorInOutCheck_Order(Wk_Tx, 1) >= 0 Then
)")));
    // Offset 1 stands where the body has 3, because an extended row holds one item, and 4 is the
    // last of its five rows.
    EXPECT_TRUE(HasRun(down, {"'     以降は (Wk_Tx + 1 >= PP_Order.NrEBodyTx) の場合",
                              "      ElseIf PP_Order.TopEDe < 4 - PP_Order.MaxEDspC Then",
                              "         If QN_CursorCheckPx_Order(Wk_Tx, 1) >= 31 Then"}));
    const std::vector<std::string> up = lines(XGenQnCursorUp);
    // On the top visible row the cell three items earlier is looked up; an answer below 2 is a
    // head cell, so the cursor leaves for control 1. Otherwise the body scrolls by one and Wk_Tx
    // stays, which puts the same control on the previous row.
    EXPECT_TRUE(HasRun(up, Golden(R"(
      Else  'Wk_Tx - 2 < 2 Then
         If QN_CursorCheckPx_Order(Wk_Tx, -3) < 2 Then
            Wk_Tx = 1
            Goto HeadUp
         End If
         If PP_Order.TopDe > 0 Then
            Call QN_Scrl_Order(PP_Order.TopDe - 1, False)
         Else
            Wk_Tx = 1
         End If
      End If
HeadUp:
)")));
}

// Three head and two tail controls are numbered 0 to 4, so the loop bound is 5 and the step needs
// no condition. The labels are written even though no section comes before them.
TEST_F(VerticalCursor, NeitherDetailPart) {
    h.a.settings.G_CursorScrl = "0";
    layout({.head_controls = 3, .head_items = 3, .tail_controls = 2, .tail_items = 2});
    const std::vector<std::string> down = lines(XGenQnCursorDown);
    EXPECT_TRUE(HasRun(down, Golden(R"(
Dim Wk_Px As Integer
   Wk_Tx = Pm_Tx
   Wk_Px = QN_CursorCheckPx_Order(Wk_Tx, 1)
   Do While Wk_Tx < 5
      Wk_Tx = Wk_Tx + 1
EBodyDown:
TailDown:
      If Wk_Tx < 5 Then
)")));
    const std::vector<std::string> up = lines(XGenQnCursorUp);
    EXPECT_TRUE(HasRun(up, Golden(R"(
   Wk_Tx = Pm_Tx
Dim Wk_Px As Integer
   Wk_Px = QN_CursorCheckPx_Order(Wk_Tx, -1)
   Do While Wk_Tx >= 0
      Wk_Tx = Wk_Tx - 1
BodyUp:
HeadUp:
      If Wk_Tx >= 0 Then
)")));
    EXPECT_THAT(problems(down), IsEmpty());
    EXPECT_THAT(problems(up), IsEmpty());
}

// Aux10 is the tenth character of the option string. A missing Pm_Int keeps the usual search for
// the next cell; a given one asks about the first control of the following part, by offset 0 from
// control 8 or 10.
TEST_F(VerticalCursor, VarnokWithAux10TestsOnlyTheNextPartWhenTheCallerSaysWhence) {
    h.a.settings.G_CursorScrl = "0";
    varnok("0000000001");
    layout(kAllParts);
    const std::vector<std::string> down = lines(XGenQnCursorDown);
    // The body's entry from the head is plain; its bottom edge has the block
    // with "Else".
    EXPECT_TRUE(HasRun(down, Golden(R"(
      ElseIf Wk_Tx = 1 Then
         If Wk_Px >= 26 Then
            Wk_Tx = 8
            Goto EBodyDown
         End If
)")));
    // Here the LastDe test is absent after both steps, so the run goes straight from the step to
    // Wk_ExTopDe.
    EXPECT_TRUE(HasRun(down, Golden(R"(
      ElseIf Wk_Tx + 2 < PP_Order.NrBodyTx Then
         Wk_Tx = Wk_Tx + 2
'     以降は (Wk_Tx + 2 >= PP_Order.NrBodyTx) の場合
      ElseIf PP_Order.TopDe < 7 - PP_Order.MaxDspC Then
         If IsMissing(Pm_Int) Then
            If QN_CursorCheckPx_Order(Wk_Tx, 3) >= 26 Then
               Wk_Tx = 8
               Goto EBodyDown
            End If
         Else
            If QN_CursorCheckPx_Order(8, 0) >= 26 Then
               Wk_Tx = 8
               Goto EBodyDown
            End If
         End If
         If QN_CursorInOutCheck_Order(Wk_Tx, 3) >= 0 Then
            Wk_Tx = Wk_Tx + 2
               Wk_ExTopDe = PP_Order.TopDe
)")));
    // The extended body's two blocks answer the caller from the extended body.
    EXPECT_TRUE(HasRun(down, Golden(R"(
      ElseIf Wk_Tx = 7 Then
         If IsMissing(Pm_Int) Then
            If Wk_Px >= 31 Then
               Wk_Tx = 10
               Goto TailDown
            End If
         ElseIf Pm_Int = 2 Then
            If QN_CursorCheckPx_Order(10, 0) >= 31 Then
               Wk_Tx = 10
               Goto TailDown
            End If
         End If
)")));
    EXPECT_TRUE(HasRun(down, Golden(R"(
         If IsMissing(Pm_Int) Then
            If QN_CursorCheckPx_Order(Wk_Tx, 1) >= 31 Then
               Wk_Tx = 10
               Goto TailDown
            End If
         ElseIf Pm_Int = 2 Then
            If QN_CursorCheckPx_Order(10, 0) >= 31 Then
)")));
    // One is at the bottom edge of the body, two are in the extended body, at its entry and its
    // bottom edge.
    EXPECT_EQ(CountHolding(down, "IsMissing"), 3u);
    EXPECT_THAT(problems(down), IsEmpty());

    const std::vector<std::string> up = lines(XGenQnCursorUp);
    EXPECT_EQ(CountHolding(up, "Wk_LastTx"), 1u);  // declared only
    EXPECT_THAT(problems(up), IsEmpty());

    // With CursorScrl "1" there are no Pm_Int blocks (nor labels to go to).
    h.a.settings.G_CursorScrl = "1";
    EXPECT_EQ(CountHolding(lines(XGenQnCursorDown), "Pm_Int"), 1u);  // the head
}

}  // namespace
}  // namespace korvale::generate::testing
