// The item dispatch routines: help, master, related information and the
// selection list of the current item.
#include <gtest/gtest.h>

#include "analysis/item_table.h"
#include "generate/routines/routine_emitters.h"
#include "generate/routines/section_form_fixture.h"
#include "support/generated_module_check.h"

namespace korvale::generate::routines::testing {
namespace {

using Lines = std::vector<std::string>;

// Runs the generators for the help, master, related-information and selection-list routines, which
// branch on the current control number Tx to the developer's routine of that item. A test needs
// two things: a trigger (a button, a menu entry or a function key) and items that carry the
// routine and its flag. The helpers set these up, and the tests then compare both the written
// lines and the message boxes, since a missing half can show up in either. The text is also passed
// to the module check in two tests.
class ItemDispatchTest : public PartFormTest {
protected:
    // The item has its routine of the event, with the parameter list.
    void routine(const std::string& short_name, const std::string& event, vb::Integer flag,
                 const std::string& params = ",") {
        // The name is built from item and event, so Price with Help is called as Price_Help in the
        // expected text. The default "," stands for a call without arguments.
        add_routine(short_name, event, params, short_name + "_" + event);
        set_flag(short_name, flag);
    }
    // The boxes shown so far, each "<style>:<text>".
    Lines warnings() const {
        // The style is put in front of the text, so a box with the right words but another style
        // fails as well.
        Lines got;
        for (const auto& b : msg.box.shown()) got.push_back(std::to_string(b.style) + ":" + b.prompt);
        return got;
    }
    // An empty result is what the tests expect; otherwise they print it with the failure.
    std::vector<std::string> check() const {
        return test_support::CheckGeneratedModules({{"Sample0001", lines()}}, {});
    }
    // The form as set up, no function key, no output, no box shown.
    void fresh() {
        // gtest calls SetUp once per test, so a test that loops over cases has to call it again.
        // The clearing comes after it, so keys, output and boxes are empty whatever SetUp leaves
        // in them.
        SetUp();
        a.keys.clear();
        clear_output();
        msg.box.clear_shown();
    }
};

// Sample: BdTx 3, BdC 2, EdTx 13, EdC 1, TlTx 15.
TEST_F(ItemDispatchTest, HelpCallsTheRoutineOfTheCurrentItem) {
    // The button is the trigger; without one the flagged items below would give a warning and no
    // routine.
    add_control("CM_Help", "COMMANDBUTTON");
    routine("Price", "Help", analysis::kFlagHelp);
    routine("Item", "Help", analysis::kFlagHelp, "PP,");
    routine("Amount", "Help", analysis::kFlagHelp);
    routine("Memo", "Help", analysis::kFlagHelp);
    routine("Sum", "Help", analysis::kFlagHelp);
    routine("Total", "Help", analysis::kFlagHelp);  // virtual: no branch
    XGenQnHelp(ctx);
    // "If False Then" comes first so that each item can be written as an ElseIf, even when there
    // is none. For row items the remainder gives the column: Tx = 8 gives (8 - 3) Mod 2 = 1, which
    // is Amount. The lower bound is needed because Tx = 1 gives -2 Mod 2 = 0 and would otherwise
    // fit Item's column. The upper bound 13 ends the five visible rows of two controls.
    EXPECT_EQ(lines(), (Lines{
                           "Sub QN_Help_Sample() 'Generated.",
                           "Dim Tx As Integer",
                           "   Tx = PP_Sample.Tx",
                           "   If False Then",
                           "   ElseIf Tx = 1 Then",
                           "      If Price_Help() Then",
                           "      End If",
                           "   ElseIf ((Tx - 3) Mod 2 = 0) And Tx >= 3 And Tx < 13 Then",
                           "      If Item_Help(PP_Sample) Then",
                           "      End If",
                           "   ElseIf ((Tx - 3) Mod 2 = 1) And Tx >= 3 And Tx < 13 Then",
                           "      If Amount_Help() Then",
                           "      End If",
                           // The extended body's first item is column 0 of its rows.
                           "   ElseIf ((Tx - 13) Mod 1 = 0) And Tx >= 13 And Tx < 15 Then",
                           "      If Memo_Help() Then",
                           "      End If",
                           // The tail's first control, not its entry index.
                           "   ElseIf Tx = 15 Then",
                           "      If Sum_Help() Then",
                           "      End If",
                           "   Else",
                           "      Beep",
                           "      Call QN_StatusOut(PP_Sample, \"この項目にヘルプはありません。\", Cn_ClErrorStatus)",
                           "   End If",
                           "End Sub",
                           "",
                       }));
    // The virtual item Total is passed over without a box, although it is flagged.
    EXPECT_TRUE(warnings().empty());
    EXPECT_TRUE(check().empty()) << ::testing::PrintToString(check());
}

TEST_F(ItemDispatchTest, WantedWithoutAFlaggedItemWarnsAndWritesTheFrame) {
    add_control("CM_Help", "COMMANDBUTTON");
    XGenQnHelp(ctx);
    // The trigger exists but no item has the routine: the box tells the developer so, and the
    // routine is still written, so a call to it finds its target.
    EXPECT_EQ(warnings(), (Lines{"48:Help 高級イベントルーチンを記述する必要があります。"}));
    EXPECT_EQ(lines(), (Lines{"Sub QN_Help_Sample() 'Generated.", "Dim Tx As Integer", "   Tx = PP_Sample.Tx",
                              "   If False Then", "   Else", "      Beep",
                              "      Call QN_StatusOut(PP_Sample, \"この項目にヘルプはありません。\", Cn_ClErrorStatus)",
                              "   End If", "End Sub", ""}));

    // Without a status line the Else holds only the beep.
    clear_output();
    // Only the output is cleared before this second call; the first call's box is still there,
    // which is why the boxes are not compared again.
    ctx.g.controls.G_StatusBarKind = "";
    XGenQnHelp(ctx);
    EXPECT_EQ(lines(), (Lines{"Sub QN_Help_Sample() 'Generated.", "Dim Tx As Integer", "   Tx = PP_Sample.Tx",
                              "   If False Then", "   Else", "      Beep", "   End If", "End Sub", ""}));
}

TEST_F(ItemDispatchTest, MasterAndRelInfByTheirTriggersAndFlags) {
    struct Case {
        const char* event;
        void (*emit)(GenContext&);
        vb::Integer flag;
    } cases[] = {
        {"Help", XGenQnHelp, analysis::kFlagHelp},
        {"Master", XGenQnMaster, analysis::kFlagMaster},
        {"RelInf", XGenQnRelInf, analysis::kFlagRelInf},
    };
    // The three generators share one pattern, so each goes through the same steps with its own
    // event name, function and flag.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        const std::string event = c.event;
        // Flagged items, but no control and no function key: no routine.
        fresh();
        routine("Qty", event, c.flag);
        c.emit(ctx);
        // The mirror of the case before: with items but no trigger, the routine is left out
        // altogether and the box asks for a control.
        EXPECT_TRUE(lines().empty());
        EXPECT_EQ(warnings(), (Lines{"48:" + event + " に関する指示コントロールが必要です。"}));

        // A function key (or the menu entry) is enough; only Help has the
        // status line in its Else.
        for (bool by_key : {true, false}) {
            // Each trigger is tried on a newly set up form, so the function key of the first pass
            // cannot stand in for the menu entry of the second.
            fresh();
            routine("Qty", event, c.flag);
            if (by_key)
                a.keys.G_FuncKey[5] = event;
            else
                add_control("MN_" + event, "MENU");
            c.emit(ctx);
            // Qty is control 0, so its branch reads Tx = 0.
            Lines want = {"Sub QN_" + event + "_Sample() 'Generated.",
                          "Dim Tx As Integer",
                          "   Tx = PP_Sample.Tx",
                          "   If False Then",
                          "   ElseIf Tx = 0 Then",
                          "      If Qty_" + event + "() Then",
                          "      End If",
                          "   Else",
                          "      Beep"};
            if (event == "Help")
                want.push_back("      Call QN_StatusOut(PP_Sample, \"この項目にヘルプはありません。\", Cn_ClErrorStatus)");
            want.insert(want.end(), {"   End If", "End Sub", ""});
            EXPECT_EQ(lines(), want);
            EXPECT_TRUE(warnings().empty());
        }
    }
}

// The block of a selection-list item (cell, control, check routine).
Lines slist_block(const std::string& px, const std::string& tx, const std::string& short_name) {
    // px and tx are pieces of Visual Basic text, not numbers, so a row item can pass "4 +
    // Wk_PxBase" and have it worked out when the generated routine runs.
    const std::string cell = "CP_Sample(" + px + ")";
    const std::string control = "QN_Controls(PP_Sample.CtB + " + tx + ")";
    // NeglectLostFocusCheck is True only around the call of the developer's routine. An Empty
    // result is turned into Null, so that one test covers both ways of choosing nothing. With a
    // choice, the value goes into the cell and the control first and is then handed to the item's
    // check routine. Without one, NextTx is set back to the current Tx and the cell keeps its
    // text.
    return {"      PP_Sample.SlistCom = Null",
            "      PP_Sample.SlistPx = PP_Sample.Px",
            "      PP_Sample.NeglectLostFocusCheck = True",
            "      Wk_Slisted = " + short_name + "_Slist()",
            "      PP_Sample.NeglectLostFocusCheck = False",
            "      If IsEmpty(Wk_Slisted) Then Wk_Slisted = Null",
            "      PP_Sample.CursorDirection = Cn_Direction1 '1: Next",
            "      If Not IsNull(Wk_Slisted) Then",
            "         PP_Sample.CursorDest = 9",
            "         PP_Sample.SlistPx = -1",
            "         PP_Sample.JustAfterSList = True",
            "         PP_Sample.SlistCom = Null",
            "         " + cell + ".TpStr = Wk_Slisted",
            "         " + cell + ".CIn = Cn_ChrInput",
            "         " + control + " = Wk_Slisted",
            "         Call QN_Check_Sample_" + short_name + "(QN_Val3(" + cell + ", (" + control +
                ")), Cn_Status6, True, True)",
            "      Else",
            "          PP_Sample.CursorDest = 0",
            "          PP_Sample.NextTx = PP_Sample.Tx",
            "      End If"};
}

TEST_F(ItemDispatchTest, SelectionListOfEveryPart) {
    add_control("CS_Price", "COMMANDBUTTON");
    add_control("CM_Slist", "COMMANDBUTTON");
    // Set by hand, since the generator looks at this form-wide flag as well as at the flags of the
    // items.
    ctx.g.G_ScrLibFlag = true;
    // Seven items get the routine, but only four branches are expected: Kind is a label, Amount is
    // marked by the X below, and Total is virtual.
    for (const char* item : {"Price", "Item", "Memo", "Sum", "Kind", "Amount", "Total"})
        routine(item, "Slist", analysis::kFlagSList);
    set_pre_check("BD_Amount", "X");  // never a branch, and never reported
    XGenQnSlist(ctx);
    EXPECT_EQ(lines(),
              JoinLines({{"Sub QN_Slist_Sample() 'Generated.", "Dim Wk_Slisted",
                     "Dim Wk_PxBase As Integer, Wk_TxBase As Integer", "   Wk_PxBase = 3 * PP_Sample.De",
                     "   Wk_TxBase = 2 * (PP_Sample.De - PP_Sample.TopDe)",
                     "Dim Wk_EPxBase As Integer, Wk_ETxBase As Integer", "   Wk_EPxBase = 2 * PP_Sample.De",
                     "   Wk_ETxBase = 1 * (PP_Sample.De - PP_Sample.TopEDe)", "   If False Then",
                     "   ElseIf PP_Sample.Tx = 1 Then"},
                    slist_block("1", "1", "Price"),
                    {"   ElseIf ((PP_Sample.Tx - 3) Mod 2 = 0) And PP_Sample.Tx >= 3 And PP_Sample.Tx < 13 Then",
                     "      If ((PP_Sample.Tx - 3) \\ 2) <> (PP_Sample.De - PP_Sample.TopDe) Then",
                     "         Call QN_SystemError(\"QN_Slist に\", 600)", "      End If"},
                    slist_block("4 + Wk_PxBase", "3 + Wk_TxBase", "Item"),
                    {"   ElseIf ((PP_Sample.Tx - 13) Mod 1 = 0) And PP_Sample.Tx >= 13 And PP_Sample.Tx < 15 Then",
                     "      If ((PP_Sample.Tx - 13) \\ 1) <> (PP_Sample.De - PP_Sample.TopEDe) Then",
                     "         Call QN_SystemError(\"QN_Slist に\", 601)", "      End If"},
                    slist_block("34 + Wk_EPxBase", "13 + Wk_ETxBase", "Memo"),
                    {"   ElseIf PP_Sample.Tx = 15 Then"},
                    slist_block("44", "15", "Sum"),
                    {"   Else", "      Beep", "   End If", "End Sub", ""}}));
    // The label is the only item reported; Amount and Total are left out without a box.
    EXPECT_EQ(warnings(), (Lines{"48:ラベル HD_Kind には、Slist 高級イベントルーチンを指定できません。"}));
    EXPECT_TRUE(check().empty()) << ::testing::PrintToString(check());
}

TEST_F(ItemDispatchTest, SelectionListTriggersFlagsAndTheCustomerSystem) {
    // The routine with no item branches, so each call ends in the beep.
    const Lines frame = {"Sub QN_Slist_Sample() 'Generated.", "Dim Wk_Slisted", "   If False Then", "   Else",
                         "      Beep", "   End If", "End Sub", ""};
    struct Case {
        const char* what;
        bool key;
        bool flagged;
        bool varnok;
        bool written;
        Lines warnings;
    } cases[] = {
        {"no trigger, no item", false, false, false, true, {}},
        {"function key, no item", true, false, false, true, {"48:Slist 高級イベントルーチンを記述する必要があります。"}},
        {"items without a trigger", false, true, false, false,
         {"48:CS ボタンがない項目には、Slist に関する指示コントロールが必要です。"}},
        {"items without a trigger, customer system", false, true, true, true, {}},
        {"function key and items", true, true, false, true, {}},
    };
    // The table crosses trigger and items. Only items without a trigger stop the routine from
    // being written, and with varnok set even that case is written and gives no box.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        // No detail rows, so that the frame holds no row bases.
        no_controls(&analysis::FormState::G_BdC);
        no_controls(&analysis::FormState::G_EdC);
        // The key is entered in capitals and in another slot than in the test above, and it still
        // counts as the trigger.
        if (c.key) a.keys.G_FuncKey[16] = "SLIST";
        // Only the form-wide flag is set, and no item gets a routine or a flag of its own, so the
        // cases with items also expect the bare frame.
        ctx.g.G_ScrLibFlag = c.flagged;
        a.settings.G_SpecVarnok = c.varnok;
        XGenQnSlist(ctx);
        EXPECT_EQ(lines(), c.written ? frame : Lines{});
        EXPECT_EQ(warnings(), c.warnings);
    }
}

}  // namespace
}  // namespace korvale::generate::routines::testing
