/*
 * Repeats a step at an interval, either on a thread of its own or as a ticker of a manual clock.
 * start() chooses by the type of the current clock, and manual_ remembers the choice so that
 * stop() undoes the right one.
 */
#include "platform/media/PacedThread.h"

#include <chrono>

#include "platform/media/CaptureSample.h"

namespace platform {

double hostTime() { return Clock::current().monotonic(); }

void PacedThread::start(double interval, Step step) {
    stop();
    if (auto* manual = dynamic_cast<ManualClock*>(&Clock::current())) {
        manual_ = manual;
        ticker_ = manual->addTicker(interval, std::move(step));
        running_ = true;
        return;
    }
    {
        std::lock_guard lock(mutex_);
        stopping_ = false;
    }
    running_ = true;
    thread_ = std::thread([this, interval, step = std::move(step)] { loop(interval, step); });
}

void PacedThread::stop() {
    if (manual_) {
        manual_->removeTicker(ticker_);
        manual_ = nullptr;
        running_ = false;
        return;
    }
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    // A thread cannot join itself, so a stop() from within the step only sets the flag, and the
    // loop returns at its next wait.
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
    running_ = false;
}

void PacedThread::loop(double interval, Step step) {
    using namespace std::chrono;
    double due = hostTime();
    for (;;) {
        step(due);
        due += interval;
        double now = hostTime();
        // With an interval of 0.1, a step due at 1.0 that ends at 1.35 moves due from 1.1 to 1.35.
        if (now > due + interval) due = now;  // fell behind: skip rather than burst
        std::unique_lock lock(mutex_);
        auto wait = duration_cast<steady_clock::duration>(duration<double>(due - now));
        if (wake_.wait_for(lock, wait, [&] { return stopping_; })) return;
    }
}

}  // namespace platform
