/*
 * Keeps the last measured figures in one static record, which the getters read without measuring
 * anything. They return 0 until updatePerformanceData has filled the record. The CPU figure also
 * needs the tick counts of the previous refresh, which are kept in the same record.
 */
#include "app/kit/DevicePerformance.h"

#include <map>
#include <string>

#include "platform/foundation/Device.h"

namespace tavo {
namespace {
struct Figures {
    std::uint64_t total = 0, free = 0, resident = 0, virtualSize = 0;
    float cpu = 0;
    std::map<std::string, std::uint64_t> busyByThread;  // ticks at the last refresh
    double lastRefresh = 0;                             // seconds since boot
};
Figures& figures() {
    static Figures instance;
    return instance;
}

// Adds up each thread's busy time over the elapsed time. At 100 ticks per second, a thread going
// from 200 to 250 busy ticks in 2 seconds adds 0.5 / 2 * 100 = 25. Several busy threads can take
// the sum past 100.
float cpuSinceLastRefresh(const platform::Device& device) {
    Figures& state = figures();
    const double ticksPerSecond = platform::Device::clockTicksPerSecond();
    const double now = device.secondsSinceBoot();
    std::map<std::string, std::uint64_t> seen;
    double percent = 0;
    for (const auto& [thread, ticks] : device.threadTicks()) {
        seen[thread] = ticks.busy;
        auto before = state.busyByThread.find(thread);
        const double since = before != state.busyByThread.end() ? state.lastRefresh : ticks.start / ticksPerSecond;
        const std::uint64_t busyBefore = before != state.busyByThread.end() ? before->second : 0;
        // Avoids dividing by a zero interval, and an unsigned subtraction that would wrap if the
        // count were lower than before.
        if (now > since && ticks.busy >= busyBefore)
            percent += (ticks.busy - busyBefore) / ticksPerSecond / (now - since) * 100;
    }
    // Replacing the whole map drops threads that have ended.
    state.busyByThread = std::move(seen);
    state.lastRefresh = now;
    return static_cast<float>(percent);
}
}  // namespace

std::uint64_t DevicePerformance::totalMemory() { return figures().total; }
std::uint64_t DevicePerformance::freeMemory() { return figures().free; }
std::uint64_t DevicePerformance::residentMemory() { return figures().resident; }
std::uint64_t DevicePerformance::virtualMemory() { return figures().virtualSize; }
float DevicePerformance::CPUUsed() { return figures().cpu; }

void DevicePerformance::updatePerformanceData(bool memoryOnly) {
    Figures& state = figures();
    const auto device = platform::Device::current();
    // A total of zero keeps the earlier machine figures.
    if (const auto machine = device->machineMemory(); machine.totalBytes) {
        state.total = machine.totalBytes;
        state.free = machine.freeBytes;
    }
    const auto process = device->processMemory();
    // Without a resident size, the process and CPU figures both stay as they were.
    if (!process.residentBytes) return;
    state.resident = process.residentBytes;
    state.virtualSize = process.virtualBytes;
    if (!memoryOnly) state.cpu = cpuSinceLastRefresh(*device);
}

}  // namespace tavo
