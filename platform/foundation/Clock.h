#pragma once
// The app's time, with two faces: monotonic seconds for time-outs, timers and animations,
// and wall time (seconds since 1970) for dates, expiries, calendar days and the file
// times the app sets. Tests install a ManualClock, which moves both together, so long
// waits run in microseconds and the same way every time.

#include <atomic>
#include <memory>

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

class ManualClock final : public Clock {
public:
    explicit ManualClock(double wallStart = 1'800'000'000.0) : wallStart_(wallStart) {}
    double monotonic() const override { return elapsed_.load(); }
    double wallTime() const override { return wallStart_ + elapsed_.load(); }
    bool isManual() const override { return true; }
    void advance(double seconds) { elapsed_.store(elapsed_.load() + seconds); }
    void setWallTime(double wall) { wallStart_ = wall - elapsed_.load(); }

private:
    std::atomic<double> elapsed_{0};
    std::atomic<double> wallStart_;
};

}  // namespace platform
