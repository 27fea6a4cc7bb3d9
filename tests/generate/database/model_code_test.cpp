// What the model-code writers share: the storage kind, the key name, the
// names of the generated text, the walk of the item table and the enabling
// lines of the navigation and mode buttons.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generate/database/model_code.h"
#include "generate/gen_harness.h"

namespace korvale::generate::database {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using test_support::GenHarness;

// Checks the helpers that the writers of generated database code have in common, each on a form
// built in the harness. Most tests add rows, items or aliases and compare the value a helper
// returns. The button tests go through enabling, which opens an output, lets GenCmEnabled write to
// it and returns the lines, so buttons and the kind of document must be set before that call.
struct ModelCode : ::testing::Test {
    ModelCode() : h(test_support::FreshTestDir("korvale_model_"), "ORDER") {}

    void button(const std::string& name) {
        analysis::CtrlRec c;
        c.ObjName = name;
        c.ObjClass = "COMMANDBUTTON";
        h.a.controls.G_Obj.push_back(c);
    }
    // The lines GenCmEnabled writes for the keyword.
    std::vector<std::string> enabling(const std::string& keyword) {
        // Each call opens x.Dxx again and reads back the sink it has just opened, so the loops
        // below can call this once per keyword and see that keyword's lines alone.
        OutputSink& out = OpenOutput(h.ctx, h.dir / "x.Dxx");
        GenCmEnabled(h.ctx, keyword);
        return GenHarness::lines_of(out);
    }
    // Changes the way a button is addressed: FR_ORDER!CM_AppendC becomes
    // RF_ORDER.Controls("CM_AppendC").
    void user_document() {
        h.a.form.G_UserDoc = true;
        h.a.form.G_FormRef = "RF_ORDER";
    }

    GenHarness h;
};

TEST_F(ModelCode, StorageKindIsJetOrOdbcOnlyForExactlyOneOrTwo) {
    EXPECT_EQ(StorageKindOf("1"), StorageKind::Jet);
    EXPECT_EQ(StorageKindOf("2"), StorageKind::Odbc);
    // The text is compared whole: neither a leading blank nor a second digit is forgiven, and
    // anything else falls back to RandomFile.
    for (const char* other : {"0", "", "3", " 1", "12"}) EXPECT_EQ(StorageKindOf(other), StorageKind::RandomFile) << other;
}

TEST_F(ModelCode, KeyNameIsTheFirstKRowElseTheFormBase) {
    h.row("HD", "Date");
    h.row("HD", "Code");
    EXPECT_EQ(KeyNameGet(h.ctx), "ORDER");
    // Two rows carry "K", and the earlier one wins over the body's Item.
    h.row("HD", "Kokyaku", "K");
    h.row("BD", "Item", "K");
    h.row("BD", "Qty", "S");
    EXPECT_EQ(KeyNameGet(h.ctx), "Kokyaku");
    // Rows past LastDe are not in use.
    h.qnvb.PP.LastDe = 2;
    // Two rows in use leave Date and Code; the "K" row at index 2 drops out and the form base is
    // the answer again.
    EXPECT_EQ(KeyNameGet(h.ctx), "ORDER");
}

TEST_F(ModelCode, AliasesNameTheDbIdentifiersAndTheScreen) {
    h.a.aliases.G_EquName = {"Abc", "Ord"};
    h.a.aliases.G_EquValue = {"受注", "order"};
    // The lookup goes from value to name by index: 受注 gives Abc, and "order" matches the form base
    // ORDER and gives Ord.
    const ModelNames n(h.ctx, "受注");
    EXPECT_EQ(n.name, "受注");
    EXPECT_EQ(n.s, "Abc");
    EXPECT_EQ(n.r, "Ord");  // the form base's alias, found without regard to case
    EXPECT_EQ(n.FormBase, "ORDER");
    EXPECT_EQ(n.PP, "PP_ORDER");
    EXPECT_EQ(n.ItemSfx, "_ORDER_");
    const ModelNames plain(h.ctx, "Code");
    EXPECT_EQ(plain.s, "Code");
}

TEST_F(ModelCode, PartNamesOfControlNames) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"HD_Code", "HD_Code"}, {"hv_Code", "HD_Code"}, {"BV_Qty", "BD_Qty"}, {"EV_Memo", "ED_Memo"},
        {"ED_Memo", "ED_Memo"}, {"TV_Sum", "TL_Sum"},   {"CM_Ok", "CM_Ok"},   {"XX", "XX"},
    };
    // A V in second place turns into the real part's prefix, and case is ignored, so hv_Code gives
    // HD_Code. Names of no known part come back unchanged.
    for (const auto& [control, part_name] : cases) EXPECT_EQ(ItemPartName(control), part_name) << control;
    EXPECT_EQ(ItemPartOf("bd_Qty"), ItemPart::Body);
    EXPECT_EQ(ItemPartOf("TL_Sum"), ItemPart::Tail);
    EXPECT_EQ(ItemPartOf("CM_Ok"), ItemPart::None);
}

