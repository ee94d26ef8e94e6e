#pragma once
// A step run at a steady rate on the app's clock (a camera's frames, a microphone's buffers)
// until it is stopped. Under the system clock it paces a thread of its own in real time, and
// steps that fall behind are not made up: the next step is due one interval after the late
// one, as a sensor that cannot keep up skips samples. Under a ManualClock it is one of the
// clock's tickers: each step runs when the clock is moved past its time, on the thread that
// moves it, none skipped, and the clock waits for the work it handed on (ClockedWork).

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/foundation/Clock.h"

namespace platform {

class PacedThread {
public:
    // The step gets the host time at which it was due.
    using Step = std::function<void(double dueTime)>;

    PacedThread() = default;
    ~PacedThread() { stop(); }
    PacedThread(const PacedThread&) = delete;
    PacedThread& operator=(const PacedThread&) = delete;

    void start(double interval, Step step);
    // Waits for a running step to end; safe to call when not running.
    void stop();
    bool running() const { return running_; }

private:
    void loop(double interval, Step step);

    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::atomic<bool> running_{false};
    bool stopping_ = false;
    ManualClock* manual_ = nullptr;  // the clock it ticks on, when manual (installed clocks are kept alive)
    ManualClock::TickerId ticker_ = 0;
};

}  // namespace platform
