// The Alignment, character-class and format lookups of item controls.
#include <gtest/gtest.h>

#include "analysis/item_table.h"
#include "generate/gen_world.h"
#include "generate/library/item_properties.h"
#include "vb/errors.h"

namespace korvale::generate {
namespace {

using testing::GenWorld;

// Adds one item-table entry and its attribute string. G_Item and G_ItemAttr are parallel, so both
// are pushed here and the same index reads both; the entry's own number is the table size before
// the push.
void item(GenWorld& w, const std::string& name, const std::string& attributes) {
    w.a.items.G_Item.push_back(analysis::ItemEntryMake(static_cast<vb::Integer>(w.a.items.G_Item.size()), "    ", name));
    w.a.items.G_ItemAttr.push_back(attributes);
}

TEST(AlignmentValue, MapsTheAlignmentAttribute) {
    struct Case {
        const char* align;
        const char* value;
    } cases[] = {
        {"-", "0  '左揃え"}, {"0", "0  '左揃え"},   {"L", "0  '左揃え"},   {"1", "1  '右揃え"},
        {"R", "1  '右揃え"}, {"C", "2  '中央揃え"}, {"M", "2  '中央揃え"}, {"Q", "2  '中央揃え"},
        {"N", "3"},          {"l", ""},             {"X", ""},
    };
    for (const Case& c : cases) {
        // A new world for each row: item() only appends, so a shared one would collect a second
        // HD_Code with another alignment.
        GenWorld w;
        // The alignment is the seventh blank-separated token, after "-", "2202", "code", "4", "-"
        // and "A".
        item(w, "HD_Code", "- 2202 code 4 - A " + std::string(c.align) + " N U - - N 1 ");
        // The item name matches in any case ("hd_code" finds HD_Code), but the alignment letter
        // does not: "L" gives 0 while "l" gives an empty string.
        EXPECT_EQ(AlignmentValue(w.context(), "hd_code"), c.value) << c.align;
    }
    GenWorld w;
    item(w, "HD_Code", "- 2202 code 4 - A");  // too few tokens: no alignment
    EXPECT_EQ(AlignmentValue(w.context(), "HD_CODE"), "");
}

TEST(AlignmentValue, AnItemNotInTheTableIsAnInternalError) {
    GenWorld w;
    item(w, "HD_Code", "- 2202 code 4 - A L N U - - N 1 ");
    try {
        // The call has to throw; the line after it is reached only when it returned.
        AlignmentValue(w.context(), "HD_Name");
        ADD_FAILURE() << "no error";
    } catch (const vb::SystemError& e) {
        EXPECT_EQ(e.where(), "AlignmentValue$ に");
        EXPECT_EQ(e.number(), 800);
    }
}

TEST(ChrClassValueAndEditPatternValue, FirstSummaryRowOfTheShortName) {
    GenWorld w;
    w.cell(0, testing::kPrefix, "HD");
    w.cell(0, testing::kObjAbbr, "Code");
    w.cell(0, testing::kClass, "N");
    w.cell(0, testing::kFormatCh, "");
    // Rows 0 and 1 share a short name but for case, and differ in class and format, so each answer
    // shows which row it came from.
    w.cell(1, testing::kPrefix, "BD");
    w.cell(1, testing::kObjAbbr, "CODE");
    w.cell(1, testing::kClass, "M");
    w.cell(1, testing::kFormatCh, "#,##0");
    w.cell(2, testing::kObjAbbr, "Price");
    w.cell(2, testing::kClass, "0");
    w.cell(2, testing::kFormatCh, "#,##0");
    const GenContext ctx = w.context();
    // Both lookups answer from the first row of the short name, whatever prefix.
    EXPECT_EQ(ChrClassValue(ctx, "BD_Code"), "N");
    // Row 0's empty format is itself the answer; the lookup does not go on to "#,##0" in row 1.
    EXPECT_EQ(EditPatternValue(ctx, "BD_Code"), "");
    EXPECT_EQ(ChrClassValue(ctx, "TL_price"), "0");
    EXPECT_EQ(EditPatternValue(ctx, "TL_price"), "#,##0");
    // A name without a summary row gives an empty string, where AlignmentValue throws.
    EXPECT_EQ(ChrClassValue(ctx, "HD_Name"), "");
    EXPECT_EQ(EditPatternValue(ctx, "HD_Name"), "");
}

}  // namespace
}  // namespace korvale::generate
