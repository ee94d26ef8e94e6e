#pragma once
// The main thread's run loop: posted tasks, delayed calls, timers.
//
// Any thread may post; everything runs on the thread that runs the loop (the main
// thread). Delayed calls and timers are measured on Clock::current().monotonic(), so under
// a ManualClock they fire only when a test advances time (advance() steps to each due
// timer in order, as real time would). Tasks run in the order they were posted; due timers
// run after the posted tasks of the same turn, earliest fire time first.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace platform {

class RunLoop;

// A scheduled call: a one-shot delayed call or a repeating timer.
class Timer {
public:
    void invalidate();
    bool isValid() const;
    double interval() const { return interval_; }
    double fireTime() const;  // monotonic seconds of the next fire

private:
    friend class RunLoop;
    RunLoop* loop_ = nullptr;
    std::function<void(Timer&)> fire_;
    double interval_ = 0;
    double fireTime_ = 0;
    bool repeats_ = false;
    bool valid_ = true;
    const void* target_ = nullptr;
    std::uint64_t sequence_ = 0;
};

class RunLoop {
public:
    using Task = std::function<void()>;

    static RunLoop& main();
    static bool isMainThread();

    // Any thread. Runs on this loop's next turn.
    void post(Task task);
    // From another thread: runs `task` on this loop and waits for it. On the loop's own
    // thread it runs at once.
    void postAndWait(Task task);

    // A call after `delay` seconds; `target` lets cancelDelayedCalls() find it.
    std::shared_ptr<Timer> after(double delay, Task task, const void* target = nullptr);
    void cancelDelayedCalls(const void* target);
    std::shared_ptr<Timer> scheduleTimer(double interval, bool repeats, std::function<void(Timer&)> fire,
                                         const void* target = nullptr);

    // One turn: posted tasks, then due timers. When nothing ran, waits up to `maxWait`
    // real seconds for a post or (under the system clock) the next timer. True when
    // something ran. With `dueBy`, only the timers due by that time run: a window backend
    // passes the time it last read its input, so that a timer falling due while the
    // turn's tasks run waits until the input that came meanwhile has been read.
    bool runOnce(double maxWait = 0, std::optional<double> dueBy = std::nullopt);
    void run();  // turns until stop()
    void stop();
    void wake();  // ends a runOnce() wait early

    // Seconds until the next timer is due (0 when work is waiting), nothing when idle.
    std::optional<double> secondsUntilNextWork() const;

    // For tests and the scripted driver:
    // runs turns until nothing is due or posted.
    void drain();
    // with a ManualClock installed: moves time forward, firing each timer at its time.
    void advance(double seconds);
    // runs turns (waiting real time for other threads) until `done` or the timeout.
    bool runUntil(const std::function<bool()>& done, double timeoutSeconds = 10);

    // Drops every posted task and timer (a fresh world for the next test).
    void reset();

private:
    friend class Timer;
    std::vector<std::shared_ptr<Timer>> takeDueTimers(double now);
    void scheduleLocked(const std::shared_ptr<Timer>& timer);

    mutable std::mutex mutex_;  // guards the queues below: posts come from any thread
    std::condition_variable wakeup_;
    std::deque<Task> posted_;
    std::vector<std::shared_ptr<Timer>> timers_;
    std::uint64_t nextSequence_ = 0;
    bool stopped_ = false;
    bool woken_ = false;
};

}  // namespace platform
