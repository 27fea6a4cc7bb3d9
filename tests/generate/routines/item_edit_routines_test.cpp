// The routines that act on the item under the cursor: clear, undo, copy from
// the row above, and the Term routines of all items.
#include <gtest/gtest.h>

#include "analysis/item_table.h"
#include "generate/routines/routine_emitters.h"
#include "generate/routines/section_form_fixture.h"
#include "support/generated_module_check.h"

namespace korvale::generate::routines::testing {
namespace {

using Lines = std::vector<std::string>;

// Sample: TxC 16; BdTx 3, EdTx 13, TlTx 15.
class ItemEditTest : public PartFormTest {
protected:
    // Restarts the fixture inside one test, so a loop case or a second scenario does not inherit
    // what the one before it changed. The trigger table depends on this: its MN_Cut case expects
    // no undo routine although an earlier case adds MN_UnDoItem, so a control left over would turn
    // that result round.
    void fresh() {
        SetUp();
        // Keys need clearing as well as controls, because a function key is a trigger in its own
        // right. An UnDoItem entry left in G_FuncKey would make the later Cut cases write an undo
        // routine.
        a.keys.clear();
        // The expectations compare lines() as a whole, so output from an earlier generator call
        // has to go before the next one is judged.
        clear_output();
    }
    // Passes the generated lines as one module to the module checker and returns its messages. The
    // text comparisons pin the exact wording; this looks at the same text from the checker's side.
    // Tests expect an empty list and print the list when it is not.
    std::vector<std::string> check() const {
        return test_support::CheckGeneratedModules({{"Sample0001", lines()}}, {});
    }
};

// The part of the control is found by rising upper bounds, so the order of the branches matters:
// with this sample Tx 0 to 2 is head, 3 to 12 body, 13 and 14 extended body, 15 tail.
// Wk_ClearedVal has to be read after the initial-value call and before CuVal is overwritten from
// ExVal. Swapped, the later check would receive the earlier value instead of the cleared one.
const Lines kClearHead = {
    "Sub QN_ClearItm_Sample(ByVal Pm_HandIn As Boolean) 'Generated.",
    "Dim Wk_ClearedVal, Wk_De As Integer",
    "   If PP_Sample.Tx < 0 Or PP_Sample.Tx >= 16 Then Exit Sub",
    "   PP_Sample.MaskMode = True",
    "   If PP_Sample.Tx < 3 Then",
    "      Call QN_InitValHd_Sample(PP_Sample.Tx, False, CP_Sample(PP_Sample.Px).StatusF)",
    "   ElseIf PP_Sample.Tx < 13 Then",
    "      Call QN_InitValBdDe_Sample(PP_Sample.Px, False, CP_Sample(PP_Sample.Px).StatusF) ', PP_Sample.De",
    "   ElseIf PP_Sample.Tx < 15 Then",
    "      Call QN_InitValEdDe_Sample(PP_Sample.Px, False, CP_Sample(PP_Sample.Px).StatusF) ', PP_Sample.De",
    "   ElseIf PP_Sample.Tx < 16 Then",
    "      Call QN_InitValTl_Sample(PP_Sample.Px, False, CP_Sample(PP_Sample.Px).StatusF)",
    "   End If",
    "   Wk_ClearedVal = CP_Sample(PP_Sample.Px).CuVal",
    "   CP_Sample(PP_Sample.Px).CuVal = CP_Sample(PP_Sample.Px).ExVal",
    "   CP_Sample(PP_Sample.Px).StatusC = CP_Sample(PP_Sample.Px).ExStatus",
    "   CP_Sample(PP_Sample.Px).StatusF = CP_Sample(PP_Sample.Px).ExStatus",
    "   PP_Sample.MaskMode = False",
};

// The cleared value goes through QN_SetCheck_Sample with Cn_Status8, the same status that makes
// the undo routine call the clear routine. Pm_HandIn is handed on unchanged. CheckErrNglct is
// raised just around this call and lowered again straight after it.
const Lines kClearTail = {
    "   PP_Sample.CheckErrNglct = True",
    "      Call QN_SetCheck_Sample(Wk_ClearedVal, Cn_Status8, Pm_HandIn)",
    "   PP_Sample.CheckErrNglct = False",
    "End Sub",
    "",
};

// Follows a cleared row through the row counters. With LastDe 5 and LastReadDe 3, clearing row 4
// meets De + 1 = LastDe: ActiveDe becomes -1 and LastDe drops to 4. Row 5 equals LastDe and sets
// just ActiveDe to -1. Row 2 lies below LastReadDe and also gives -1, while row 3 falls to the
// Else and becomes the active row. The extended body repeats the scheme with its own counters but
// still takes the row number from De.
TEST_F(ItemEditTest, ClearItemGivesTheInitialValueAndTidiesTheRows) {
    XGenQnClearItm(ctx);
    EXPECT_EQ(lines(), JoinLines({kClearHead,
                                  {
                                      "      QN_StatusCodeBar(PP_Sample.ScX) = \"\"",
                                      "      QN_StatusBar(PP_Sample.ScX) = \"\"",
                                      "   If PP_Sample.InitValStatus >= Cn_Mode4 Then PP_Sample.InitValStatus = "
                                      "Cn_ModeDataChanged",
                                      "   If PP_Sample.Tx >= 3 And PP_Sample.Tx < 13 Then",
                                      "      If QN_IsClearedDe_Sample(PP_Sample.De) Then",
                                      "         PP_Sample.UnDoDeOp = 0",
                                      "         If PP_Sample.De + 1 = PP_Sample.LastDe Then",
                                      "            PP_Sample.ActiveDe = -1",
                                      "            If PP_Sample.LastDe > PP_Sample.LastReadDe Then PP_Sample.LastDe = "
                                      "PP_Sample.LastDe - 1",
                                      "         ElseIf PP_Sample.De = PP_Sample.LastDe Then",
                                      "            PP_Sample.ActiveDe = -1",
                                      "         ElseIf PP_Sample.De < PP_Sample.LastReadDe Then",
                                      "            PP_Sample.ActiveDe = -1",
                                      "         Else",
                                      "            PP_Sample.ActiveDe = PP_Sample.De",
                                      "         End If",
                                      "         Call QN_ScrlMax(PP_Sample)",
                                      "      End If",
                                      "   End If",
                                      "   If PP_Sample.Tx >= 13 And PP_Sample.Tx < 15 Then",
                                      "      If QN_IsClearedEDe_Sample(PP_Sample.De) Then",
                                      "         PP_Sample.UnDoEDeOp = 0",
                                      "         If PP_Sample.De + 1 = PP_Sample.LastEDe Then",
                                      "            PP_Sample.ActiveEDe = -1",
                                      "            If PP_Sample.LastEDe > PP_Sample.LastReadEDe Then PP_Sample.LastEDe = "
                                      "PP_Sample.LastEDe - 1",
                                      "         ElseIf PP_Sample.De = PP_Sample.LastEDe Then",
                                      "            PP_Sample.ActiveEDe = -1",
                                      "         ElseIf PP_Sample.De < PP_Sample.LastReadEDe Then",
                                      "            PP_Sample.ActiveEDe = -1",
                                      "         Else",
                                      "            PP_Sample.ActiveEDe = PP_Sample.De",
                                      "         End If",
                                      "         Call QN_EScrlMax(PP_Sample)",
                                      "      End If",
                                      "   End If",
                                  },
                                  kClearTail}));
    EXPECT_TRUE(check().empty()) << ::testing::PrintToString(check());
}

// In this form the Else that would make the cleared row active is replaced by closing up. If
// QN_ClearedDe gives 2 while De is 4, row 2 is passed to QN_DeUp_Sample, the cursor moves up, an
// ActiveDe above 2 drops by one, and the routine leaves before the closing check. If it gives 4,
// the rows close up but the routine runs on to that check. A negative result closes up nothing.
TEST_F(ItemEditTest, ClearItemClosesUpAnEmptyRowAndFollowsTheOptions) {
    // Flavour "kef", NullDeUp, the customer system with Aux10, no head
    // controls, no extended body, no status line.
    set_lib("kef");
    a.settings.G_NullDeUp = "1";
    a.settings.G_SpecVarnok = true;
    a.settings.G_Auxili = "0000000001";
    ctx.g.controls.G_StatusBarKind = "";
    // Removing parts shifts the bounds of those that remain. The sample's 16 controls lose 3 head
    // and 2 extended-body ones, leaving 11: body 0 to 9, tail 10. The empty parts keep their
    // branches in the expected text, but Tx < 0 and the second Tx < 10 can no longer be reached,
    // so they hold no call.
    no_controls(&analysis::FormState::G_HdC);
    no_controls(&analysis::FormState::G_EdC);
    XGenQnClearItm(ctx);
    // Compared with the default flavour, the cleared-row test takes PP_Sample as its first
    // argument instead of carrying the form's name in the routine name. The two status bar lines
    // and the whole extended-body block are gone too.
    EXPECT_EQ(lines(), JoinLines({
                           {
                               "Sub QN_ClearItm_Sample(ByVal Pm_HandIn As Boolean) 'Generated.",
                               "Dim Wk_ClearedVal, Wk_De As Integer",
                               // The extended body has no controls: its rows are not shown.
                               "   If PP_Sample.Tx < 0 Or PP_Sample.Tx >= 11 Then Exit Sub",
                               "   PP_Sample.MaskMode = True",
                               "   If PP_Sample.Tx < 0 Then",
                               "   ElseIf PP_Sample.Tx < 10 Then",
                               "      Call QN_InitValBdDe_Sample(PP_Sample.Px, False, CP_Sample(PP_Sample.Px).StatusF) "
                               "', PP_Sample.De",
                               "   ElseIf PP_Sample.Tx < 10 Then",
                               "   ElseIf PP_Sample.Tx < 11 Then",
                               "      Call QN_InitValTl_Sample(PP_Sample.Px, False, CP_Sample(PP_Sample.Px).StatusF)",
                               "   End If",
                               "   Wk_ClearedVal = CP_Sample(PP_Sample.Px).CuVal",
                               "   CP_Sample(PP_Sample.Px).CuVal = CP_Sample(PP_Sample.Px).ExVal",
                               "   CP_Sample(PP_Sample.Px).StatusC = CP_Sample(PP_Sample.Px).ExStatus",
                               "   CP_Sample(PP_Sample.Px).StatusF = CP_Sample(PP_Sample.Px).ExStatus",
                               "   PP_Sample.MaskMode = False",
                               "   If PP_Sample.InitValStatus >= Cn_Mode4 Then PP_Sample.InitValStatus = "
                               "Cn_ModeDataChanged",
                               "   If PP_Sample.Tx >= 0 And PP_Sample.Tx < 10 Then",
                               "      If QN_IsClearedDe(PP_Sample, PP_Sample.De) Then",
                               "         PP_Sample.UnDoDeOp = 0",
                               "         If PP_Sample.De + 1 = PP_Sample.LastDe Then",
                               "            PP_Sample.ActiveDe = -1",
                               "            If PP_Sample.LastDe > PP_Sample.LastReadDe Then PP_Sample.LastDe = "
                               "PP_Sample.LastDe - 1",
                               "         ElseIf PP_Sample.De = PP_Sample.LastDe Then",
                               "            PP_Sample.ActiveDe = -1",
                               "         End If",
                               "         Wk_De = QN_ClearedDe(PP_Sample, PP_Sample.De)",
                               "         If Wk_De >= 0 Then",
                               "            Call QN_DeUp_Sample(Wk_De)",
                               "            If Wk_De < PP_Sample.De Then",
                               "               PP_Sample.CursorDirection = Cn_Direction4 '4: Up",
                               "               Wk_Bool = QN_CursorUp_Sample(PP_Sample.Tx)",
                               "               If PP_Sample.ActiveDe > Wk_De Then PP_Sample.ActiveDe = "
                               "PP_Sample.ActiveDe - 1",
                               "               Call QN_ScrlMax(PP_Sample)",
                               "               Exit Sub",
                               "            End If",
                               "         End If",
                               "         Call QN_ScrlMax(PP_Sample)",
                               "      End If",
                               "   End If",
                           },
                           kClearTail}));
    EXPECT_TRUE(check().empty()) << ::testing::PrintToString(check());
}

// The clear routine has more reasons to exist than the undo routine. Detail rows alone are enough
// for it, and so are the Cut and ClearItm triggers. An undo trigger must bring it in as well,
// since the undo routine calls QN_ClearItm_Sample and would otherwise call a routine that is not
// there. CM_UnDoItem by itself counts for neither.
TEST_F(ItemEditTest, ClearAndUndoAreWrittenForTheirTriggers) {
    struct Case {
        const char* what;
        // False takes away the body and the extended body together; either one left in place would
        // still give the form detail rows.
        bool rows;
        const char* control;
        const char* key;
        // Whether each routine is written at all. The wording is pinned by the other tests, so
        // here an empty or non-empty output is enough.
        bool clear, undo;
    } cases[] = {
        {"detail rows, no trigger", true, "", "", true, false},
        {"no rows, no trigger", false, "", "", false, false},
        {"no rows, CM_UnDoItem alone", false, "CM_UnDoItem", "", false, false},
        {"no rows, MN_UnDoItem", false, "MN_UnDoItem", "", true, true},
        {"no rows, UnDoItem key", false, "", "UnDoItem", true, true},
        {"no rows, MN_Cut", false, "MN_Cut", "", true, false},
        {"no rows, Cut key", false, "", "Cut", true, false},
        {"no rows, CM_ClearItm", false, "CM_ClearItm", "", true, false},
        {"no rows, ClearItm key", false, "", "ClearItm", true, false},
    };
    for (const Case& c : cases) {
        // The expectations in the loop sit on the same source lines for each case, so the trace is
        // what tells which case failed.
        SCOPED_TRACE(c.what);
        fresh();
        if (!c.rows) {
            no_controls(&analysis::FormState::G_BdC);
            no_controls(&analysis::FormState::G_EdC);
        }
        if (*c.control) add_control(c.control, "MENU");
        if (*c.key) a.keys.G_FuncKey[3] = c.key;
        XGenQnClearItm(ctx);
        EXPECT_EQ(!lines().empty(), c.clear);
        // Without this the lines of the clear routine would still be in the output, and the undo
        // expectation would be met by them.
        clear_output();
        XGenQnUnDoItem(ctx);
        EXPECT_EQ(!lines().empty(), c.undo);
    }
}

// Undo works as an exchange. With CuVal 7, ExVal 5 and StatusC above Cn_Status2, it restores 5 and
// keeps 7 for ExVal, so a second undo can bring 7 back. With StatusC up to Cn_Status2 it puts
// CuVal back and leaves ExVal as it was. In the exchange branch an ExStatus of 0 means there is
// nothing to restore, and the routine exits before changing the item. The kept pair is stored
// last, after the clear or check call, so that nothing done in those calls replaces it.
TEST_F(ItemEditTest, UndoItemRestoresThePreviousValue) {
    struct Case {
        const char* what;
        const char* lib;
        bool varnok;
        const char* colour;
        // The lines between QN_CtSet and the end of MaskMode. The customer system adds QN_CtSet2
        // in front of the colouring, and G_ItemColor decides whether QN_ColorSub gets 0 or the
        // item's own entry in CL_Sample.
        Lines show;
        // How the status display is emptied: two indexed arrays in the record style, one
        // TheStatusBar object in the other case.
        Lines status;
        // Comes after the End If in the expected text, so the cursor call runs whether the value
        // was cleared or restored.
        const char* cursor;
    } cases[] = {
        {"record style",
         "bas",
         false,
         "0",
         {"         Call QN_ColorSub(PP_Sample, CP_Sample(PP_Sample.Px), 0)"},
         {"      QN_StatusCodeBar(PP_Sample.ScX) = \"\"", "      QN_StatusBar(PP_Sample.ScX) = \"\""},
         "   Call QN_CursorCurrent_Sample"},
        {"kef, customer system, item colours",
         "kef",
         true,
         "1",
         {"         Call QN_CtSet2(PP_Sample, CP_Sample(PP_Sample.Px))",
          "         Call QN_ColorSub(PP_Sample, CP_Sample(PP_Sample.Px), CL_Sample(PP_Sample.Px))"},
         {"      PP_Sample.TheStatusBar.Text = \"\""},
         "   Call QN_CursorCurrent(PP_Sample)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        set_lib(c.lib);
        a.settings.G_SpecVarnok = c.varnok;
        a.settings.G_ItemColor = c.colour;
        // The undo routine is written for a trigger, not for detail rows alone, so without this
        // control there would be no output to compare.
        add_control("MN_UnDoItem", "MENU");
        XGenQnUnDoItem(ctx);
        EXPECT_EQ(lines(),
                  JoinLines({{
                                 "Sub QN_UnDoItem_Sample() 'Generated.",
                                 "Dim Wk_ExVal, Wk_ExStatus As Integer, Wk_SaveValue, Wk_SaveStatus As Integer",
                                 "   If CP_Sample(PP_Sample.Px).StatusC <= Cn_Status2 Then",
                                 "      Wk_ExVal = CP_Sample(PP_Sample.Px).CuVal",
                                 "      Wk_ExStatus = CP_Sample(PP_Sample.Px).StatusF",
                                 "      Wk_SaveValue = CP_Sample(PP_Sample.Px).ExVal",
                                 "      Wk_SaveStatus = CP_Sample(PP_Sample.Px).ExStatus",
                                 "   Else",
                                 "      Wk_ExVal = CP_Sample(PP_Sample.Px).ExVal",
                                 "      Wk_ExStatus = CP_Sample(PP_Sample.Px).ExStatus",
                                 "      If Wk_ExStatus = 0 Then Exit Sub",
                                 "      Wk_SaveValue = CP_Sample(PP_Sample.Px).CuVal",
                                 "      Wk_SaveStatus = CP_Sample(PP_Sample.Px).StatusF",
                                 "   End If",
                                 "   If Wk_ExStatus = Cn_Status8 Then",
                                 "      Call QN_ClearItm_Sample(False)",
                                 "   Else",
                                 "      PP_Sample.MaskMode = True",
                                 "         CP_Sample(PP_Sample.Px).TpStr = QN_Format$(CP_Sample(PP_Sample.Px), Wk_ExVal, "
                                 "0, True)",
                                 "         Call QN_CtSet(PP_Sample, PP_Sample.Px, CP_Sample(PP_Sample.Px).TpStr, "
                                 "CP_Sample(PP_Sample.Px).TypeA, True)",
                             },
                             c.show,
                             {"      PP_Sample.MaskMode = False"},
                             c.status,
                             {
                                 "      PP_Sample.CheckErrNglct = True",
                                 "         Call QN_SetCheck_Sample(Wk_ExVal, Wk_ExStatus, False)",
                                 "      PP_Sample.CheckErrNglct = False",
                                 "   End If",
                                 c.cursor,
                                 "   CP_Sample(PP_Sample.Px).ExVal = Wk_SaveValue",
                                 "   CP_Sample(PP_Sample.Px).ExStatus = Wk_SaveStatus",
                                 "End Sub",
                                 "",
                             }}));
        EXPECT_TRUE(check().empty()) << ::testing::PrintToString(check());
    }
}

// The items are called in the order of their cells, through head, body, extended body and tail,
// and the form's own routine comes last, when the item values have been set. Head and tail items
// have fixed cells. Body cells advance by 3 for each row and extended-body cells by 2, so Item in
// row 2 is cell 4 + 3 * 2 = 10.
TEST_F(ItemEditTest, TermRunsTheItemsRoutinesThenTheFormsRoutine) {
    // Without any Term routine the routine is its frame.
    XGenQnTerm(ctx);
    // The extra parentheses around Lines are needed: the preprocessor does not treat braces as
    // grouping, so the commas between the strings would split the macro's arguments.
    EXPECT_EQ(lines(), (Lines{"Sub QN_Term_Sample() 'Generated.", "End Sub", ""}));

    clear_output();
    for (const char* item : {"Qty", "Total", "Item", "Tax", "Memo", "Note", "Sum", "Count"}) {
        // The third argument shapes the generated call: "," gives empty brackets, as in
        // Qty_Term(), while "PP," passes PP_Sample to the form's routine.
        add_routine(item, "Term", ",", std::string(item) + "_Term");
        // Each item gets the flag together with its routine. The form's entry below is added
        // without one and is still expected in the output.
        set_flag(item, analysis::kFlagTerm);
    }
    add_routine("Sample", "Term", "PP,", "Sample_Term");
    // Makes the colour argument CL_Sample with the item's cell. The customer system test leaves
    // this setting alone and expects 0 there.
    a.settings.G_ItemColor = "1";
    XGenQnTerm(ctx);
    // An item with a control is shown and recoloured, a virtual item not.
    const auto item = [](const std::string& cell, const std::string& routine, bool control) {
        // The cell is spliced in as text, so a row-dependent cell such as 34 + 2 * PP_Sample.De is
        // worked out when the generated routine runs, not here.
        const std::string cp = "CP_Sample(" + cell + ")";
        // An Empty result is turned into Null before QN_Format$ sees it, so these lines have to
        // stay in this order.
        Lines l = {"   " + cp + ".CuVal = " + routine + "()",
                   "   If IsEmpty(" + cp + ".CuVal) Then " + cp + ".CuVal = Null",
                   "   " + cp + ".TpStr = QN_Format$(" + cp + ", " + cp + ".CuVal, 0, True)"};
        if (control) {
            l.push_back("   Call QN_CtSet(PP_Sample, " + cell + ", " + cp + ".TpStr, " + cp + ".TypeA, False)");
            l.push_back("   Call QN_ColorSub(PP_Sample, " + cp + ", CL_Sample(" + cell + "))");
        }
        return l;
    };
    EXPECT_EQ(lines(), JoinLines({{"Sub QN_Term_Sample() 'Generated."},
                                  item("0", "Qty_Term", true),
                                  item("3", "Total_Term", false),
                                  item("4 + 3 * PP_Sample.De", "Item_Term", true),
                                  item("6 + 3 * PP_Sample.De", "Tax_Term", false),
                                  item("34 + 2 * PP_Sample.De", "Memo_Term", true),
                                  item("35 + 2 * PP_Sample.De", "Note_Term", false),
                                  item("44", "Sum_Term", true),
                                  item("45", "Count_Term", false),
                                  {"   Wk_Var = Sample_Term(PP_Sample)", "End Sub", ""}}));
    EXPECT_TRUE(check().empty()) << ::testing::PrintToString(check());
}

// Sets the customer system without the item colours or the other flavour, which ties the added
// QN_CtSet2 call to G_SpecVarnok. It must stand between QN_CtSet and QN_ColorSub, the same place
// it has in the undo routine.
TEST_F(ItemEditTest, TermOfTheCustomerSystemRedrawsTheItem) {
    a.settings.G_SpecVarnok = true;
    add_routine("Sum", "Term", ",", "Sum_Term");
    set_flag("Sum", analysis::kFlagTerm);
    XGenQnTerm(ctx);
    EXPECT_EQ(lines(), (Lines{"Sub QN_Term_Sample() 'Generated.", "   CP_Sample(44).CuVal = Sum_Term()",
                              "   If IsEmpty(CP_Sample(44).CuVal) Then CP_Sample(44).CuVal = Null",
                              "   CP_Sample(44).TpStr = QN_Format$(CP_Sample(44), CP_Sample(44).CuVal, 0, True)",
                              "   Call QN_CtSet(PP_Sample, 44, CP_Sample(44).TpStr, CP_Sample(44).TypeA, False)",
                              "   Call QN_CtSet2(PP_Sample, CP_Sample(44))",
                              "   Call QN_ColorSub(PP_Sample, CP_Sample(44), 0)", "End Sub", ""}));
}

// The copy of the item's text, from the cell source.
Lines copy_tail(const std::string& source) {
    // Copying needs a source status of at least Cn_Status6, an item open for input in the current
    // mode and an enabled block; otherwise the routine beeps and changes nothing. The copy assigns
    // TpStr and sets StatusC to Cn_Status1, but does not assign CuVal. Keep the order of the
    // elements: the copy test replaces the ForeColor line by its index, and adjacent literals
    // without a comma count as one element.
    return {"   If " + source +
                ".StatusC >= Cn_Status6 And QN_GetInOutMode(CP_Sample(PP_Sample.Px).InOutMode, PP_Sample.Mode) >= "
                "Cn_InOutMode2 And QN_IsEnable(CP_Sample(PP_Sample.Px).BlockNo, PP_Sample.ActiveBlockNo) Then",
            "      PP_Sample.MaskMode = True",
            "      CP_Sample(PP_Sample.Px).TpStr = " + source + ".TpStr",
            "      CP_Sample(PP_Sample.Px).StatusC = Cn_Status1",
            "      Call QN_CtSet(PP_Sample, CP_Sample(PP_Sample.Px).CpPx, CP_Sample(PP_Sample.Px).TpStr, "
            "CP_Sample(PP_Sample.Px).TypeA, True)",
            "      If (CP_Sample(PP_Sample.Px).TypeA = Cn_NormalOrV Or CP_Sample(PP_Sample.Px).TypeA = Cn_InputOnly) Then "
            "QN_Controls(PP_Sample.CtB + PP_Sample.Tx).ForeColor = QN_Color(Cn_Status1)",
            "      PP_Sample.MaskMode = False",
            "      PP_Sample.InitValStatus = Cn_ModeDataChanged",
            "   Else",
            "      Beep",
            "   End If",
            "End Sub",
            ""};
}

// Row 0 has nothing above it, so both guards refuse it with the CopyItem message. The body also
// refuses when the row above is cleared, whichever row that is; the extended body tests for this
// in row 1 alone. The step back must match the part: with rows of 3 and 2 cells, Memo in row 1 is
// cell 36 and its source is 36 - 2 = 34. Stepping back 3 would reach cell 33, the Tax cell of body
// row 9.
TEST_F(ItemEditTest, CopyItemTakesTheItemOfTheRowAbove) {
    add_control("CM_CopyItem", "COMMANDBUTTON");
    XGenQnCopyItem(ctx);
    // An extended-body row holds EBodyV cells, not BodyV: the source is
    // picked by the part of the current control.
    EXPECT_EQ(lines(),
              JoinLines({{"Sub QN_CopyItem_Sample() 'Generated.",
                          "Dim Wk_SaveDe As Integer, Wk_SaveDe2 As Integer",
                          "Dim Wk_SrcPx As Integer",
                          "   If PP_Sample.Mode = Cn_Mode3 Then Beep: Call QN_CursorCurrent_Sample: Exit Sub",
                          "   If PP_Sample.Tx >= 3 And PP_Sample.Tx < 13 Then",
                          "      If PP_Sample.De = 0 Or QN_IsClearedDe_Sample(PP_Sample.De - 1) Then",
                          "         Wk_Bool = QN_MsgLibrary(PP_Sample, \"CopyItem\")",
                          "         Exit Sub",
                          "      End If",
                          "   End If",
                          "   If PP_Sample.Tx >= 13 And PP_Sample.Tx < 15 Then",
                          "      If PP_Sample.De = 0 Or (PP_Sample.De = 1 And QN_IsClearedEDe_Sample(0)) Then",
                          "         Wk_Bool = QN_MsgLibrary(PP_Sample, \"CopyItem\")",
                          "         Exit Sub",
                          "      End If",
                          "   End If",
                          "   Wk_SrcPx = PP_Sample.Px - PP_Sample.BodyV",
                          "   If PP_Sample.Tx >= 13 Then Wk_SrcPx = PP_Sample.Px - PP_Sample.EBodyV"},
                         copy_tail("CP_Sample(Wk_SrcPx)")}));
    EXPECT_TRUE(check().empty()) << ::testing::PrintToString(check());

    // With a body alone: its guard without the range test, the source one
    // body row back.
    fresh();
    // With one kind of row left there is nothing to choose between, so Wk_SrcPx and its Dim
    // disappear and the source is written straight into the copy lines.
    no_controls(&analysis::FormState::G_EdC);
    // The first half used a command button as the trigger; this half shows that a function key
    // alone also brings the routine in.
    a.keys.G_FuncKey[7] = "CopyItem";
    set_lib("kef");
    XGenQnCopyItem(ctx);
    EXPECT_EQ(lines(), JoinLines({{"Sub QN_CopyItem_Sample() 'Generated.",
                                   "Dim Wk_SaveDe As Integer, Wk_SaveDe2 As Integer",
                                   "   If PP_Sample.Mode = Cn_Mode3 Then Beep: Call QN_CursorCurrent(PP_Sample): Exit Sub",
                                   "      If PP_Sample.De = 0 Or QN_IsClearedDe(PP_Sample, PP_Sample.De - 1) Then",
                                   "         Wk_Bool = QN_MsgLibrary(PP_Sample, \"CopyItem\")",
                                   "         Exit Sub",
                                   "      End If"},
                                  [] {
                                      // Starts from the common copy lines and changes the one that
                                      // differs, so the lambda is called on the spot to give an
                                      // edited copy to JoinLines.
                                      Lines t = copy_tail("CP_Sample(PP_Sample.Px - PP_Sample.BodyV)");
                                      // Index 5 is the ForeColor line. This flavour reaches the
                                      // control through TheControls, offset by 1, instead of
                                      // through QN_Controls and CtB. An element added or removed
                                      // before it in copy_tail would make this overwrite the wrong
                                      // line.
                                      t[5] = "      If (CP_Sample(PP_Sample.Px).TypeA = Cn_NormalOrV Or "
                                             "CP_Sample(PP_Sample.Px).TypeA = Cn_InputOnly) Then "
                                             "PP_Sample.TheControls(1 + PP_Sample.Tx).ForeColor = QN_Color(Cn_Status1)";
                                      return t;
                                  }()}));
    EXPECT_TRUE(check().empty()) << ::testing::PrintToString(check());
}

// Takes the two conditions one at a time: first rows without a trigger, then a trigger without
// rows. The menu control added for the second step stays in place for the third, where an extended
// body alone satisfies the need for rows.
TEST_F(ItemEditTest, CopyItemNeedsDetailRowsAndATrigger) {
    XGenQnCopyItem(ctx);
    EXPECT_TRUE(lines().empty()) << "no CopyItem control or key";

    add_control("MN_CopyItem", "MENU");
    no_controls(&analysis::FormState::G_BdC);
    no_controls(&analysis::FormState::G_EdC);
    XGenQnCopyItem(ctx);
    EXPECT_TRUE(lines().empty()) << "no detail rows";

    // An extended body alone: its guard, and the source one extended-body
    // row back (the body has no controls, so its rows start at 3).
    a.form.G_EdC = 1;
    // The count was changed directly on the form, so the part counts are worked out again before
    // generating. The expected range then runs from Tx 3 up to, but not including, 5, which is the
    // two extended-body controls right after the three head ones.
    analysis::PartCountsCompute(a);
    XGenQnCopyItem(ctx);
    const Lines got = lines();
    // An ASSERT rather than an EXPECT, because the slice below builds iterators up to begin() + 12
    // and must not run on a shorter vector.
    ASSERT_GE(got.size(), 12u);
    // Skips the four opening lines, which are the Sub line, two Dim lines and the Mode guard, and
    // compares the next eight: the extended-body guard and the choice of source. The Wk_SrcPx form
    // is kept here although there is no body, unlike the form with a body alone.
    EXPECT_EQ(Lines(got.begin() + 4, got.begin() + 12),
              (Lines{"   If PP_Sample.Tx >= 3 And PP_Sample.Tx < 5 Then",
                     "      If PP_Sample.De = 0 Or (PP_Sample.De = 1 And QN_IsClearedEDe_Sample(0)) Then",
                     "         Wk_Bool = QN_MsgLibrary(PP_Sample, \"CopyItem\")", "         Exit Sub", "      End If",
                     "   End If", "   Wk_SrcPx = PP_Sample.Px - PP_Sample.BodyV",
                     "   If PP_Sample.Tx >= 3 Then Wk_SrcPx = PP_Sample.Px - PP_Sample.EBodyV"}));
}

}  // namespace
}  // namespace korvale::generate::routines::testing
