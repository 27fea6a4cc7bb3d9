// The derived-value and furigana routines of the items and the form.
#include <gtest/gtest.h>

#include <algorithm>

#include "analysis/item_table.h"
#include "generate/routines/section_form_fixture.h"
#include "generate/routines/routine_emitters.h"

namespace korvale::generate::routines::testing {
namespace {

using Lines = std::vector<std::string>;

// Adds two helpers to the part form: one registers a routine on an item, the other searches the
// emitted lines.
class DerivedRoutinesTest : public PartFormTest {
protected:
    // Records the routine twice, as a catalogue entry and as a flag on the item with that short
    // name. Each name in params is closed by a comma, so "Qty,Price," passes two arguments and ","
    // passes none.
    void routine(const std::string& short_name, const std::string& event, const std::string& params,
                 const std::string& name, analysis::RoutineFlag flag) {
        add_routine(short_name, event, params, name);
        set_flag(short_name, flag);
    }
    // Matches a whole line, leading blanks included, so the nesting depth is tested too. The local
    // copy makes both iterators come from one vector.
    bool has_line(const std::string& line) const {
        const Lines got = lines();
        return std::find(got.begin(), got.end(), line) != got.end();
    }
};

TEST_F(DerivedRoutinesTest, VirtualHeadItemGetsTheDerivedFormWithoutControlLines) {
    routine("Total", "Derived", "Qty,Price,", "CalcTotal", analysis::kFlagDerived);
    XGenQnDerived(ctx);
    // Qty and Price become the current values of cells 0 and 1, and the result goes to cell 3. The
    // second unchanged test is needed because comparing with Null in Visual Basic gives Null,
    // which If treats as false: without it, Null over Null would count as a change. CC_NewVal can
    // hold Null since "As Boolean" applies to Wk_SaveMask alone. MaskMode is saved first, so the
    // value it had on entry comes back after the assignments.
    EXPECT_EQ(lines(), (Lines{
                           "Sub QN_Derived_Sample_HV_Total() 'Generated.",
                           "Dim CC_NewVal, Wk_SaveMask As Boolean",
                           "   CC_NewVal = CalcTotal(CP_Sample(0).CuVal, CP_Sample(1).CuVal)",
                           "   If IsEmpty(CC_NewVal) Then CC_NewVal = Null",
                           "   If CC_NewVal = CP_Sample(3).CuVal And CP_Sample(3).StatusC >= Cn_Status6 Then",
                           "   ElseIf IsNull(CC_NewVal) And IsNull(CP_Sample(3).CuVal) And CP_Sample(3).StatusC >= Cn_Status6 Then",
                           "   Else",
                           "      Wk_SaveMask =  PP_Sample.MaskMode",
                           "      PP_Sample.MaskMode = True",
                           "         CP_Sample(3).CuVal = CC_NewVal",
                           "         CP_Sample(3).TpStr = QN_Format$(CP_Sample(3), CP_Sample(3).CuVal, 0, True)",
                           "      PP_Sample.MaskMode = Wk_SaveMask",
                           "      PP_Sample.InitValStatus = Cn_ModeDataChanged",
                           "      If CP_Sample(3).StatusC = Cn_StatusError Then",
                           "         CP_Sample(3).StatusC = Cn_Status2",
                           "         CP_Sample(3).StatusF = Cn_Status2",
                           "      ElseIf CP_Sample(3).StatusC <> Cn_Status6 Then",
                           "         CP_Sample(3).StatusC = Cn_Status7",
                           "         CP_Sample(3).StatusF = Cn_Status7",
                           "      End If",
                           "   End If",
                           "End Sub",
                           "",
                       }));
    EXPECT_TRUE(boxes().empty());
}

// PP in the parameter list becomes both a parameter of the written Sub and the argument PP_Sample.
// Item becomes the cell of the same row: for De = 2 the source is 4 + 3 * 2 = 10 and the target
// Wk_Px is 11.
TEST_F(DerivedRoutinesTest, BodyItemDerivedCFormForTheCustomerVariantWithItemColours) {
    a.settings.G_SpecVarnok = true;
    a.settings.G_ItemColor = "1";
    routine("Amount", "DerivedC", "PP,Item,", "AmountCalc", analysis::kFlagDerivedC);
    set_flag("Amount", analysis::kFlagCheck);
    XGenQnDerived(ctx);
    // The DerivedC form does its work inside a test of DerivedOrigin, so an empty origin leaves
    // the cell alone. An Empty old value is turned into Null before the comparison. Unlike the
    // Derived form, an unchanged value is skipped whatever its status, and there is no separate
    // branch for the error status.
    EXPECT_EQ(lines(), (Lines{
                           "Sub QN_Derived_Sample_BD_Amount(PP As clsPP) 'Generated.",
                           "Dim CC_NewVal, Wk_SaveMask As Boolean",
                           "Dim Wk_Px As Integer",
                           "   Wk_Px = 5 + 3 * PP_Sample.De",
                           "   If PP_Sample.DerivedOrigin <> \"\" Then",
                           "      CC_NewVal = AmountCalc(PP_Sample, CP_Sample(4 + 3 * PP_Sample.De).CuVal)",
                           "      If IsEmpty(CC_NewVal) Then CC_NewVal = Null",
                           "      If IsEmpty(CP_Sample(Wk_Px).CuVal) Then CP_Sample(Wk_Px).CuVal = Null",
                           "      If CC_NewVal = CP_Sample(Wk_Px).CuVal Then",
                           "      ElseIf IsNull(CC_NewVal) And IsNull(CP_Sample(Wk_Px).CuVal) Then",
                           "      Else",
                           "         Wk_SaveMask =  PP_Sample.MaskMode",
                           "         PP_Sample.MaskMode = True",
                           "            CP_Sample(Wk_Px).CuVal = CC_NewVal",
                           "            CP_Sample(Wk_Px).TpStr = QN_Format$(CP_Sample(Wk_Px), CP_Sample(Wk_Px).CuVal, 0, True)",
                           "            Call QN_CtSet(PP_Sample, Wk_Px, CP_Sample(Wk_Px).TpStr, CP_Sample(Wk_Px).TypeA, False)",
                           "            Call QN_CtSet2(PP_Sample, CP_Sample(Wk_Px))",
                           "         PP_Sample.MaskMode = Wk_SaveMask",
                           "         PP_Sample.InitValStatus = Cn_ModeDataChanged",
                           "         If CP_Sample(Wk_Px).StatusC <> Cn_Status6 Then",
                           "            CP_Sample(Wk_Px).StatusC = Cn_Status7",
                           "            CP_Sample(Wk_Px).StatusF = Cn_Status7",
                           "            Call QN_ColorSub(PP_Sample, CP_Sample(Wk_Px), CL_Sample(Wk_Px))",
                           "         End If",
                           "      End If",
                           "   End If",
                           "End Sub",
                           "",
                       }));
    // The message calls BD_Amount a forked data item; here it carries both the DerivedC and the
    // check flag. The routine is written all the same.
    EXPECT_EQ(boxes(), (Lines{"オブジェクト BD_Amount は二股データ項目です。"}));
}

TEST_F(DerivedRoutinesTest, ExtendedBodyItemWithBothRoutinesTakesTheDerivedOne) {
    routine("Memo", "Derived", ",", "MemoDerived", analysis::kFlagDerived);
    routine("Memo", "DerivedC", ",", "MemoDerivedC", analysis::kFlagDerivedC);
    XGenQnDerived(ctx);
    const Lines got = lines();
    // Stops the test here if the output is too short, since the lines below index up to got[4].
    ASSERT_GE(got.size(), 5u);
    EXPECT_EQ(got[0], "Sub QN_Derived_Sample_ED_Memo() 'Generated.");
    EXPECT_EQ(got[2], "Dim Wk_Px As Integer");
    // The extended body starts at cell 34 with two cells a row, so row 1 gives 36. That fits ten
    // body rows of three cells after the four head cells: 4 + 10 * 3 = 34.
    EXPECT_EQ(got[3], "   Wk_Px = 34 + 2 * PP_Sample.De");
    EXPECT_EQ(got[4], "   CC_NewVal = MemoDerived()");
    EXPECT_TRUE(has_line("         Call QN_CtSet(PP_Sample, Wk_Px, CP_Sample(Wk_Px).TpStr, CP_Sample(Wk_Px).TypeA, False)"));
    EXPECT_FALSE(has_line("         Call QN_CtSet2(PP_Sample, CP_Sample(Wk_Px))"));
    EXPECT_EQ(std::count(got.begin(), got.end(), "         Call QN_ColorSub(PP_Sample, CP_Sample(Wk_Px), 0)"), 2);
    // A single End Sub shows that the DerivedC routine was dropped and not written as a second
    // Sub; the box reports the clash.
    EXPECT_EQ(std::count(got.begin(), got.end(), "End Sub"), 1);
    EXPECT_EQ(boxes(), (Lines{"コントロール ED_Memo に関する高級イベントルーチン Derived と DerivedC が重複しています。"}));
}

TEST_F(DerivedRoutinesTest, ColourAndControlLinesByKindOfItem) {
    // The item name serves the trace alone; short_name is what registers the routine. The cell is
    // the index text expected inside CP_Sample(...): a fixed number for head and tail items, Wk_Px
    // for an item repeated by row.
    struct Case {
        const char* item;
        const char* short_name;
        bool varnok;
        const char* cell;
        bool control;  // QN_CtSet
        bool colour;
    } cases[] = {
        {"HD_Kind", "Kind", false, "2", true, false},   // a label is text-like only for the customer id
        {"HD_Kind", "Kind", true, "2", true, true},
        {"BV_Tax", "Tax", true, "Wk_Px", false, false},  // virtual: no control
        {"TL_Sum", "Sum", false, "44", true, true},
        {"TV_Count", "Count", false, "45", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.item) + (c.varnok ? " VARNOK" : ""));
        // The test framework runs SetUp once for the whole test, not once for each row of the
        // table, so it is called again before each case.
        SetUp();
        clear_output();
        a.settings.G_SpecVarnok = c.varnok;
        routine(c.short_name, "Derived", ",", "X", analysis::kFlagDerived);
        XGenQnDerived(ctx);
        const std::string cell = std::string("CP_Sample(") + c.cell + ")";
        EXPECT_TRUE(has_line("         " + cell + ".CuVal = CC_NewVal"));
        // Comparing the search result with the expected flag tests absence as well as presence. A
        // virtual item must show neither the control line nor the colour line.
        EXPECT_EQ(has_line(std::string("         Call QN_CtSet(PP_Sample, ") + c.cell + ", " + cell + ".TpStr, " + cell +
                           ".TypeA, False)"),
                  c.control);
        EXPECT_EQ(has_line("         Call QN_CtSet2(PP_Sample, " + cell + ")"), c.control && c.varnok);
        EXPECT_EQ(has_line("         Call QN_ColorSub(PP_Sample, " + cell + ", 0)"), c.colour);
        // The conversion to std::string makes this compare text; two const char pointers would
        // compare addresses.
        EXPECT_EQ(has_line("Dim Wk_Px As Integer"), std::string(c.cell) == "Wk_Px");
    }
}

TEST_F(DerivedRoutinesTest, FormRoutineAndFuriganaRoutineInControlTableOrder) {
    add_control("FR_Sample", "FORM");
    // The form's routine is registered in lower case and without a flag, yet it is expected under
    // FR_Sample.
    add_routine("sample", "Derived", "PP,", "SampleCalc");
    routine("Price", "Furigana", "JI_FURIGANA,Qty,", "PriceKana", analysis::kFlagFurigana);
    routine("Amount", "Derived", ",", "AmountCalc", analysis::kFlagDerived);
    routine("Sum", "Derived", ",", "SumCalc", analysis::kFlagDerived);
    XGenQnDerived(ctx);
    const Lines got = lines();
    Lines heads;
    // rfind with position 0 is a prefix test, so "End Sub" lines are not collected. The furigana
    // routine of Price must not show up among these heads.
    for (const std::string& l : got)
        if (l.rfind("Sub ", 0) == 0) heads.push_back(l);
    EXPECT_EQ(heads, (Lines{"Sub QN_Derived_Sample_BD_Amount() 'Generated.",
                            "Sub QN_Derived_Sample_FR_Sample(PP As clsPP) 'Generated.",
                            "Sub QN_Derived_Sample_TL_Sum() 'Generated."}));
    const auto form = std::find(got.begin(), got.end(), "Sub QN_Derived_Sample_FR_Sample(PP As clsPP) 'Generated.");
    ASSERT_NE(form, got.end());
    // The form has no cell to receive the result, so its Sub holds just the declaration and the
    // call, without the mask, status or comparison steps.
    EXPECT_EQ(Lines(form, form + 5),
              (Lines{"Sub QN_Derived_Sample_FR_Sample(PP As clsPP) 'Generated.", "Dim CC_NewVal",
                     "   CC_NewVal = SampleCalc(PP_Sample)", "End Sub", ""}));

    clear_output();
    XGenQnFurigana(ctx);
    const Lines kana = lines();
    ASSERT_GE(kana.size(), 3u);
    // JI_FURIGANA is handed through as a ByVal parameter under its own name, while Qty still
    // resolves to cell 0.
    EXPECT_EQ(kana[0], "Sub QN_Furigana_Sample_HD_Price(ByVal JI_FURIGANA) 'Generated.");
    EXPECT_EQ(kana[1], "Dim CC_NewVal, Wk_SaveMask As Boolean");
    EXPECT_EQ(kana[2], "   CC_NewVal = PriceKana(JI_FURIGANA, CP_Sample(0).CuVal)");
    EXPECT_TRUE(std::find(kana.begin(), kana.end(),
                          "         Call QN_CtSet(PP_Sample, 1, CP_Sample(1).TpStr, CP_Sample(1).TypeA, False)") !=
                kana.end());
    // The virtual head item in the first test takes 23 lines, counting the closing blank one. One
    // QN_CtSet line and two colour lines bring that to 26.
    EXPECT_EQ(kana.size(), 26u);  // the Derived form of a head text box
}

// Both emitters append to the same output, so one check at the end covers them both.
TEST_F(DerivedRoutinesTest, NothingWithoutRoutines) {
    add_control("FR_Sample", "FORM");
    XGenQnDerived(ctx);
    XGenQnFurigana(ctx);
    EXPECT_TRUE(lines().empty());
}

TEST_F(DerivedRoutinesTest, LongHeadLineIsBrokenForTheDerivedRoutineOnly) {
    std::string params;
    // Numbers from 100 to 159 keep the names equally long. Each parameter takes 16 characters with
    // its separator, so the head line runs to roughly 1000 characters.
    for (int i = 0; i < 60; ++i) params += "PM_Value" + std::to_string(100 + i) + ",";
    routine("Total", "Derived", params, "TotalCalc", analysis::kFlagDerived);
    routine("Total", "Furigana", params, "TotalKana", analysis::kFlagFurigana);
    XGenQnDerived(ctx);
    const Lines derived = lines();
    ASSERT_FALSE(derived.empty());
    // The PM_ prefix is dropped from the parameter name in the head. The trailing " _" is the
    // Visual Basic line continuation, so the rest of the list follows on later lines.
    EXPECT_EQ(derived[0].rfind("Sub QN_Derived_Sample_HV_Total(ByVal Value100, ByVal Value101, ", 0), 0u);
    EXPECT_EQ(derived[0].substr(derived[0].size() - 2), " _");
    clear_output();
    XGenQnFurigana(ctx);
    const Lines kana = lines();
    ASSERT_FALSE(kana.empty());
    // The furigana head stays on one line: it is long and still ends with the closing remark,
    // which is 11 characters.
    EXPECT_GE(kana[0].size(), 500u);
    EXPECT_EQ(kana[0].substr(kana[0].size() - 11), "'Generated.");
}

}  // namespace
}  // namespace korvale::generate::routines::testing
