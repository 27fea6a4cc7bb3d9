// The derivation order of a form: the walks over the derivation pairs and the
// derivation blocks, relation-check calls and furigana code they print.
#include "generate/routines/derivation_calls.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "analysis/item_table.h"
#include "generate/routines/routine_fixture.h"
#include "vb/errors.h"

namespace korvale::generate::routines::testing {
namespace {

using Lines = std::vector<std::string>;

// Fills the analysis data with small pair lists, runs the generator and compares the Basic lines
// it prints and the messages it shows. Tests that use the walks directly keep a fixed sequence:
// store the pairs, clear the marks, mark what the item reaches, then print from the marks.
// GenRecalcCall and GenRelCheckCall are called without these steps. Output, messages and settings
// last for the whole of a test, so the table loops reset what their next case depends on.
class DerivationCallsTest : public RoutineTest {
protected:
    // The item has a Derived routine with the parameters (each followed by ",").
    void derived(const std::string& short_name, const std::string& params) {
        // Record and flag belong together: the record supplies the parameters of the printed call,
        // and InternalErrors expects 920 for an item target that has no flag.
        add_routine(short_name, "Derived", params, short_name + "_Derived");
        set_flag(short_name, analysis::kFlagDerived);
    }
    void derived_c(const std::string& short_name, const std::string& params) {
        // A DerivedC target differs in mode "C", where its call is printed behind "If Not
        // Wk_Equal".
        add_routine(short_name, "DerivedC", params, short_name + "_DerivedC");
        set_flag(short_name, analysis::kFlagDerivedC);
    }
    void furigana(const std::string& short_name, const std::string& params) {
        add_routine(short_name, "Furigana", params, short_name + "_Furigana");
        set_flag(short_name, analysis::kFlagFurigana);
    }
    // Replaces the whole list. G_DervSrc holds one mark per pair, so marks made for an earlier
    // list do not fit the new one and DerivedMarkClear has to come before a direct walk.
    void pairs(Lines list) { a.derivations.G_Derv = std::move(list); }

