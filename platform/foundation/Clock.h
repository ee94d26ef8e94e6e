#pragma once
// The app's time, with two faces: monotonic seconds for time-outs, timers and animations,
// and wall time (seconds since 1970) for dates, expiries, calendar days and the file
// times the app sets. Tests install a ManualClock, which moves both together, so long
// waits run in microseconds and the same way every time.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace platform {

class Clock {
public:
    virtual ~Clock() = default;
    virtual double monotonic() const = 0;  // seconds from an arbitrary start
    virtual double wallTime() const = 0;   // seconds since 1970
    virtual bool isManual() const { return false; }

    // The process's clock (the system clock unless a test installed another).
    static Clock& current();
    static void install(std::shared_ptr<Clock> clock);
    static void installSystem();
};

class SystemClock final : public Clock {
public:
    double monotonic() const override;
    double wallTime() const override;
};

// Besides the run loop's timers, work due at set times of the clock off the run loop follows
// a manual clock too: a ticker (a stand-in camera's frames, a microphone's buffers) has its
// step run by advance() at each due time, in time order, with the clock standing at that
// time, on the thread that advances (the main thread). The clock goes on only once the work
// handed to other threads so far is done (ClockedWork), after each step and before it moves
// at all. So a recording made under a manual clock is as long as the time moved on, frame for
// frame, however loaded the machine.
class ManualClock final : public Clock {
public:
    using TickerId = std::uint64_t;
    using Step = std::function<void(double due)>;

    explicit ManualClock(double wallStart = 1'800'000'000.0) : wallStart_(wallStart) {}
    double monotonic() const override { return elapsed_.load(); }
    double wallTime() const override { return wallStart_ + elapsed_.load(); }
    bool isManual() const override { return true; }
    // Runs the tickers' steps due until then, each at its time, and ends at now + seconds.
    void advance(double seconds);
    void setWallTime(double wall) { wallStart_ = wall - elapsed_.load(); }

    // A step every `interval` seconds from now on (the first one now). Any thread.
    TickerId addTicker(double interval, Step step);
    // No step of it runs after this returns (a step running on another thread is waited for).
    void removeTicker(TickerId id);
    // The earliest time a ticker is due at.
    std::optional<double> nextTick() const;

private:
    void settle() const;

    struct Ticker {
        TickerId id;
        double due;
        double interval;
        Step step;
    };

    std::atomic<double> elapsed_{0};
    std::atomic<double> wallStart_;
    mutable std::mutex tickersMutex_;  // the tickers: added and removed by any thread, stepped by the advancing one
    std::condition_variable stepped_;
    std::vector<Ticker> tickers_;
    TickerId nextTicker_ = 1;
    TickerId running_ = 0;  // the ticker whose step runs now, on `runner_`
    std::thread::id runner_;
};

}  // namespace platform
