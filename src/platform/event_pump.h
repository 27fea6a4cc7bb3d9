// The event pump: queued events and timers, on a virtual clock in tests and
// batch runs or on the real clock in the interactive program.
//
// DoEvents runs the events queued before it was called and then every timer
// that is due, each once.  advance(ms) moves the virtual clock forward and
// fires the due timers in the order of their due times (timers due at the same
// moment in the order they were created), running the queue after each tick.
// Handlers may call DoEvents again; nesting deeper than kMaxDepth returns at
// once, and a timer whose handler is still running does not tick again.
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <vector>

namespace korvale::platform {

class Control;

enum class ClockMode {
    Virtual,   // time moves only through advance()
    RealTime,  // time is the steady clock; advance() waits
};

class EventPump {
public:
    static constexpr int kMaxDepth = 16;
    // The longest a real-clock wait sleeps between two DoEvents.
    static constexpr long long kLongestSleepMs = 20;

    explicit EventPump(ClockMode mode = ClockMode::Virtual);
    EventPump(const EventPump&) = delete;
    EventPump& operator=(const EventPump&) = delete;

    ClockMode mode() const { return mode_; }
    // Milliseconds since the pump started.
    long long now() const;

    // Queues an event to run at the next DoEvents.
    void post(std::function<void()> event);
    std::size_t queued() const { return queue_.size(); }

    // Runs queued events and due timers; returns how many ran.
    int DoEvents();
    // Lets ms milliseconds pass, firing timers as they fall due (virtual clock:
    // at once; real clock: waits).  Returns the number of ticks fired.
    int advance(long long ms);
    // The earliest due time of a running timer, or -1 when none runs.
    long long next_due() const;
    int depth() const { return depth_; }

    // What DoEvents first lets happen on the screen (the desktop's view
    // draws); none without a view.
    void set_screen_update(std::function<void()> update) { screen_update_ = std::move(update); }

    // Timer controls announce themselves here (Control does this).
    void add_timer(Control* timer);
    void remove_timer(Control* timer);

private:
    Control* earliest_due(long long limit) const;
    int run_queue();
    void fire(Control* timer);

    ClockMode mode_;
    std::chrono::steady_clock::time_point start_;
    long long virtual_now_ = 0;
    std::deque<std::function<void()>> queue_;
    std::function<void()> screen_update_;
    std::vector<Control*> timers_;
    int depth_ = 0;
    bool advancing_ = false;
};

}  // namespace korvale::platform
