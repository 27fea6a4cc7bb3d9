/*
 * Runs queued events and timer ticks on the caller's thread, against a virtual clock that moves
 * only inside advance or a steady clock counted from construction. DoEvents makes a single pass:
 * screen update, queue, then due timers. advance jumps from tick to tick in virtual mode, and
 * otherwise repeats DoEvents with sleeps between. Rescheduling is left to raise_timer; the virtual
 * loop ends only once no running timer is due by the target.
 */
#include "platform/event_pump.h"

#include <algorithm>
#include <stdexcept>
#include <thread>

#include "platform/control.h"
#include "platform/form.h"

namespace korvale::platform {

EventPump::EventPump(ClockMode mode) : mode_(mode), start_(std::chrono::steady_clock::now()) {}

long long EventPump::now() const {
    if (mode_ == ClockMode::Virtual) return virtual_now_;
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_).count();
}

void EventPump::post(std::function<void()> event) {
    if (event) queue_.push_back(std::move(event));
}

void EventPump::add_timer(Control* timer) { timers_.push_back(timer); }

void EventPump::remove_timer(Control* timer) { std::erase(timers_, timer); }

namespace {

bool live(const Control* t) {
    return t->timer_running() && t->Parent() && t->Parent()->Loaded();
}

}  // namespace

Control* EventPump::earliest_due(long long limit) const {
    Control* best = nullptr;
    for (Control* t : timers_) {
        if (!live(t) || t->next_tick() > limit) continue;
        // The strict comparison lets the timer added first win a tie.
        if (!best || t->next_tick() < best->next_tick()) best = t;
    }
    return best;
}

long long EventPump::next_due() const {
    long long due = -1;
    for (const Control* t : timers_) {
        if (live(t) && (due < 0 || t->next_tick() < due)) due = t->next_tick();
    }
    return due;
}

int EventPump::run_queue() {
    // Only what was queued before this run: events that queue events wait for the next.
    std::size_t n = queue_.size();
    int ran = 0;
    // The empty check matters when an event calls DoEvents itself: the nested pass may already
    // have used up the entries counted here.
    while (n-- > 0 && !queue_.empty()) {
        // Taken off the queue before it runs, so a nested pass cannot run it twice and one that
        // throws is not repeated.
        auto event = std::move(queue_.front());
        queue_.pop_front();
        event();
        ++ran;
    }
    return ran;
}

void EventPump::fire(Control* timer) { timer->raise_timer(); }

int EventPump::DoEvents() {
    if (depth_ >= kMaxDepth) return 0;
    ++depth_;
    int ran = 0;
    try {
        if (screen_update_) screen_update_();
        ran += run_queue();
        // Each timer due now ticks once; a tick may stop or add timers.
        const long long t = now();
        // Handlers may add or remove timers, which would invalidate an iteration over timers_, so
        // the due ones are collected first.
        std::vector<Control*> due;
        for (Control* timer : timers_) {
            if (live(timer) && timer->next_tick() <= t) due.push_back(timer);
        }
        std::stable_sort(due.begin(), due.end(),
                         [](const Control* a, const Control* b) { return a->next_tick() < b->next_tick(); });
        for (Control* timer : due) {
            // A handler may have stopped or deleted it meanwhile.
            if (std::find(timers_.begin(), timers_.end(), timer) == timers_.end()) continue;
            // An earlier handler's nested DoEvents may have ticked this timer already, moving its
            // next tick past t.
            if (!live(timer) || timer->next_tick() > t) continue;
            fire(timer);
            ++ran;
        }
    } catch (...) {
        --depth_;
        throw;
    }
    --depth_;
    return ran;
}

int EventPump::advance(long long ms) {
    if (ms < 0) throw std::invalid_argument("EventPump::advance: negative time");
    if (advancing_) throw std::logic_error("EventPump::advance called from a handler it is running");
    advancing_ = true;
    int ticks = 0;
    try {
        if (mode_ == ClockMode::Virtual) {
            const long long target = virtual_now_ + ms;
            run_queue();
            while (Control* timer = earliest_due(target)) {
                // An overdue timer must not turn the clock back, hence the max. From 0,
                // advance(250) with a tick every 100 fires at 100 and 200, and the clock then ends
                // at 250.
                virtual_now_ = std::max(virtual_now_, timer->next_tick());
                fire(timer);
                ++ticks;
                run_queue();
            }
            virtual_now_ = target;
        } else {
            const long long target = now() + ms;
            for (;;) {
                ticks += DoEvents();
                const long long t = now();
                if (t >= target) break;
                long long wake = target;
                const long long due = next_due();
                if (due >= 0 && due < wake) wake = due;
                // Events queued by handlers during the pass are still waiting, so the loop goes
                // round again without sleeping.
                if (!queue_.empty()) wake = t;
                // The screen is brought up to date at least this often while waiting.
                wake = std::min(wake, t + kLongestSleepMs);
                if (wake > t) std::this_thread::sleep_for(std::chrono::milliseconds(wake - t));
            }
        }
    } catch (...) {
        advancing_ = false;
        throw;
    }
    advancing_ = false;
    return ticks;
}

}  // namespace korvale::platform
