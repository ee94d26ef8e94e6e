#pragma once
// Memory figures of this process and of the machine, read from /proc.

#include <cstdint>
#include <filesystem>
#include <optional>

namespace tavo {

struct ProcessMemory {
    std::uint64_t residentBytes = 0;
    std::uint64_t virtualBytes = 0;
    // Nothing when the system refuses the question.
    static std::optional<ProcessMemory> current(const std::filesystem::path& statm = "/proc/self/statm");
};

struct MachineMemory {
    std::uint64_t totalBytes = 0;
    std::uint64_t freeBytes = 0;
    static std::optional<MachineMemory> current(const std::filesystem::path& meminfo = "/proc/meminfo");
};

}  // namespace tavo
