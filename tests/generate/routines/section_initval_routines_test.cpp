// The per-part initial-value routines, their follow-up routines and the
// format skeleton.
#include <gtest/gtest.h>

#include <algorithm>

#include "analysis/item_table.h"
#include "generate/routines/initial_values.h"
#include "generate/routines/section_form_fixture.h"
#include "generate/routines/routine_emitters.h"

namespace korvale::generate::routines::testing {
namespace {

using Lines = std::vector<std::string>;

// Runs the generators on the small part form with initial values read from the Tag property and
// derivations switched off. Tests that need other settings change them after SetUp and before they
// call the generator, since the text is written during that call.
class PartInitValTest : public PartFormTest {
protected:
    void SetUp() override {
        PartFormTest::SetUp();
        a.settings.G_InitValTag = "1";
        a.settings.G_InitValDerived = "0";
    }
    // Registers an item's developer routine in both places that describe it: the catalogue, which
    // holds its parameter list and name, and the routine flags of the item's table entry. Amount
    // and InitVal, for example, give the name Amount_InitVal. The flag has to match the event,
    // because nothing here derives one from the other.
    void routine(const std::string& short_name, const std::string& event, const std::string& params,
                 analysis::RoutineFlag flag) {
        add_routine(short_name, event, params, short_name + "_" + event);
        set_flag(short_name, flag);
    }
};

// The skeleton has one position for each character of the format, not for each byte, so the three
// characters 年月日 give three blanks. In GGE.MM-DD the point and the hyphen keep their places in the
// nine positions.
TEST(FormatSkeleton, SeparatorsStandEverythingElseIsBlank) {
    EXPECT_EQ(FmtSkeleton("YYYY/MM/DD"), "    /  /  ");
    EXPECT_EQ(FmtSkeleton("HH:MM"), "  :  ");
    EXPECT_EQ(FmtSkeleton("GGE.MM-DD"), "   .  -  ");
    EXPECT_EQ(FmtSkeleton("年月日"), "   ");
}

TEST_F(PartInitValTest, HeadItemTakesItsValueFromTheTag) {
    // The first head item renamed HD_Code.
    a.items.G_Item[0] = analysis::ItemEntryMake(0, "    ", "HD_Code");
    // An item is described in three tables: the item table, the control table and the summary
    // rows. The rename has to reach all of them, or they would no longer agree on the entry.
    for (analysis::CtrlRec& r : ctx.g.controls.G_Obj)
        if (vb::RTrim(r.ObjName) == "HD_Qty") r.ObjName = "HD_Code";
    // Column 1 holds the short name. From here on set_cell finds this row as HD_Code, and a call
    // with HD_Qty would fail.
    set_cell("HD_Qty", 1, "Code");
    XGenQnInitValHdTl(ctx, "HD_");
    const Lines got = lines();
    const Lines want = {"   If Pm_Px = -2 Or Pm_Px = 0 Then 'Code",
                        "      Call QN_InitValSub_Sample(CP_Sample(0), QN_Val5(CP_Sample(0), FR_Sample!HD_Code.Tag), Pm_Status)",
                        "   End If"};
    // Looks for the three lines as one unbroken run, so the block must be complete and in order
    // while the rest of the routine is free to differ.
    EXPECT_NE(std::search(got.begin(), got.end(), want.begin(), want.end()), got.end());
}

TEST_F(PartInitValTest, HeadRoutine) {
    XGenQnInitValHdTl(ctx, "HD_");
    // In the generated code Pm_Px = -2 stands for the whole part and a value from 0 up for a
    // single item. The whole head sets the tab stops of controls 0 to 2, while a single item first
    // looks up its control and does nothing if that gives Null. HV_Total has no control and so no
    // Tag to read, which is why its value is Null. No QN_CpInit_Sample call is expected here,
    // unlike in the tests that set G_SpecVarnok.
    EXPECT_EQ(lines(), (Lines{
                           "Sub QN_InitValHd_Sample(ByVal Pm_Px As Integer, ByVal Pm_SetInOut As Integer, ByVal Pm_Status "
                           "As Integer) 'Generated.",
                           "Dim Wk_TxVariant As Variant",
                           "Dim RC_ErrorC As Integer, Wk_ww As Integer",
                           "   If Pm_Px = -2 Then",
                           "      Call QN_TabStop_Sample(0, 2, Pm_SetInOut)",
                           "   ElseIf Pm_Px >= 0 Then",
                           "      Wk_TxVariant = QN_TxVariant(PP_Sample, Pm_Px)",
                           "      If Not IsNull(Wk_TxVariant) Then Call QN_TabStop_Sample(Wk_TxVariant, Wk_TxVariant, "
                           "Pm_SetInOut)",
                           "   End If",
                           "   If Pm_Px = -2 Or Pm_Px = 0 Then 'Qty",
                           "      Call QN_InitValSub_Sample(CP_Sample(0), QN_Val5(CP_Sample(0), FR_Sample!HD_Qty.Tag), "
                           "Pm_Status)",
                           "   End If",
                           "   If Pm_Px = -2 Or Pm_Px = 1 Then 'Price",
                           "      Call QN_InitValSub_Sample(CP_Sample(1), QN_Val5(CP_Sample(1), FR_Sample!HD_Price.Tag), "
                           "Pm_Status)",
                           "   End If",
                           "   If Pm_Px = -2 Or Pm_Px = 2 Then 'Kind",
                           "      Call QN_InitValSub_Sample(CP_Sample(2), QN_Val5(CP_Sample(2), FR_Sample!HD_Kind.Tag), "
                           "Pm_Status)",
                           "   End If",
                           "   If Pm_Px = -2 Or Pm_Px = 3 Then 'Total",
                           "      Call QN_InitValSub_Sample(CP_Sample(3), Null, Pm_Status)",
                           "   End If",
                           "End Sub",
                           "",
                       }));
}

TEST_F(PartInitValTest, BodyRoutineWithDerivationsForTheCustomerVariant) {
    a.settings.G_SpecVarnok = true;
    a.settings.G_InitValDerived = "1";
    // This routine belongs to the form rather than to an item. Its call goes just before the tab
    // stops of the row are set, inside the Null check.
    add_routine("Sample", "SetDeInO", "PP,", "Sample_SetDeInO");
    // Amount's own InitVal routine takes the place of the Tag in its item block. Because Amount
    // has a Derived routine as well, the generator also warns that the derived value may overwrite
    // the one set here.
    routine("Amount", "InitVal", "PP,", analysis::kFlagInitVal);
    routine("Amount", "Derived", "Item,", analysis::kFlagDerived);
    // The source comes first and the derived item second. This pair gives BD_Item a follow-up
    // routine, which calls the derivation of BD_Amount.
    a.derivations.G_Derv = {"BD_Item,BD_Amount"};
    XGenQnInitValBdEdDe(ctx, "BD_");
    // Body indexes are worked out at run time from PP_Sample.De with 3 items per row: for row 2
    // Wk_PxBase is 6, so Item, Amount and Tax are 10, 11 and 12. The control index comes from a
    // lookup instead, since 5 of the 10 rows are shown, and a Null skips the tab stops. The
    // follow-up of Item derives Amount only when a single item is set. For a whole row the
    // recalculation at the end does that work, after the values of the row are in place.
    EXPECT_EQ(lines(), (Lines{
                           "Sub QN_InitValBdDe_Sample(ByVal Pm_Px As Integer, ByVal Pm_SetInOut As Integer, ByVal "
                           "Pm_Status As Integer) 'Generated.",
                           "Dim Wk_TxVariant As Variant, Wk_PxBase As Integer",
                           "Dim RC_ErrorC As Integer, Wk_ww As Integer",
                           "   Wk_PxBase = 3 * PP_Sample.De",
                           "   If Pm_Px = -2 Then",
                           "      Wk_TxVariant = QN_TxVariant(PP_Sample, 4 + Wk_PxBase)",
                           "      Call QN_CpInit_Sample(Wk_PxBase + 4, Wk_PxBase + 6)",
                           "      If Not IsNull(Wk_TxVariant) Then",
                           "         Wk_Var = Sample_SetDeInO(PP_Sample)",
                           "         Call QN_TabStop_Sample(Wk_TxVariant, Wk_TxVariant + 1, Pm_SetInOut)",
                           "      End If",
                           "   ElseIf Pm_Px >= 0 Then",
                           "      Wk_TxVariant = QN_TxVariant(PP_Sample, Pm_Px)",
                           "      If Not IsNull(Wk_TxVariant) Then Call QN_TabStop_Sample(Wk_TxVariant, Wk_TxVariant, "
                           "Pm_SetInOut)",
                           "   End If",
                           "   If Pm_Px = -2 Or Pm_Px = 4 + Wk_PxBase Then 'Item",
                           "      Call QN_InitValSub_Sample(CP_Sample(4 + Wk_PxBase), QN_Val5(CP_Sample(4 + Wk_PxBase), "
                           "FR_Sample!BD_Item(0).Tag), Pm_Status)",
                           "      Call QN_InitValBdDe_Sample_Item(Pm_Px, Wk_PxBase)",
                           "   End If",
                           "   If Pm_Px = -2 Or Pm_Px = 5 + Wk_PxBase Then 'Amount",
                           "      Call QN_InitValSub_Sample(CP_Sample(5 + Wk_PxBase), Amount_InitVal(PP_Sample), Pm_Status)",
                           "   End If",
                           "   If Pm_Px = -2 Or Pm_Px = 6 + Wk_PxBase Then 'Tax",
                           "      Call QN_InitValSub_Sample(CP_Sample(6 + Wk_PxBase), Null, Pm_Status)",
                           "   End If",
                           "   If Pm_Px <= -2 Then",
                           "      PP_Sample.DerivedOrigin = \"\"",
                           "      Call QN_RecalcBdDeSub_Sample",
                           "   End If",
                           "End Sub",
                           "",
                           "Sub QN_InitValBdDe_Sample_Item(ByVal Pm_Px As Integer, ByVal Wk_PxBase As Integer) "
                           "'Generated.",
                           "Dim CC_NewVal",
                           "   CC_NewVal = CP_Sample(4 + Wk_PxBase).CuVal",
                           "   PP_Sample.DerivedOrigin = \"BD_ITEM\"",
                           "   If Pm_Px >= 0 Then Call QN_Derived_Sample_BD_Amount()",
                           "End Sub",
                           "",
                       }));
    EXPECT_EQ(boxes(), (Lines{"初期値派生という設定なので、オブジェクト BD_Amount に InitVal "
                              "高級イベントルーチンで設定した値が Derived で書き換えられるかもしれません。"}));
}

TEST_F(PartInitValTest, TailRoutineWithADateSkeletonAndAFixedColumnWarning) {
    a.settings.G_SpecVarnok = true;
    // Replaces the whole switch string of the fixture, so the other positions are set here too and
    // do not keep their earlier values.
    a.settings.G_Auxili = "1000000000";
    // With a date type in column 4 and a format in column 13, the item starts from the blank
    // skeleton of that format. YYYY/MM/DD becomes four blanks, a slash, two blanks, a slash and
    // two blanks, written as a literal where the Tag would otherwise be read.
    set_cell("TL_Sum", 4, "日付");
    // TL_Sum is marked in column 9 just as TV_Count is below, but it has the skeleton as its
    // initial value and gets no warning.
    set_cell("TL_Sum", 9, "Y");
    set_cell("TL_Sum", 13, "YYYY/MM/DD");
    set_cell("TL_Sum", 3, "0220");
    // A fixed input column without an initial value; its summary row names another item.
    set_cell("TV_Count", 9, "Y");
    set_cell("TV_Count", 3, "1300");
    // This must be the last change to the row, because set_cell finds rows by prefix and short
    // name and would no longer find TV_Count.
    set_cell("TV_Count", 1, "Other");
    XGenQnInitValHdTl(ctx, "TL_");
    // The tail has no rows, so its indexes are plain constants: control 15 and items 44 and 45.
    // TV_Count is virtual and still gets its block, with Null as the value.
    EXPECT_EQ(lines(), (Lines{
                           "Sub QN_InitValTl_Sample(ByVal Pm_Px As Integer, ByVal Pm_SetInOut As Integer, ByVal Pm_Status "
                           "As Integer) 'Generated.",
                           "Dim Wk_TxVariant As Variant",
                           "Dim RC_ErrorC As Integer, Wk_ww As Integer",
                           "   If Pm_Px = -2 Then",
                           "      Call QN_TabStop_Sample(15, 15, Pm_SetInOut)",
                           "      Call QN_CpInit_Sample(44, 45)",
                           "   ElseIf Pm_Px >= 0 Then",
                           "      Wk_TxVariant = QN_TxVariant(PP_Sample, Pm_Px)",
                           "      If Not IsNull(Wk_TxVariant) Then Call QN_TabStop_Sample(Wk_TxVariant, Wk_TxVariant, "
                           "Pm_SetInOut)",
                           "   End If",
                           "   If Pm_Px = -2 Or Pm_Px = 44 Then 'Sum",
                           "      Call QN_InitValSub_Sample(CP_Sample(44), \"    /  /  \", Pm_Status)",
                           "   End If",
                           "   If Pm_Px = -2 Or Pm_Px = 45 Then 'Count",
                           "      Call QN_InitValSub_Sample(CP_Sample(45), Null, Pm_Status)",
                           "   End If",
                           "End Sub",
                           "",
                       }));
    // The warning takes the name TV_Count from the item table although the summary row now reads
    // TV_Other. A box that calls the next message faulty comes before it, so the order of the two
    // matters.
    EXPECT_EQ(boxes(), (Lines{"次のメッセージに誤りがあります。",
                              "オブジェクト TV_Count には、インプット可能な固定カラム項目の指定がなされているので、InitVal "
                              "または Current 高級イベントルーチンによる初期値の設定が必要です。"}));
}

TEST_F(PartInitValTest, HeadDerivationsFollowUpAndPreCheckX) {
    a.settings.G_InitValDerived = "1";
    // Without the Tag setting an item that has no InitVal routine starts from Null, even if it has
    // a control.
    a.settings.G_InitValTag = "0";
    // The recalculation expected below also sets DerivedFrom, and the follow-up tests
    // SuppressMultiTlDerived. Neither appears in the body routine expected above, where this
    // setting is left alone.
    msg.shell.G_Spec = "pqm";
    routine("Total", "Derived", "Qty,", analysis::kFlagDerived);
    // The derived item may be virtual: HV_Total has no control but still gets its derivation call.
    a.derivations.G_Derv = {"HD_Qty,HV_Total"};
    XGenQnInitValHdTl(ctx, "HD_");
    const Lines got = lines();
    // The follow-up call stands inside the item block, after the value is set, because the
    // follow-up reads the new CuVal.
    const Lines item = {"   If Pm_Px = -2 Or Pm_Px = 0 Then 'Qty", "      Call QN_InitValSub_Sample(CP_Sample(0), Null, Pm_Status)",
                        "      Call QN_InitValHd_Sample_Qty(Pm_Px)", "   End If"};
    EXPECT_NE(std::search(got.begin(), got.end(), item.begin(), item.end()), got.end());
    const Lines tail = {"   If Pm_Px = -2 Then",
                        "      PP_Sample.DerivedFrom = \"(InitVal)\"",
                        "      PP_Sample.DerivedOrigin = \"\"",
                        "      Call QN_RecalcHdSub_Sample",
                        "   End If",
                        "End Sub",
                        "",
                        "Sub QN_InitValHd_Sample_Qty(ByVal Pm_Px As Integer) 'Generated.",
                        "Dim CC_NewVal",
                        "   CC_NewVal = CP_Sample(0).CuVal",
                        "   PP_Sample.DerivedOrigin = \"HD_QTY\"",
                        "   If Pm_Px >= 0 And Not PP_Sample.SuppressMultiTlDerived Then Call QN_Derived_Sample_HV_Total()",
                        "End Sub",
                        ""};
    // Keeps the step back from the end, in the next check, inside the vector.
    ASSERT_GE(got.size(), tail.size());
    // The follow-up routine comes after the End Sub of the main routine, so both are checked as
    // the closing lines of the output.
    EXPECT_EQ(Lines(got.end() - static_cast<std::ptrdiff_t>(tail.size()), got.end()), tail);

    // Pre-check "X": no item block and no follow-up, the recalculation stays.
    clear_output();
    // The derivation list still names HD_Qty as a source. The pre-check alone must suppress its
    // block and its follow-up.
    set_pre_check("HD_Qty", "X");
    XGenQnInitValHdTl(ctx, "HD_");
    const Lines x = lines();
    // Each item block ends its If line with the short name as a VB comment, so searching for that
    // mark finds the block whatever its index is.
    EXPECT_EQ(std::count_if(x.begin(), x.end(), [](const std::string& l) { return l.find("'Qty") != std::string::npos; }),
              0);
    EXPECT_EQ(std::count(x.begin(), x.end(), "      Call QN_RecalcHdSub_Sample"), 1);
    EXPECT_EQ(x.back(), "");
    EXPECT_EQ(x[x.size() - 2], "End Sub");
    // A follow-up routine would bring a second End Sub.
    EXPECT_EQ(std::count(x.begin(), x.end(), "End Sub"), 1);
}

TEST_F(PartInitValTest, OptionGroupOnceInTheHeadAndPartsWithoutControls) {
    // Entry 2, until now HD_Kind, becomes another element of HD_Price, as in a control array of
    // option buttons. The group gets one block, at index 1 of its first element, and none at index
    // 2.
    a.items.G_Item[2] = analysis::ItemEntryMake(1, "(1) ", "HD_Price");
    XGenQnInitValHdTl(ctx, "HD_");
    const Lines got = lines();
    EXPECT_EQ(std::count(got.begin(), got.end(), "   If Pm_Px = -2 Or Pm_Px = 1 Then 'Price"), 1);
    EXPECT_EQ(std::count(got.begin(), got.end(), "   If Pm_Px = -2 Or Pm_Px = 2 Then 'Price"), 0);

    // The head routine is still in the output and would hide whether the next two calls write
    // anything.
    clear_output();
    // The items of the two parts stay in the item table. It is the control count of zero that
    // makes the generators write nothing, not even an empty routine.
    no_controls(&analysis::FormState::G_EdC);
    no_controls(&analysis::FormState::G_TlC);
    XGenQnInitValBdEdDe(ctx, "ED_");
    XGenQnInitValHdTl(ctx, "TL_");
    EXPECT_TRUE(lines().empty());
}

}  // namespace
}  // namespace korvale::generate::routines::testing
