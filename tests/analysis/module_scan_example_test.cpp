// The example project's module scanned for each of its two forms, as the
// analysis does after reading the form.
#include <gtest/gtest.h>

#include "analysis/derived_relations.h"
#include "analysis/form_reader.h"
#include "analysis/module_scan.h"
#include "modscan_harness.h"

namespace korvale::analysis::modscan_test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Drives the whole chain for one form: read the form, scan the module, then build the derivation
// lists. Both tests use the same module, so the differences in their results come from the form
// alone.
class ExampleScanTest : public ScanHarness {
protected:
    // Reads the example form into the control table, then scans SAMPLE.BAS.
    void analyse(const std::string& form_file) {
        const fs::path examples(KORVALE_EXAMPLES_DIR);
        // SetUp put FR_ABC into the table; it has to go before the example form's own controls are
        // read in.
        controls.clear();
        project.G_FormPath = (examples / form_file).string();
        project.G_FormDir = examples.string() + "/";
        project.G_FormFile = form_file;
        state.G_MsgMode = "";
        FormRead(form, controls, project, err, m, serious);
        // A failed ASSERT in a helper leaves only the helper, so the calling test still runs its
        // own checks on whatever state was reached.
        ASSERT_EQ(err.G_RunErr, 0) << err.G_RunErrText;
        // Overrides and duplicates are kept quiet in MsgLess mode, so the scan runs in Msg mode to
        // give the tests' empty box list some weight.
        state.G_MsgMode = "Msg";
        module = (examples / "SAMPLE.BAS").string();
        ModuleScan s = scan();
        ModuleRead(s, module, "SAMPLE.BAS");
        ASSERT_EQ(err.G_RunErr, 0) << err.G_RunErrText;
        DerivationBuild b = derivation();
        // This class adds nothing to the item table, so the count that derivation() takes from
        // there is replaced by the one FormRead found.
        b.G_ItemTotalN = form.G_ItemTotalN;
        DerivedRelBuild(b);
        RelCheckAnalyze(b);
    }
    // Appends "?" and the module path to each head, as catalogue keys end that way. Call it after
    // analyse(), which sets the path.
    std::vector<std::string> entries(std::initializer_list<const char*> heads) const {
        std::vector<std::string> out;
        for (const char* h : heads) out.push_back(std::string(h) + "?" + module);
        return out;
    }
    std::string module;
};

TEST_F(ExampleScanTest, SalesSlip) {
    analyse("URIAGE.FRM");
    EXPECT_EQ(form.G_FormBase, "URIAGE");
    EXPECT_THAT(catalogue.G_RtnKey,
                ElementsAreArray(entries({"f_Gokei;DERIVED:Kingaku,Keisan,", "f_Kingaku;DERIVED:Suryo,Tanka,Keisan,",
                                          "f_Suryo;CHECK:Suryo,", "f_Tanka;CHECK:Tanka,", "f_TokuCd;CHECK:TokuCd,",
                                          "f_URIAGE;APPEND:DenNo,DenDate,TokuCd,"})));
    // Names and keys run in parallel: entry 3 is f_Tanka;CHECK, whose key holds the control name
    // while the name keeps the module's own spelling.
    EXPECT_EQ(catalogue.G_RtnName[3], "単価_Check");
    // The recalculation menu entry is a source of both derived items.
    EXPECT_THAT(lists.G_Derv, ElementsAre("BD_Kingaku,TL_Gokei", "BD_Suryo,BD_Kingaku", "BD_Tanka,BD_Kingaku",
                                          "MN_Keisan,BD_Kingaku", "MN_Keisan,TL_Gokei"));
    EXPECT_TRUE(lists.G_Derv2.empty());
    EXPECT_TRUE(lists.G_RelChk.empty());
    // The catalogue is sorted, but this list is in the order of the hook calls. The TOKUI_
    // routines land here because the form's base name is URIAGE; the other form registers them.
    EXPECT_THAT(appended, ElementsAre("Function TOKUI_TokuNm_Check(ByVal TokuNm) As Integer",
                                      "Function Zip_Check(ByVal Zip) As Integer",
                                      "Function TOKUI_Append(ByVal TokuCd, ByVal TokuNm, ByVal TokuKana) As Integer",
                                      "Function TOKUI_TokuKana_Furigana(ByVal TokuNm, ByVal TokuKana, ByVal JI_FURIGANA)",
                                      "Function NzCur(ByVal V) As Currency"));
    EXPECT_TRUE(boxes().empty());
    EXPECT_FALSE(serious);
}

// Here TOKUI is the form's own name, so TOKUI_TokuNm_Check becomes a check of TokuNm, with a
// capital F_ marking the form name in front. Zip_Check has no such prefix and gets f_.
TEST_F(ExampleScanTest, CustomerMaster) {
    analyse("TOKUI.FRM");
    EXPECT_THAT(catalogue.G_RtnKey,
                ElementsAreArray(entries({"f_TokuCd;CHECK:TokuCd,", "f_TOKUI;APPEND:TokuCd,TokuNm,TokuKana,",
                                          "F_TokuKana;FURIGANA:TokuNm,TokuKana,JI_FURIGANA,", "F_TokuNm;CHECK:TokuNm,",
                                          "f_Zip;CHECK:Zip,"})));
    EXPECT_TRUE(lists.G_Derv.empty());
    // The name feeds the kana; the kana's own parameter makes no pair.
    EXPECT_THAT(lists.G_Derv2, ElementsAre("HD_TokuNm,HD_TokuKana"));
    // The lookup text leaves out the f_ or F_ and the semicolon closes the item name. The result
    // is the part of the key after "?".
    EXPECT_EQ(RtnModuleGet(catalogue, "TokuNm;"), module);
    std::string name;
    // The parameters are the key's text between ":" and "?", and the routine's name comes back
    // through the second argument.
    EXPECT_EQ(RtnParamGet(catalogue, name, "TOKUI;APPEND:"), "TokuCd,TokuNm,TokuKana,");
    EXPECT_EQ(name, "TOKUI_Append");
    EXPECT_TRUE(boxes().empty());
}

}  // namespace
}  // namespace korvale::analysis::modscan_test
