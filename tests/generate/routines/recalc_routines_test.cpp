// The recalculation routines of the whole screen, the detail rows, the head
// and the tail.
#include <gtest/gtest.h>

#include "analysis/item_table.h"
#include "generate/routines/section_form_fixture.h"
#include "generate/routines/routine_emitters.h"

namespace korvale::generate::routines::testing {
namespace {

using Lines = std::vector<std::string>;

class RecalcRoutinesTest : public PartFormTest {
protected:
    // Makes an item the target of a derivation, which takes the _Derived routine and the flag
    // together. The name is given without its part prefix, so Amount stands for BD_Amount. The
    // source and target pair is set separately in G_Derv.
    void derived(const std::string& short_name) {
        add_routine(short_name, "Derived", ",", short_name + "_Derived");
        set_flag(short_name, analysis::kFlagDerived);
    }
};

// The three lines that re-run an item's check in a row routine.
Lines row_check(const std::string& cell, const std::string& short_name) {
    // The base moves the cell to the current row. With cell 5 and the body's Wk_PxBase = 3 * De,
    // row 2 reads CP_Sample(11).
    const std::string c = "CP_Sample(" + cell + " + Wk_PxBase)";
    // The check is re-run only if the item reaches Cn_InOutMode2 in Cn_Mode1 or Cn_Mode4 and its
    // StatusC is at least Cn_Status2.
    return {"      If QN_GetInOutMode(" + c + ".InOutMode, Cn_Mode1) >= Cn_InOutMode2 Or QN_GetInOutMode(" + c +
                ".InOutMode, Cn_Mode4) >= Cn_InOutMode2 Then",
            "         If " + c + ".StatusC >= Cn_Status2 Then Call QN_Check_Sample_" + short_name + "(QN_Val2(" + c + "), " +
                c + ".StatusF, False, False)",
            "      End If"};
}

// The same in the head and the tail (two blanks after the value argument).
Lines fixed_check(const std::string& cell, const std::string& short_name) {
    // Head and tail items exist once, so the cell number is used without a row base.
    const std::string c = "CP_Sample(" + cell + ")";
    return {"   If QN_GetInOutMode(" + c + ".InOutMode, Cn_Mode1) >= Cn_InOutMode2 Or QN_GetInOutMode(" + c +
                ".InOutMode, Cn_Mode4) >= Cn_InOutMode2 Then",
            "      If " + c + ".StatusC >= Cn_Status2 Then Call QN_Check_Sample_" + short_name + "(QN_Val2(" + c + "),  " +
                c + ".StatusF, False, False)",
            "   End If"};
}

Lines join(std::initializer_list<Lines> parts) {
    Lines all;
    for (const Lines& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// QN_RecalcAll_ is written in each case here, QN_RecalcAll2_ only with suppress-head-clear, where
// it repeats the list without the head. A part without controls loses its call. The tail's call is
// spelled QN_RecalcTL_ while its routine is QN_RecalcTl_; Visual Basic ignores case in names.
TEST_F(RecalcRoutinesTest, WholeScreenRoutinesCallThePartsThatExist) {
    // no_part names the FormState member handed to no_controls; null keeps every part.
    struct Case {
        const char* what;
        vb::Integer analysis::FormState::*no_part;
        const char* sprs;
        Lines want;
    } cases[] = {
        {"every part, no suppress-head-clear",
         nullptr,
         "0",
         {"Sub QN_RecalcAll_Sample() 'Generated.", "   PP_Sample.DerivedOrigin = \"\"", "   Call QN_RecalcHd_Sample",
          "   Call QN_RecalcBd_Sample", "   Call QN_RecalcEd_Sample", "   Call QN_RecalcTL_Sample", "End Sub", ""}},
        {"suppress-head-clear",
         nullptr,
         "1",
         {"Sub QN_RecalcAll_Sample() 'Generated.", "   PP_Sample.DerivedOrigin = \"\"", "   Call QN_RecalcHd_Sample",
          "   Call QN_RecalcBd_Sample", "   Call QN_RecalcEd_Sample", "   Call QN_RecalcTL_Sample", "End Sub", "",
          "Sub QN_RecalcAll2_Sample() 'Generated.", "   PP_Sample.DerivedOrigin = \"\"", "   Call QN_RecalcBd_Sample",
          "   Call QN_RecalcEd_Sample", "   Call QN_RecalcTL_Sample", "End Sub", ""}},
        {"no extended-body controls",
         &analysis::FormState::G_EdC,
         "0",
         {"Sub QN_RecalcAll_Sample() 'Generated.", "   PP_Sample.DerivedOrigin = \"\"", "   Call QN_RecalcHd_Sample",
          "   Call QN_RecalcBd_Sample", "   Call QN_RecalcTL_Sample", "End Sub", ""}},
        {"no head controls",
         &analysis::FormState::G_HdC,
         "0",
         {"Sub QN_RecalcAll_Sample() 'Generated.", "   PP_Sample.DerivedOrigin = \"\"", "   Call QN_RecalcBd_Sample",
          "   Call QN_RecalcEd_Sample", "   Call QN_RecalcTL_Sample", "End Sub", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The framework has already run SetUp once before the test; running it again brings back
        // the part that the case before removed.
        SetUp();
        clear_output();
        if (c.no_part) no_controls(c.no_part);
        a.settings.G_SprsHdClr = c.sprs;
        XGenQnRecalcAll(ctx);
        // Called in each case, so the ones with "0" also show that it writes nothing there.
        XGenQnRecalcAll2(ctx);
        EXPECT_EQ(lines(), c.want);
    }
}

// Rows run from 0 while De is below the last-row value and not above the highest row, 9 or 4. With
// LastDe = 3 the rows are 0, 1 and 2, and on row 2 De + 1 equals LastDe, so SuppressMultiTlDerived
// goes off before that final row is recalculated. With LastDe = 20 the second test does the same
// at row 9.
TEST_F(RecalcRoutinesTest, RowLoopsOfTheBodyAndTheExtendedBody) {
    XGenQnRecalcBdEd(ctx, "BD_");
    XGenQnRecalcBdEd(ctx, "ED_");
    const auto loop = [](const std::string& last, const std::string& rows, const std::string& word) {
        // MaskMode, De and De2 are changed by the loop, so they are saved before it and put back
        // after it. ErrorC is zeroed first and tested once at the end, so the Recalc message comes
        // at most once per run and not once per row.
        return Lines{"Dim Wk_SaveDe As Integer, Wk_SaveDe2 As Integer",
                     "Dim Wk_SaveMask As Boolean",
                     "   Wk_SaveMask =  PP_Sample.MaskMode",
                     "   PP_Sample.MaskMode = True",
                     "      PP_Sample.ErrorC = 0",
                     "      PP_Sample.SuppressMultiTlDerived = True",
                     "      Wk_SaveDe = PP_Sample.De: Wk_SaveDe2 = PP_Sample.De2",
                     "      PP_Sample.De = 0: PP_Sample.De2 = 0",
                     "      Do While PP_Sample.De < PP_Sample." + last + " And PP_Sample.De <= " + rows,
                     "         If PP_Sample.De + 1 = PP_Sample." + last + " Or PP_Sample.De = " + rows +
                         " Then PP_Sample.SuppressMultiTlDerived = False",
                     "         Call QN_" + word + "_Sample '(PP_Sample.De)",
                     "         PP_Sample.De = PP_Sample.De + 1: PP_Sample.De2 = PP_Sample.De",
                     "      Loop",
                     // Cleared also when no row was recalculated.
                     "      PP_Sample.SuppressMultiTlDerived = False",
                     "      PP_Sample.De = Wk_SaveDe: PP_Sample.De2 = Wk_SaveDe2",
                     "   PP_Sample.MaskMode = Wk_SaveMask",
                     "   If PP_Sample.ErrorC <> 0 Then",
                     "      Wk_Bool = QN_MsgLibrary(PP_Sample, \"Recalc\")",
                     "   End If",
                     "End Sub",
                     ""};
    };
    EXPECT_EQ(lines(), join({{"Sub QN_RecalcBd_Sample() 'Generated."}, loop("LastDe", "9", "RecalcBdDe"),
                             {"Sub QN_RecalcEd_Sample() 'Generated."}, loop("LastEDe", "4", "RecalcEdDe")}));

    clear_output();
    // Without controls in the part, both the loop and the row routine it would call are left out.
    no_controls(&analysis::FormState::G_EdC);
    XGenQnRecalcBdEd(ctx, "ED_");
    XGenQnRecalcBdEdDe(ctx, "ED_");
    EXPECT_TRUE(lines().empty());
}

TEST_F(RecalcRoutinesTest, RowRoutineChecksItsItemsAndRunsTheRowDerivations) {
    derived("Amount");
    // Each entry is a source and a target parted by a comma; here BD_Item derives BD_Amount.
    a.derivations.G_Derv = {"BD_Item,BD_Amount"};
    set_pre_check("BD_Item", "X");  // no check, but still the origin of a derivation
    XGenQnRecalcBdEdDe(ctx, "BD_");
    // A DerivedOrigin that starts with H, as the head prefixes HD_ and HV_ do, is kept; another
    // value is cleared before the row's derivations run. These stand in a Sub of their own,
    // written straight after the routine that calls it.
    EXPECT_EQ(lines(), join({{"Sub QN_RecalcBdDe_Sample() 'Generated.", "Dim Wk_PxBase As Integer",
                              "   Wk_PxBase = 3 * PP_Sample.De", "   PP_Sample.RecalcMode = True",
                              "   If PP_Sample.LastDe > 0 Then"},
                             row_check("5", "Amount"),
                             {"   End If", "   If Left$(PP_Sample.DerivedOrigin, 1) <> \"H\" Then",
                              "      PP_Sample.DerivedOrigin = \"\"", "   End If", "   Call QN_RecalcBdDeSub_Sample",
                              "   PP_Sample.RecalcMode = False", "End Sub", "",
                              "Sub QN_RecalcBdDeSub_Sample() 'Generated.", "   Call QN_Derived_Sample_BD_Amount()",
                              "End Sub", ""}}));

    // The extended body: its cells start at EdPx; no derivation starts there.
    clear_output();
    // With two cells to a row, cell 34 becomes CP_Sample(40) on row 3, and LastEDe takes the place
    // of LastDe in the guard.
    XGenQnRecalcBdEdDe(ctx, "ED_");
    EXPECT_EQ(lines(), join({{"Sub QN_RecalcEdDe_Sample() 'Generated.", "Dim Wk_PxBase As Integer",
                              "   Wk_PxBase = 2 * PP_Sample.De", "   PP_Sample.RecalcMode = True",
                              "   If PP_Sample.LastEDe > 0 Then"},
                             row_check("34", "Memo"),
                             {"   End If", "   PP_Sample.RecalcMode = False", "End Sub", ""}}));
}

// The body's row routine is still written, but it has no call of the derivation Sub and no such
// Sub follows it. The message names the refused pair.
TEST_F(RecalcRoutinesTest, RefusedCrossDerivationGivesNoRowDerivations) {
    derived("Memo");
    a.settings.G_UniScrl = "0";
    a.derivations.G_Derv = {"BD_Item,ED_Memo"};
    XGenQnRecalcBdEdDe(ctx, "BD_");
    const Lines got = lines();
    EXPECT_EQ(got.back(), "");
    // Third from the end, before End Sub and the empty line, so nothing was written after the
    // routine.
    EXPECT_EQ(got[got.size() - 3], "   PP_Sample.RecalcMode = False");
    EXPECT_EQ(std::count(got.begin(), got.end(), "   Call QN_RecalcBdDeSub_Sample"), 0);
    EXPECT_EQ(boxes(), (Lines{"BD_Item から ED_Memo への派生は、処理できません。"}));
}

TEST_F(RecalcRoutinesTest, HeadAndTailRoutines) {
    derived("Total");
    derived("Sum");
    // HV_ counts with the head and TV_ with the tail, so the first pair belongs to the HD_ call
    // and the second to the TL_ call.
    a.derivations.G_Derv = {"HD_Qty,HV_Total", "TV_Count,TL_Sum"};
    XGenQnRecalcHdTl(ctx, "HD_");
    XGenQnRecalcHdTl(ctx, "TL_");
    const Lines sub_call = {"   If Left$(PP_Sample.DerivedOrigin, 1) <> \"H\" Then", "      PP_Sample.DerivedOrigin = \"\"",
                            "   End If"};
    // The head sets DerivedFrom to "(Recalc)" before its derivations, the tail does not. Total is
    // derived but gets no check in the head, while Sum is checked at cell 44 and then derived.
    EXPECT_EQ(lines(), join({{"Sub QN_RecalcHd_Sample() 'Generated.", "   PP_Sample.RecalcMode = True"},
                             fixed_check("0", "Qty"),
                             fixed_check("1", "Price"),  // HD_Kind is a label
                             {"   PP_Sample.DerivedFrom = \"(Recalc)\""},
                             sub_call,
                             {"   Call QN_RecalcHdSub_Sample", "   PP_Sample.RecalcMode = False", "End Sub", "",
                              "Sub QN_RecalcHdSub_Sample() 'Generated.", "   Call QN_Derived_Sample_HV_Total()",
                              "End Sub", "", "Sub QN_RecalcTl_Sample() 'Generated.", "   PP_Sample.RecalcMode = True"},
                             fixed_check("44", "Sum"),
                             sub_call,
                             {"   Call QN_RecalcTlSub_Sample", "   PP_Sample.RecalcMode = False", "End Sub", "",
                              "Sub QN_RecalcTlSub_Sample() 'Generated.", "   Call QN_Derived_Sample_TL_Sum()", "End Sub",
                              ""}}));

    // A head item whose only derivation goes into the body starts none here;
    // a head without controls gets no routine.
    clear_output();
    derived("Amount");
    a.derivations.G_Derv = {"HD_Qty,BD_Amount"};
    XGenQnRecalcHdTl(ctx, "HD_");
    EXPECT_EQ(lines(), join({{"Sub QN_RecalcHd_Sample() 'Generated.", "   PP_Sample.RecalcMode = True"},
                             fixed_check("0", "Qty"),
                             fixed_check("1", "Price"),
                             {"   PP_Sample.RecalcMode = False", "End Sub", ""}}));
    clear_output();
    no_controls(&analysis::FormState::G_HdC);
    XGenQnRecalcHdTl(ctx, "HD_");
    EXPECT_TRUE(lines().empty());
}

TEST_F(RecalcRoutinesTest, OptionButtonGroupIsCheckedOnceInTheHead) {
    // Entries 1 and 2 are the two buttons of HD_Price.
    a.items.G_Item[2] = analysis::ItemEntryMake(1, "(1) ", "HD_Price");
    // Object names may carry trailing blanks, so they are trimmed before the comparison.
    for (analysis::CtrlRec& r : ctx.g.controls.G_Obj)
        if (vb::RTrim(r.ObjName) == "HD_Price") r.ObjClass = "OPTIONBUTTON";
    XGenQnRecalcHdTl(ctx, "HD_");
    // The group gets the one check at cell 1; a second one for the other button would make the
    // list longer and fail.
    EXPECT_EQ(lines(), join({{"Sub QN_RecalcHd_Sample() 'Generated.", "   PP_Sample.RecalcMode = True"},
                             fixed_check("0", "Qty"),
                             fixed_check("1", "Price"),
                             {"   PP_Sample.RecalcMode = False", "End Sub", ""}}));
}

}  // namespace
}  // namespace korvale::generate::routines::testing