    // The internal error that the call raises (0 for none).
    template <typename F>
    int internal_error(F f) {
        // Catches vb::SystemError only. Another exception leaves the helper and fails the test
        // instead of being taken for 0.
        try {
            f();
        } catch (const vb::SystemError& e) {
            return e.number();
        }
        return 0;
    }
};

// Two chains from a menu entry meet in one head item.
TEST_F(DerivationCallsTest, MenuEntryStartsTheHeadDerivationsInDependencyOrder) {
    // The form is renamed before anything is printed, because the output carries its names:
    // PP_Order and QN_Derived_Order_ in place of the Sample names in the other tests.
    a.form.G_FormName = "FR_Order";
    a.form.G_FormBase = "Order";
    a.form.G_FormRef = "FR_Order";
    a.form.G_Sfx = a.form.G_RtnSfx = "_Order";
    a.form.G_ItemSfx = "_Order_";
    set_lib("bas");
    add_item({"HD_Bbb", 4, "TEXTBOX", "数値"});
    add_item({"HD_Ccc", 5, "TEXTBOX", "数値"});
    add_item({"HD_Ddd", 6, "TEXTBOX", "数値"});
    add_control("MN_Calc", "MENU");
    // The parameters decide the argument list. Calc, the menu entry that starts the derivation, is
    // passed as 0; Bbb and Ccc are ordinary items and add no argument, which leaves () for HD_Ddd.
    derived("Bbb", "Calc,");
    derived("Ccc", "Calc,");
    derived("Ddd", "Bbb,Ccc,");
    // The pairs into HD_Ddd come first in the list, yet it is printed last: HD_Bbb and HD_Ccc are
    // one step from the menu entry, HD_Ddd is two. Its DerivedFrom names HD_Ccc, the later of its
    // two derivers. Targets reached straight from the origin get no DerivedFrom line.
    pairs({"HD_Bbb,HD_Ddd", "HD_Ccc,HD_Ddd", "MN_Calc,HD_Bbb", "MN_Calc,HD_Ccc"});

    EXPECT_TRUE(GenRecalcCall(ctx, "MN_Calc", ""));
    EXPECT_EQ(lines(), (Lines{"   PP_Order.DerivedOrigin = \"MN_CALC\"", "   Call QN_Derived_Order_HD_Bbb(0)",
                              "   Call QN_Derived_Order_HD_Ccc(0)", "   PP_Order.DerivedFrom = \"HD_Ccc\"",
                              "   Call QN_Derived_Order_HD_Ddd()"}));
    EXPECT_TRUE(boxes().empty());
}

TEST_F(DerivationCallsTest, RecalcCallOfAControl) {
    // Save is passed as 0, or as Index when the procedure has that parameter. PP becomes
    // PP_Sample, and Code adds no argument, so TL_Total is called with ().
    derived("Name", "Save,PP,");
    derived("Total", "Code,");
    derived("Amount", "Save,");
    derived("Memo", "Save,");
    // Head and tail targets are called directly, while detail targets go through QN_RecalcBd or
    // QN_RecalcEd, whether the control derives them itself or by way of HD_Name. In these cases
    // DerivedOrigin is emptied before such a call when no fixed target was called first; otherwise
    // the upper-case name of the control stays in place.
    struct Case {
        const char* what;
        Lines pairs;
        const char* item;
        const char* params;
        bool result;
        Lines want;
    } cases[] = {
        {"a control that starts no derivation", {"HD_Code,HD_Name"}, "CM_Save", "", false, {}},
        {"a command whose only target is a body item",
         {"CM_Save,BD_Amount"},
         "CM_Save",
         "",
         true,
         {"   PP_Sample.DerivedOrigin = \"\"", "   Call QN_RecalcBd_Sample"}},
        {"targets in both detail parts: the origin emptied before each call",
         {"CM_Save,BD_Amount", "CM_Save,ED_Memo"},
         "CM_Save",
         "",
         true,
         {"   PP_Sample.DerivedOrigin = \"\"", "   Call QN_RecalcBd_Sample", "   PP_Sample.DerivedOrigin = \"\"",
          "   Call QN_RecalcEd_Sample"}},
        {"a head target and a body target",
         {"CM_Save,BD_Amount", "CM_Save,HD_Name"},
         "CM_Save",
         "",
         true,
         {"   PP_Sample.DerivedOrigin = \"CM_SAVE\"", "   Call QN_Derived_Sample_HD_Name(0, PP_Sample)",
          "   Call QN_RecalcBd_Sample"}},
        {"a procedure with an Index parameter passes it for the own command",
         {"CM_Save,HD_Name"},
         "cm_save",
         "Index As Integer",
         true,
         {"   PP_Sample.DerivedOrigin = \"CM_SAVE\"", "   Call QN_Derived_Sample_HD_Name(Index, PP_Sample)"}},
        {"a head target that leads on to the body",
         {"CM_Save,HD_Name", "HD_Name,BD_Amount"},
         "CM_Save",
         "",
         true,
         {"   PP_Sample.DerivedOrigin = \"CM_SAVE\"", "   Call QN_Derived_Sample_HD_Name(0, PP_Sample)",
          "   Call QN_RecalcBd_Sample"}},
        {"a chain of fixed targets, the tail last",
         {"CM_Save,HD_Name", "HD_Name,TL_Total"},
         "CM_Save",
         "",
         true,
         {"   PP_Sample.DerivedOrigin = \"CM_SAVE\"", "   Call QN_Derived_Sample_HD_Name(0, PP_Sample)",
          "   PP_Sample.DerivedFrom = \"HD_Name\"", "   Call QN_Derived_Sample_TL_Total()"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clear_output();
        pairs(c.pairs);
        // The result tells whether the control starts a derivation: in the first case the only
        // pair starts at HD_Code, so CM_Save gets false and no lines.
        EXPECT_EQ(GenRecalcCall(ctx, c.item, c.params), c.result);
        EXPECT_EQ(lines(), c.want);
    }
}

TEST_F(DerivationCallsTest, BlockModesGuardsAndArguments) {
    // The 10 given here returns below as the index in CP_Sample(10).
    add_item({"HV_Extra", 10, "", "数値"});
    // Save does not start this derivation, so it is passed as -1 and not as 0. Code adds nothing
    // and PP gives PP_Sample, which turns three parameters into (PP_Sample, -1).
    derived("Total", "Code,PP,Save,");
    derived_c("Sum", "Code,Print,");
    derived("Extra", "Code,");
    pairs({"HD_Code,TL_Total"});
    // Mode "W" guards the call with Pm_Px, and the edition "pqm" adds the SuppressMultiTlDerived
    // test for this tail target. Mode "T" prints the bare call even under that edition. Mode "C"
    // copies the current value and status to ExVal and ExStatus ahead of the call, so they hold
    // the state before the derivation.
    struct Case {
        const char* mode;
        const char* edition;
        Lines want;
    } cases[] = {
        {"W", "", {"   PP_Sample.DerivedOrigin = \"HD_CODE\"", "   If Pm_Px >= 0 Then Call QN_Derived_Sample_TL_Total(PP_Sample, -1)"}},
        {"W",
         "pqm",
         {"   PP_Sample.DerivedOrigin = \"HD_CODE\"",
          "   If Pm_Px >= 0 And Not PP_Sample.SuppressMultiTlDerived Then Call QN_Derived_Sample_TL_Total(PP_Sample, -1)"}},
        {"T",
         "pqm",
         {"            PP_Sample.DerivedOrigin = \"HD_CODE\"", "            Call QN_Derived_Sample_TL_Total(PP_Sample, -1)"}},
        {"C",
         "",
         {"            PP_Sample.DerivedOrigin = \"HD_CODE\"",
          "            CP_Sample(77).ExVal = CP_Sample(77).CuVal 'Total",
          "            CP_Sample(77).ExStatus = CP_Sample(77).StatusC",
          "            Call QN_Derived_Sample_TL_Total(PP_Sample, -1)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.edition);
        clear_output();
        msg.shell.G_Spec = c.edition;
        // The order of these three calls matters: the first drops the marks of the case before,
        // the second marks the pairs that HD_Code reaches, and the third prints from those marks.
        DerivedMarkClear(ctx);
        ASSERT_TRUE(DerivedCheckFun(ctx, "HD_Code"));
        GenDerivedSub(ctx, "HD_Code", c.mode);
        EXPECT_EQ(lines(), c.want);
    }

    // Mode "C": a DerivedC target is called only when the value changed; the
    // saving lines follow each target's part, the form has none.
    msg.shell.G_Spec = "";
    // Five targets, one step from BD_Qty, keep the order of the pairs. Detail controls are indexed
    // by row: with PP_Sample.De = 2, BD_Amount is 14 + 5 * 2 = 24 and ED_Memo is 62 + 3 * 2 = 68.
    // The saving lines are all printed before the first call, so no routine runs between two of
    // them.
    pairs({"BD_Qty,BD_Amount", "BD_Qty,ED_Memo", "BD_Qty,FR_Sample", "BD_Qty,HV_Extra", "BD_Qty,TV_Sum"});
    // A lone comma is an empty parameter list and prints ().
    derived("Amount", ",");
    derived("Memo", ",");
    // The form gets a routine but no flag, unlike the items, and FR_Sample is still accepted as a
    // target.
    add_routine("Sample", "Derived", "PP,", "Sample_Derived");
    clear_output();
    DerivedMarkClear(ctx);
    ASSERT_TRUE(DerivedCheckFun(ctx, "BD_Qty"));
    GenDerivedSub(ctx, "BD_Qty", "C");
    EXPECT_EQ(lines(), (Lines{"            PP_Sample.DerivedOrigin = \"BD_QTY\"",
                              "            CP_Sample(14 + 5 * PP_Sample.De).ExVal = CP_Sample(14 + 5 * PP_Sample.De).CuVal 'Amount",
                              "            CP_Sample(14 + 5 * PP_Sample.De).ExStatus = CP_Sample(14 + 5 * PP_Sample.De).StatusC",
                              "            CP_Sample(62 + 3 * PP_Sample.De).ExVal = CP_Sample(62 + 3 * PP_Sample.De).CuVal 'Memo",
                              "            CP_Sample(62 + 3 * PP_Sample.De).ExStatus = CP_Sample(62 + 3 * PP_Sample.De).StatusC",
                              "            CP_Sample(10).ExVal = CP_Sample(10).CuVal 'Extra",
                              "            CP_Sample(10).ExStatus = CP_Sample(10).StatusC",
                              "            CP_Sample(78).ExVal = CP_Sample(78).CuVal 'Sum",
                              "            CP_Sample(78).ExStatus = CP_Sample(78).StatusC",
                              "            Call QN_Derived_Sample_BD_Amount()",
                              "            Call QN_Derived_Sample_ED_Memo()",
                              "            Call QN_Derived_Sample_FR_Sample(PP_Sample)",
                              "            Call QN_Derived_Sample_HV_Extra()",
                              "            If Not Wk_Equal Then Call QN_Derived_Sample_TV_Sum(-1)"}));
}

// Levels decide the order; equal levels keep the order the swaps leave, and
// DerivedFrom names the nearest earlier target that derives each one.
TEST_F(DerivationCallsTest, LevelOrderAndDerivedFromLines) {
    for (const char* s : {"Code", "Flag", "Kind", "Total", "Sum"}) derived(s, "PP,");
    // Counted from HD_Name, HD_Code and TL_Total are at level 1, HD_Flag and HD_Kind at level 2.
    // HD_Flag is a direct target as well, but the longer way through TL_Total decides, because it
    // has to be derived after TL_Total.
    pairs({"HD_Code,HD_Kind", "HD_Name,HD_Code", "HD_Name,HD_Flag", "HD_Name,TL_Total", "TL_Total,HD_Flag"});
    DerivedMarkClear(ctx);
    ASSERT_TRUE(DerivedCheckFun(ctx, "HD_Name"));
    GenDerivedSub(ctx, "HD_Name", "T");
    EXPECT_EQ(lines(), (Lines{"            PP_Sample.DerivedOrigin = \"HD_NAME\"",
                              "            Call QN_Derived_Sample_HD_Code(PP_Sample)",
                              "            Call QN_Derived_Sample_TL_Total(PP_Sample)",
                              "            PP_Sample.DerivedFrom = \"TL_Total\"",
                              "            Call QN_Derived_Sample_HD_Flag(PP_Sample)",
                              "            PP_Sample.DerivedFrom = \"HD_Code\"",
                              "            Call QN_Derived_Sample_HD_Kind(PP_Sample)"}));
    // HD_Flag is reached by two pairs and counted once: five pairs give four targets.
    EXPECT_EQ(ctx.g.G_DervTgtC, 4);

    // A diamond below the first target: two targets derived by the same one
    // share its DerivedFrom line, the last names the nearer of its two
    // derivers (the swaps of level 1 have put HD_Kind before HD_Flag).
    clear_output();
    // The levels are 1 for HD_Code, 2 for HD_Kind and HD_Flag, and 3 for TL_Total. HD_Flag ends up
    // directly before TL_Total and is therefore the one its DerivedFrom names.
    pairs({"HD_Code,HD_Flag", "HD_Code,HD_Kind", "HD_Flag,TL_Total", "HD_Kind,TL_Total", "HD_Name,HD_Code"});
    DerivedMarkClear(ctx);
    // The origin is matched without regard to case and printed in upper case.
    ASSERT_TRUE(DerivedCheckFun(ctx, "hd_name"));
    GenDerivedSub(ctx, "hd_name", "B");
    EXPECT_EQ(lines(), (Lines{"   PP_Sample.DerivedOrigin = \"HD_NAME\"",
                              "   Call QN_Derived_Sample_HD_Code(PP_Sample)",
                              "   PP_Sample.DerivedFrom = \"HD_Code\"",
                              "   Call QN_Derived_Sample_HD_Kind(PP_Sample)",
                              "   Call QN_Derived_Sample_HD_Flag(PP_Sample)",
                              "   PP_Sample.DerivedFrom = \"HD_Flag\"",
                              "   Call QN_Derived_Sample_TL_Total(PP_Sample)"}));
}

TEST_F(DerivationCallsTest, WalksFollowTheReachRule) {
    derived("Total", "Qty,");
    derived("Qty", "Code,");
    derived("Amount", "Qty,");
    // From a head item a pair into the body is neither marked nor followed.
    pairs({"BD_Qty,TL_Total", "HD_Code,BD_Qty"});
    DerivedMarkClear(ctx);
    EXPECT_FALSE(DerivedCheckFun(ctx, "HD_Code"));
    // There is one entry per pair, 0 for unmarked. As HD_Code,BD_Qty is not taken, BD_Qty,TL_Total
    // behind it cannot be reached either.
    EXPECT_EQ(ctx.g.G_DervSrc, (std::vector<vb::Integer>{0, 0}));
    EXPECT_FALSE(GenRelCheckCall(ctx, "HD_Code", "W"));
    EXPECT_TRUE(lines().empty());

    // From a body item every pair is followed, into the tail as well.
    pairs({"BD_Amount,TL_Total", "BD_Qty,BD_Amount", "HD_Code,TL_Total"});
    DerivedMarkClear(ctx);
    EXPECT_TRUE(DerivedCheckFun(ctx, "BD_Qty"));
    // A marked pair holds -1. The walk takes pair 1 (BD_Qty,BD_Amount) and from there pair 0
    // (BD_Amount,TL_Total), so the order of the list does not limit what is reached. Pair 2 starts
    // at HD_Code and stays 0.
    EXPECT_EQ(ctx.g.G_DervSrc, (std::vector<vb::Integer>{-1, -1, 0}));
    // The path search uses marked pairs only: BD_Qty gets to TL_Total by way of BD_Amount, whereas
    // the direct pair from HD_Code does not count.
    EXPECT_TRUE(DerivedPathFun(ctx, "BD_Qty", "TL_Total", 3));
    EXPECT_FALSE(DerivedPathFun(ctx, "HD_Code", "TL_Total", 3));  // unmarked
    // The depth counter is back at 0 after a search that succeeds and one that fails, so neither
    // leaves a level behind for the next search.
    EXPECT_EQ(ctx.g.G_DervPathDepth, 0);

    // An item that starts no pair marks nothing.
    DerivedMarkClear(ctx);
    // The list names TL_Total as a target only, and being derived gives an item nothing to start.
    EXPECT_FALSE(DerivedCheckFun(ctx, "TL_Total"));
}

// A derivation between the body and the extended body while they scroll
// separately is refused once per pair and no call is written for it.
TEST_F(DerivationCallsTest, CrossDerivationBetweenDetailPartsIsRefused) {
    derived("Memo", "Qty,");
    derived("Amount", "Qty,");
    derived("Tax", "Memo,");
    // BV_Tax hangs on ED_Memo. When the step to ED_Memo is refused, the walk ends there: BV_Tax
    // gets no call, and its own pair brings no second message. With G_UniScrl "1" both steps go
    // through.
    pairs({"BD_Qty,BD_Amount", "BD_Qty,ED_Memo", "ED_Memo,BV_Tax"});
    // In the last case the only pair from ED_Memo is refused, and then even the DerivedOrigin line
    // is left out.
    struct Case {
        const char* uni;
        const char* item;
        Lines want;
        Lines messages;
    } cases[] = {
        {"0",
         "BD_Qty",
         {"            PP_Sample.DerivedOrigin = \"BD_QTY\"", "            Call QN_Derived_Sample_BD_Amount()"},
         {"BD_Qty から ED_Memo への派生は、処理できません。"}},
        {"1",
         "BD_Qty",
         {"            PP_Sample.DerivedOrigin = \"BD_QTY\"", "            Call QN_Derived_Sample_BD_Amount()",
          "            Call QN_Derived_Sample_ED_Memo()", "            PP_Sample.DerivedFrom = \"ED_Memo\"",
          "            Call QN_Derived_Sample_BV_Tax()"},
         {}},
        {"0", "ED_Memo", {}, {"ED_Memo から BV_Tax への派生は、処理できません。"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.item) + " UniScrl " + c.uni);
        clear_output();
        // Shown messages add up like the output lines; without this the comparison below would
        // also see those of the case before.
        msg.box.clear_shown();
        a.settings.G_UniScrl = c.uni;
        // False even where derivation calls are printed: the result tells about relation-check
        // calls, and mode "T" writes none.
        EXPECT_FALSE(GenRelCheckCall(ctx, c.item, "T"));
        EXPECT_EQ(lines(), c.want);
        EXPECT_EQ(boxes(), c.messages);
    }
}

TEST_F(DerivationCallsTest, TargetListsGrowInStepsOfFifty) {
    Lines list;
    for (int i = 0; i < 60; ++i) {
        // T00 to T59 take three characters and the end mark, which fit into the eight bytes.
        char name[8];
        std::snprintf(name, sizeof name, "T%02d", i);
        const std::string item = std::string("HV_") + name;
        // The numbers run from 20 to 79, so no two of the new items share one.
        a.items.G_Item.push_back(analysis::ItemEntryMake(20 + i, "    ", item));
        add_control(item, "");
        derived(name, "PP,");
        list.push_back("HD_Code," + item);
    }
    pairs(list);
    DerivedMarkClear(ctx);
    ASSERT_TRUE(DerivedCheckFun(ctx, "HD_Code"));
    GenDerivedSub(ctx, "HD_Code", "W");
    EXPECT_EQ(ctx.g.G_DervTgtC, 60);
    // Sixty targets pass the first limit of 50, and one more step of 50 gives room for 100. Count
    // and capacity now differ by 40 places, which must not show up as printed lines.
    EXPECT_EQ(ctx.g.G_DervTgtCap, 100);
    const Lines got = lines();
    // One DerivedOrigin line and 60 calls. The assertion ends the test before the loop could index
    // past the end, and the + 1 in the loop skips the origin line.
    ASSERT_EQ(got.size(), 61u);
    // The targets are all one step from HD_Code, so they keep the order of the pairs, T00 to T59.
    for (int i = 0; i < 60; ++i) {
        char want[80];
        std::snprintf(want, sizeof want, "   If Pm_Px >= 0 Then Call QN_Derived_Sample_HV_T%02d(PP_Sample)", i);
        EXPECT_EQ(got[static_cast<std::size_t>(i) + 1], want);
    }
}

TEST_F(DerivationCallsTest, RecalculationBodyOrdersByDependency) {
    derived("Name", "PP,");
    // The -1 in the expected TL_Total call comes from this parameter, since no command starts the
    // block.
    derived("Total", "Save,");
    derived("Code", "Name,");
    // Marked from TV_Sum: TL_Total is picked up first but derived from HD_Name.
    pairs({"HD_Name,HD_Code", "HD_Name,TL_Total", "TV_Sum,HD_Name"});
    // GenDerived is given no origin and prints no DerivedOrigin line. HD_Name comes first without
    // a DerivedFrom line, and the two targets behind it share one. The edition "pqm" guards the
    // tail call alone, without the Pm_Px test that mode "W" adds.
    struct Case {
        const char* edition;
        Lines want;
    } cases[] = {
        {"",
         {"   Call QN_Derived_Sample_HD_Name(PP_Sample)", "   PP_Sample.DerivedFrom = \"HD_Name\"",
          "   Call QN_Derived_Sample_TL_Total(-1)", "   Call QN_Derived_Sample_HD_Code()"}},
        {"pqm",
         {"   Call QN_Derived_Sample_HD_Name(PP_Sample)", "   PP_Sample.DerivedFrom = \"HD_Name\"",
          "   If Not PP_Sample.SuppressMultiTlDerived Then Call QN_Derived_Sample_TL_Total(-1)",
          "   Call QN_Derived_Sample_HD_Code()"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edition);
        clear_output();
        msg.shell.G_Spec = c.edition;
        DerivedMarkClear(ctx);
        // Marks the pairs reached from TV_Sum. GenDerived takes no item and works from these
        // marks, so they must be set first; InternalErrors expects 900 when there are none.
        DerivedMarkSub(ctx, "TV_Sum");
        GenDerived(ctx);
        EXPECT_EQ(lines(), c.want);
    }
}

TEST_F(DerivationCallsTest, InternalErrors) {
    derived("Name", "PP,");
    // A target without a Derived or DerivedC flag.
    pairs({"HD_Code,TL_Total"});
    EXPECT_EQ(internal_error([&] { GenRelCheckCall(ctx, "HD_Code", "C"); }), 920);
    // A target that is neither an item nor the form.
    pairs({"HD_Code,HD_Nothing"});
    EXPECT_EQ(internal_error([&] { GenRelCheckCall(ctx, "HD_Code", "C"); }), 921);
    // The form as a target is accepted.
    add_routine("Sample", "Derived", "PP,", "Sample_Derived");
    pairs({"HD_Code,FR_Sample"});
    EXPECT_EQ(internal_error([&] { GenRelCheckCall(ctx, "HD_Code", "C"); }), 0);
    // A target in no part of the form in mode "C".
    a.items.G_Item.push_back(analysis::ItemEntryMake(0, "    ", "ZB_Odd"));
    // With the flag set, the target gets past the check that raises 920. What fails in mode "C" is
    // the saving part, which needs an index into CP_Sample, and that depends on the part of the
    // form.
    derived("Odd", "PP,");
    pairs({"HD_Code,ZB_Odd"});
    EXPECT_EQ(internal_error([&] { GenRelCheckCall(ctx, "HD_Code", "C"); }), 911);
    // Mode "T" saves no values and so needs no index, and the same target passes.
    EXPECT_EQ(internal_error([&] { GenRelCheckCall(ctx, "HD_Code", "T"); }), 0);
    // The recalculation body with nothing marked.
    DerivedMarkClear(ctx);
    EXPECT_EQ(internal_error([&] { GenDerived(ctx); }), 900);
}

TEST_F(DerivationCallsTest, RelationCheckCallsByModeAndPart) {
    derived("Name", "PP,");
    pairs({"BV_Tax,HD_Name", "HD_Code,HD_Name"});
    // Heads holds head items only, Rows mixes HD_Code with the body items BD_Qty and BV_Tax, and
    // Extras joins the two detail parts. HD_Code takes part in Heads and Rows, but while the form
    // has body controls it calls Heads alone, because Rows reads body items.
    a.derivations.G_RelChk = {"HD_Code,Heads", "HD_Name,Heads",  "HD_Code,Rows",  "BD_Qty,Rows",
                              "BV_Tax,Rows",   "BD_Qty,Extras", "ED_Memo,Extras"};
    const std::string heads = "            Wk_Var = QN_RelCheck_Sample_Heads(RC_ErrorC)";
    const std::string rows = "            Wk_Var = QN_RelCheck_Sample_Rows(RC_ErrorC)";
    const std::string extras = "            Wk_Var = QN_RelCheck_Sample_Extras(RC_ErrorC)";
    const std::string origin = "            PP_Sample.DerivedOrigin = \"HD_CODE\"";
    const std::string call = "            Call QN_Derived_Sample_HD_Name(PP_Sample)";
    // Mode "C" prints the derivation block and then the checks, "R" the checks alone, "W" and "T"
    // the block alone. The result is true when at least one check call was printed, so it stays
    // false for "W" and "T" despite their lines.
    struct Case {
        const char* what;
        const char* item;
        const char* mode;
        int body_controls;
        bool result;
        Lines want;
    } cases[] = {
        {"check routine: the derivation block, then the checks of head items only", "HD_Code", "C", 4, true,
         {origin, "            CP_Sample(1).ExVal = CP_Sample(1).CuVal 'Name",
          "            CP_Sample(1).ExStatus = CP_Sample(1).StatusC", call, heads}},
        {"relation checks only", "HD_Code", "R", 4, true, {heads}},
        {"without body controls the body check is called too", "HD_Code", "R", 0, true, {heads, rows}},
        {"initial values: no relation-check call", "HD_Code", "W", 4, false,
         {"   PP_Sample.DerivedOrigin = \"HD_CODE\"", "   If Pm_Px >= 0 Then Call QN_Derived_Sample_HD_Name(PP_Sample)"}},
        {"set-check: no relation-check call", "HD_Code", "T", 4, false, {origin, call}},
        {"a body item calls every check it takes part in", "bd_qty", "R", 4, true, {rows, extras}},
        {"a virtual body item is tested as a head item: its own check reads the body", "BV_Tax", "R", 4, false, {}},
        {"the same without body controls", "BV_Tax", "R", 0, true, {rows}},
        {"an item in no check", "TL_Total", "C", 4, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clear_output();
        // Set anew for each case: a 0 left from the case before would let HD_Code call Rows as
        // well.
        a.form.G_BdC = c.body_controls;
        EXPECT_EQ(GenRelCheckCall(ctx, c.item, c.mode), c.result);
        EXPECT_EQ(lines(), c.want);
    }
}

TEST_F(DerivationCallsTest, FuriganaCodeByPart) {
    // JI_FURIGANA marks the place of the typed text: "" or Wk_String$ in part "C", Chr$(KeyAscii)
    // or Space$(1) in part "P". A KeyAscii of 65 passes 32 <= 65 < 127 and is handed on as
    // Chr$(65).
    furigana("Name", "Code,JI_FURIGANA,PP,");
    // Furigana pairs are kept in G_Derv2, apart from the derivation pairs in G_Derv.
    a.derivations.G_Derv2 = {"HD_Code,HD_Name"};
    // Part "G" takes the input context and "L" gives it back and sets hIMC to 0, so the two have
    // to name the same control. In "C" the first ImmGetCompositionString passes length 0 to learn
    // the size, Space$ makes a buffer of that size and the second call fills it. That branch calls
    // the routine only while EditText is set and clears it afterwards. A part such as "X" prints
    // nothing.
    struct Case {
        const char* part;
        Lines want;
    } cases[] = {
        {"C",
         {"   If PP_Sample.Operable = True And Trim$(HD_Code.Text) = \"\" Then",
          "      'Text2.Text = Text2_振り仮名(Text1.Text, Text2.Text, \"\")",
          "      Call QN_Furigana_Sample_HD_Name(\"\", PP_Sample)", "   Else",
          "      Wk_Lng = ImmGetCompositionString(PP_Sample.hIMC, &H200&, Wk_String$, 0)",
          "      Wk_String$ = Space$(Wk_Lng)",
          "      Wk_Lng = ImmGetCompositionString(PP_Sample.hIMC, &H200&, Wk_String$, Wk_Lng)",
          "      If Wk_String$ = Space$(1) Then", "      ElseIf PP_Sample.EditText Then",
          "         'Text2.Text = Text2_振り仮名(Text1.Text, Text2.Text, Wk_String$)",
          "         Call QN_Furigana_Sample_HD_Name(Wk_String$, PP_Sample)", "         PP_Sample.EditText = False",
          "      End If", "   End If"}},
        {"G", {"   PP_Sample.hIMCHwnd = HD_Code.hWnd", "   PP_Sample.hIMC = ImmGetContext(PP_Sample.hIMCHwnd)"}},
        {"L", {"   Call ImmReleaseContext(HD_Code.hWnd, PP_Sample.hIMC)", "   PP_Sample.hIMC = 0"}},
        {"P",
         {"   If 32 <= KeyAscii And KeyAscii < 127 Then", "      Call QN_Furigana_Sample_HD_Name(Chr$(KeyAscii), PP_Sample)",
          "   ElseIf KeyAscii = &H8140 Then", "      Call QN_Furigana_Sample_HD_Name(Space$(1), PP_Sample)",
          "   End If"}},
        {"X", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part);
        clear_output();
        GenFurigana(ctx, "HD_Code", c.part);
        EXPECT_EQ(lines(), c.want);
        clear_output();
        GenFurigana(ctx, "HD_Name", c.part);  // the source of no pair
        EXPECT_TRUE(lines().empty());
    }

    // The source is found without regard to case; the control is printed as given.
    clear_output();
    GenFurigana(ctx, "hd_code", "G");
    EXPECT_EQ(lines(), (Lines{"   PP_Sample.hIMCHwnd = hd_code.hWnd", "   PP_Sample.hIMC = ImmGetContext(PP_Sample.hIMCHwnd)"}));

    // Two targets: the block once per target, in pair order.
    furigana("Kind", "JI_FURIGANA,");
    a.derivations.G_Derv2 = {"HD_Code,HD_Kind", "HD_Code,HD_Name"};
    clear_output();
    GenFurigana(ctx, "HD_Code", "L");
    // These lines name the source alone, so two targets give two identical blocks.
    EXPECT_EQ(lines(), (Lines{"   Call ImmReleaseContext(HD_Code.hWnd, PP_Sample.hIMC)", "   PP_Sample.hIMC = 0",
                              "   Call ImmReleaseContext(HD_Code.hWnd, PP_Sample.hIMC)", "   PP_Sample.hIMC = 0"}));

    // Without the furigana switch nothing is written.
    a.catalogue.G_HasFurigana = false;
    clear_output();
    GenFurigana(ctx, "HD_Code", "G");
    EXPECT_TRUE(lines().empty());
}

TEST_F(DerivationCallsTest, FuriganaReachAndRefusedCrossCall) {
    furigana("Memo", "JI_FURIGANA,");
    furigana("Amount", "JI_FURIGANA,");
    furigana("Name", "JI_FURIGANA,");
    // BD_Qty has one target in its own part and one in the extended body; HD_Code has one in the
    // body and one in the head.
    a.derivations.G_Derv2 = {"BD_Qty,BD_Amount", "BD_Qty,ED_Memo", "HD_Code,BD_Amount", "HD_Code,HD_Name"};
    const Lines got_focus = {"   PP_Sample.hIMCHwnd = BD_Qty.hWnd", "   PP_Sample.hIMC = ImmGetContext(PP_Sample.hIMCHwnd)"};

    // From a head item a body target is left out.
    a.settings.G_UniScrl = "0";
    GenFurigana(ctx, "HD_Code", "G");
    // One block and not two: of the pairs from HD_Code, only the one to HD_Name counts.
    EXPECT_EQ(lines(), (Lines{"   PP_Sample.hIMCHwnd = HD_Code.hWnd", "   PP_Sample.hIMC = ImmGetContext(PP_Sample.hIMCHwnd)"}));

    // With "0" the pair to ED_Memo is answered by a message and the block for BD_Amount remains.
    // With "1" both targets give a block and no message appears.
    struct Case {
        const char* uni;
        Lines want;
        Lines messages;
    } cases[] = {
        {"0", got_focus, {"BD_Qty から ED_Memo への振り仮名ルーチンの呼出しは、処理できません。"}},
        {"1", Lines{got_focus[0], got_focus[1], got_focus[0], got_focus[1]}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("UniScrl ") + c.uni);
        clear_output();
        msg.box.clear_shown();
        a.settings.G_UniScrl = c.uni;
        GenFurigana(ctx, "BD_Qty", "G");
        EXPECT_EQ(lines(), c.want);
        EXPECT_EQ(boxes(), c.messages);
    }
    // The refused call is left out of the KeyPress block too.
    clear_output();
    a.settings.G_UniScrl = "0";
    GenFurigana(ctx, "BD_Qty", "P");
    // JI_FURIGANA is the only parameter of BD_Amount here, so the call ends after the character,
    // without PP_Sample.
    EXPECT_EQ(lines(), (Lines{"   If 32 <= KeyAscii And KeyAscii < 127 Then",
                              "      Call QN_Furigana_Sample_BD_Amount(Chr$(KeyAscii))",
                              "   ElseIf KeyAscii = &H8140 Then", "      Call QN_Furigana_Sample_BD_Amount(Space$(1))",
                              "   End If"}));
}

}  // namespace
}  // namespace korvale::generate::routines::testing
