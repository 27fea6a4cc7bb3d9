// The null-conversion routines under NullZero and the VARNOK routines
// QN_IsError and QN_ShowModeless of the screen library.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "cursor_fixture.h"
#include "generate/library/library_emitters.h"

namespace korvale::generate::testing {
namespace {

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Checks small generated Basic functions against their full text, and that they vanish when their
// setting is off. The form has head and tail controls but no body. Settings changed inside a test
// stay in force for its later emitter calls, so the order of the steps matters.
struct ValueRoutines : LibraryForm {
    ValueRoutines() {
        layout({.head_controls = 2, .head_items = 2, .tail_controls = 1, .tail_items = 1});
    }
};

TEST_F(ValueRoutines, NullRoutinesOnlyWithNullZero1) {
    h.a.settings.G_NullZero = "1";
    // IsNull has to be asked first, since Trim$ raises an error on Null. Text made of spaces
    // counts as null too.
    EXPECT_THAT(lines(XGenQnIsNull), ElementsAreArray(Golden(R"(
Function QN_IsNull_Order(ByVal Valu) 'Generated.
   If IsNull(Valu) Then
       QN_IsNull_Order = True
   ElseIf Trim$(Valu) = "" Then
       QN_IsNull_Order = True
   Else
       QN_IsNull_Order = False
   End If
End Function

)")));
    // Empty needs its own branch because IsNull(Empty) is False. The result 0@ is a Currency zero.
    EXPECT_THAT(lines(XGenQnNullCnv1), ElementsAreArray(Golden(R"(
Function QN_NullCnv1_Order(ByVal Valu) 'Generated.
   If IsEmpty(Valu) Then
       QN_NullCnv1_Order = 0@
   ElseIf IsNull(Valu) Then
       QN_NullCnv1_Order = 0@
   Else
       QN_NullCnv1_Order = Valu
   End If
End Function

)")));
    EXPECT_THAT(lines(XGenQnNullCnv2), ElementsAreArray(Golden(R"(
Function QN_NullCnv2_Order(ByVal Valu) 'Generated.
   If IsEmpty(Valu) Then
       QN_NullCnv2_Order = ""
   ElseIf IsNull(Valu) Then
       QN_NullCnv2_Order = ""
   Else
       QN_NullCnv2_Order = Valu
   End If
End Function

)")));
    // "2" shows that the setting must equal "1", not merely be nonzero.
    for (const char* other : {"0", "", "2"}) {
        h.a.settings.G_NullZero = other;
        for (auto emit : {XGenQnIsNull, XGenQnNullCnv1, XGenQnNullCnv2}) EXPECT_THAT(lines(emit), IsEmpty()) << other;
    }
}

// The two empty results are taken before varnok(), which stays in force for the rest of the test.
TEST_F(ValueRoutines, IsErrorAndShowModelessForVarnokOnly) {
    EXPECT_THAT(lines(XGenQnIsError), IsEmpty());
    EXPECT_THAT(lines(XGenQnShowModeless), IsEmpty());
    varnok();
    const std::vector<std::string> is_error = lines(XGenQnIsError);
    // Exit Do belongs to the one-line If. If cell 1 is in error but closed to input and cell 3 is
    // in error and open, the loop goes on past 1, sets InCompletePx to 3 and returns True.
    EXPECT_THAT(is_error, ElementsAreArray(Golden(R"(
Function QN_IsError_Order() As Boolean 'Generated.
Dim Wk_Px As Integer
Dim Wk_Error As Boolean
   Wk_Error = False
   Wk_Px = 0
   Do While Wk_Px < PP_Order.PrpC
      If CP_Order(Wk_Px).TypeA = Cn_OptionButtonC Or CP_Order(Wk_Px).TypeA = Cn_CheckBox Then
      ElseIf CP_Order(Wk_Px).StatusC >= Cn_Status6 Then
      ElseIf CP_Order(Wk_Px).StatusC <= Cn_Status1 Then
      Else
         Wk_Error = True
         If QN_GetInOutMode(CP_Order(Wk_Px).InOutMode, PP_Order.Mode) >= Cn_InOutMode2 And QN_IsEnable(CP_Order(Wk_Px).BlockNo, PP_Order.ActiveBlockNo) Then PP_Order.InCompletePx = Wk_Px: Exit Do
      End If
      Wk_Px = Wk_Px + 1
   Loop
   QN_IsError_Order = Wk_Error
End Function

)")));
    const std::vector<std::string> modeless = lines(XGenQnShowModeless);
    // The form, work id and interval are set before the timer is switched on. IsMissing works
    // because Pm_Int is an untyped Variant.
    EXPECT_THAT(modeless, ElementsAreArray(Golden(R"(
Static Sub QN_ShowModeless_Order(Pm_Form As Form, Optional ByVal Pm_Int) 'Generated.
   Set PP_Order.ModelessForm = Pm_Form
   PP_Order.TimerWorkId = 7
   If IsMissing(Pm_Int) Then
      QN_Timer(PP_Order.ScX).Interval = 100
   Else
      QN_Timer(PP_Order.ScX).Interval = Pm_Int
   End If
   QN_Timer(PP_Order.ScX) = True
End Sub

)")));
    flavour("kef");
    // Unlike the scroll routines, this text must not change with the flavour.
    EXPECT_THAT(lines(XGenQnShowModeless), ElementsAreArray(modeless));
    EXPECT_THAT(problems(Cat({is_error, modeless})), IsEmpty());
}

}  // namespace
}  // namespace korvale::generate::testing
