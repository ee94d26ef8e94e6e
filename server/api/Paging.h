/*
 * Copies one page out of a list for the handlers that page by "start" and "num".
 */
#pragma once
// The page [start, start + count) of a list, clamped to it.

#include <algorithm>
#include <cstdint>
#include <vector>

namespace server {

template <typename T>
std::vector<T> pageOf(const std::vector<T>& items, std::int64_t start, std::int64_t count) {
    std::size_t from =
        static_cast<std::size_t>(std::clamp<std::int64_t>(start, 0, static_cast<std::int64_t>(items.size())));
    // A negative count is taken as 0. With 10 items, start 8 and count 5 give the last two; start
    // 12 gives an empty page.
    std::size_t to = static_cast<std::size_t>(
        std::clamp<std::int64_t>(static_cast<std::int64_t>(from) + std::max<std::int64_t>(count, 0), 0,
                                 static_cast<std::int64_t>(items.size())));
    return std::vector<T>(items.begin() + static_cast<std::ptrdiff_t>(from),
                          items.begin() + static_cast<std::ptrdiff_t>(to));
}

}  // namespace server
