/*
 * Keeps the latest memory and CPU figures in one static structure, which the getters read without
 * measuring anything. A refresh overwrites them from the system's counters. The CPU figure is a
 * difference, so each measurement also stores the thread counters and the time that the next one
 * starts from. Until the first refresh every figure is 0.
 */
#include "app/shell/DevicePerformance.h"

#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

#include "app/services/ProcessMemory.h"

namespace tavo {
namespace fs = std::filesystem;

namespace {
struct Figures {
    std::uint64_t total = 0, free = 0, resident = 0, virtualSize = 0;
    float cpu = 0;
    std::map<std::string, std::uint64_t> busyByThread;  // ticks at the last refresh
    double lastRefresh = 0;                              // seconds since boot
};
Figures& figures() {
    static Figures instance;
    return instance;
}

double secondsSinceBoot() {
    // A failed read leaves 0, and the time check in the CPU sum then lets no thread add to it.
    std::ifstream file("/proc/uptime");
    double seconds = 0;
    file >> seconds;
    return seconds;
}

float cpuSinceLastRefresh() {
    Figures& state = figures();
    const double ticksPerSecond = static_cast<double>(::sysconf(_SC_CLK_TCK));
    const double now = secondsSinceBoot();
    // Collects only the threads alive now and later replaces the old map, so ended threads drop
    // out.
    std::map<std::string, std::uint64_t> seen;
    double percent = 0;
    std::error_code ec;
    // With the error code given, a directory that cannot be opened yields no entries instead of an
    // exception.
    for (const auto& entry : fs::directory_iterator("/proc/self/task", ec)) {
        std::ifstream file(entry.path() / "stat");
        std::stringstream text;
        text << file.rdbuf();
        const auto ticks = DevicePerformance::parseThreadStat(text.str());
        // A thread may end between the listing and the read; its empty text is skipped here.
        if (!ticks) continue;
        const std::string thread = entry.path().filename().string();
        seen[thread] = ticks->busy;
        auto before = state.busyByThread.find(thread);
        // A new thread is measured from its own start, with 0 ticks before, as it has no earlier
        // reading.
        const double since = before != state.busyByThread.end() ? state.lastRefresh : ticks->start / ticksPerSecond;
        const std::uint64_t busyBefore = before != state.busyByThread.end() ? before->second : 0;
        // Guards against a division by zero and against unsigned wrap-around when the counter is
        // below the stored one. At 100 ticks a second, 150 more ticks in 3 seconds are 1.5 / 3, or
        // 50 percent; several busy threads can pass 100 together.
        if (now > since && ticks->busy >= busyBefore)
            percent += (ticks->busy - busyBefore) / ticksPerSecond / (now - since) * 100;
    }
    // Stored together after the loop, which still needs the old values; counters and time must
    // belong to the same reading.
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
    if (auto machine = MachineMemory::current()) {
        state.total = machine->totalBytes;
        state.free = machine->freeBytes;
    }
    const auto process = ProcessMemory::current();
    // A failed read keeps the old process and CPU figures, though the machine's may already be
    // new.
    if (!process) return;
    state.resident = process->residentBytes;
    state.virtualSize = process->virtualBytes;
    if (!memoryOnly) state.cpu = cpuSinceLastRefresh();
}

std::optional<DevicePerformance::ThreadTicks> DevicePerformance::parseThreadStat(std::string_view stat) {
    // The command name (field 2) is in parentheses and may hold blanks; count after it.
    const auto close = stat.rfind(')');
    // Searches from the end, since the name may itself hold a closing parenthesis.
    if (close == std::string_view::npos) return std::nullopt;
    std::istringstream fields{std::string(stat.substr(close + 1))};
    std::string field;
    std::uint64_t utime = 0, stime = 0, start = 0;
    // The first field after the name is number 3. A text that ends before field 22 gives nothing
    // rather than half a result.
    for (int number = 3; number <= 22 && fields >> field; ++number) {
        try {
            if (number == 14) utime = std::stoull(field);
            if (number == 15) stime = std::stoull(field);
            if (number == 22) start = std::stoull(field);
        } catch (...) {
            return std::nullopt;
        }
        if (number == 22) return ThreadTicks{utime + stime, start};
    }
    return std::nullopt;
}

}  // namespace tavo
