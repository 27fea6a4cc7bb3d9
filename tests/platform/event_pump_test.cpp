/*
 * Checks when the event pump fires timers and runs queued events, and what happens when handlers
 * call back into the pump. The timer tests load a form, move the clock with advance and compare
 * the logged ticks. On the virtual clock the tick times are exact, while the real-time tests can
 * only set bounds.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/desktop.h"
#include "platform/form.h"

namespace korvale::platform {
namespace {

using ::testing::ElementsAre;

// A loaded form with timers whose ticks are logged with the virtual time.
struct TimerForm {
    TimerForm() : form(desktop, "FR_Timers") {}
    Control& timer(const char* name, int interval) {
        Control& t = form.add(ControlKind::Timer, name);
        t.Interval(interval);
        // The handler keeps this and the bare name pointer, so the TimerForm must stay where it is
        // and the name must outlive the timer, as a string literal does.
        t.Timer = [this, name] { ticks.push_back(std::to_string(desktop.pump().now()) + " " + name); };
        return t;
    }
    // Declared before the form because the form's constructor takes it, and members are built in
    // the order of declaration.
    Desktop desktop;
    Form form;
    std::vector<std::string> ticks;
};

// In 100 ms the 30 ms timer is due at 30, 60 and 90 and the 50 ms timer at 50 and 100, which makes
// five ticks. The end of the span counts, as the tick at 100 shows. The slow timer is made first,
// so order of making cannot pass for order of due times.
TEST(Timers, AdvanceFiresDueTimersInTheOrderOfTheirDueTimes) {
    TimerForm f;
    f.timer("TM_Slow", 50);
    f.timer("TM_Fast", 30);
    f.form.load();
    EXPECT_EQ(f.desktop.pump().advance(100), 5);
    EXPECT_THAT(f.ticks, ElementsAre("30 TM_Fast", "50 TM_Slow", "60 TM_Fast", "90 TM_Fast", "100 TM_Slow"));
    EXPECT_EQ(f.desktop.pump().now(), 100);
}

TEST(Timers, TimersDueAtTheSameMomentTickInTheOrderTheyWereMade) {
    TimerForm f;
    f.timer("TM_B", 10);
    f.timer("TM_A", 10);
    f.form.load();
    f.desktop.pump().advance(10);
    EXPECT_THAT(f.ticks, ElementsAre("10 TM_B", "10 TM_A"));
}

TEST(Timers, OnlyRunningTimersOfLoadedFormsTick) {
    struct Case {
        const char* what;
        std::function<void(TimerForm&, Control&)> arrange;
        int ticks;
    };
    // An interval of 10 over 30 ms gives ticks at 10, 20 and 30. Three of the rows that expect
    // none load the form first, so they stop a timer that was already running.
    const Case cases[] = {
        {"running", [](TimerForm& f, Control&) { f.form.load(); }, 3},
        {"disabled", [](TimerForm& f, Control& t) { f.form.load(); t.Enabled(false); }, 0},
        {"interval 0", [](TimerForm& f, Control& t) { f.form.load(); t.Interval(0); }, 0},
        {"form not loaded", [](TimerForm&, Control&) {}, 0},
        {"form unloaded", [](TimerForm& f, Control&) { f.form.load(); f.form.unload(); }, 0},
        {"hidden but loaded", [](TimerForm& f, Control&) { f.form.Show(); f.form.Hide(); }, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TimerForm f;
        Control& t = f.timer("TM_Work", 10);
        c.arrange(f, t);
        f.desktop.pump().advance(30);
        EXPECT_EQ(static_cast<int>(f.ticks.size()), c.ticks);
    }
}

TEST(Timers, ATimerThatStopsItselfTicksOnce) {
    // As the screens' start-up timer does, and as their work timer is started again later.
    TimerForm f;
    Control& t = f.timer("TM_StartUp", 10);
    // Replaces the logging handler set by timer(). Disabling the timer inside its own tick must
    // cancel the ticks that would follow at 20, 30 and so on.
    t.Timer = [&] {
        t.Enabled(false);
        f.ticks.push_back("tick " + std::to_string(f.desktop.pump().now()));
    };
    f.form.load();
    f.desktop.pump().advance(100);
    EXPECT_THAT(f.ticks, ElementsAre("tick 10"));
    t.Enabled(true);  // restarted at 100: next tick 10 ms later
    f.desktop.pump().advance(15);
    EXPECT_THAT(f.ticks, ElementsAre("tick 10", "tick 110"));
}

TEST(Timers, SettingTheIntervalStartsTheCountAnew) {
    TimerForm f;
    Control& t = f.timer("TM_Work", 50);
    f.form.load();
    f.desktop.pump().advance(40);
    // Left alone, the timer would tick at 50. Setting even the same interval at 40 moves the tick
    // to 90, and the next advance ends at 95, before another could follow.
    t.Interval(50);
    f.desktop.pump().advance(55);
    EXPECT_THAT(f.ticks, ElementsAre("90 TM_Work"));
}

TEST(Timers, DoEventsFiresWhatIsDueOnceAndTheQueueFirst) {
    TimerForm f;
    f.timer("TM_Work", 10);
    f.form.load();
    f.desktop.pump().post([&] { f.ticks.push_back("queued"); });
    // The clock still stands at 0 and the timer is due at 10, so the result of 1 counts the queued
    // event alone.
    EXPECT_EQ(f.desktop.DoEvents(), 1);  // nothing due at 0
    EXPECT_THAT(f.ticks, ElementsAre("queued"));
}

TEST(Timers, ATickWhoseHandlerIsStillRunningIsSkipped) {
    TimerForm f;
    Control& t = f.timer("TM_Work", 10);
    int entered = 0;
    t.Timer = [&] {
        ++entered;
        // If the nested raise were not skipped, the handler would enter itself without end.
        t.raise_timer();  // as a nested DoEvents reaching the same timer would
    };
    f.form.load();
    f.desktop.pump().advance(10);
    EXPECT_EQ(entered, 1);
}

TEST(EventQueue, EventsQueuedByEventsWaitForTheNextDoEvents) {
    Desktop desktop;
    std::vector<int> ran;
    desktop.pump().post([&] {
        ran.push_back(1);
        // Posted while the first DoEvents is still running, so that call must leave it queued.
        // Otherwise an event that keeps posting itself would never let DoEvents return.
        desktop.pump().post([&] { ran.push_back(2); });
    });
    desktop.DoEvents();
    EXPECT_THAT(ran, ElementsAre(1));
    desktop.DoEvents();
    EXPECT_THAT(ran, ElementsAre(1, 2));
}

TEST(EventQueue, NestedDoEventsIsBounded) {
    // An event that queues itself again and yields from inside: the nesting
    // stops at the limit instead of exhausting the stack.
    Desktop desktop;
    int runs = 0;
    int deepest = 0;
    std::function<void()> again = [&] {
        ++runs;
        deepest = std::max(deepest, desktop.pump().depth());
        // Posting comes before yielding, so that the nested DoEvents finds an event to run and
        // goes one level deeper.
        desktop.pump().post(again);
        desktop.DoEvents();
    };
    desktop.pump().post(again);
    desktop.DoEvents();
    EXPECT_EQ(deepest, EventPump::kMaxDepth);
    EXPECT_EQ(runs, EventPump::kMaxDepth);
    // Each run posts one event and the next level takes it. The call beyond the limit takes
    // nothing, so the last one posted is left over.
    EXPECT_EQ(desktop.pump().queued(), 1u);
}

TEST(EventQueue, AdvanceCannotBeCalledFromAHandlerItRuns) {
    TimerForm f;
    Control& t = f.timer("TM_Work", 10);
    t.Timer = [&] { f.desktop.pump().advance(10); };
    f.form.load();
    // The inner call throws, and the exception passes through the handler and the outer advance to
    // reach the test.
    EXPECT_THROW(f.desktop.pump().advance(10), std::logic_error);
    // The pump is usable afterwards.
    t.Timer = [&] { f.ticks.push_back("ok"); };
    f.desktop.pump().advance(10);
    EXPECT_THAT(f.ticks, ElementsAre("ok"));
}

TEST(RealTimeClock, AdvanceWaitsAndFiresTimersAsTheyFallDue) {
    Desktop desktop(ClockMode::RealTime);
    Form form(desktop, "FR_Real");
    Control& t = form.add(ControlKind::Timer, "TM_Work");
    int ticks = 0;
    t.Timer = [&] { ++ticks; };
    t.Interval(5);
    form.load();
    const long long start = desktop.pump().now();
    desktop.pump().advance(30);
    EXPECT_GE(desktop.pump().now() - start, 30);
    // Six ticks fit into 30 ms at an interval of 5. The wait may run over or the machine may lag,
    // so one to seven are accepted.
    EXPECT_GE(ticks, 1);
    EXPECT_LE(ticks, 7);
}

TEST(RealTimeClock, DoEventsFiresADueTimerOnceWithoutCatchingUp) {
    Desktop desktop(ClockMode::RealTime);
    Form form(desktop, "FR_Real");
    Control& t = form.add(ControlKind::Timer, "TM_Work");
    int ticks = 0;
    t.Timer = [&] { ++ticks; };
    t.Interval(5);
    form.load();
    // Long enough for five intervals to pass, yet the single DoEvents below may fire only one
    // tick.
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
    desktop.DoEvents();
    EXPECT_EQ(ticks, 1);
    // The next tick has to be counted from the present. Moved on by one interval only, to 10 ms
    // after the load, it would already lie in the past.
    EXPECT_GT(t.next_tick(), desktop.pump().now() - 1);
}

}  // namespace
}  // namespace korvale::platform
