#include "analysis/item_table.h"

#include <gtest/gtest.h>

namespace korvale::analysis {
namespace {

// A table as the reader builds it: an option group HD_Sex of three buttons, a
// head and a body item sharing the short name Qty, a virtual body item.
ItemTable sample_table() {
    ItemTable t;
    const struct {
        vb::Integer number;
        const char* tag;
        const char* name;
    } rows[] = {
        {0, "(0) ", "HD_Sex"}, {1, "(1) ", "HD_Sex"}, {2, "(2) ", "HD_Sex"},
        {3, "(0) ", "HD_Qty"}, {0, "    ", "BD_Qty"}, {1, "    ", "bv_Amount"},
    };
    for (const auto& r : rows) {
        t.G_Item.push_back(ItemEntryMake(r.number, r.tag, r.name));
        t.G_ItemAttr.push_back("- ");
    }
    return t;
}

TEST(ItemTableTest, EntryHasTheFixedColumns) {
    const std::string entry = ItemEntryMake(7, "(1) ", "HD_Sex");
    //                         1-3  4-25 (22 flags)            26-29  30..
    EXPECT_EQ(entry, std::string("007") + std::string(22, ' ') + "(1) " + "HD_Sex");
    EXPECT_EQ(ItemEntryNumber(entry), 7);
    EXPECT_EQ(ItemEntryRowTag(entry), "(1) ");
    EXPECT_EQ(ItemEntryName(entry), "HD_Sex");
    EXPECT_EQ(ItemEntryShortName(entry), "Sex");
    EXPECT_EQ(entry.find("HD_Sex"), 29u);  // column 30
}

TEST(ItemTableTest, RowTagIsCutToFourCharacters) {
    const struct {
        vb::Integer index;
        const char* tag;
    } cases[] = {{0, "(0) "}, {9, "(9) "}, {10, "(10)"}, {123, "(123"}};
    for (const auto& c : cases) EXPECT_EQ(ItemRowTag(c.index), c.tag) << c.index;
}

TEST(ItemTableTest, ItemNoGetComparesWholeNamesInUpperCase) {
    const ItemTable t = sample_table();
    EXPECT_EQ(ItemNoGet(t, "hd_sex"), 0);     // first button of the group
    EXPECT_EQ(ItemNoGet(t, "BV_AMOUNT"), 1);
    EXPECT_EQ(ItemNoGet(t, "BD_Qty"), 0);
    EXPECT_EQ(ItemNoGet(t, "Sex"), -1);       // a short name alone finds nothing
    EXPECT_EQ(ItemNoGet(ItemTable{}, "HD_Sex"), -1);
}

TEST(ItemTableTest, FlagSetMarksEveryEntryOfTheShortName) {
    ItemTable t = sample_table();
    ItemRtnFlagSet(t, "sex", kFlagCheck);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(t.G_Item[i][3 + kFlagCheck - 1], '1') << i;
    EXPECT_TRUE(ItemRtnFlagGet(t, "SEX", kFlagCheck));
    EXPECT_FALSE(ItemRtnFlagGet(t, "Sex", kFlagDerived));

    // Head and body item of one short name: both marked; Get answers from the first.
    ItemRtnFlagSet(t, "Qty", kFlagFurigana);
    EXPECT_EQ(t.G_Item[3][24], '1');
    EXPECT_EQ(t.G_Item[4][24], '1');
    t.G_Item[3][24] = ' ';
    EXPECT_FALSE(ItemRtnFlagGet(t, "Qty", kFlagFurigana));

    // Only the flag column changes; a flag number out of range changes nothing.
    const ItemTable before = t;
    ItemRtnFlagSet(t, "Sex", 0);
    ItemRtnFlagSet(t, "Sex", 23);
    EXPECT_EQ(t.G_Item, before.G_Item);
    EXPECT_EQ(ItemEntryName(t.G_Item[0]), "HD_Sex");
}

TEST(ItemTableTest, FlagGetOnAnEmptyTableIsFalse) {
    EXPECT_FALSE(ItemRtnFlagGet(ItemTable{}, "Sex", kFlagOpen));
}

TEST(ItemTableTest, FlagKindsAndLetters) {
    const struct {
        vb::Integer n;
        const char* kind;
        char letter;
    } cases[] = {{kFlagOpen, "Open", 'O'},       {kFlagSkip, "Skip", 'k'},       {kFlagCheck, "Check", 'c'},
                 {kFlagCheckC, "CheckC", 'C'},   {kFlagDblClick, "DblClick", 'L'}, {kFlagFurigana, "Furigana", 'F'}};
    for (const auto& c : cases) {
        EXPECT_EQ(RoutineFlagKind(c.n), c.kind);
        EXPECT_EQ(kRoutineFlagLetters[c.n - 1], c.letter) << c.kind;
    }
    EXPECT_EQ(RoutineFlagKind(0), "");
    EXPECT_EQ(RoutineFlagKind(23), "");
}

TEST(FuncKeyTableTest, IndexGetFindsTheFirstSlot) {
    FuncKeyTable keys;
    for (int slot = 1; slot <= kFuncKeySlots; ++slot) keys.G_FuncKey[slot] = "-";
    keys.G_FuncKey[3] = "NextLine";
    keys.G_FuncKey[15] = "NextLine";  // SF3
    keys.G_FuncKey[24] = "Help";      // SF12
    keys.G_FuncKey[20] = "";
    keys.G_FuncKey[22] = "";
    EXPECT_EQ(FuncKeyIndexGet(keys, "nextline"), 3);
    EXPECT_EQ(FuncKeyIndexGet(keys, "HELP"), 24);
    EXPECT_EQ(FuncKeyIndexGet(keys, "ClearDe"), -1);
    EXPECT_EQ(FuncKeyIndexGet(keys, ""), 20);  // the first empty slot
    keys.clear();
    EXPECT_EQ(FuncKeyIndexGet(keys, ""), 1);
}

}  // namespace
}  // namespace korvale::analysis
