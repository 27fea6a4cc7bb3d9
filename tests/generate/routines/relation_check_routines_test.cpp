// The relation-check functions and the set-check routine.
#include <gtest/gtest.h>

#include "analysis/item_table.h"
#include "generate/routines/section_form_fixture.h"
#include "generate/routines/routine_emitters.h"

namespace korvale::generate::routines::testing {
namespace {

using Lines = std::vector<std::string>;

// Checks the generated Basic functions that test related items together, and the routine that
// sends a changed value to the check of the item it belongs to. The tests register routines and
// links between items and routines in a, run XGenQnRelCheck or XGenQnSetCheck, and compare the
// lines written. Both emitters have to turn item names into cell numbers, which are fixed for
// single items and grow with PP_Sample.De for items in repeated rows.
class RelationCheckRoutinesTest : public PartFormTest {};

// Zone is registered first, yet the function for Range must come first, so registration order does
// not decide. The kind relcheck and the link to zone are spelled in lower case to show that case
// is ignored, and the routine of kind Check must not add a function.
TEST_F(RelationCheckRoutinesTest, FunctionPerRelationCheckInCatalogueOrder) {
    a.settings.G_ItemColor = "1";
    add_routine("Zone", "relcheck", "Qty,", "Zone_Check");
    add_routine("Range", "RelCheck", "Qty,Amount,Memo,Sum,Total,", "Range_Check");
    add_routine("Qty", "Check", ",", "Qty_Check");
    // Produces the assignment to PP_Sample.ErrorMsg in the failing branch; the test with Lonely
    // registers no such routine and expects that line to be absent.
    add_routine("Sample", "ErrorMsg", "PP,", "Sample_ErrorMsg");
    // Each entry pairs an item with the check it takes part in. HD_Qty belongs to both checks,
    // which is why a mark per check is needed on its cell.
    a.derivations.G_RelChk = {"HD_Qty,Range", "BD_Amount,Range", "ED_Memo,Range", "TL_Sum,Range", "HV_Total,Range",
                              "HD_Qty,zone"};
    XGenQnRelCheck(ctx);
    const Lines got = lines();
    const auto zone = std::find(got.begin(), got.end(),
                                "Function QN_RelCheck_Sample_Zone(ByRef Pm_ErrorC As Integer) 'Generated.");
    ASSERT_NE(zone, got.end());
    // Each check owns one character in RelCheckStatus. If Qty holds Chr$(1) & Chr$(2) and Zone
    // passes, InStr gives 2, and Left$ of 1 plus Mid$ from 3 leaves Chr$(1). As Range still fails,
    // StatusC stays put; only an empty string lets it rise by 3. A failing check adds its mark
    // once and takes the 3 off again from Cn_Status6 upwards. Cells up to Cn_Status2 are counted
    // instead, which brings the message and the cursor move.
    EXPECT_EQ(Lines(zone, got.end()),
              (Lines{
                  "Function QN_RelCheck_Sample_Zone(ByRef Pm_ErrorC As Integer) 'Generated.",
                  "Dim Wk_PxBase As Integer, Wk_Count As Integer, Wk_Pos1 As Integer",
                  "   QN_RelCheck_Sample_Zone = 0",
                  "   If Not PP_Sample.Operable Then Exit Function",
                  "   Wk_PxBase = 3 * PP_Sample.De",
                  "   Ck_Error = Zone_Check(CP_Sample(0).CuVal)",
                  "   QN_RelCheck_Sample_Zone = Ck_Error",
                  "   If QN_IsError(Ck_Error) = 0 Then",
                  "      Wk_Pos1 = InStr(CP_Sample(0).RelCheckStatus, Chr$(2))",
                  "      If Wk_Pos1 > 0 Then CP_Sample(0).RelCheckStatus = Left$(CP_Sample(0).RelCheckStatus, Wk_Pos1 - 1) & "
                  "Mid$(CP_Sample(0).RelCheckStatus, Wk_Pos1 + 1)",
                  "      If CP_Sample(0).StatusC => Cn_Status3 And CP_Sample(0).StatusC <= Cn_Status5 And "
                  "CP_Sample(0).RelCheckStatus = \"\" Then",
                  "         CP_Sample(0).StatusC = CP_Sample(0).StatusC + 3",
                  "         Call QN_ColorSub(PP_Sample, CP_Sample(0), CL_Sample(0))",
                  "      ElseIf CP_Sample(0).StatusC <= Cn_Status2 Then",
                  "         Wk_Count = Wk_Count + 1",
                  "      End If",
                  "      If Wk_Count > 0 Then",
                  "          Wk_Bool = QN_MsgLibrary(PP_Sample, \"RelCheck\")",
                  "          Wk_Bool = QN_CursorToError_Sample()",
                  "      End If",
                  "   Else",
                  "      If InStr(CP_Sample(0).RelCheckStatus, Chr$(2)) = 0 Then CP_Sample(0).RelCheckStatus = "
                  "CP_Sample(0).RelCheckStatus & Chr$(2)",
                  "      If CP_Sample(0).StatusC >= Cn_Status6 Then",
                  "         CP_Sample(0).StatusC = CP_Sample(0).StatusC - 3",
                  "         Call QN_ColorSub(PP_Sample, CP_Sample(0), CL_Sample(0))",
                  "      ElseIf CP_Sample(0).StatusC <= Cn_Status2 Then",
                  "         Wk_Count = Wk_Count + 1",
                  "      End If",
                  "      Pm_ErrorC = Pm_ErrorC + 1",
                  "      PP_Sample.ErrorMsg = Sample_ErrorMsg(PP_Sample)",
                  "      If Wk_Count > 0 Then",
                  "          Wk_Bool = QN_MsgLibrary(PP_Sample, \"RelCheck\")",
                  "          Wk_Bool = QN_CursorToError_Sample()",
                  "      End If",
                  "   End If",
                  "End Function",
                  "",
              }));

    // The first check marks with Chr$(1); the cell of each part's item.
    ASSERT_EQ(got.front(), "Function QN_RelCheck_Sample_Range(ByRef Pm_ErrorC As Integer) 'Generated.");
    // Arguments follow the routine's parameter list. With De at 2, Amount is read from cell 5 + 6
    // = 11 and Memo from 34 + 4 = 38, while Sum and Total have fixed cells.
    EXPECT_EQ(got[5],
              "   Ck_Error = Range_Check(CP_Sample(0).CuVal, CP_Sample(5 + 3 * PP_Sample.De).CuVal, "
              "CP_Sample(34 + 2 * PP_Sample.De).CuVal, CP_Sample(44).CuVal, CP_Sample(3).CuVal)");
    Lines marks;
    // Picks the line that looks up the mark in the passing branch, which occurs once per item; the
    // failing branch puts InStr inside an If and does not match. Total is passed as an argument
    // but gets no mark, so four lines remain from five links.
    for (const std::string& l : Lines(got.begin(), zone))
        if (l.rfind("      Wk_Pos1 = ", 0) == 0) marks.push_back(l);
    EXPECT_EQ(marks, (Lines{"      Wk_Pos1 = InStr(CP_Sample(0).RelCheckStatus, Chr$(1))",
                            "      Wk_Pos1 = InStr(CP_Sample(5 + Wk_PxBase).RelCheckStatus, Chr$(1))",
                            "      Wk_Pos1 = InStr(CP_Sample(34 + 2 * PP_Sample.De).RelCheckStatus, Chr$(1))",
                            "      Wk_Pos1 = InStr(CP_Sample(44).RelCheckStatus, Chr$(1))"}));
    // Each item takes 8 lines in the passing branch and 7 in the failing one, and the frame takes
    // 22 with the ErrorMsg line and the closing blank: 22 + 4 * 15 = 82.
    EXPECT_EQ(zone - got.begin(), 82);  // four items in each branch, all coloured
}

// A check that no entry of G_RelChk names still gets its function. What remains is the bare frame,
// 21 lines, one fewer than above for want of the ErrorMsg line.
TEST_F(RelationCheckRoutinesTest, CheckWithoutItemsAndWithoutErrorMessageRoutine) {
    add_routine("Lonely", "RelCheck", "PP,", "Lonely_Check");
    XGenQnRelCheck(ctx);
    EXPECT_EQ(lines(), (Lines{
                           "Function QN_RelCheck_Sample_Lonely(ByRef Pm_ErrorC As Integer) 'Generated.",
                           "Dim Wk_PxBase As Integer, Wk_Count As Integer, Wk_Pos1 As Integer",
                           "   QN_RelCheck_Sample_Lonely = 0",
                           "   If Not PP_Sample.Operable Then Exit Function",
                           "   Wk_PxBase = 3 * PP_Sample.De",
                           "   Ck_Error = Lonely_Check(PP_Sample)",
                           "   QN_RelCheck_Sample_Lonely = Ck_Error",
                           "   If QN_IsError(Ck_Error) = 0 Then",
                           "      If Wk_Count > 0 Then",
                           "          Wk_Bool = QN_MsgLibrary(PP_Sample, \"RelCheck\")",
                           "          Wk_Bool = QN_CursorToError_Sample()",
                           "      End If",
                           "   Else",
                           "      Pm_ErrorC = Pm_ErrorC + 1",
                           "      If Wk_Count > 0 Then",
                           "          Wk_Bool = QN_MsgLibrary(PP_Sample, \"RelCheck\")",
                           "          Wk_Bool = QN_CursorToError_Sample()",
                           "      End If",
                           "   End If",
                           "End Function",
                           "",
                       }));
}

TEST_F(RelationCheckRoutinesTest, SetCheckFindsTheItemOfTheCurrentControl) {
    add_routine("Total", "Derived", ",", "Total_Derived");
    set_flag("Total", analysis::kFlagDerived);
    // Links Qty as the source to Total as the derived item, so a change of Qty must also call the
    // routine for HV_Total.
    a.derivations.G_Derv = {"HD_Qty,HV_Total"};
    set_pre_check("BD_Item", "X");
    XGenQnSetCheck(ctx);
    // The call is the same for every item but for the name, which is used here without its section
    // prefix.
    const auto check = [](const std::string& short_name) {
        return "            Call QN_Check_Sample_" + short_name + "(CC_NewVal, Pm_Status, False, Pm_HandIn)";
    };
    // The limits on Tx are cumulative and rely on their order, as the first true branch wins. For
    // Tx 14 and De 1, the tests against 0, 3 and 13 fail, 15 holds, Wk_PxBase becomes 2 and Px 36
    // reaches Memo. A Tx of 16 or more matches nothing. DerivedOrigin is set before the derived
    // routine is called, so that the routine can see where the change began.
    EXPECT_EQ(lines(), (Lines{
                           "Sub QN_SetCheck_Sample(ByVal CC_NewVal, ByVal Pm_Status As Integer, ByVal Pm_HandIn As "
                           "Boolean) 'Generated.",
                           "Dim Wk_PxBase As Integer",
                           "   If PP_Sample.Tx < 0 Then",
                           "   ElseIf PP_Sample.Tx < 3 Then",
                           "      Select Case PP_Sample.Px",
                           "         Case 0",
                           check("Qty"),
                           "            PP_Sample.DerivedOrigin = \"HD_QTY\"",
                           "            Call QN_Derived_Sample_HV_Total()",
                           "         Case 1",
                           check("Price"),
                           "      End Select",
                           "   ElseIf PP_Sample.Tx < 13 Then",
                           "      Wk_PxBase = 3 * PP_Sample.De",
                           "      Select Case PP_Sample.Px",
                           "         Case 5 + Wk_PxBase",
                           check("Amount"),
                           "      End Select",
                           "   ElseIf PP_Sample.Tx < 15 Then",
                           "      Wk_PxBase = 2 * PP_Sample.De",
                           "      Select Case PP_Sample.Px",
                           "         Case 34 + Wk_PxBase",
                           check("Memo"),
                           "      End Select",
                           "   ElseIf PP_Sample.Tx < 16 Then",
                           "      Select Case PP_Sample.Px",
                           "         Case 44",
                           check("Sum"),
                           "      End Select",
                           "   End If",
                           "End Sub",
                           "",
                       }));
}

// Shows why the chain opens with an empty test for Tx below 0: each section can then be added as
// an ElseIf, and with none left the If and End If still form valid Basic.
TEST_F(RelationCheckRoutinesTest, SetCheckOfAFormWithoutItemControls) {
    for (auto part : {&analysis::FormState::G_HdC, &analysis::FormState::G_BdC, &analysis::FormState::G_EdC,
                      &analysis::FormState::G_TlC})
        no_controls(part);
    XGenQnSetCheck(ctx);
    EXPECT_EQ(lines(), (Lines{"Sub QN_SetCheck_Sample(ByVal CC_NewVal, ByVal Pm_Status As Integer, ByVal Pm_HandIn As "
                              "Boolean) 'Generated.",
                              "Dim Wk_PxBase As Integer", "   If PP_Sample.Tx < 0 Then", "   End If", "End Sub", ""}));
}

}  // namespace
}  // namespace korvale::generate::routines::testing
