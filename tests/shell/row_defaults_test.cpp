/*
 * Checks the routines that fill the other columns of a table row once a name is typed, along with
 * totals over the rows, skip gates of the head fields and one list's contents. The fixture
 * installs the rules in the hook table, and type_name plays the screen's part: it writes the name,
 * calls the hooks in turn and stores each result before the next call. Later routines read cells
 * filled by earlier ones, so that order matters. The routines share ctx and the record pp(), whose
 * De is the current row and whose LastDe is the number of rows in use; a test sets LastDe before
 * typing a name.
 */
#include <gtest/gtest.h>

#include <string>

#include "runtime/screen_record.h"
#include "shell/row_defaults.h"
#include "shell/summary_rule_hooks.h"
#include "shell/summary_table_fixture.h"
#include "vb/display_width.h"

namespace korvale::shell {
namespace {

using testing::SummaryTable;
using testing::V;
using vb::Variant;

// The main screen's library, as far as a typed name goes: after a valid entry
// in BD_ObjAbbr it runs the derived routines of the row in their order and
// stores each result.
class RowDefaultsTest : public ::testing::Test, public SummaryTable {
protected:
    RowDefaultsTest() {
        InstallSummaryRules(hooks, ctx);
    }

    Variant at(int row, BodyColumn column) { return row_value(ctx, static_cast<vb::Integer>(row), column); }
    // Results go back into the cell as text through put, the same way the tests enter their own
    // values.
    void store(int row, BodyColumn column, const Variant& v) { put(row, column, text_of(v)); }

    void type_name(int De, const char* name) {
        // The routines take their row from De, so it is set before any of them is called.
        pp().De = static_cast<vb::Integer>(De);
        put(De, kBD_ObjAbbr, name ? name : "");
        // Read back from the cell, so the routines receive the stored form of the name, not the
        // literal passed in.
        const Variant abbr = at(De, kBD_ObjAbbr);
        store(De, kBD_InOutM, hooks.BD_InOutM_Derived(abbr, at(De, kBD_InOutM)));
        store(De, kBD_Length1, hooks.BD_Length1_Derived(abbr, at(De, kBD_Length1)));
        store(De, kBD_Prefix, hooks.BD_Prefix_Derived(pp(), at(De, kBD_Prefix), abbr, cell(kBD_ObjAbbr, De)));
        // Read again after the store: block number, class, fixed, pre-check, alignment and
        // auto-entry all depend on the kind just derived for the row.
        const Variant prefix = at(De, kBD_Prefix);
        store(De, kBD_SLISTPRM, hooks.BD_SlistPrm_Derived(abbr, at(De, kBD_SLISTPRM)));
        store(De, kBD_TypeNm, hooks.BD_TypeNm_Derived(abbr, at(De, kBD_TypeNm)));
        store(De, kBD_BlockNo, hooks.BlockNoDefault(abbr, prefix, at(De, kBD_BlockNo)));
        store(De, kBD_Class, hooks.BD_Class_Derived(abbr, prefix, at(De, kBD_Class)));
        store(De, kBD_Fixed, hooks.BD_Fixed_Derived(abbr, prefix, at(De, kBD_Fixed)));
        store(De, kBD_PreCheck, hooks.BD_PreCheck_Derived(at(De, kBD_PreCheck), prefix, abbr));
        // Takes the first length as stored above, so it has to run after BD_Length1_Derived.
        store(De, kBD_Length2, hooks.BD_Length2_Derived(abbr, at(De, kBD_Length1), at(De, kBD_Length2)));
        store(De, kBD_Align, hooks.BD_Align_Derived(abbr, prefix, at(De, kBD_Align)));
        store(De, kBD_AutoEnt, hooks.BD_AutoEnt_Derived(abbr, prefix, at(De, kBD_AutoEnt)));
    }

