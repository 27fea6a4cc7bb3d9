// QN_EndCm of the screen library: the confirmation, the developer's Close
// routines of the items and of the form, the release lines by TabKey and
// furigana use, the pqm protocol, user documents and the VARNOK hand-over.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "analysis/item_table.h"
#include "analysis/routine_catalogue.h"
#include "cursor_fixture.h"
#include "generate/routines/routine_emitters.h"

namespace korvale::generate::testing {
namespace {

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using routines::XGenQnEndCm;

// Starts each test from a form without Close routines, tab capture or furigana, so a line added to
// QN_EndCm can be traced to the setting that a test changes.
struct EndRoutine : LibraryForm {
    EndRoutine() {
        layout({.head_controls = 2, .head_items = 2, .tail_controls = 1, .tail_items = 1});
        h.a.settings.G_TabKey = "0";
        h.a.catalogue.G_HasFurigana = false;
    }
    // Enters object_Close in the catalogue of the developer's routines. The parameter text decides
    // how it is called: "PP," leads to Code_Close(PP_Order), a bare comma to Sum_Close().
    void close_routine(const std::string& object, const std::string& params) {
        analysis::RtnInsertSorted(h.a.catalogue, analysis::RtnEntryMake("f", object, "CLOSE", params, "C:\\A.BAS"),
                                  object + "_Close");
    }
};

// The expected full texts all begin with this part. CloseCode 29, or 2 with UnloadMode 3, passes
// without a question; a Mode that differs from InitValStatus asks with EndCk, otherwise EndCm is
// used. A true answer leaves the routine before anything is released.
const char* const kOpening = R"(
Sub QN_EndCm_Order() 'Generated.
Dim ReturnCode As Integer
   If PP_Order.CloseCode = 29 Or (PP_Order.CloseCode = 2 And PP_Order.UnloadMode = 3) Then
   ElseIf PP_Order.InitValStatus <> PP_Order.Mode Then
      If QN_MsgLibrary(PP_Order, "EndCk") Then Exit Sub
   Else
      If QN_MsgLibrary(PP_Order, "EndCm") Then Exit Sub
   End If
)";

TEST_F(EndRoutine, WithoutCloseRoutinesTheProgramEnds) {
    const std::vector<std::string> got = lines(XGenQnEndCm);
    EXPECT_THAT(got, ElementsAreArray(Cat({Golden(kOpening), Golden(R"(
   Wk_Int = VtqPurgeFilterReq(FR_Order.hWnd)
#If ActiveXcompile = 0 Then
   End
#End If
End Sub

)")})));
    EXPECT_THAT(problems(got), IsEmpty());
    // The project uses furigana input: the input-method context is released.
    h.a.catalogue.G_HasFurigana = true;
    // The release has to stand before End, since no statement after End would run.
    EXPECT_THAT(lines(XGenQnEndCm), ElementsAreArray(Cat({Golden(kOpening), Golden(R"(
   Wk_Int = VtqPurgeFilterReq(FR_Order.hWnd)
   If PP_Order.hIMC <> 0 Then
      Call ImmReleaseContext(PP_Order.hIMCHwnd, PP_Order.hIMC)
   End If
#If ActiveXcompile = 0 Then
   End
#End If
End Sub

)")})));
}

TEST_F(EndRoutine, TheDevelopersCloseRoutinesAreCalled) {
    // Only items with kFlagClose are called, under their names without the prefix, so HD_Name
    // leaves no line in the text.
    h.item(0, "HD_Code", {analysis::kFlagClose});
    h.item(1, "HD_Name");
    h.item(0, "TL_Sum", {analysis::kFlagClose});
    close_routine("Code", "PP,");
    close_routine("Sum", ",");
    close_routine("Order", ",");
    h.a.settings.G_TabKey = "1";
    h.a.catalogue.G_HasFurigana = true;
    const std::vector<std::string> got = lines(XGenQnEndCm);
    // The results of the item routines go to Wk_Var and decide nothing. Order_Close alone can keep
    // the program running, by returning 0, and CloseCode is then set to -1.
    EXPECT_THAT(got, ElementsAreArray(Cat({Golden(kOpening), Golden(R"(
   Wk_Var = Code_Close(PP_Order)
   Wk_Var = Sum_Close()
   If Order_Close() <> 0 Then
      Wk_Int = VtqPurgeFilterReq(FR_Order.hWnd)
      ReleaseTabCapture FR_Order.hWnd
      If PP_Order.hIMC <> 0 Then
         Call ImmReleaseContext(PP_Order.hIMCHwnd, PP_Order.hIMC)
      End If
#If ActiveXcompile = 0 Then
      End
#End If
   End If
   PP_Order.CloseCode = -1
End Sub

)")})));
    EXPECT_THAT(problems(got), IsEmpty());
}

TEST_F(EndRoutine, PqmFormRoutineDecidesAndAUserDocumentDoesNotEnd) {
    close_routine("Order", ",");
    h.shell.G_Spec = "pqm";
    // The form routine has three outcomes: -1 releases and ends, 1 releases and hides the form,
    // and other values only set CloseCode.
    EXPECT_THAT(lines(XGenQnEndCm), ElementsAreArray(Cat({Golden(kOpening), Golden(R"(
   Wk_Var = Order_Close()
   If Wk_Var = -1 Then
      Wk_Int = VtqPurgeFilterReq(FR_Order.hWnd)
#If ActiveXcompile = 0 Then
      End
#End If
   ElseIf Wk_Var = 1 Then
      Wk_Int = VtqPurgeFilterReq(FR_Order.hWnd)
      FR_Order.Hide
   End If
   PP_Order.CloseCode = -1
End Sub

)")})));
    // A user document loses the End block but keeps the purge, now on RF_Order, the name taken
    // from G_FormRef.
    h.a.form.G_UserDoc = true;
    h.a.form.G_FormRef = "RF_Order";
    h.a.form.G_FormObjKind = "UserDocument";
    EXPECT_THAT(lines(XGenQnEndCm), ElementsAreArray(Cat({Golden(kOpening), Golden(R"(
   Wk_Var = Order_Close()
   If Wk_Var = -1 Then
      Wk_Int = VtqPurgeFilterReq(RF_Order.hWnd)
   ElseIf Wk_Var = 1 Then
      Wk_Int = VtqPurgeFilterReq(RF_Order.hWnd)
      RF_Order.Hide
   End If
   PP_Order.CloseCode = -1
End Sub

)")})));
    // Other editions: a user document gets neither the end nor the hand-over.
    h.shell.G_Spec = "std";
    // Aux1, Aux5 and Aux6 are "1", the same string that brings the hand-over for an ordinary form
    // in the next test.
    varnok("1000110000");
    EXPECT_THAT(lines(XGenQnEndCm), ElementsAreArray(Cat({Golden(kOpening), Golden(R"(
   If Order_Close() <> 0 Then
      Wk_Int = VtqPurgeFilterReq(RF_Order.hWnd)
   End If
   PP_Order.CloseCode = -1
End Sub

)")})));
}

TEST_F(EndRoutine, VarnokHandsTheWindowOver) {
    varnok("1000110000");
    // The first block runs only when MainFormObj, from its fourth character, equals G_MAINFORM,
    // and passes the window's position and size. The second has no condition. Both stand before
    // End, and each fills G_SHOSAI_CD with ten spaces before its call.
    EXPECT_THAT(lines(XGenQnEndCm), ElementsAreArray(Cat({Golden(kOpening), Golden(R"(
   Wk_Int = VtqPurgeFilterReq(FR_Order.hWnd)
   If Mid$(PP_Order.MainFormObj, 4) = G_MAINFORM Then
      G_X_POS = FR_Order.Left
      G_Y_POS = FR_Order.Top
      G_WIDTH_SIZE = FR_Order.Width
      G_HEIGHT_SIZE = FR_Order.Height
      G_SHOSAI_CD = Space$(10)
      GLng_自プロセスID = GetCurrentProcessId()
      G_RET_CD = WTQMZR15(G_SHOSAI_CD, GLng_自プロセスID, G_X_POS, G_Y_POS, G_WIDTH_SIZE, G_HEIGHT_SIZE)
      Call GSUB_SYSTEMERROR(G_RET_CD, G_SHOSAI_CD)
   End If
   G_SHOSAI_CD = Space$(10)
   GLng_自プロセスID = GetCurrentProcessId()
   G_RET_CD = WTQMZR11(G_SHOSAI_CD, GLng_自プロセスID, G_ENDKBN)
   Call GSUB_SYSTEMERROR(G_RET_CD, G_SHOSAI_CD)
#If ActiveXcompile = 0 Then
   End
#End If
End Sub

)")})));
    // Aux1 other than "1": neither block, whatever Aux5 and Aux6 hold.
    varnok("0000110000");
    EXPECT_EQ(CountHolding(lines(XGenQnEndCm), "G_SHOSAI_CD"), 0u);
    // Not VARNOK: neither.
    h.a.settings.G_SpecVarnok = false;
    // The digits are the ones that gave both blocks above, so only the switch differs.
    h.a.settings.G_Auxili = "1000110000";
    EXPECT_EQ(CountHolding(lines(XGenQnEndCm), "G_SHOSAI_CD"), 0u);
}

}  // namespace
}  // namespace korvale::generate::testing
