// What every routine writer shares: names, frame, conditions, warnings and the
// status-line clearing block.
#include "generate/routines/routine_frame.h"

#include <gtest/gtest.h>

#include "generate/routines/routine_fixture.h"

namespace korvale::generate::routines::testing {
namespace {

using Lines = std::vector<std::string>;

class RoutineFrameTest : public RoutineTest {};

// For bas and old the block clears the two QN_ status arrays whatever the class of the status bar.
// For kef it clears one property of TheStatusBar, picked by that class: Text for a TEXTBOX,
// Caption for a LABEL. An empty class means there is no status bar, and then nothing at all may be
// written.
TEST_F(RoutineFrameTest, StatusLineClearingBlockByFlavourAndClass) {
    struct Case {
        const char* lib;
        const char* kind;
        Lines want;
    } cases[] = {
        {"bas", "TEXTBOX", {"      QN_StatusCodeBar(PP_Sample.ScX) = \"\"", "      QN_StatusBar(PP_Sample.ScX) = \"\""}},
        {"old", "LABEL", {"      QN_StatusCodeBar(PP_Sample.ScX) = \"\"", "      QN_StatusBar(PP_Sample.ScX) = \"\""}},
        {"kef", "TEXTBOX", {"      PP_Sample.TheStatusBar.Text = \"\""}},
        {"kef", "LABEL", {"      PP_Sample.TheStatusBar.Caption = \"\""}},
        {"bas", "", {}},
        {"kef", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lib) + " " + c.kind);
        // The cases share the fixture's output sink, so without this the lines of earlier cases
        // would be compared again.
        clear_output();
        set_lib(c.lib);
        ctx.g.controls.G_StatusBarKind = c.kind;
        StatusClearBlock(ctx, 6);
        EXPECT_EQ(lines(), c.want);
    }
}

TEST_F(RoutineFrameTest, RoutineFrameAndNames) {
    EXPECT_EQ(RoutineName(ctx, "First"), "QN_First_Sample");
    EXPECT_EQ(ItemRoutineName(ctx, "Check", "Code"), "QN_Check_Sample_Code");
    EXPECT_EQ(RoutineHead("Sub", "QN_Term_Sample", ""), "Sub QN_Term_Sample() 'Generated.");
    EXPECT_EQ(RoutineHead("Function", "QN_First_Sample", "Pm_Sw As Boolean", "Integer"),
              "Function QN_First_Sample(Pm_Sw As Boolean) As Integer 'Generated.");
    EXPECT_EQ(RoutineHead("Static Function", "QN_KeyDown_Sample", "Pm_Ct As Control", "Boolean"),
              "Static Function QN_KeyDown_Sample(Pm_Ct As Control) As Boolean 'Generated.");
    EndRoutine(ctx, "Sub");
    EndRoutine(ctx, "Static Function");
    // A "Static Function" is closed by a plain "End Function", since the VB End statement does not
    // repeat Static. The empty line after each end is part of what EndRoutine writes.
    EXPECT_EQ(lines(), (Lines{"End Sub", "", "End Function", ""}));
    EXPECT_EQ(ConfirmLine(ctx, "Cancel", "Cancel"),
              "If QN_MsgLibrary(PP_Sample, \"Cancel\") Then QN_Cancel_Sample = Cn_CuCurrent: Exit Function");
    // The last argument puts Not before the message call, which turns round the answer that leaves
    // the routine with Cn_CuCurrent.
    EXPECT_EQ(ConfirmLine(ctx, "FirstC", "First", true),
              "If Not QN_MsgLibrary(PP_Sample, \"FirstC\") Then QN_First_Sample = Cn_CuCurrent: Exit Function");

    const Names n(ctx);
    EXPECT_EQ(n.PP, "PP_Sample");
    EXPECT_EQ(n.CallArgs, "_Sample(");
    EXPECT_EQ(n.CtlExpr, "QN_Controls(PP_Sample.CtB ");
    // Each part starts where the one before it ends: 12 + 5 * 10 = 62, 62 + 3 * 5 = 77, and 77 + 2
    // gives the total of 79. Data rows count here, not shown rows.
    EXPECT_EQ(n.BdN + " " + n.BdPx + " " + n.EdPx + " " + n.TlPx + " " + n.PxC, "5 12 62 77 79");
    // Control indexes count shown rows: 10 + 4 * 5 = 30, 30 + 2 * 2 = 34, and 34 + 2 = 36 in all.
    EXPECT_EQ(n.BdC + " " + n.BdTx + " " + n.EdTx + " " + n.TlTx + " " + n.TxC, "4 10 30 34 36");
    // These are last row indexes, not row counts, so 10 and 5 data rows read 9 and 4.
    EXPECT_EQ(n.BodyRows + " " + n.EBodyRows, "9 4");
}

TEST_F(RoutineFrameTest, DeveloperRoutineCallGoesThroughTheLongLineWriter) {
    add_routine("sample", "First", "PP,", "Sample_First");
    std::string routine;
    // The lookup ignores case in both the object and the event. It returns the parameter list and
    // hands the routine's name back through the last argument.
    const std::string params = FormRoutine(ctx, "FIRST", routine);
    ASSERT_EQ(params, "PP,");
    RoutineCallLine(ctx, "   Wk_Var = ", routine, params, "", 0);
    EXPECT_EQ(FormRoutine(ctx, "Last", routine), std::string(kNoRoutine));
    EXPECT_EQ(routine, "No_Routine");

    add_routine("Code", "Help", ",", "Code_Help");
    // ItemRoutine fills routine while the arguments are evaluated, so the name is given as a
    // literal and routine is checked afterwards. The parameter list "," stands for no argument and
    // gives empty parentheses.
    RoutineCallLine(ctx, "   Call ", "Code_Help", ItemRoutine(ctx, "CODE", "help", routine), "HD_Code", 0);
    EXPECT_EQ(routine, "Code_Help");

    // A call of 500 characters or more is broken after ", ".
    std::string many;
    // The raw list has 40 * 12 = 480 characters. Writing PP as PP_Sample takes the call past the
    // limit of 500.
    for (int i = 0; i < 40; ++i) many += "PP,CD_ERROR,";
    RoutineCallLine(ctx, "   X = ", "Long_Routine", many, "", 0);
    const Lines got = lines();
    // The two short calls take one line each, so at least four lines means that the long call was
    // broken. It also guards the indexing below.
    ASSERT_GE(got.size(), 4u);
    EXPECT_EQ(got[0], "   Wk_Var = Sample_First(PP_Sample)");
    EXPECT_EQ(got[1], "   Call Code_Help()");
    EXPECT_EQ(got[2].substr(0, 28), "   X = Long_Routine(PP_Sampl");
    EXPECT_EQ(got[2].substr(got[2].size() - 2), " _");
}

TEST_F(RoutineFrameTest, CommandRoutineIsWrittenForAButtonMenuOrKey) {
    EXPECT_TRUE(CommandWanted(ctx, "Save"));    // CM_Save
    EXPECT_TRUE(CommandWanted(ctx, "print"));   // MN_Print
    EXPECT_FALSE(CommandWanted(ctx, "First"));
    // No control is called First, so the function key alone must be enough.
    a.keys.G_FuncKey[13] = "First";              // Shift+F1
    EXPECT_TRUE(CommandWanted(ctx, "First"));
}

TEST_F(RoutineFrameTest, RecurringWarnings) {
    WarnRoutineNotCalled(ctx, "First");
    WarnRoutineNeeded(ctx, "Update");
    WarnRoutineAdvised(ctx, "Select");
    WarnItemRoutineToWrite(ctx, "Help");
    WarnControlNeeded(ctx, "Master");
    WarnSingleScroll(ctx, "挿入");
    WarnCustomerSystem(ctx, "明細行の削除");
    const std::vector<platform::MessageBoxRequest>& shown = msg.box.shown();
    ASSERT_EQ(shown.size(), 7u);
    const std::pair<const char*, int> want[] = {
        {"First に関する指示コントロールがないので、First 高級イベントルーチンは呼出されません。", 64},
        {"Update の処理を行う高級イベントルーチンが必要です。", 48},
        {"Select の処理を行う高級イベントルーチンが必要だと思われます。", 64},
        {"Help 高級イベントルーチンを記述する必要があります。", 48},
        {"Master に関する指示コントロールが必要です。", 48},
        {"単一スクロール制御の指定をした場合、明細行の挿入機能は使えません。", 48},
        {"rv38 システムでは明細行の削除が使えません。", 16},
    };
    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(shown[i].prompt, want[i].first);
        EXPECT_EQ(shown[i].style, want[i].second);
    }
}

TEST_F(RoutineFrameTest, ControlNamesOnceEachInTableOrder) {
    // The elements of a control array keep a record each.
    add_control("BD_Qty ", "TEXTBOX");
    // Case and trailing blanks do not make a new name. The spelling kept is that of the first
    // record in the table.
    add_control("bd_qty", "TEXTBOX");
    const std::vector<std::string> names = ControlNames(ctx);
    EXPECT_EQ(std::count(names.begin(), names.end(), "BD_Qty"), 1);
    EXPECT_EQ(names.front(), "BD_Amount");
    // 13 items and 3 other controls; the virtual items count too, through their records without a
    // class. The size also shows that bd_qty was dropped, which the case-sensitive count above
    // cannot.
    EXPECT_EQ(names.size(), 16u);
}

}  // namespace
}  // namespace korvale::generate::routines::testing
