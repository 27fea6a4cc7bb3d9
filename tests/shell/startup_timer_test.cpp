/*
 * Calls the timer's tick handler by hand on a session and checks which commands it runs and in
 * what order, through recorders that append to one list. While PP.TimerStartUp is set, a tick does
 * the start-up work: it selects a form, then ends, goes on or executes a batch depending on the
 * result and the batch flag. Once the flag is off, a tick serves TimerWorkId and the drag display.
 */
#include "shell/startup_timer.h"

#include <gtest/gtest.h>

#include "startup_harness.h"

namespace korvale::shell {
namespace {

using testing::SessionWorld;

// The session's timer environment with the main screen's commands replaced by
// recorders.
struct StartupTimerTest : ::testing::Test {
    StartupTimerTest() {
        s().main_screen.form().Show();
        // Records both values as they stand at the call. The first test starts them at 0 and 5 and
        // expects 1 and 0, so the timer must set them before it selects.
        env.SelectCm = [this](Integer mode) {
            calls.push_back("SelectCm " + std::to_string(mode) + " first=" + std::to_string(s().open.G_FirstOpen) +
                            " next=" + std::to_string(s().open.G_NextFormIdx));
            return select_result;
        };
        env.EndCm = [this] { calls.push_back("EndCm close=" + std::to_string(pp().CloseCode)); };
        env.CursorSub = [this](Integer directive) { calls.push_back("CursorSub " + std::to_string(directive)); };
        env.ExecuteX = [this] {
            calls.push_back("ExecuteX");
            // The batch goes on executing until this flag is cleared. With batch_forms at 3 the
            // third call clears it, which gives three ExecuteX entries.
            if (++executions == batch_forms) s().shell.G_Batch = false;
            return Integer{1};
        };
        env.DragMoveShow = [this] { ++drag_steps; };
    }
    Session& s() { return *world.session; }
    runtime::QN_PP& pp() { return s().qnvb.PP; }

    SessionWorld world;
    // A copy, so the recorders replace commands here and leave the session's own timer_env as it
    // was.
    StartupTimerEnv env = world.session->timer_env;
    std::vector<std::string> calls;
    Integer select_result = 0;
    int executions = 0;
    int batch_forms = 0;
    int drag_steps = 0;
};

TEST_F(StartupTimerTest, FirstTickWithoutAProjectRunsTheEndCommand) {
    s().open.G_FirstOpen = 0;
    s().open.G_NextFormIdx = 5;
    TM_StartUp_Timer(env);
    EXPECT_EQ(calls, (std::vector<std::string>{"SelectCm 1 first=1 next=0", "EndCm close=0", "CursorSub 0"}));
    EXPECT_FALSE(pp().TimerStartUp);
    EXPECT_FALSE(pp().MaskMode);
    EXPECT_FALSE(s().main_screen.timer().Enabled());
    EXPECT_EQ(s().startup.G_DragEdge, 10 * 270 + 1680);
    EXPECT_TRUE(s().help.form().Loaded());
    EXPECT_FALSE(s().help.form().Visible());
    EXPECT_EQ(drag_steps, 1);

    // Later ticks do no start-up work.
    calls.clear();
    TM_StartUp_Timer(env);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(drag_steps, 2);
}

TEST_F(StartupTimerTest, BatchRepeatsExecuteUntilItsFlagIsCleared) {
    s().shell.G_Batch = true;
    select_result = 1;
    batch_forms = 3;
    TM_StartUp_Timer(env);
    EXPECT_EQ(calls, (std::vector<std::string>{"SelectCm 1 first=1 next=0", "CursorSub 1", "ExecuteX", "ExecuteX",
                                               "ExecuteX"}));
}

TEST_F(StartupTimerTest, NoShownRowBeyondTheFirst) {
    // With 0 here the drag edge is expected one PY_BHgt below PY_BTop, and the tick must not bring
    // the hidden second row back.
    pp().MaxDspC = 0;
    s().main_screen.body(1, 0).Visible(false);
    select_result = 1;
    TM_StartUp_Timer(env);
    EXPECT_EQ(s().startup.G_DragEdge, pp().PY_BTop + pp().PY_BHgt);
    EXPECT_FALSE(s().main_screen.body(1, 0).Visible());
}

TEST_F(StartupTimerTest, WorkIdEightGivesTheFocusBack) {
    pp().TimerStartUp = false;
    platform::Control& target = s().main_screen.item(3);
    target.Enabled(true);
    target.Visible(true);
    pp().CursorSave = 3;
    pp().TimerWorkId = 8;
    TM_StartUp_Timer(env);
    EXPECT_EQ(pp().TimerWorkId, 0);
    EXPECT_EQ(s().main_screen.form().ActiveControl(), &target);

    // A control that cannot take the focus: the error is passed over.
    platform::Control& hidden = s().main_screen.item(4);
    // The work id is cleared even though the focus cannot move, and the focus stays on the control
    // that took it before.
    hidden.Visible(false);
    pp().CursorSave = 4;
    pp().TimerWorkId = 8;
    EXPECT_NO_THROW(TM_StartUp_Timer(env));
    EXPECT_EQ(pp().TimerWorkId, 0);
    EXPECT_EQ(s().main_screen.form().ActiveControl(), &target);
}

}  // namespace
}  // namespace korvale::shell
