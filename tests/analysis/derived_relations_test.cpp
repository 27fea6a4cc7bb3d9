/*
 * Checks how relations between form items are drawn from the names and parameters of module
 * routines. A test enters items and controls, has a small module read into the catalogue, and then
 * builds the lists, in which each relation is a text of source, comma, target. The entries must be
 * there before the build, because parameter names are matched against them. A loop among
 * derivations ends the run by an exception, so those tests look at log, boxes and flags after
 * catching it.
 */
#include <gtest/gtest.h>

#include "analysis/derived_relations.h"
#include "modscan_harness.h"
#include "vb/errors.h"

namespace korvale::analysis::modscan_test {
namespace {

using ::testing::ElementsAre;

class DerivedRelationsTest : public ScanHarness {
protected:
    // Scans a module made of these lines (after Option Explicit).
    void scan_module(std::vector<std::string> lines) {
        // The list is taken by value so that the heading line can be put in front of it.
        lines.insert(lines.begin(), "Option Explicit");
        const std::string p = write_module("M.BAS", lines);
        // Kept for the tests, as the parameter fault message ends with the path of the module.
        path = p;
        ModuleScan s = scan();
        ModuleRead(s, p, "M.BAS");
    }
    void build() {
        DerivationBuild b = derivation();
        DerivedRelBuild(b);
    }
    std::string path;
};

TEST_F(DerivedRelationsTest, PairsOfADerivedRoutineAreSortedBySource) {
    add_items({"BD_Amount", "BD_Qty", "BD_Price"});
    scan_module({"Public Function Amount_Derived(ByVal Qty, ByVal Price)", "End Function"});
    build();
    // The short names are completed to the controls on the form, Qty to BD_Qty, with the source
    // first. Sorting puts Price before Qty, the reverse of the parameter order.
    EXPECT_THAT(lists.G_Derv, ElementsAre("BD_Price,BD_Amount", "BD_Qty,BD_Amount"));
    // One entry for each pair; both pairs come from the same routine.
    EXPECT_THAT(lists.G_DervSrc, ElementsAre(0, 0));
    EXPECT_EQ(lists.G_DervC(), 2);
    EXPECT_FALSE(lists.G_DervLoop);
    EXPECT_EQ(err.G_RunErr, 0);
}

TEST_F(DerivedRelationsTest, BuildCleansAndQualifiesPairs) {
    add_items({"HD_Qty", "BD_Qty", "BD_Total", "HD_Rate"});
    add_control("BD_Qty");  // a second element of a control array
    add_control("CM_Calc");
    add_control("LB_Rate");
    // Qty fits two controls and gives a pair for each, while the second BD_Qty element adds none.
    // EX_Qty and DE_Index bring nothing new, and Total as its own source is dropped. Calc shows
    // that a command button may be a source. SU_Rate leads to HD_Rate but not to the label
    // LB_Rate, and ABC, the form's own short name, becomes FR_ABC.
    scan_module({
        "Function Total_Derived(ByVal Qty, ByVal EX_Qty, ByVal Total, ByVal DE_Index, ByVal Calc)", "End Function",
        "Function Total_DerivedC(ByVal SU_Rate)", "End Function",
        "Function ABC_Derived(ByVal Qty)", "End Function",
    });
    build();
    EXPECT_THAT(lists.G_Derv, ElementsAre("BD_Qty,BD_Total", "BD_Qty,FR_ABC", "CM_Calc,BD_Total", "HD_Qty,BD_Total",
                                          "HD_Qty,FR_ABC", "HD_Rate,BD_Total"));
    EXPECT_TRUE(boxes().empty());
}

TEST_F(DerivedRelationsTest, FuriganaPairsTakeDataItemsOnly) {
    add_items({"HD_Kana", "HD_Name"});
    add_control("CM_Name2");
    scan_module({"Function Kana_Furigana(ByVal Name, ByVal JI_Furigana, ByVal Name2)", "End Function"});
    build();
    // Name2 belongs to a command button and gives no pair here, though a derived routine accepts
    // one as a source. These pairs go to a list of their own, and G_Derv stays empty.
    EXPECT_THAT(lists.G_Derv2, ElementsAre("HD_Name,HD_Kana"));
    EXPECT_TRUE(lists.G_Derv.empty());
}

TEST_F(DerivedRelationsTest, SelfPairIsNoLoop) {
    add_items({"HD_Qty"});
    scan_module({"Function Qty_Derived(ByVal Qty)", "End Function"});
    build();
    // The pair HD_Qty to HD_Qty is left out of the list, so the loop check has nothing to find and
    // the run is not ended.
    EXPECT_TRUE(lists.G_Derv.empty());
    EXPECT_TRUE(finished.empty());
}

TEST_F(DerivedRelationsTest, WrongTargetSetsTheFailureBit) {
    add_items({"HD_Qty"});
    // The catalogue is filled by hand, without a module. Keys and names are parallel lists, so the
    // entries must be in the same order.
    catalogue.G_RtnKey = {"f_Xyz;DERIVED:Qty,?M.BAS", "f_Abc2;FURIGANA:Qty,?M.BAS"};
    catalogue.G_RtnName = {"Xyz_Derived", "Abc2_Furigana"};
    build();
    EXPECT_EQ(err.G_RunErr, kRunErrDerivation);
    EXPECT_TRUE(serious);
    EXPECT_THAT(boxes(), ElementsAre("派生先の項目名 Xyz が誤っています。", "振り仮名の項目名 Abc2 が誤っています。"));
    // A target that fits no control is reported and still entered, under its bare name. The build
    // goes on after the first fault, which is why both messages appear.
    EXPECT_THAT(lists.G_Derv, ElementsAre("HD_Qty,Xyz"));
    EXPECT_THAT(lists.G_Derv2, ElementsAre("HD_Qty,Abc2"));
}

TEST_F(DerivedRelationsTest, DerivationLoopIsReportedAndEndsTheRun) {
    add_items({"HD_Aaa", "HD_Bbb", "HD_Ccc", "HD_Ddd", "HD_Eee"});
    scan_module({"Function Aaa_Derived(ByVal Bbb)", "End Function", "Function Bbb_Derived(ByVal Aaa)", "End Function"});
    // With five items on the form the log shows five relations, going round the loop of two more
    // than twice, before the closing line. The exception comes after the log, the boxes and the
    // finish call.
    EXPECT_THROW(build(), vb::ProgramEnd);
    EXPECT_THAT(log_lines(), ElementsAre("!0 派生関係が無限ループにおちいっています。",
                                         "以下の派生系列の中に無限ループを検出しました。",
                                         "*0 派生関係 HD_Bbb から HD_Aaa", "*0 派生関係 HD_Aaa から HD_Bbb",
                                         "*0 派生関係 HD_Bbb から HD_Aaa", "*0 派生関係 HD_Aaa から HD_Bbb",
                                         "*0 派生関係 HD_Bbb から HD_Aaa",
                                         "X0 以上の派生系列の中に無限ループを検出しました。"));
    // The first box joins the first two log lines; the single relations are in the log only.
    EXPECT_THAT(boxes(), ElementsAre("派生関係が無限ループにおちいっています。\r\n以下の派生系列の中に無限ループを検出しました。",
                                     "以上の派生系列の中に無限ループを検出しました。"));
    EXPECT_THAT(finished, ElementsAre(true));
    EXPECT_TRUE(lists.G_DervLoop);
}

TEST_F(DerivedRelationsTest, LongChainThroughTheFormIsNoLoop) {
    // Four names in the chain CM_Go -> HD_Aaa -> HD_Bbb -> FR_ABC on a form of
    // two items: the walk goes deeper than the item count without a cycle.
    add_items({"HD_Aaa", "HD_Bbb"});
    add_control("CM_Go");
    scan_module({"Function Aaa_Derived(ByVal Go)", "End Function", "Function Bbb_Derived(ByVal Aaa)", "End Function",
                 "Function ABC_Derived(ByVal Bbb)", "End Function"});
    EXPECT_NO_THROW(build());
    // Three relations in a row, from a command button through two items to the form, and each name
    // appears as a source only once.
    EXPECT_THAT(lists.G_Derv, ElementsAre("CM_Go,HD_Aaa", "HD_Aaa,HD_Bbb", "HD_Bbb,FR_ABC"));
    EXPECT_TRUE(log_lines().empty());
}

TEST_F(DerivedRelationsTest, LoopCheckEndsOnATableWithoutItems) {
    add_control("HD_Aaa");
    add_control("HD_Bbb");
    add_control("CM_Go");
    // Controls alone do not count as items, so any limit taken from the item count would be zero
    // here.
    ASSERT_EQ(items.G_ItemTotalN, 0);
    scan_module({"Function ABC_Derived(ByVal Go)", "End Function"});
    EXPECT_NO_THROW(build());
    EXPECT_THAT(lists.G_Derv, ElementsAre("CM_Go,FR_ABC"));

    // Without this the routine of the first module would still be in the catalogue for the second
    // build.
    catalogue.clear();
    scan_module({"Function Aaa_Derived(ByVal Bbb)", "End Function", "Function Bbb_Derived(ByVal Aaa)", "End Function"});
    EXPECT_THROW(build(), vb::ProgramEnd);
    // The loop is found without any items too; the log then shows two relations, one round of the
    // loop.
    EXPECT_THAT(log_lines(), ElementsAre("!0 派生関係が無限ループにおちいっています。",
                                         "以下の派生系列の中に無限ループを検出しました。",
                                         "*0 派生関係 HD_Aaa から HD_Bbb", "*0 派生関係 HD_Bbb から HD_Aaa",
                                         "X0 以上の派生系列の中に無限ループを検出しました。"));
}

TEST_F(DerivedRelationsTest, WideDerivationNetworkIsCheckedQuickly) {
    // Twenty layers of three items, each item derived from all of the layer
    // before: 3^20 paths, checked without walking each of them.
    std::vector<std::string> lines;
    for (int layer = 0; layer < 20; ++layer) {
        for (int k = 0; k < 3; ++k) {
            const std::string name = "I" + std::to_string(layer) + "x" + std::to_string(k);
            add_items({("HD_" + name).c_str()});
            // The first layer has no layer before it and serves as a source only.
            if (layer == 0) continue;
            std::string prev = std::to_string(layer - 1);
            lines.push_back("Function " + name + "_Derived(ByVal I" + prev + "x0, ByVal I" + prev + "x1, ByVal I" + prev +
                            "x2)");
            lines.push_back("End Function");
        }
    }
    scan_module(lines);
    EXPECT_NO_THROW(build());
    // Nineteen derived layers of three items with three sources each: 171 pairs, none lost or
    // doubled.
    EXPECT_EQ(lists.G_DervC(), 19 * 9);
}

TEST_F(DerivedRelationsTest, RelationCheckEntries) {
    add_items({"HD_Qty", "BD_Price"});
    add_control("CM_Save");
    scan_module({"Function ABC_RelCheck(CT_Qty As Control, PP As clsPP, ByVal Price, ByVal Qty)", "End Function",
                 "Function Price_RelCheck(ByVal Price, CP_Qty As clsCP, ByVal Save, ByVal Nothing)", "End Function"});
    // Leaves only the messages of the analysis for the comparison below.
    box.clear_shown();
    DerivationBuild b = derivation();
    RelCheckAnalyze(b);
    // The pairs stand in parameter order, unsorted, and the target keeps the routine's short name
    // instead of a control name. CT_Qty and Qty both mean HD_Qty and give one pair for ABC. Price
    // may check itself, unlike a derivation, where such a pair is dropped.
    EXPECT_THAT(lists.G_RelChk, ElementsAre("HD_Qty,ABC", "BD_Price,ABC", "BD_Price,Price", "HD_Qty,Price",
                                            "CM_Save,Price"));
    // A command is reported but entered; a name of no control is reported only.
    const std::string fault = "高級イベントルーチン \"Price_RelCheck\" のパラメタに誤りがあります。Price,CP_Qty,Save,Nothing,?" + path;
    // Save and Nothing each raise the fault. The text names the routine and its whole parameter
    // list rather than the parameter at fault, so the two are identical.
    EXPECT_THAT(boxes(), ElementsAre(fault, fault));
}

}  // namespace
}  // namespace korvale::analysis::modscan_test