TEST_F(ModelCode, ItemWalkSkipsTheNameThePreviousEntryLeft) {
    h.item(0, "HV_Code");
    h.item(0, "HD_Code");  // the same part name as the virtual item before it
    h.item(1, "HD_Opt");
    h.item(1, "HD_Opt");  // the second button of an option group
    h.item(0, "BD_Qty");
    h.item(0, "TL_Sum");
    auto names = [](const std::vector<ItemWalkEntry>& walk) {
        std::vector<std::string> out;
        for (const ItemWalkEntry& e : walk) out.push_back(e.control + "/" + e.short_name);
        return out;
    };
    // With true, entries are compared by part name, so HD_Code falls to HV_Code. With false only
    // the repeated HD_Opt goes.
    EXPECT_THAT(names(ItemWalk(h.ctx, true)), ElementsAre("HV_Code/Code", "HD_Opt/Opt", "BD_Qty/Qty", "TL_Sum/Sum"));
    EXPECT_THAT(names(ItemWalk(h.ctx, false)),
                ElementsAre("HV_Code/Code", "HD_Code/Code", "HD_Opt/Opt", "BD_Qty/Qty", "TL_Sum/Sum"));
}

TEST_F(ModelCode, EnablingLinesOfTheButtonsTheFormHas) {
    button("CM_AppendC");
    button("CM_UpdateC");
    EXPECT_THAT(enabling("INDICATE"),
                ElementsAre("    FR_ORDER!CM_AppendC.Enabled = True", "    FR_ORDER!CM_UpdateC.Enabled = True"));
}

TEST_F(ModelCode, EnablingLinesOfAUserDocument) {
    button("CM_AppendC");
    user_document();
    EXPECT_THAT(enabling("INDICATE"), ElementsAre("    RF_ORDER.Controls(\"CM_AppendC\").Enabled = True"));
}

TEST_F(ModelCode, EnablingTablePerKeyword) {
    // The buttons are added in reverse, so the expected order can only come from the writer.
    for (const char* b : {"CM_UpdateC", "CM_Prev", "CM_NextCm", "CM_Last", "CM_Indicate", "CM_First", "CM_DeleteCm",
                          "CM_AppendC"})
        button(b);
    // The eight buttons in their fixed order; T enabled, F disabled.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"APPENDC", "FFFFFFFF"}, {"UPDATEC1", "FFFFFFFF"}, {"INDICATE", "TFTFTTTT"},
        {"UPDATEC", "TTTTTTTF"}, {"UPDATEC2", "TTFTFFFF"},
    };
    const char* order[] = {"CM_AppendC", "CM_DeleteCm", "CM_First", "CM_Indicate",
                           "CM_Last",    "CM_NextCm",   "CM_Prev",  "CM_UpdateC"};
    for (const auto& [keyword, states] : cases) {
        std::vector<std::string> expected;
        // The position in the string picks the button: INDICATE, "TFTFTTTT", disables the second
        // and fourth, CM_DeleteCm and CM_Indicate.
        for (std::size_t i = 0; i < 8; ++i)
            expected.push_back(std::string("    FR_ORDER!") + order[i] +
                               (states[i] == 'T' ? ".Enabled = True" : ".Enabled = False"));
        EXPECT_EQ(enabling(keyword), expected) << keyword;
    }
    for (const char* other : {"indicate", "UPDATE", ""}) EXPECT_THAT(enabling(other), IsEmpty()) << other;
}

TEST_F(ModelCode, NoButtonsNoLines) { EXPECT_THAT(enabling("UPDATEC"), IsEmpty()); }

}  // namespace
}  // namespace korvale::generate::database
