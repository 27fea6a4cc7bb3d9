#include <gtest/gtest.h>

#include <string>

#include "shell/relation_rules.h"
#include "shell/summary_table_fixture.h"

namespace korvale::shell {
namespace {

using testing::SummaryTable;
using testing::V;
using testing::code_of;
using vb::Variant;

Variant N(int n) { return Variant(n); }
const Variant kNull = Variant::null();

class RelationRulesTest : public ::testing::Test, public SummaryTable {};

TEST(RelationRules, DetailRowsTimesColumnsAgainstDataRows) {
    const struct {
        Variant body_c, data_c, body_b;
        int code;
    } cases[] = {
        {N(10), N(15), N(2), 170},
        {N(10), N(20), N(2), 0},
        {N(10), N(15), kNull, 0},   // an empty column count passes
        {kNull, N(15), N(2), 0},
        {N(10), kNull, N(2), 0},
        {N(10), N(9), N(1), 170},
    };
    for (const auto& c : cases) EXPECT_EQ(code_of(RelCheck_DataC(c.body_c, c.data_c, c.body_b)), c.code);
}

TEST(RelationRules, AlignmentFixedCharacterSetAndTypeAgainstLengthOrFixed) {
    EXPECT_EQ(code_of(RelCheck_AlignFixed(V("Q"), V("Y"))), 425);
    EXPECT_EQ(code_of(RelCheck_AlignFixed(V("R"), V("Y"))), 425);
    EXPECT_EQ(code_of(RelCheck_AlignFixed(V("M"), V("Y"))), 0);
    EXPECT_EQ(code_of(RelCheck_AlignFixed(V("R"), V("N"))), 0);
    EXPECT_EQ(code_of(RelCheck_AlignFixed(kNull, V("Y"))), 0);

    EXPECT_EQ(code_of(RelCheck_ClassLength(V("M"), N(9))), 510);
    EXPECT_EQ(code_of(RelCheck_ClassLength(V("M"), N(10))), 0);
    EXPECT_EQ(code_of(RelCheck_ClassLength(V("A"), N(9))), 0);
    EXPECT_EQ(code_of(RelCheck_ClassLength(V("M"), kNull)), 0);

    EXPECT_EQ(code_of(RelCheck_NumericFixed(V("数値"), V("Y"))), 426);
    EXPECT_EQ(code_of(RelCheck_NumericFixed(V("符字数"), V("Y"))), 426);
    EXPECT_EQ(code_of(RelCheck_NumericFixed(V("コード"), V("Y"))), 0);
    EXPECT_EQ(code_of(RelCheck_NumericFixed(kNull, V("Y"))), 0);

    EXPECT_EQ(code_of(RelCheck_DateLength2(V("日付"), N(8))), 429);
    EXPECT_EQ(code_of(RelCheck_DateLength2(V("時刻"), N(8))), 439);
    EXPECT_EQ(code_of(RelCheck_DateLength2(V("日付"), kNull)), 0);
    EXPECT_EQ(code_of(RelCheck_DateLength2(V("数値"), N(8))), 0);
}

struct ClassTypeCase {
    const char* type;
    const char* class_;
    const char* format;
    bool varnok;
    int code;
    const char* advice;  // start of the help text shown, nullptr when none
};

TEST_F(RelationRulesTest, TypeAgainstCharacterSetAndFormat) {
    const ClassTypeCase cases[] = {
        {"字数値", "C", "0.0000", false, 436, nullptr},
        {"字数値", "C", "0.00000", false, 0, nullptr},
        {"数値", "C", "0.00000", false, 435, nullptr},
        {"数値", "C", "0.0000", false, 0, nullptr},
        {"符数", "C", "#,##0.00000", false, 435, nullptr},
        {"符字数", "C", "#0.0000", false, 436, nullptr},
        {"数値", "C", "0.0000;-0.0000", false, 0, nullptr},    // decimals of the first section
        {"数値", "C", "0.00000;-0.0", false, 435, nullptr},
        {"字数値", "C", "0.0000;(0.00000)", false, 436, nullptr},
        {"字数値", "C", "#,##0", false, 436, nullptr},         // no decimal point
        {"字数値", "C", "#0;-#0.00", false, 436, nullptr},     // a point only in a later section
        {"数値", "0", "#0;-#0.00", false, 0, nullptr},
        {"字数値", "C", nullptr, false, 0, nullptr},           // no mask
        {"数値", "0", "0.00", false, 0, "C 欄に 0 を指定すると"},
        {"数値", "0", "#,##0", false, 0, nullptr},
        {"日付", "A", nullptr, false, 428, nullptr},           // before any character-set advice
        {"時刻", "Z", nullptr, false, 438, nullptr},
        {"日付", "A", "yyyy/mm/dd", false, 0, "日付項目は、文字セット"},
        {"日付", "Z", "yyyy/mm/dd", false, 0, nullptr},
        {"日付", "A", "yyyy/mm/dd", true, 427, nullptr},
        {"時刻", "A", "hh:mm", true, 437, nullptr},
        {"日付", "-", "yyyy/mm/dd", true, 0, nullptr},         // no advice under the variant
        {"日付", "C", "yyyy/mm/dd", true, 427, nullptr},
        {"コード", "0", "0.0", false, 0, nullptr},
        {nullptr, "0", "0.0", false, 0, nullptr},
    };
    for (const ClassTypeCase& c : cases) {
        settings.G_SpecVarnok = c.varnok;
        help.clear();
        const int beeps = sound.beeps();
        const std::string label = std::string(c.type ? c.type : "Null") + " " + c.class_ + " " +
                                  (c.format ? c.format : "Null");
        EXPECT_EQ(code_of(RelCheck_ClassType(ctx, V(c.type), V(c.class_), V(c.format))), c.code) << label;
        if (c.advice) {
            ASSERT_EQ(help.size(), 1u) << label;
            EXPECT_EQ(help[0].text.rfind(c.advice, 0), 0u) << label;
            EXPECT_EQ(help[0].caption, "");
            EXPECT_EQ(sound.beeps() - beeps, 1) << label;
        } else {
            EXPECT_TRUE(help.empty()) << label;
        }
    }
}

TEST_F(RelationRulesTest, CharacterSetZeroAdviceNamesTheBetterSet) {
    RelCheck_ClassType(ctx, V("数値"), V("0"), V("0.00"));
    ASSERT_EQ(help.size(), 1u);
    EXPECT_EQ(help[0].text,
              "C 欄に 0 を指定すると小数点をインプットできなくなりますが、構いませんか？\r\n\r\n"
              "C 欄に C を指定することをお勧めいたします。");
}

TEST_F(RelationRulesTest, LengthAdvisoriesAndTheCustomerVariantsMinimum) {
    const struct {
        Variant l1, l2;
        const char* type;
        bool varnok;
        int code;
        const char* advice;
    } cases[] = {
        {N(10), N(8), "コード", false, 0, "項目長の左欄の方が右欄よりも大きくてもよいですか？"},
        {N(6), N(8), "コード", false, 0, "項目長の左欄の方が右欄よりも小さくてもよいですか？"},
        {N(8), kNull, "コード", false, 0, nullptr},
        {N(1), kNull, "符数", false, 0, nullptr},
        {N(1), kNull, "符数", true, 331, nullptr},
        {N(1), N(4), "符字数", true, 331, nullptr},  // the advisories are never shown under it
        {N(2), kNull, "符数", true, 0, nullptr},
        {N(1), kNull, "数値", true, 0, nullptr},
        {kNull, kNull, "符数", true, 0, nullptr},
    };
    for (const auto& c : cases) {
        settings.G_SpecVarnok = c.varnok;
        help.clear();
        EXPECT_EQ(code_of(RelCheck_Length(ctx, c.l1, c.l2, V(c.type))), c.code);
        if (c.advice) {
            ASSERT_EQ(help.size(), 1u);
            EXPECT_EQ(help[0].text, c.advice);
        } else {
            EXPECT_TRUE(help.empty());
        }
    }
}

TEST_F(RelationRulesTest, DateAndTimeAreAdvisedToBeFixedColumn) {
    EXPECT_EQ(code_of(RelCheck_DateFixed(ctx, V("日付"), V("N"))), 0);
    EXPECT_EQ(code_of(RelCheck_DateFixed(ctx, V("時刻"), V("N"))), 0);
    EXPECT_EQ(code_of(RelCheck_DateFixed(ctx, V("日付"), V("Y"))), 0);
    EXPECT_EQ(code_of(RelCheck_DateFixed(ctx, V("数値"), V("N"))), 0);
    ASSERT_EQ(help.size(), 2u);
    EXPECT_EQ(help[0].text, "日付は固定カラム指定 (F 欄を \"Y\") にすることをお勧めいたします。");
    EXPECT_EQ(help[1].text, "時刻は固定カラム指定 (F 欄を \"Y\") にすることをお勧めいたします。");
    EXPECT_EQ(sound.beeps(), 2);
}

}  // namespace
}  // namespace korvale::shell
