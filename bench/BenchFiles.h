#pragma once
// Files the transfer benchmarks share: their folder in the user's cache (kept between
// runs) and large files of bytes that do not compress, made once.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace bench {

// ${XDG_CACHE_HOME:-$HOME/.cache}/tavo/bench, made when missing.
inline std::filesystem::path benchFolder() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    const char* home = std::getenv("HOME");
    std::filesystem::path base =
        cache && *cache ? std::filesystem::path(cache) : std::filesystem::path(home ? home : "/tmp") / ".cache";
    std::filesystem::path folder = base / "tavo" / "bench";
    std::filesystem::create_directories(folder);
    return folder;
}

// Writes `bytes` of xorshift words from `seed`, which do not compress.
inline void writeIncompressible(std::ostream& out, std::size_t bytes, std::uint32_t seed) {
    std::vector<std::uint32_t> block(1 << 18);
    std::uint32_t x = seed;
    for (std::size_t written = 0; written < bytes; written += block.size() * 4) {
        for (auto& word : block) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            word = x;
        }
        const std::size_t piece = std::min(block.size() * 4, bytes - written);
        out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(piece));
    }
}

// `name` in the bench folder, `bytes` long, of xorshift words from `seed`; kept once made.
inline std::filesystem::path incompressibleFile(const std::string& name, std::size_t bytes, std::uint32_t seed) {
    std::filesystem::path path = benchFolder() / name;
    std::error_code ec;
    if (std::filesystem::file_size(path, ec) == bytes) return path;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    writeIncompressible(out, bytes, seed);
    return path;
}

}  // namespace bench
