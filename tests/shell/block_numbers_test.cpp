/*
 * Exercises the rules for a summary table's block numbers and for its number of body columns. A
 * test fills rows and sets the values a rule reads, calls the rule, then compares the returned
 * code, where 0 means accepted, and the state left behind. Rows are in use only below LastDe, so
 * that value bounds both the spreading of a number to other rows and the default taken from the
 * row above.
 */
#include <gtest/gtest.h>

#include <string>

#include "shell/block_numbers.h"
#include "shell/summary_rule_hooks.h"
#include "shell/summary_table_fixture.h"

namespace korvale::shell {
namespace {

using testing::SummaryTable;
using testing::V;
using testing::code_of;
using vb::Variant;

class BlockNumbersTest : public ::testing::Test, public SummaryTable {
protected:
    Variant block(int row) { return row_value(ctx, static_cast<vb::Integer>(row), kBD_BlockNo); }
};

TEST_F(BlockNumbersTest, BlockNumberCheckByEdition) {
    struct Case {
        const char* value;
        bool varnok;
        int code;
    };
    // Zero is refused with 480 whichever way the flag stands, while the letter A depends on it:
    // 481 with G_SpecVarnok set, 0 without.
    const Case cases[] = {
        {nullptr, false, 480}, {"0", false, 480}, {"0", true, 480}, {"A", true, 481},
        {"Z", true, 481},      {"-", true, 481},  {"A", false, 0},  {"3", true, 0},
        {"9", false, 0},
    };
    pp().LastDe = 0;
    for (const Case& c : cases) {
        settings.G_SpecVarnok = c.varnok;
        EXPECT_EQ(code_of(BlockNoCheck(ctx, V(c.value), V("BV"), pp())), c.code)
            << (c.value ? c.value : "Null") << " " << c.varnok;
    }
}

TEST_F(BlockNumbersTest, CustomerVariantGivesTheNumberToEveryRowOfTheSamePart) {
    settings.G_SpecVarnok = true;
    const char* kinds[] = {"HD", "BD", "BV", "ED", "EV", "TL", "BD"};
    for (int i = 0; i < 7; ++i) row(i, kinds[i], "ITEM" + std::to_string(i), {{kBD_BlockNo, "1"}});
    pp().LastDe = 6;  // the last "BD" row is not in use

    // The kind BV reaches BD and BV rows alike. Of rows 1, 2 and 6, the first two take the 3, and
    // row 6 keeps its 1 because it is not below LastDe.
    EXPECT_EQ(code_of(BlockNoCheck(ctx, V("3"), V("BV"), pp())), 0);
    const char* expected[] = {"1", "3", "3", "1", "1", "1", "1"};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(block(i), V(expected[i])) << i;

    EXPECT_EQ(code_of(BlockNoCheck(ctx, V("5"), V("ED"), pp())), 0);
    const char* after[] = {"1", "3", "3", "5", "5", "1", "1"};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(block(i), V(after[i])) << i;

    // Head and tail rows are never spread, nor is anything during a recheck.
    EXPECT_EQ(code_of(BlockNoCheck(ctx, V("7"), V("HD"), pp())), 0);
    // The kind BD would reach rows 1 and 2, as the first call did, so their unchanged 3 shows that
    // RecalcMode holds the spreading back.
    pp().RecalcMode = true;
    EXPECT_EQ(code_of(BlockNoCheck(ctx, V("8"), V("BD"), pp())), 0);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(block(i), V(after[i])) << i;
}

TEST_F(BlockNumbersTest, OutsideTheCustomerVariantNothingIsSpread) {
    shell.G_Spec = "dzh";
    row(0, "BD", "QTY", {{kBD_BlockNo, "1"}});
    row(1, "BD", "PRICE", {{kBD_BlockNo, "1"}});
    pp().LastDe = 2;
    // Code 0 for the letter A shows that the variant's check is off; row 1 is in use and of the
    // same kind, yet keeps its 1.
    EXPECT_EQ(code_of(BlockNoCheck(ctx, V("A"), V("BD"), pp())), 0);
    EXPECT_EQ(block(1), V("1"));
}

TEST_F(BlockNumbersTest, NewRowContinuesTheBlockOfTheRowAbove) {
    InstallSummaryRules(hooks, ctx);
    row(0, "HD", "CUST", {{kBD_BlockNo, "2"}});
    pp().LastDe = 2;
    pp().De = 1;
    EXPECT_EQ(hooks.BlockNoDefault(V("NEW"), Variant::null(), Variant::null()), V("2"));
    // A block number already given wins over the 2 of the row above.
    EXPECT_EQ(hooks.BlockNoDefault(V("NEW"), Variant::null(), V("4")), V("4"));
    pp().De = 0;  // no row above the first
    EXPECT_TRUE(hooks.BlockNoDefault(V("CUST"), V("HD"), Variant::null()).is_null());
    pp().De = 2;  // beyond the rows in use
    EXPECT_TRUE(hooks.BlockNoDefault(V("NEW"), Variant::null(), Variant::null()).is_null());
}

TEST_F(BlockNumbersTest, BlockNumberColumnIsEnterableOnlyWhereItMeansSomething) {
    const struct {
        const char* edition_code;
        bool varnok;
        bool skip;
    } cases[] = {{"", false, true}, {"uxa", false, true}, {"dzh", false, false}, {"", true, false}};
    for (const auto& c : cases) {
        shell.G_Spec = c.edition_code;
        settings.G_SpecVarnok = c.varnok;
        EXPECT_EQ(BD_BlockNo_Skip(ctx), c.skip) << c.edition_code << " " << c.varnok;
    }
}

TEST_F(BlockNumbersTest, GuidanceAndHelpTexts) {
    InstallSummaryRules(hooks, ctx);
    EXPECT_EQ(BlockNoGuide(ctx), "B (BlockNo) は、この項目のブロック番号 (1 から 9) の指定です。");
    EXPECT_EQ(BodyColGuide(ctx), "ボディ部の明細列数（明細ブロックの列の数）の指定です。");
    // The two guidance calls leave one 0 each in lamp. The help hooks return Empty instead and
    // deliver their text through help, in call order.
    EXPECT_EQ(lamp, (std::vector<int>{0, 0}));
    EXPECT_TRUE(hooks.BlockNoHelp().is_empty());
    EXPECT_TRUE(hooks.BodyColHelp().is_empty());
    ASSERT_EQ(help.size(), 2u);
    EXPECT_EQ(help[0].text, "B (BlockNo) は、この項目のブロック番号の指定です。\r\n\r\n1 から 9 までの数値を指定してください。");
    EXPECT_EQ(help[1].text,
              "ボディ部の明細列数は、ボディ部の明細ブロックの列の数を意味します。\r\n\r\n"
              "通常は 1 を指定してください。\r\n\r\nボディ項目がない場合には、0 のままにしておいてください。");
    EXPECT_EQ(help[0].caption, "");
}

// A count that changes also makes the layout the analysis made from the old
// counts stale: the generation then analyses the form again first.
TEST_F(BlockNumbersTest, ColumnCountKeepsTheRowsPerBlock) {
    // Both stored figures are one less than what they stand for. Rows per block are (dsp + 1) /
    // (cols + 1), rounded, and the new dsp is that times the new count, less 1: for 9, 2 and a
    // count of 2, 10 / 3 gives 3, and 3 * 2 - 1 = 5. The case 2, 1 keeps its count but still asks
    // for a new analysis, since its rows grow from 3 to 4.
    const struct {
        vb::Integer dsp, cols;
        Variant value;
        int code;
        vb::Integer new_dsp, new_cols;
        bool analyse_again;
    } cases[] = {
        {9, 0, Variant(2), 0, 19, 1, true},   // 10 rows in one block -> two blocks of 10
        {19, 1, Variant(1), 0, 9, 0, true},
        {9, 2, Variant(2), 0, 5, 1, true},    // 10 / 3 rounds to 3 rows per block
        {4, 1, Variant(1), 0, 1, 0, true},    // 5 / 2: a half goes to the even 2
        {6, 1, Variant(1), 0, 3, 0, true},    // 7 / 2: a half goes to the even 4
        {2, 1, Variant(2), 0, 3, 1, true},    // 3 rows in 2 blocks: 2 rows in each
        {5, 1, Variant(2), 0, 5, 1, false},   // the same count again: nothing changes
        {9, 0, Variant(0), 470, 9, 0, false},
        {9, 0, Variant::null(), 470, 9, 0, false},
    };
    for (const auto& c : cases) {
        settings.G_BodyDspRows = c.dsp;
        settings.G_BodyCols = c.cols;
        G_SmrMissing = false;
        EXPECT_EQ(code_of(BodyColCheck(ctx, c.value)), c.code);
        EXPECT_EQ(settings.G_BodyDspRows, c.new_dsp);
        EXPECT_EQ(settings.G_BodyCols, c.new_cols);
        EXPECT_EQ(G_SmrMissing, c.analyse_again) << c.dsp << " " << c.cols;
    }
    G_BdC = 0;  // no body controls: accepted, nothing changes
    EXPECT_EQ(code_of(BodyColCheck(ctx, Variant(3))), 0);
    EXPECT_EQ(settings.G_BodyCols, 0);
}

TEST_F(BlockNumbersTest, ColumnCountIsSkippedWithoutABlockWidth) {
    // A width of 0 or blank, or a form without body controls, skips the field. The last case has a
    // width and controls, so G_JustSelected alone skips it.
    const struct {
        bool just_selected;
        vb::Integer bdc;
        const char* width;
        bool skip;
    } cases[] = {
        {false, 4, "0", true}, {false, 4, "", true}, {false, 4, "3", false}, {false, 0, "3", true},
        {true, 4, "3", true},
    };
    for (const auto& c : cases) {
        G_JustSelected = c.just_selected;
        G_BdC = c.bdc;
        settings.G_MaxDet9 = c.width;
        EXPECT_EQ(HD_BodyB_Skip(ctx), c.skip) << c.width << " " << c.bdc;
    }
    // Only the last case sets the flag, so this reads what that call left; a case added after it
    // would overwrite the flag.
    EXPECT_FALSE(G_JustSelected);  // passing it ends the start position (version 5)
    shell.G_VbVer = "4";
    G_JustSelected = true;
    EXPECT_TRUE(HD_BodyB_Skip(ctx));
    EXPECT_TRUE(G_JustSelected);
}

}  // namespace
}  // namespace korvale::shell
