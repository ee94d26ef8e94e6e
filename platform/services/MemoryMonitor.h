#pragma once
// Memory warnings: posted on the default notification center, on the main thread, when
// the driver or a test asks (simulateMemoryWarning) and when the machine's available
// memory (Device::freeMemory, the MemAvailable of /proc/meminfo) falls below a threshold.
// The check runs on a repeating main-run-loop timer; one warning is posted per low spell, and the next one
// only after memory was above the threshold again. Main thread only.

#include <cstdint>
#include <memory>

#include "platform/foundation/Object.h"

namespace platform {

class Timer;

inline constexpr const char* kApplicationDidReceiveMemoryWarningNotification =
    "ApplicationDidReceiveMemoryWarningNotification";

class MemoryMonitor final : public Object {
    TAVO_OBJECT(MemoryMonitor, Object)
public:
    static std::shared_ptr<MemoryMonitor> sharedInstance();

    struct Options {
        double interval = 5.0;                                // seconds between checks
        std::uint64_t thresholdBytes = 128ull * 1024 * 1024;  // warn below this
    };

    ~MemoryMonitor() override;

    void start(Options options);
    void start();
    void stop();
    void simulateMemoryWarning();

private:
    void check();

    Options options_;               // main thread
    std::shared_ptr<Timer> timer_;  // the repeating check; main thread
    bool low_ = false;              // inside a low spell (warned once); main thread
};

}  // namespace platform
