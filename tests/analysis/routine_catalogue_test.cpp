/*
 * Pins how routine entries, each packed into one string, are kept sorted, looked up by object and
 * event and split into their fields. It also covers resolving an alias value to its name and
 * finding events in two separate tables. Expected misses stand beside the hits, because a miss has
 * its own results.
 */
#include <gtest/gtest.h>

#include "analysis/routine_catalogue.h"

namespace korvale::analysis {
namespace {

TEST(RoutineCatalogueTest, LookupByObjectAndEvent) {
    RoutineCatalogue c;
    RtnInsertSorted(c, "f_Qty;TERM:Qty,?/b/B.BAS", "Qty_Term");
    RtnInsertSorted(c, "f_Qty;CheckSet:Qty,?/a/A.BAS", "Qty_Check");
    RtnInsertSorted(c, "F_Price;CHECK:PP,Price,?/a/A.BAS", "ABC_Price_Check");
    // TERM was inserted first yet must end at index 2, as the RtnFind check below expects.
    EXPECT_EQ(c.G_RtnKey[0], "F_Price;CHECK:PP,Price,?/a/A.BAS");
    EXPECT_EQ(c.G_RtnKey[1], "f_Qty;CheckSet:Qty,?/a/A.BAS");

    struct Case {
        const char* key;
        const char* params;
        const char* name;
    } cases[] = {
        {"Price;CHECK:", "PP,Price,", "ABC_Price_Check"},
        {"price;check:", "PP,Price,", "ABC_Price_Check"},
        {"Qty;CHECK:", "\\NO", "No_Routine"},  // only a CheckSet routine
        {"Qty;CheckSet:", "Qty,", "Qty_Check"},
        {"Qty;TERM:", "Qty,", "Qty_Term"},
        {"Amount;DERIVED:", "\\NO", "No_Routine"},
    };
    for (const Case& k : cases) {
        // The preset text shows that a miss writes the name as well, replacing it with No_Routine.
        std::string name = "unchanged";
        EXPECT_EQ(RtnParamGet(c, name, k.key), k.params) << k.key;
        EXPECT_EQ(name, k.name) << k.key;
    }

    EXPECT_EQ(RtnModuleGet(c, "Qty;"), "X.???");
    EXPECT_EQ(RtnModuleGet(c, "PRICE;"), "/a/A.BAS");
    EXPECT_EQ(RtnModuleGet(c, "Pri"), "/a/A.BAS");
    EXPECT_EQ(RtnModuleGet(c, "Amount;"), "");
    EXPECT_EQ(RtnFind(c, "QTY;TERM:"), 2);
    EXPECT_EQ(RtnFind(c, "Qty;TERMX:"), -1);
}

TEST(RoutineCatalogueTest, EntryParts) {
    // The module path has a colon of its own, so the event must end at the first colon.
    const std::string e = "F_Qty;CHECK:PP,Qty,?C:\\APP\\ABC.BAS";
    EXPECT_EQ(RtnEntryMake("F", "Qty", "CHECK", "PP,Qty,", "C:\\APP\\ABC.BAS"), e);
    EXPECT_EQ(RtnEntryObject(e), "Qty");
    EXPECT_EQ(RtnEntryEvent(e), "CHECK");
    EXPECT_EQ(RtnEntryParams(e), "PP,Qty,");
    EXPECT_EQ(RtnEntryModule(e), "C:\\APP\\ABC.BAS");
}

TEST(RoutineCatalogueTest, AliasesResolveByValue) {
    AliasTable t;
    t.G_EquName = {"Qty", "Tanka", "QTY2"};
    t.G_EquValue = {"数量", "単価", "数量"};
    EXPECT_EQ(EquGet(t, "数量"), "Qty");  // first pair wins
    EXPECT_EQ(EquGet(t, "単価"), "Tanka");
    EXPECT_EQ(EquGet(t, "Qty"), "Qty");    // no pair: the name itself
    // The value is compared without regard to case, so pRICE hits the second pair.
    t.G_EquValue[1] = "Price";
    EXPECT_EQ(EquGet(t, "pRICE"), "Tanka");
}

TEST(RoutineCatalogueTest, EventTables) {
    // CHECK is an item event but no screen event. 次画面 and NEXTCM share code 118 yet keep different
    // canonical names.
    struct Case {
        const char* event;
        bool screen;
        vb::Integer code;  // 0: not in the table
        const char* canonical;
    } cases[] = {
        {"CHECK", false, 9, "CHECK"},          {"入力チェック", false, 9, "CHECK"},
        {"開設開始処理", false, 13, "BEGINPRG"}, {"実行開始処理", false, 13, "BEGINPRG"},
        {"振り仮名", false, 22, "FURIGANA"},    {"DERIVEDC", false, 19, "DERIVEDC"},
        {"UPDATE", false, 0, ""},              {"次画面", true, 118, "NEXT"},
        {"NEXTCM", true, 118, "NEXTCM"},       {"KEYPREVIEW", true, 133, "KEYPREVIEW"},
        {"開設開始処理", true, 0, ""},          {"CHECK", true, 0, ""},
        {"PAGEDOWN", true, 135, "PAGEDOWN"},
    };
    for (const Case& c : cases) {
        const RoutineEvent* found = c.screen ? ScreenEventFind(c.event) : ItemEventFind(c.event);
        if (c.code == 0) {
            EXPECT_EQ(found, nullptr) << c.event;
            continue;
        }
        // ASSERT leaves the test on a null pointer, before the lines below read through it.
        ASSERT_NE(found, nullptr) << c.event;
        EXPECT_EQ(found->code, c.code) << c.event;
        EXPECT_EQ(found->event, c.canonical) << c.event;
    }
    EXPECT_TRUE(IsDbInterfaceEvent("組立DB"));
    EXPECT_TRUE(IsDbInterfaceEvent("TODBFROMHD"));
    EXPECT_FALSE(IsDbInterfaceEvent("UPDATE"));
}

}  // namespace
}  // namespace korvale::analysis
