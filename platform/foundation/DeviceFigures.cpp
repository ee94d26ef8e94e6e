// The system's figures of the Device: what the proc folder and the C library report.

#include <sys/statvfs.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <charconv>

#include "platform/foundation/Device.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/Text.h"

namespace platform {
namespace {

// The whole text must be one unsigned decimal number: empty text, a sign, a trailing unit as in
// "12kB" or a value beyond 64 bits gives nothing.
std::optional<std::uint64_t> numberOf(std::string_view text) {
    std::uint64_t number = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return number;
}

}  // namespace

std::uint64_t Device::freeMemory() const {
    // An override of 0 counts too, since the test is whether one is set, not its value.
    if (freeMemoryOverride_) return *freeMemoryOverride_;
    return machineMemory().availableBytes;
}

Device::MachineMemory Device::machineMemory() const {
    MachineMemory memory;
    auto text = FileSystem::readText(procFolder_ / "meminfo");
    if (!text) return memory;
    for (const std::string& line : split(*text, "\n")) {
        std::vector<std::string> fields = split(line, " ");
        // Columns are padded with runs of blanks, which split into empty fields. Without them
        // "MemTotal:   16384 kB" has its number at index 1, giving 16384 * 1024 = 16777216 bytes.
        // A figure whose line is absent stays 0.
        std::erase(fields, "");
        if (fields.size() < 2) continue;
        auto kilobytes = numberOf(fields[1]);  // the file counts kB
        if (!kilobytes) continue;
        if (fields[0] == "MemTotal:") memory.totalBytes = *kilobytes * 1024;
        if (fields[0] == "MemFree:") memory.freeBytes = *kilobytes * 1024;
        if (fields[0] == "MemAvailable:") memory.availableBytes = *kilobytes * 1024;
    }
    return memory;
}

Device::ProcessMemory Device::processMemory() const {
    auto text = FileSystem::readText(procFolder_ / "self" / "statm");
    if (!text) return {};
    std::vector<std::string> pages = split(trimmed(*text), " ");
    if (pages.size() < 2) return {};
    // The file counts pages, total size first and resident second, the reverse of the struct's
    // order. With 4096-byte pages, 500 resident pages are 2048000 bytes.
    auto size = numberOf(pages[0]), resident = numberOf(pages[1]);
    if (!size || !resident) return {};
    const auto pageSize = static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
    return ProcessMemory{*resident * pageSize, *size * pageSize};
}

std::optional<Device::DiskSpace> Device::diskSpace(const std::filesystem::path& folder) const {
    struct statvfs figures {};
    // Asked even when the free bytes are overridden, because the total stays the real one; a
    // folder that cannot be queried gives nothing either way.
    if (::statvfs(folder.c_str(), &figures) != 0) return std::nullopt;
    const auto total = static_cast<std::uint64_t>(figures.f_blocks) * figures.f_frsize;
    // The atomic is read once into `free`, so a change from another thread cannot fall between the
    // test and the use.
    if (const std::uint64_t free = freeDiskOverride_; free != kNoOverride) return DiskSpace{free, total};
    // f_bavail leaves out the blocks reserved for privileged users, and block counts are in units
    // of f_frsize.
    return DiskSpace{static_cast<std::uint64_t>(figures.f_bavail) * figures.f_frsize, total};
}

std::string Device::machine() {
    struct utsname names {};
    return ::uname(&names) == 0 ? names.machine : "";
}

std::optional<Device::ThreadTicks> Device::parseThreadStat(std::string_view stat) {
    // The command name (field 2) is in parentheses and may hold blanks; count after it.
    const auto close = stat.rfind(')');
    if (close == std::string_view::npos) return std::nullopt;
    std::vector<std::string> fields = split(trimmed(stat.substr(close + 1)), " ");
    std::erase(fields, "");
    // fields[0] is field 3; 14 and 15 are user and system ticks, 22 the start.
    if (fields.size() < 20) return std::nullopt;
    // An index is the field number less 3: 14, 15 and 22 become 11, 12 and 19, hence the minimum
    // of 20 fields.
    auto user = numberOf(fields[11]), system = numberOf(fields[12]), start = numberOf(fields[19]);
    if (!user || !system || !start) return std::nullopt;
    return ThreadTicks{*user + *system, *start};
}

std::map<std::string, Device::ThreadTicks> Device::threadTicks() const {
    std::map<std::string, ThreadTicks> threads;
    std::error_code ec;
    // Each entry is a folder named by thread id, which becomes the key. A folder that cannot be
    // opened gives an empty map.
    for (const auto& entry : std::filesystem::directory_iterator(procFolder_ / "self" / "task", ec)) {
        auto text = FileSystem::readText(entry.path() / "stat");
        if (!text) continue;  // the thread ended meanwhile
        if (auto ticks = parseThreadStat(*text)) threads[entry.path().filename().string()] = *ticks;
    }
    return threads;
}

double Device::secondsSinceBoot() const {
    auto text = FileSystem::readText(procFolder_ / "uptime");
    if (!text) return 0;
    double seconds = 0;
    std::string_view view = *text;
    // Parsing stops at the first blank, so of "350.47 234.90" only 350.47 is taken; text that is
    // no number leaves 0.
    std::from_chars(view.data(), view.data() + view.size(), seconds);
    return seconds;
}

// Divides ThreadTicks into seconds: at 100 per second, 250 busy ticks are 2.5 seconds.
double Device::clockTicksPerSecond() { return static_cast<double>(::sysconf(_SC_CLK_TCK)); }

}  // namespace platform
