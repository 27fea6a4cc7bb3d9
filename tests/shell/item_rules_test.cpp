/*
 * Feeds values to the rules that check an item's attributes and the head counts, and reads the
 * answer through code_of, where 0 means accepted and another number tells the reason for refusal.
 * Some rules also rewrite the Variant they are handed, so those tests keep it in a local and
 * compare it after the call. Others depend on or change the settings, the pp() state, the item
 * rows and the form's controls, which the fixture supplies. A table of cases runs on one fixture,
 * so what one case stores is still there for the next unless the loop sets it again.
 */
#include <gtest/gtest.h>

#include <string>

#include "shell/item_error_messages.h"
#include "shell/item_rules.h"
#include "shell/summary_table_fixture.h"

namespace korvale::shell {
namespace {

using testing::SummaryTable;
using testing::V;
using testing::code_of;
using vb::Variant;

// Joins the two bases and adds nothing; googletest builds a new object for each TEST_F, so what a
// test stores in the fixture's own members does not reach the next test.
class ItemRulesTest : public ::testing::Test, public SummaryTable {};

// ---- In/out code -------------------------------------------------------------------

struct InOutCase {
    const char* value;
    // Not handed to the rule: it selects HD_TITLE or HD_CUST, and the rule learns the class from
    // the control registered under that name.
    const char* control_class;
    int code;
};

// 0313 on the label breaks two tests, the label's limit to 0 and 1 (253) and the one on the third
// digit (252), and 253 wins. On the text box a 3 is allowed, so 252 is left. 0010 passes the label
// test and still gives 252 for its third digit.
TEST_F(ItemRulesTest, InOutCodeChecksLengthDigitsLabelAndDisplayDigitInThatOrder) {
    control("LB_NAME1", "LABEL");  // not a data item, but a control of that name exists
    control("HD_TITLE", "LABEL");
    control("HD_CUST", "TEXTBOX");
    const InOutCase cases[] = {
        {"0313", "LABEL", 253},    // the label test comes before the display-digit test
        {"0313", "TEXTBOX", 252},
        {"030", "TEXTBOX", 250},
        {" 0003 ", "TEXTBOX", 0},  // blanks around the code are not counted
        {"0403", "TEXTBOX", 251},
        {"0101", "LABEL", 0},
        {"0010", "LABEL", 252},
        {nullptr, "LABEL", 0},     // an empty code is allowed
    };
    for (const InOutCase& c : cases) {
        const char* name = std::string(c.control_class) == "LABEL" ? "TITLE" : "CUST";
        EXPECT_EQ(code_of(BD_InOutM_Check(ctx, V(c.value), V("HD"), V(name))), c.code)
            << (c.value ? c.value : "Null") << " on " << c.control_class;
    }
}

TEST_F(ItemRulesTest, RefusedInOutCodeOnALabelShowsItsMessageInRed) {
    control("HD_TITLE", "LABEL");
    const Variant code = BD_InOutM_Check(ctx, V("0313"), V("HD"), V("TITLE"));
    ASSERT_EQ(code_of(code), 253);
    // The code just returned is what selects the message, so this covers the pairing of 253 with
    // its text and not only the number.
    EXPECT_TRUE(ItemErrMsg(ctx, static_cast<vb::Integer>(code_of(code))).is_empty());
    EXPECT_EQ(message->Caption(),
              " ラベルコントロールは表示専用ですから、0 1 以外の文字を指定できません。");
    // Visual Basic colours keep red in the lowest byte, so 0xFF is pure red.
    EXPECT_EQ(message->ForeColor(), 0xFF);
    EXPECT_EQ(sound.beeps(), 1);
    EXPECT_EQ(lamp, std::vector<int>{1});
}

// ---- Short name ----------------------------------------------------------------------

TEST_F(ItemRulesTest, ShortNameRules) {
    // Rows 0 to 2 are in use. The names are checked as row 2, except where TOTAL is checked
    // against its own row 1.
    pp().LastDe = 3;
    row(0, "HD", "CUST");
    row(1, "BV", "TOTAL");
    control("BD_PRICE", "TEXTBOX");
    control("BV_SUM", "VIRTUALCTRL");
    control("CS_LIST", "COMMANDBUTTON");

    struct Case {
        const char* name;
        // A null kind is still compared with the other rows, as "total" shows with 233; the same
        // name under BD is not.
        const char* kind;
        int row;
        bool recalc;
        int code;
    };
    // AB is two columns wide and refused, while two kanji count double and reach four: the width
    // test counts columns, not characters.
    const Case cases[] = {
        {nullptr, nullptr, 2, false, 230},
        {"1ABC", nullptr, 2, false, 231},
        {"AB", nullptr, 2, false, 232},
        {"漢字", nullptr, 2, false, 0},       // width 4 passes the width test
        {"total", nullptr, 2, false, 233},    // another row's name, whatever the case
        {"TOTAL", "BV", 1, false, 0},         // its own row does not count
        {"TOTAL", "BD", 2, false, 0},         // real controls are named by the form
        {"PRICE", "BV", 2, false, 233},       // a control of the form bears it
        {"SUM", nullptr, 2, false, 0},        // another virtual item's record does not count
        {"LIST", nullptr, 2, false, 0},       // nor does a selection-list button
    };
    for (const Case& c : cases) {
        pp().RecalcMode = c.recalc;
        EXPECT_EQ(code_of(BD_ObjAbbr_Check(ctx, pp(), V(c.name), V(c.kind), static_cast<vb::Integer>(c.row))),
                  c.code)
            << (c.name ? c.name : "Null");
    }
}

// With the setting at 0, eight letters just fit and nine give 234. A recheck lets the nine pass,
// so a long name already in a row is not refused afterwards.
TEST_F(ItemRulesTest, LongShortNameNeedsTheLongNameSettingExceptDuringARecheck) {
    settings.G_LongItemN = "0";
    EXPECT_EQ(code_of(BD_ObjAbbr_Check(ctx, pp(), V("ABCDEFGHI"), V("BD"), 0)), 234);
    EXPECT_EQ(code_of(BD_ObjAbbr_Check(ctx, pp(), V("ABCDEFGH"), V("BD"), 0)), 0);
    pp().RecalcMode = true;
    EXPECT_EQ(code_of(BD_ObjAbbr_Check(ctx, pp(), V("ABCDEFGHI"), V("BD"), 0)), 0);
    // Switched off again so that the last acceptance comes from the setting alone, not from the
    // recheck.
    pp().RecalcMode = false;
    settings.G_LongItemN = "1";
    EXPECT_EQ(code_of(BD_ObjAbbr_Check(ctx, pp(), V("ABCDEFGHI"), V("BD"), 0)), 0);
}

// ---- Data type -------------------------------------------------------------------------

TEST_F(ItemRulesTest, DateAndTimeTypesDependOnTheControlClass) {
    control("BD_AMOUNT", "TEXTBOX");
    control("BD_OK", "COMMANDBUTTON");
    control("HD_KIND", "LISTBOX");
    struct Case {
        const char* type;
        const char* kind;
        const char* name;
        int code;
    };
    // The control is looked up by kind and name. The command button refuses a date with 261 and a
    // time with 262 but takes the other known types, while the text box and the list box take the
    // date or time tried on them. An unknown or Null type gives 260.
    const Case cases[] = {
        {"日付", "BV", "NEWDATE", 0},   // no control found: a date is accepted
        {"時刻", "BV", "NEWDATE", 262}, // ... a time is not
        {"日付", "BD", "AMOUNT", 0},
        {"時刻", "HD", "KIND", 0},
        {"日付", "BD", "OK", 261},
        {"時刻", "BD", "OK", 262},
        {"数値", "BD", "OK", 0},
        {"符字数", "BD", "OK", 0},
        {"numb", "BD", "AMOUNT", 260},
        {nullptr, "BD", "AMOUNT", 260},
    };
    for (const Case& c : cases)
        EXPECT_EQ(code_of(BD_TypeNm_Check(ctx, V(c.type), V(c.kind), V(c.name))), c.code)
            << (c.type ? c.type : "Null") << " " << c.name;
}

// ---- One-character attributes --------------------------------------------------------------

TEST_F(ItemRulesTest, OneCharacterChoicesAreLookedUpAndRewritten) {
    // Tells the loop which rule to call. Being unscoped, the values need no prefix in the table
    // and print as numbers in a failure message.
    enum Rule { AutoEnt, Align, Fixed, Class };
    struct Case {
        Rule rule;
        // Goes into G_Spec before the call. It matters to Align, the one rule here that is handed
        // ctx: under "pqm" C and N pass and M and Q give 420, while "1" still becomes R.
        const char* edition_code;
        const char* in;
        int code;
        const char* out;  // the value after the rule (nullptr: Null)
    };
    // The digits 0 and 1 are shorthand whose letter depends on the rule: 0 becomes M for AutoEnt,
    // L for Align and N for Fixed.
    const Case cases[] = {
        {AutoEnt, "", "0", 0, "M"},     {AutoEnt, "", "1", 0, "A"},   {AutoEnt, "", "M", 0, "M"},
        {AutoEnt, "", "X", 410, "X"},   {AutoEnt, "", nullptr, 410, nullptr},
        {AutoEnt, "", "0M", 410, "0M"},  // one character only
        {Align, "", "0", 0, "L"},       {Align, "", "1", 0, "R"},     {Align, "", "M", 0, "M"},
        {Align, "", "Q", 0, "Q"},       {Align, "", "C", 420, "C"},   {Align, "", "N", 420, "N"},
        {Align, "pqm", "C", 0, "C"},    {Align, "pqm", "N", 0, "N"},  {Align, "pqm", "M", 420, "M"},
        {Align, "pqm", "Q", 420, "Q"},  {Align, "pqm", "1", 0, "R"},
        {Fixed, "", "0", 0, "N"},       {Fixed, "", "1", 0, "Y"},     {Fixed, "", "Y", 0, "Y"},
        {Fixed, "", "A", 430, "A"},
        {Class, "", "M", 0, "M"},       {Class, "", "-", 0, "-"},     {Class, "", "3", 0, "3"},
        {Class, "", "X", 440, "X"},     {Class, "", nullptr, 440, nullptr},
    };
    for (const Case& c : cases) {
        shell.G_Spec = c.edition_code;
        Variant v = V(c.in);
        Variant code;
        switch (c.rule) {
            case AutoEnt: code = BD_AutoEnt_Check(v); break;
            case Align: code = BD_Align_Check(ctx, v); break;
            case Fixed: code = BD_Fixed_Check(v); break;
            case Class: code = BD_Class_Check(v); break;
        }
        EXPECT_EQ(code_of(code), c.code) << c.rule << " " << c.edition_code << " " << (c.in ? c.in : "Null");
        // Checked for refusals too: a refused value must stay as typed, so X is still X after 410.
        EXPECT_EQ(v, V(c.out)) << c.rule << " " << c.edition_code << " " << (c.in ? c.in : "Null");
    }
}

// Forcing is not a refusal: the code stays 0, and the changed value and the beep are the only
// signs of it. F on BD_OK comes back as X with one beep, whereas the unknown letter Z is refused
// with 520, kept, and makes no sound.
TEST_F(ItemRulesTest, PreCheckIsForcedToXForControlsThatCannotTakeIt) {
    control("BD_OK", "COMMANDBUTTON");
    control("BD_QTY", "TEXTBOX");
    control("HD_SEX", "OPTIONBUTTON");
    control("HD_PIC", "PICTUREBOX");
    control("TL_MODE", "COMBOBOX2");
    struct Case {
        const char* in;
        const char* kind;
        const char* name;
        int code;
        const char* out;
        int beeps;
    };
    const Case cases[] = {
        {"F", "BD", "OK", 0, "X", 1},   // a body command button: forced, with a beep
        {"X", "BD", "OK", 0, "X", 0},   // already X: no beep
        {"F", "BD", "QTY", 0, "F", 0},
        {"I", "HD", "SEX", 0, "I", 0},  // option buttons take it in the head
        {"N", "HD", "PIC", 0, "X", 1},
        {"N", "TL", "MODE", 0, "N", 0},
        {"F", "BV", "OK", 0, "F", 0},   // other kinds are never forced
        {"F", nullptr, "OK", 0, "F", 0},
        {"Z", "BD", "QTY", 520, "Z", 0},
        {nullptr, "BD", "QTY", 520, nullptr, 0},
    };
    for (const Case& c : cases) {
        // The beep counter runs on through the table, so each case is judged by the difference.
        const int before = sound.beeps();
        Variant v = V(c.in);
        EXPECT_EQ(code_of(BD_PreCheck_Check(ctx, v, V(c.kind), V(c.name))), c.code) << c.name;
        EXPECT_EQ(v, V(c.out)) << c.name;
        EXPECT_EQ(sound.beeps() - before, c.beeps) << c.name;
    }
}

TEST_F(ItemRulesTest, SelectionListParameterByRowKind) {
    struct Case {
        const char* value;
        const char* kind;
        int code;
    };
    // Null passes for each kind tried. A value needs a BD, HD or TL row, otherwise it gives 461,
    // and there it must also be a known letter, so X gives 460.
    const Case cases[] = {
        {nullptr, nullptr, 0}, {"S", nullptr, 461}, {"S", "BD", 0},     {"K", "HD", 0},
        {"F", "TL", 0},        {"X", "BD", 460},    {nullptr, "BD", 0}, {nullptr, "BV", 0},
        {"S", "BV", 461},
    };
    for (const Case& c : cases)
        EXPECT_EQ(code_of(BD_SlistPrm_Check(V(c.value), V(c.kind))), c.code)
            << (c.value ? c.value : "Null") << " " << (c.kind ? c.kind : "Null");
}

TEST_F(ItemRulesTest, FormatMaskWithSectionsOnlyRefusedUnderTheCustomerVariant) {
    EXPECT_EQ(code_of(BD_FormatCh_Check(ctx, V("#,##0;-#,##0"))), 0);
    EXPECT_EQ(code_of(BD_FormatCh_Check(ctx, V(nullptr))), 0);
    // The same mask that passed above is now refused for its semicolon, which separates the
    // sections; the mask without one still passes.
    settings.G_SpecVarnok = true;
    EXPECT_EQ(code_of(BD_FormatCh_Check(ctx, V("#,##0;-#,##0"))), 451);
    EXPECT_EQ(code_of(BD_FormatCh_Check(ctx, V("#,##0"))), 0);
}

TEST_F(ItemRulesTest, LengthsAndApplicationType) {
    EXPECT_EQ(code_of(BD_Length1_Check(V(nullptr))), 310);
    EXPECT_EQ(code_of(BD_Length1_Check(Variant(8))), 0);

    // The second length is not refused in these cases, only tidied: 8 beside 8 and 0 beside 8
    // become Null, while 6 stays, also when the first length is Null and there is nothing to
    // compare.
    const struct {
        Variant in;
        Variant length1;
        Variant out;
    } lengths[] = {
        {Variant(8), Variant(8), Variant::null()},   // same as the left: empty
        {Variant(0), Variant(8), Variant::null()},
        {Variant(6), Variant(8), Variant(6)},
        {Variant(6), Variant::null(), Variant(6)},
        {Variant::null(), Variant(8), Variant::null()},
    };
    for (const auto& c : lengths) {
        Variant v = c.in;
        EXPECT_EQ(code_of(BD_Length2_Check(v, c.length1)), 0);
        EXPECT_EQ(v, c.out);
    }

    // Both accepted names are twelve columns wide, the first only with its trailing blanks; the
    // bare beginning of a name gives 140.
    EXPECT_EQ(code_of(HD_AppTypeN_Check(V("ﾃﾞｰﾀ更新    "))), 0);
    EXPECT_EQ(code_of(HD_AppTypeN_Check(V("ﾃﾞｰﾀｴﾝﾄﾘ更新"))), 0);
    EXPECT_EQ(code_of(HD_AppTypeN_Check(V("ﾃﾞｰﾀ"))), 140);
    EXPECT_EQ(code_of(HD_AppTypeN_Check(V(nullptr))), 140);
}

// ---- Head counts ---------------------------------------------------------------------------

TEST_F(ItemRulesTest, DataRowCountRangeAndCapacity) {
    // Three columns keep the largest count inside the capacity tested further down: 9998 x 3 =
    // 29994. With 15 columns 9999 rows would be refused.
    G_BdN = 3;
    settings.G_EBodyRows = -1;
    struct Case {
        Variant value;
        int code;
    };
    const Case cases[] = {
        {Variant::null(), 160}, {Variant(0), 160}, {Variant(9999), 0}, {Variant(10000), 161},
    };
    for (const Case& c : cases) {
        Variant v = c.value;
        EXPECT_EQ(code_of(HD_DataC_Check(ctx, v)), c.code);
    }
    // Settings hold the last index, one less than the count. The value is that of the 9999 case,
    // so the refused 10000 after it stored nothing.
    EXPECT_EQ(settings.G_BodyRows, 9998);

    // (rows - 1) x G_BdN + G_EdN x G_EBodyRows + 2 x rows in use may reach 32765.
    G_BdN = 15;
    pp().LastDe = 10;
    Variant at_limit = Variant(2184);  // 2183 x 15 + 20 = 32765
    EXPECT_EQ(code_of(HD_DataC_Check(ctx, at_limit)), 0);
    EXPECT_EQ(settings.G_BodyRows, 2183);
    G_EdN = 1;
    // The sum is now 2183 x 15 + 1 x 1 + 20 = 32766, one above the limit.
    settings.G_EBodyRows = 1;          // one more cell
    Variant over = Variant(2184);
    EXPECT_EQ(code_of(HD_DataC_Check(ctx, over)), 162);
    Variant fewer = Variant(2000);
    EXPECT_EQ(code_of(HD_DataC_Check(ctx, fewer)), 0);
    EXPECT_EQ(settings.G_BodyRows, 1999);
}

TEST_F(ItemRulesTest, FormWithoutBodyControlsTurnsCountsIntoZero) {
    G_BdC = 0;
    Variant rows = Variant(25);
    EXPECT_EQ(code_of(HD_DataC_Check(ctx, rows)), 0);
    EXPECT_EQ(rows, Variant(vb::Integer{0}));
    Variant shown = Variant(8);
    EXPECT_EQ(code_of(HD_BodyC_Check(ctx, shown)), 0);
    EXPECT_EQ(shown, Variant(vb::Integer{0}));
    EXPECT_EQ(settings.G_BodyDspRows, -1);
    // Unlike the other two counts, this one turns into Null and not into 0.
    Variant telegram = Variant(3);
    EXPECT_EQ(code_of(HD_DenbunC_Check(ctx, telegram, Variant(25))), 0);
    EXPECT_TRUE(telegram.is_null());
}

// The cell holds whole rows per block.  Shown rows read from a summary file
// that do not fill the blocks come back from it changed, and the layout the
// analysis made from the file's count no longer holds: the generation must
// analyse the form again before it generates, as it must after an edit.
TEST_F(ItemRulesTest, ShownRowsThatChangeCallForAnotherAnalysis) {
    const struct {
        // Both are last indexes, so 2 and 1 stand for three rows in two blocks.
        vb::Integer dsp, cols;
        int value;
        // Shown rows times blocks, less one: 2 x 2 - 1 = 3 in the first case. The flag is expected
        // just where this differs from dsp.
        vb::Integer new_dsp;
        bool analyse_again;
    } cases[] = {
        {2, 1, 2, 3, true},    // 3 rows in 2 blocks, shown as 2 a block: 4 rows
        {3, 2, 1, 2, true},    // 4 rows in 3 blocks, shown as 1 a block: 3 rows
        {3, 1, 2, 3, false},   // 2 blocks of 2 rows: as read
        {9, 0, 10, 9, false},
        {9, 0, 12, 11, true},  // a new count typed in
    };
    for (const auto& c : cases) {
        settings.G_BodyDspRows = c.dsp;
        settings.G_BodyCols = c.cols;
        // Cleared for each case, since a case that sets it would otherwise hide a missing or a
        // wrong result in the next.
        G_SmrMissing = false;
        Variant shown = Variant(c.value);
        EXPECT_EQ(code_of(HD_BodyC_Check(ctx, shown)), 0);
        EXPECT_EQ(settings.G_BodyDspRows, c.new_dsp);
        EXPECT_EQ(G_SmrMissing, c.analyse_again) << c.dsp << " " << c.cols << " " << c.value;
    }
}

TEST_F(ItemRulesTest, CountsFollowIntoTheExtendedBodyUnderUniScrl) {
    settings.G_UniScrl = "1";
    settings.G_BodyCols = 1;
    Variant rows = Variant(30);
    EXPECT_EQ(code_of(HD_DataC_Check(ctx, rows)), 0);
    EXPECT_EQ(settings.G_BodyRows, 29);
    EXPECT_EQ(settings.G_EBodyRows, 29);
    EXPECT_TRUE(G_SmrMissing);

    Variant shown = Variant(5);
    EXPECT_EQ(code_of(HD_BodyC_Check(ctx, shown)), 0);
    EXPECT_EQ(settings.G_BodyDspRows, 9);  // 2 column blocks of 5 rows
    EXPECT_EQ(settings.G_EBodyDspRows, 9);
    // On a form with body controls an empty shown-row count is refused.
    Variant none = Variant::null();
    EXPECT_EQ(code_of(HD_BodyC_Check(ctx, none)), 150);

    std::string edenbun;
    // Stands in for the screen's extended telegram field and catches the text written to it,
    // right-aligned to four characters.
    ctx.SetEDenbunC = [&](const std::string& text) { edenbun = text; };
    Variant telegram = Variant(12);
    EXPECT_EQ(code_of(HD_DenbunC_Check(ctx, telegram, Variant(30))), 0);
    EXPECT_EQ(settings.G_DenbunRows, 11);
    EXPECT_EQ(settings.G_EDenbunRows, 11);
    EXPECT_EQ(edenbun, "  12");
}

TEST_F(ItemRulesTest, TelegramCountEqualToDataRowsBecomesEmpty) {
    struct Case {
        Variant value;
        Variant data_c;
        bool emptied;
        int rows;  // G_DenbunRows afterwards
    };
    // A count that is equal to the data rows, zero or Null is emptied, and the data rows take its
    // place: 20 gives the index 19. A count of its own is kept, so 7 gives 6, even with no
    // data-row count to compare.
    const Case cases[] = {
        {Variant(20), Variant(20), true, 19},
        {Variant(0), Variant(20), true, 19},
        {Variant::null(), Variant(20), true, 19},
        {Variant(7), Variant(20), false, 6},
        {Variant(7), Variant::null(), false, 6},
    };
    for (const Case& c : cases) {
        Variant v = c.value;
        EXPECT_EQ(code_of(HD_DenbunC_Check(ctx, v, c.data_c)), 0);
        EXPECT_EQ(v.is_null(), c.emptied);
        EXPECT_EQ(settings.G_DenbunRows, c.rows);
    }
}

TEST_F(ItemRulesTest, TelegramCountWithNoDataRowCountLeavesTheTelegramRowsAlone) {
    // A start value that neither count would produce, so an unwanted write would show.
    settings.G_DenbunRows = 4;
    Variant v = Variant::null();
    EXPECT_EQ(code_of(HD_DenbunC_Check(ctx, v, Variant::null())), 0);
    EXPECT_TRUE(v.is_null());
    EXPECT_EQ(settings.G_DenbunRows, 4);
}

}  // namespace
}  // namespace korvale::shell
