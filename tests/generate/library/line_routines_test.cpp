// QN_NextLine and QN_PrevLine (with QN_PrevLineSub) of the screen library:
// written by the function-key table, their part tests by the parts a form
// has, and the row test counted from the first row shown.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "cursor_fixture.h"
#include "generate/library/library_emitters.h"

namespace korvale::generate::testing {
namespace {

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// The end of the If condition that both routines use to ask whether the cursor may enter a
// control: its in/out mode must allow input in the current mode, and its block must be enabled.
// The callers put "If" and their own indentation in front.
const char* const kEnterable =
    "QN_GetInOutMode(CP_Order(Wk_Px).InOutMode, PP_Order.Mode) >= Cn_InOutMode2 And "
    "QN_IsEnable(CP_Order(Wk_Px).BlockNo, PP_Order.ActiveBlockNo) Then";

struct LineRoutines : LibraryForm {
    LineRoutines() {
        // The expected text shows the control ranges this layout gives: head 0 to 1, body 2 to 7
        // as three rows of two, extended body 8 to 9 as two rows of one, and tail 10. The limit 11
        // is one past the last control.
        layout(kAllParts);
        h.a.keys.G_FuncKey[5] = "nextline";  // any case
        // Each routine is written only when a function key names it, so the fixture assigns both;
        // otherwise the emitters would give no lines.
        h.a.keys.G_FuncKey[17] = "PrevLine";
    }
};

TEST_F(LineRoutines, NextLineGoesToAHigherBlockInTheRow) {
    const std::vector<std::string> got = lines(XGenQnNextLine);
    EXPECT_THAT(got, ElementsAreArray(Cat({Golden(R"(
Private Function QN_NextLine_Order(ByVal Pm_Tx As Integer) As Integer 'Generated.
Dim Wk_Tx1 As Integer, Wk_Tx2 As Integer, Wk_Tx3 As Integer, Wk_Px As Integer, Wk_BlockNo As Integer
   Wk_Tx1 = Pm_Tx
   If Wk_Tx1 < 2 Then
      Wk_Tx2 = 11
      Wk_Tx3 = Pm_Tx
   ElseIf Wk_Tx1 < 8 Then
      Wk_Tx2 = 2 + ((Wk_Tx1 - 2) \ 2 + 1) * 2
      Wk_Tx3 = Wk_Tx2 - 1
      If (Wk_Tx1 - 2) \ 2 + PP_Order.TopDe >= PP_Order.LastDe Then
         Wk_Tx1 = 8
         Wk_Tx2 = 11
      End If
   ElseIf Wk_Tx1 < 10 Then
      Wk_Tx2 = 8 + ((Wk_Tx1 - 8) \ 1 + 1) * 1
      Wk_Tx3 = Wk_Tx2 - 1
      If (Wk_Tx1 - 8) \ 1 + PP_Order.TopEDe >= PP_Order.LastEDe Then
         Wk_Tx1 = 10
         Wk_Tx2 = 11
      End If
   Else
      Wk_Tx2 = 11
      Wk_Tx3 = Pm_Tx
   End If
   Wk_Px = QN_Px(PP_Order, Wk_Tx1)
   Wk_BlockNo = CP_Order(Wk_Px).BlockNo
   Wk_Tx1 = Wk_Tx1 + 1
   Do While Wk_Tx1 < Wk_Tx2
      Wk_Px = QN_Px(PP_Order, Wk_Tx1)
      Select Case CP_Order(Wk_Px).TypeA
         Case Cn_NormalOrV, Cn_InputOnly
)"),
                                           {std::string("            If ") + kEnterable},
                                           Golden(R"(
               If CP_Order(Wk_Px).BlockNo > Wk_BlockNo Then
                  Call QN_CursorMove_Order(Wk_Tx1)
                  QN_NextLine_Order = -1
                  Exit Function
               End If
            End If
      End Select
      Wk_Tx1 = Wk_Tx1 + 1
   Loop
   QN_NextLine_Order = Wk_Tx3
End Function

)")})));
    EXPECT_THAT(problems(got), IsEmpty());
}

TEST_F(LineRoutines, PrevLineGoesBackToTheStartOfTheBlock) {
    const std::vector<std::string> got = lines(XGenQnPrevLine);
    // Three blanks deeper than in QN_NextLine, because both uses in QN_PrevLineSub sit inside one
    // more If.
    const std::string enterable = std::string("               If ") + kEnterable;
    EXPECT_THAT(got, ElementsAreArray(Cat({Golden(R"(
Private Function QN_PrevLine_Order(ByVal Pm_Tx As Integer) As Integer 'Generated.
Dim Wk_Tx1 As Integer, Wk_Tx2 As Integer, Wk_Tx3 As Integer
   QN_PrevLine_Order = -1
   Wk_Tx1 = Pm_Tx
   If Wk_Tx1 >= 10 Then
      If QN_PrevLineSub_Order(Wk_Tx1, 10) Then Exit Function
      Wk_Tx1 = 10 - 1
   End If
   If Wk_Tx1 >= 8 And Wk_Tx1 < 10 Then
      Wk_Tx2 = 8 + ((Wk_Tx1 - 8) \ 1) * 1
      If QN_PrevLineSub_Order(Wk_Tx1, Wk_Tx2) Then Exit Function
      QN_PrevLine_Order = Wk_Tx2
      Exit Function
   End If
   If Wk_Tx1 >= 2 And Wk_Tx1 < 8 Then
      Wk_Tx2 = 2 + ((Wk_Tx1 - 2) \ 2) * 2
      If QN_PrevLineSub_Order(Wk_Tx1, Wk_Tx2) Then Exit Function
      QN_PrevLine_Order = Wk_Tx2
      Exit Function
   End If
   If Wk_Tx1 < 2 Then
      If QN_PrevLineSub_Order(Wk_Tx1, 0) Then Exit Function
   End If
   QN_PrevLine_Order = Pm_Tx
End Function

Private Function QN_PrevLineSub_Order(ByVal Pm_Tx1 As Integer, ByVal Pm_Tx2 As Integer) As Boolean 'Generated.
Dim Wk_Tx1 As Integer, Wk_Px As Integer, Wk_BlockNo As Integer
   Wk_Tx1 = Pm_Tx1
   Wk_Px = QN_Px(PP_Order, Wk_Tx1)
   Wk_BlockNo = CP_Order(Wk_Px).BlockNo
   If Wk_Px > 0 Then
      If CP_Order(Wk_Px - 1).BlockNo < Wk_BlockNo Then
         Wk_BlockNo = CP_Order(Wk_Px - 1).BlockNo
         Wk_Tx1 = Wk_Tx1 - 1
      End If
   End If
   Do While Wk_Tx1 >= Pm_Tx2
      Wk_Px = QN_Px(PP_Order, Wk_Tx1)
      Select Case CP_Order(Wk_Px).TypeA
         Case Cn_NormalOrV, Cn_InputOnly
            If Wk_Px <= 0 Then
)"),
                                           {enterable},
                                           Golden(R"(
                  Call QN_CursorMove_Order(Wk_Tx1)
                  QN_PrevLineSub_Order = True
                  Exit Function
               Else
                  Exit Do
               End If
            ElseIf CP_Order(Wk_Px - 1).BlockNo < Wk_BlockNo Then
)"),
                                           {enterable},
                                           Golden(R"(
                  Call QN_CursorMove_Order(Wk_Tx1)
                  QN_PrevLineSub_Order = True
                  Exit Function
               End If
            End If
      End Select
      Wk_Tx1 = Wk_Tx1 - 1
   Loop
   QN_PrevLineSub_Order = False
End Function

)")})));
    EXPECT_THAT(problems(got), IsEmpty());
}

TEST_F(LineRoutines, OnlyWithTheKeyAndOnlyThePartsTheFormHas) {
    // Only the slot that names a routine matters to it: emptying slot 5 drops QN_NextLine and
    // leaves QN_PrevLine in slot 17.
    h.a.keys.G_FuncKey[5] = "";
    EXPECT_THAT(lines(XGenQnNextLine), IsEmpty());
    EXPECT_FALSE(lines(XGenQnPrevLine).empty());
    // A "-" in the slot counts as no assignment, like the empty string.
    h.a.keys.G_FuncKey[17] = "-";
    EXPECT_THAT(lines(XGenQnPrevLine), IsEmpty());

    // Head and tail only: the head branch and the Else; the tail and head branches.
    h.a.keys.G_FuncKey[5] = "NextLine";
    h.a.keys.G_FuncKey[17] = "PrevLine";
    // Controls 0 to 2 are the head and 3 to 4 the tail, so the tail starts at 3 and the limit is
    // 5.
    layout({.head_controls = 3, .head_items = 3, .tail_controls = 2, .tail_items = 2});
    const std::vector<std::string> next = lines(XGenQnNextLine);
    // Without row parts both branches set the same limit, 5, so a search from the head may run on
    // into the tail, and Pm_Tx comes back when nothing fits.
    EXPECT_TRUE(HasRun(next, {"   If Wk_Tx1 < 3 Then", "      Wk_Tx2 = 5", "      Wk_Tx3 = Pm_Tx", "   Else",
                              "      Wk_Tx2 = 5", "      Wk_Tx3 = Pm_Tx", "   End If"}));
    const std::vector<std::string> prev = lines(XGenQnPrevLine);
    // The tail branch hands on 3 - 1 = 2, the last head control, and the head test follows at
    // once, with no row branches between them.
    EXPECT_TRUE(HasRun(prev, {"   Wk_Tx1 = Pm_Tx", "   If Wk_Tx1 >= 3 Then", "      If QN_PrevLineSub_Order(Wk_Tx1, 3) Then Exit Function",
                              "      Wk_Tx1 = 3 - 1", "   End If", "   If Wk_Tx1 < 3 Then"}));
    EXPECT_THAT(problems(Cat({next, prev})), IsEmpty());
    // No tail: the If chain of QN_NextLine ends without Else.
    layout({.head_controls = 2, .head_items = 2, .body_controls = 2, .body_items = 3, .body_shown = 3, .body_rows = 8});
    // The limit 8 counts controls, not items: 2 + 2 * 3 shown rows = 8, though each row has three
    // items. As nothing follows the body, its last row ends the search at 8.
    EXPECT_TRUE(HasRun(lines(XGenQnNextLine), {"         Wk_Tx2 = 8", "      End If", "   End If",
                                               "   Wk_Px = QN_Px(PP_Order, Wk_Tx1)"}));
}

}  // namespace
}  // namespace korvale::generate::testing
