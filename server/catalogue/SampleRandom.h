#pragma once
// The catalogue's random source: the standard Mersenne twister, whose sequence the C++
// standard fixes, so every machine generates the same sample site.

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace server {

class SampleRandom {
public:
    explicit SampleRandom(std::uint32_t seed) : engine_(seed) {}
    std::uint32_t below(std::uint32_t bound) { return bound == 0 ? 0 : engine_() % bound; }
    int between(int low, int high) { return low + static_cast<int>(below(static_cast<std::uint32_t>(high - low + 1))); }
    template <typename T>
    const T& pick(const std::vector<T>& items) {
        return items[below(static_cast<std::uint32_t>(items.size()))];
    }

private:
    std::mt19937 engine_;
};

}  // namespace server
