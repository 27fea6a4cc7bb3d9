/*
 * Fills a table of shell hooks with the run-end, help and list-dialog functions, then calls
 * entries of it and checks what they did to the objects behind them. The fixture owns the dialogs
 * and starts from a fake table, which its constructor fills in. The one test then walks through
 * form selection, routine list, help, abort and finish in that order, all on the same log and
 * state.
 */
#include "shell/run_end_hooks.h"

#include <gtest/gtest.h>

#include "shell/run_end_harness.h"
#include "support/hook_fakes.h"

namespace korvale::shell {
namespace {

using testing::abort_line;
using testing::kSeparator;

class RunEndHooksTest : public ::testing::Test, protected testing::RunEndWorld {
protected:
    // The body runs after the members are built, so hooks, forms and routines are ready here
    // although declared below.
    RunEndHooksTest() { fill_run_end_hooks(hooks, end, help, forms, routines); }

    FormSelectState form_state;
    FormSelectDialog forms{desktop, FormSelectHost{end, help, [](const std::string& p, std::string&) { return "FR_" + p; },
                                                   [] {}, [] { return false; }},
                           form_state};
    std::string G_MsgMode = "Msg";
    vb::Integer G_FormsDone = 0;
    vb::Boolean G_AddIn = false;
    RoutineListState routine_state;
    RoutineListDialog routines{desktop, RoutineListHost{end, forms, G_MsgMode, G_FormsDone, G_AddIn}, routine_state};
    test_support::HookLog hook_log;
    runtime::ShellHooks hooks = test_support::fake_shell_hooks(hook_log);
};

TEST_F(RunEndHooksTest, TheRuntimeAndTheAnalysisReachTheShellThroughTheTable) {
    shell.G_Batch = true;
    hooks.FormSlctAddItem("A.FRM");
    hooks.FormSlctAddItem("B.FRM");
    EXPECT_EQ(hooks.FormSlctCount(), 2);
    hooks.FormSlctInit();
    vb::Integer i = 1;
    // Index 1 returns the second item added: the index counts from zero.
    EXPECT_EQ(hooks.FormSlctGetItem(i), "B.FRM");

    hooks.RoutineAppend("Helper()", "Sub ");
    EXPECT_EQ(routines.list().List(0), "Sub Helper()");
    G_FormsDone = 1;
    hooks.RoutineDelete("Helper()", "Sub ");
    EXPECT_EQ(routines.list().ListCount(), 0);
    hooks.OtrListSub();  // empty list: nothing

    hooks.HelpMsgShow("解析中", "uxa KORVALE");
    EXPECT_TRUE(help.form().Visible());

    EXPECT_TRUE(hooks.ProcAbort());
    EXPECT_EQ(log_lines(), (std::vector<std::string>{abort_line(G_ProjPath), kSeparator}));
    hooks.SessionFinish(false);
    EXPECT_EQ(log_lines().back(), kSeparator);
}

}  // namespace
}  // namespace korvale::shell
