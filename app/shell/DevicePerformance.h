#pragma once
// Process-wide memory and CPU figures of the device, refreshed on demand.
//
// Memory comes from /proc/meminfo (total, free) and /proc/self/statm (resident,
// virtual). CPU used is the sum over this process's threads (/proc/self/task/*/stat) of
// each thread's share of one core, in percent, since the previous refresh (for a thread
// seen for the first time: since it started). Byte counts are 64-bit: machines here hold
// more than 4 GB. Main thread.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string_view>

namespace tavo {

class DevicePerformance {
public:
    static std::uint64_t totalMemory();
    static std::uint64_t freeMemory();
    static std::uint64_t residentMemory();
    static std::uint64_t virtualMemory();
    static float CPUUsed();

    // With memoryOnly, the CPU figure keeps its last value.
    static void updatePerformanceData(bool memoryOnly);

    // Clock ticks a thread has run (user + system) and its start (ticks after boot), from
    // the text of its stat file; nothing for a text that is not one.
    struct ThreadTicks {
        std::uint64_t busy = 0;
        std::uint64_t start = 0;
    };
    static std::optional<ThreadTicks> parseThreadStat(std::string_view stat);
};

}  // namespace tavo