    // A complete row of a real control.
    void full_row(int De, const char* kind, const char* name, const char* block = "1") {
        // Several values differ from the defaults of a virtual item, such as length 6 against 8
        // and alignment R against L, so a test can tell a kept value from a default.
        row(De, kind, name,
            {{kBD_InOutM, "0303"}, {kBD_TypeNm, "数値"}, {kBD_Length1, "6"}, {kBD_AutoEnt, "M"},
             {kBD_Align, "R"}, {kBD_Fixed, "N"}, {kBD_Class, "0"}, {kBD_PreCheck, "F"}, {kBD_BlockNo, block}});
    }
};

TEST_F(RowDefaultsTest, NameTypedBelowABodyRowTakesTheDefaultsOfAVirtualBodyItem) {
    full_row(0, "HD", "CUST", "1");
    full_row(1, "BD", "QTY", "2");
    // Rows 0 to 2 count as in use, which lets row 2 receive defaults.
    pp().LastDe = 3;
    type_name(2, "NOTE");

    // Kind and block number follow the row directly above: BD gives BV, and the block is "2" from
    // row 1, not "1" from row 0.
    const struct {
        BodyColumn column;
        Variant value;
    } expected[] = {
        {kBD_Prefix, V("BV")},  {kBD_InOutM, V("0000")}, {kBD_TypeNm, V("コード")},
        {kBD_Length2, Variant::null()}, {kBD_AutoEnt, V("A")},  {kBD_Align, V("L")},
        {kBD_Fixed, V("N")},    {kBD_Class, V("A")},     {kBD_PreCheck, V("N")},
        {kBD_BlockNo, V("2")},  {kBD_SLISTPRM, Variant::null()},
    };
    for (const auto& e : expected) EXPECT_EQ(at(2, e.column), e.value) << e.column;
    // Compared as a number, because the length was stored as text.
    EXPECT_EQ(vb::CInt(at(2, kBD_Length1)), 8);
    // The name of a virtual row stays typeable in every mode but display.
    EXPECT_EQ(runtime::QN_CurrentInOut(cell(kBD_ObjAbbr, 2).InOutMode), runtime::QN_PackInOut(0, 0, 0, 3));
}

TEST_F(RowDefaultsTest, FirstRowOfAnEmptyTableIsAVirtualHeadItemAndReadsNothingAboveIt) {
    put_head(kHD_DenbunC, "7");  // the cell a row "-1" would reach for its block number
    pp().LastDe = 1;
    // With no row above, the kind falls back to HV and the block number stays null instead of
    // picking up the "7".
    type_name(0, "TITLE");
    EXPECT_EQ(at(0, kBD_Prefix), V("HV"));
    EXPECT_TRUE(at(0, kBD_BlockNo).is_null());
    EXPECT_EQ(at(0, kBD_TypeNm), V("コード"));
}

TEST_F(RowDefaultsTest, NameTypedIntoARowOutsideTheRowsInUseGetsNothing) {
    full_row(0, "BD", "QTY");
    // Only row 0 is in use, so row 1 gets nothing even though a complete body row stands above it.
    pp().LastDe = 1;
    type_name(1, "NOTE");
    EXPECT_TRUE(at(1, kBD_Prefix).is_null());
    EXPECT_TRUE(at(1, kBD_TypeNm).is_null());
    EXPECT_TRUE(at(1, kBD_BlockNo).is_null());
}

TEST_F(RowDefaultsTest, ErasingANameEmptiesTheLastRowAndKeepsARowInTheMiddle) {
    full_row(0, "HV", "AAA");
    full_row(1, "HV", "BBB");
    full_row(2, "HV", "CCC");
    pp().LastDe = 3;
    // Row 1 is not the last of three, so losing its name leaves its other columns as they were.
    type_name(1, nullptr);
    EXPECT_EQ(at(1, kBD_TypeNm), V("数値"));
    EXPECT_EQ(at(1, kBD_Prefix), V("HV"));
    EXPECT_EQ(at(1, kBD_BlockNo), V("1"));
    // Row 2 equals LastDe - 1, the last row in use, so its other columns are emptied as well.
    type_name(2, nullptr);
    for (BodyColumn c : {kBD_Prefix, kBD_InOutM, kBD_TypeNm, kBD_Length1, kBD_AutoEnt, kBD_Align, kBD_Fixed,
                         kBD_Class, kBD_PreCheck, kBD_BlockNo})
        EXPECT_TRUE(at(2, c).is_null()) << c;
}

TEST_F(RowDefaultsTest, KindOfANewRowFollowsThePartOfTheRowAbove) {
    // Each part maps to its virtual kind, whether the row above is real or virtual; an unknown or
    // empty kind above yields null.
    const struct {
        const char* above;
        const char* kind;
    } cases[] = {{"HD", "HV"}, {"HV", "HV"}, {"BD", "BV"}, {"BV", "BV"}, {"ED", "EV"},
                 {"EV", "EV"}, {"TL", "TV"}, {"TV", "TV"}, {"XX", nullptr}, {"", nullptr}};
    // Two rows in use with row 1 current make row 0 the row above, which the loop rewrites for
    // each case.
    pp().LastDe = 2;
    pp().De = 1;
    for (const auto& c : cases) {
        put(0, kBD_Prefix, c.above);
        EXPECT_EQ(BD_Prefix_Derived(ctx, pp(), Variant::null(), V("NEW"), cell(kBD_ObjAbbr, 1)), V(c.kind))
            << c.above;
    }
    // Row 0 is empty after the last case, so the result can only be the kind the row already had:
    // an existing kind is kept.
    EXPECT_EQ(BD_Prefix_Derived(ctx, pp(), V("BD"), V("NEW"), cell(kBD_ObjAbbr, 1)), V("BD"));
}

TEST_F(RowDefaultsTest, RealControlRowsShowTheirNameWithoutStoppingThere) {
    pp().Mode = 4;
    full_row(0, "BD", "QTY");
    full_row(1, "BV", "SUM");
    pp().LastDe = 2;
    pp().De = 0;
    // Called for its effect on the name cell and its control; the returned kind is not needed. De
    // has to name the same row as the cell passed in.
    BD_Prefix_Derived(ctx, pp(), V("BD"), V("QTY"), cell(kBD_ObjAbbr, 0));
    pp().De = 1;
    BD_Prefix_Derived(ctx, pp(), V("BV"), V("SUM"), cell(kBD_ObjAbbr, 1));
    EXPECT_EQ(runtime::QN_CurrentInOut(cell(kBD_ObjAbbr, 0).InOutMode), runtime::QN_PackInOut(0, 0, 0, 1));
    // The real BD row loses its tab stop, while the virtual BV row keeps it because its name can
    // still be edited.
    EXPECT_FALSE(form.control("BD_ObjAbbr", 0).TabStop());
    EXPECT_TRUE(form.control("BD_ObjAbbr", 1).TabStop());
}

TEST_F(RowDefaultsTest, RecordLengthSumsTheStorageLengthsOfTheRowsInUse) {
    row(0, "HV", "AAA");
    row(1, "HV", "BBB");
    pp().LastDe = 2;
    // Neither row has a length yet, and the total is null, not 0.
    EXPECT_TRUE(hooks.TL_RecordL_Derived(pp(), Variant(), Variant(), Variant(), Variant()).is_null());
    put(0, kBD_Length1, "8");
    put(1, kBD_Length1, "10");
    put(1, kBD_Class, "M");  // double-byte text counts half its display length
    // Row 0 adds 8 and row 1 adds 10 / 2 = 5, giving 13.
    EXPECT_EQ(vb::CLng(TL_RecordL_Derived(ctx)), 13);
    // Row 1 keeps its length but drops out of use, leaving only the 8 of row 0.
    pp().LastDe = 1;
    EXPECT_EQ(vb::CLng(TL_RecordL_Derived(ctx)), 8);
}

TEST_F(RowDefaultsTest, HighestBlockNumberComparesAsText) {
    pp().LastDe = 4;
    // Without any block number in the rows the result is the text "0", not null.
    EXPECT_EQ(hooks.TV_MaxBlock_Derived(Variant()), V("0"));
    put(0, kBD_BlockNo, "3");
    put(1, kBD_BlockNo, "A");
    put(2, kBD_BlockNo, "9");
    // Letters sort after digits as text, so "A" ranks above "9" and "3".
    EXPECT_EQ(hooks.TV_MaxBlock_Derived(Variant()), V("A"));
    put(5, kBD_BlockNo, "Z");  // beyond the rows in use
    EXPECT_EQ(TV_MaxBlock_Derived(ctx), V("A"));
}

TEST_F(RowDefaultsTest, TelegramRowsFollowTheDataRows) {
    settings.G_UniScrl = "1";
    EXPECT_TRUE(HD_DenbunC_Derived(ctx, Variant::null(), Variant(5)).is_null());
    // The result is null as there is no current value, but the row settings are still worked out:
    // 20 gives 19, one less.
    EXPECT_TRUE(HD_DenbunC_Derived(ctx, Variant(20), Variant::null()).is_null());
    EXPECT_EQ(settings.G_DenbunRows, 19);
    EXPECT_EQ(settings.G_EDenbunRows, 19);
    // A current value of 20 exceeds the 19 rows available and is emptied, while 5 fits and is
    // kept.
    EXPECT_TRUE(HD_DenbunC_Derived(ctx, Variant(20), Variant(20)).is_null());
    EXPECT_EQ(HD_DenbunC_Derived(ctx, Variant(20), Variant(5)), Variant(5));
}

TEST_F(RowDefaultsTest, SkipGatesOfTheHeadCounts) {
    struct Case {
        bool just_selected;
        vb::Integer bdc;
        bool app, data, denbun, body;
    };
    // The application type gate needs at least one item; the check after the loop shows it open
    // when there are none.
    items.G_Item.push_back("000");
    // A true result means the field is skipped. Just after selection all four are skipped;
    // otherwise a body count of 4 skips none, and a count of 0 skips all but the application type.
    const Case cases[] = {
        {true, 4, true, true, true, true},
        {false, 4, false, false, false, false},
        {false, 0, false, true, true, true},
    };
    for (const Case& c : cases) {
        G_JustSelected = c.just_selected;
        G_BdC = c.bdc;
        EXPECT_EQ(HD_AppTypeN_Skip(ctx), c.app);
        EXPECT_EQ(HD_DataC_Skip(ctx), c.data);
        EXPECT_EQ(HD_DenbunC_Skip(ctx), c.denbun);
        // Asked last because this gate can clear G_JustSelected, which the others read.
        EXPECT_EQ(HD_BodyC_Skip(ctx), c.body);
    }
    items.G_Item.clear();
    G_JustSelected = true;
    EXPECT_FALSE(HD_AppTypeN_Skip(ctx));  // a form without items
}

TEST_F(RowDefaultsTest, BodyCountGateEndsTheStartPositionOnlyForVisualBasic4) {
    G_JustSelected = true;
    EXPECT_TRUE(HD_BodyC_Skip(ctx));
    // The flag survives the first call, so the second starts from the same state and differs only
    // in the version.
    EXPECT_TRUE(G_JustSelected);
    shell.G_VbVer = "4";
    EXPECT_TRUE(HD_BodyC_Skip(ctx));
    // The gate still answered true in the call that cleared the flag, so the change shows only in
    // later calls.
    EXPECT_FALSE(G_JustSelected);
}

TEST_F(RowDefaultsTest, KindColumnTurnsUpAndDownMovesSideways) {
    // Direction 3 becomes 1 and 4 becomes 2, while 1 and 2 stay as they are and 0 is treated like
    // 1.
    const struct {
        vb::Integer in, out;
    } cases[] = {{0, 1}, {1, 1}, {2, 2}, {3, 1}, {4, 2}};
    for (const auto& c : cases) {
        pp().CursorDirection = c.in;
        // The gate reports a skip in every case and leaves the new direction in pp() for the
        // caller to follow.
        EXPECT_TRUE(BD_Prefix_Skip(pp()));
        EXPECT_EQ(pp().CursorDirection, c.out) << c.in;
    }
}

TEST_F(RowDefaultsTest, ApplicationTypeListHasFourEntriesTwelveColumnsWide) {
    platform::Control& list = form.control("HD_AppTypeN");
    // An entry left from before must go: the count below is 4, not 5.
    list.AddItem("old");
    HD_AppTypeN_ListInit(ctx, list);
    ASSERT_EQ(list.ListCount(), 4);
    EXPECT_EQ(list.List(0), "ﾃﾞｰﾀｴﾝﾄﾘ    ");
    EXPECT_EQ(list.List(1), "ﾃﾞｰﾀｴﾝﾄﾘ更新");
    // Width counts half-width kana as one column and kanji as two: the first entry is 8 + 4
    // spaces, the second 8 + 2 × 2, both 12.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(vb::LenWid(list.List(i)), 12) << i;
    // Filling the list also sets the flag that the skip gates read.
    EXPECT_TRUE(G_JustSelected);
}

}  // namespace
}  // namespace korvale::shell
