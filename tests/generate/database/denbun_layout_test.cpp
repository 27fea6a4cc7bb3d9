// The host message's layout file: the field paths of every block, value lines
// before attribute lines, the numeric redefinitions, and the full-width names.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generate/database/denbun_fixture.h"
#include "generate/database/denbun_layout.h"
#include "vb/cp932.h"

namespace korvale::generate::database {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Runs GenDenbunCsv on small sets of summary rows and compares the layout lines it writes with
// hand-built ones. A form test calls rows() first, since that stores the rows and the counts per
// part, then generates, then reads the second output through layout(). Expected lines are put
// together from path pieces (block, groups, field), so their order is tested along with their
// text. The last test calls the name and class helpers directly, without a form.
struct OrderLayout : DenbunForm {
    OrderLayout() : DenbunForm("ORDER") {}
};

TEST_F(OrderLayout, OneHeadItemGivesItsValueAndAttributeLines) {
    rows({{"HD", "Kingaku", "コード", "A", "8", "1"}});
    GenDenbunCsv(h.ctx, "ORDER");
    EXPECT_THAT(layout(), ElementsAre("\"ＯＲＤＥＲブロック１\",\"\",,,\"0\",\"Kingaku\",\"X\",8,,\"0\"",
                                      "\"ＯＲＤＥＲブロック１\",\"\",,,\"0\",\"アトリビュート\",\"\",,,\"0\",\"KingakuC\",\"X\",1,,\"0\""));
    // Shift-JIS with CR LF, as the host-side tools read it.
    EXPECT_EQ(h.ctx.g.outputs[1]->bytes(),
              vb::utf8_to_cp932("\"ＯＲＤＥＲブロック１\",\"\",,,\"0\",\"Kingaku\",\"X\",8,,\"0\"\r\n"
                                "\"ＯＲＤＥＲブロック１\",\"\",,,\"0\",\"アトリビュート\",\"\",,,\"0\",\"KingakuC\",\"X\",1,,\"0\"\r\n"));
}

// The three blocks of the module test, with the tail item Total a numeric
// text ("字数値") and a tail row in no block.
TEST_F(DenbunForm, EveryBlockListsItsFieldsThenItsAttributes) {
    std::vector<DenbunRowDesign> designs = ThreeBlocks();
    // Row 6 is Total. With this type it must still get a redefinition as digits, as Price does
    // with 数値.
    designs[6].type = "字数値";
    // The empty block keeps Loose out of the expected list altogether.
    designs.push_back({"TV", "Loose", "コード", "A", "2", ""});
    rows(designs, 3, 2);
    GenDenbunCsv(h.ctx, "Order");
    const std::string attr = "\"アトリビュート\",\"\",,,\"0\"";
    // A plain group has an empty count and "0". The repeated body group carries the row count
    // given to rows(), here 3, and "1"; a redefinition carries "2".
    const std::string bd = "\"ボディ明細\",\"\",,3,\"1\"";
    const std::string bdc = "\"ボディ明細Ｃ\",\"\",,3,\"1\"";
    // Price has its 7 bytes redefined as 7 digits. Qty is signed, so its 5 bytes split into 1 for
    // the sign and 4 digits. The pre-check "X" does not take Qty out of the layout.
    auto body = [&](const std::string& b) {
        return std::vector<std::string>{
            b + "," + bd + ",\"Price定義領域\",\"\",,,\"0\",\"Price\",\"X\",7,,\"0\"",
            b + "," + bd + ",\"Price定義領域\",\"\",,,\"0\",\"Price再定義\",\"\",,,\"2\",\"Price数値\",\"9\",7,,\"0\"",
            b + "," + bd + ",\"Qty定義領域\",\"\",,,\"0\",\"Qty\",\"X\",5,,\"0\"",
            b + "," + bd + ",\"Qty定義領域\",\"\",,,\"0\",\"Qty再定義\",\"\",,,\"2\",\"Qty符号\",\"X\",1,,\"0\"",
            b + "," + bd + ",\"Qty定義領域\",\"\",,,\"0\",\"Qty再定義\",\"\",,,\"2\",\"Qty数値\",\"9\",4,,\"0\""};
    };
    auto body_c = [&](const std::string& b) {
        return std::vector<std::string>{b + "," + attr + "," + bdc + ",\"PriceC\",\"X\",1,,\"0\"",
                                        b + "," + attr + "," + bdc + ",\"QtyC\",\"X\",1,,\"0\""};
    };
    const std::string b1 = "\"Ｏｒｄｅｒブロック１\",\"\",,,\"0\"";
    const std::string b2 = "\"Ｏｒｄｅｒブロック２\",\"\",,,\"0\"";
    const std::string b3 = "\"Ｏｒｄｅｒブロック３\",\"\",,,\"0\"";
    // Blocks follow in number order, whatever the order of the rows, and each lists its values
    // before its attributes.
    std::vector<std::string> expected{b1 + ",\"Code\",\"X\",6,,\"0\""};
    for (const auto& l : body(b1)) expected.push_back(l);
    expected.push_back(b1 + "," + attr + ",\"CodeC\",\"X\",1,,\"0\"");
    for (const auto& l : body_c(b1)) expected.push_back(l);
    // Name is class M, so its 20 bytes count as 10 double-byte characters under "N". Memo is class
    // N and stays "X" with its 10 bytes.
    for (const std::string& l : {
             b2 + ",\"Name\",\"N\",10,,\"0\"",
             b2 + ",\"拡張ボディ明細\",\"\",,2,\"1\",\"Memo\",\"X\",10,,\"0\"",
             b2 + ",\"Total定義領域\",\"\",,,\"0\",\"Total\",\"X\",9,,\"0\"",
             b2 + ",\"Total定義領域\",\"\",,,\"0\",\"Total再定義\",\"\",,,\"2\",\"Total数値\",\"9\",9,,\"0\"",
             b2 + "," + attr + ",\"NameC\",\"X\",1,,\"0\"",
             b2 + "," + attr + ",\"拡張ボディ明細Ｃ\",\"\",,2,\"1\",\"MemoC\",\"X\",1,,\"0\"",
             b2 + "," + attr + ",\"TotalC\",\"X\",1,,\"0\"",
             b3 + ",\"Flag\",\"X\",1,,\"0\"",
         })
        expected.push_back(l);
    // Price names block 1 and Qty block 3, yet both stand in both blocks: one body row naming a
    // block brings in the whole body.
    for (const auto& l : body(b3)) expected.push_back(l);
    expected.push_back(b3 + "," + attr + ",\"FlagC\",\"X\",1,,\"0\"");
    for (const auto& l : body_c(b3)) expected.push_back(l);
    EXPECT_THAT(layout(), ElementsAreArray(expected));
}

// One double-byte character turns the whole item name full-width, the underscore becoming －. The
// form name comes from the argument Ab_1, not from the fixture's base.
TEST_F(DenbunForm, DoubleByteNamesAreFullWidth) {
    rows({{"HD", "単価_1", "コード", "M", "8", "1"}});
    GenDenbunCsv(h.ctx, "Ab_1");
    EXPECT_THAT(layout(), ElementsAre("\"Ａｂ－１ブロック１\",\"\",,,\"0\",\"単価－１\",\"N\",4,,\"0\"",
                                      "\"Ａｂ－１ブロック１\",\"\",,,\"0\",\"アトリビュート\",\"\",,,\"0\",\"単価－１Ｃ\",\"X\",1,,\"0\""));
}

// An empty block and block 10 are both outside 1 to 9, so neither row writes a line.
TEST_F(DenbunForm, NoRowInABlockGivesAnEmptyFile) {
    rows({{"HD", "Code", "コード", "A", "6", ""}, {"HD", "Memo", "コード", "A", "6", "10"}});
    GenDenbunCsv(h.ctx, "Order");
    EXPECT_THAT(layout(), IsEmpty());
}

TEST(DenbunNames, ItemAndBlockNames) {
    struct Case {
        std::string name;
        bool attribute;
        std::string expected;
    };
    for (const Case& c : std::vector<Case>{{"Tanka_1", false, "Tanka_1"},
                                           {"Tanka_1", true, "Tanka_1C"},
                                           {"単価_1", false, "単価－１"},
                                           {"単価_1", true, "単価－１Ｃ"},
                                           {"ｶﾅ_1", true, "ｶﾅ_1C"},  // half-width katakana is single-byte
                                           {"Aa9_単z", false, "Ａａ９－単ｚ"}})
        EXPECT_EQ(DenbunItemName(c.name, c.attribute), c.expected) << c.name;
    // Unlike DenbunItemName, this converts a purely single-byte name too; the hyphen stays as it
    // is.
    EXPECT_EQ(ToZenkakuName("Ab_1ブロック3"), "Ａｂ－１ブロック３");
    EXPECT_EQ(ToZenkakuName("Zz0-9"), "Ｚｚ０-９");
    EXPECT_EQ(DenbunAttrCode("M"), "N");
    EXPECT_EQ(DenbunAttrCode("N"), "X");
    EXPECT_EQ(DenbunAttrCode(""), "X");
}

}  // namespace
}  // namespace korvale::generate::database
