#pragma once
// Process-wide memory and CPU figures of the device, refreshed on demand.
//
// Memory comes from the Device (the machine's total and free, this process's resident and
// virtual). CPU used is the sum over this process's threads of each thread's share of one
// core, in percent, since the previous refresh (for a thread seen for the first time:
// since it started). Byte counts are 64-bit: machines here hold more than 4 GB. Main thread.

#include <cstdint>

namespace tavo {

class DevicePerformance {
public:
    static std::uint64_t totalMemory();
    static std::uint64_t freeMemory();
    static std::uint64_t residentMemory();
    // Kept for callers to come; nothing in the app calls it yet.
    static std::uint64_t virtualMemory();
    static float CPUUsed();

    // With memoryOnly, the CPU figure keeps its last value.
    static void updatePerformanceData(bool memoryOnly);
};

}  // namespace tavo
