/*
 * Parses two text files in the Linux /proc format into byte counts; a file that is missing or
 * lacks a needed figure gives nullopt.
 */
#include "app/services/ProcessMemory.h"

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

namespace tavo {

std::optional<ProcessMemory> ProcessMemory::current(const std::filesystem::path& statm) {
    std::ifstream file(statm);
    std::uint64_t sizePages = 0, residentPages = 0;
    // The first two fields count pages: with 4096-byte pages, 300 resident pages give 1228800
    // bytes.
    if (!(file >> sizePages >> residentPages)) return std::nullopt;
    const auto pageSize = static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
    return ProcessMemory{residentPages * pageSize, sizePages * pageSize};
}

std::optional<MachineMemory> MachineMemory::current(const std::filesystem::path& meminfo) {
    std::ifstream file(meminfo);
    std::optional<std::uint64_t> total, free;
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream fields(line);
        std::string name;
        std::uint64_t kilobytes = 0;
        // A line without a name and a number is passed over, not treated as the end.
        if (!(fields >> name >> kilobytes)) continue;
        if (name == "MemTotal:") total = kilobytes * 1024;
        if (name == "MemFree:") free = kilobytes * 1024;
    }
    if (!total || !free) return std::nullopt;
    return MachineMemory{*total, *free};
}

}  // namespace tavo
