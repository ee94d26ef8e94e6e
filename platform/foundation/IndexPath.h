#pragma once
// A position in a sectioned list (tables, fetched results): section, then row.

#include <compare>
#include <cstddef>

namespace platform {

struct IndexPath {
    std::size_t section = 0;
    std::size_t row = 0;

    bool operator==(const IndexPath&) const = default;
    auto operator<=>(const IndexPath&) const = default;  // section first, then row
};

}  // namespace platform
