#pragma once
// A point or span on a media timeline as a rational number: value / timescale seconds.
// The player speaks nanoseconds (timescale 1,000,000,000). A timescale of 0 marks an
// invalid time, whose seconds are not a number (a duration before the item is ready).

#include <cmath>
#include <cstdint>
#include <limits>

namespace platform {

struct MediaTime {
    static constexpr std::int32_t kNanosecondTimescale = 1'000'000'000;

    std::int64_t value = 0;
    std::int32_t timescale = 0;

    static MediaTime invalid() { return {}; }
    static MediaTime zero() { return {0, kNanosecondTimescale}; }
    static MediaTime make(std::int64_t value, std::int32_t timescale) { return {value, timescale}; }
    // Not a number and infinities give the invalid time.
    static MediaTime withSeconds(double seconds, std::int32_t timescale = kNanosecondTimescale) {
        if (!std::isfinite(seconds) || timescale <= 0) return invalid();
        return {static_cast<std::int64_t>(std::llround(seconds * timescale)), timescale};
    }

    bool isValid() const { return timescale > 0; }
    double seconds() const {
        return isValid() ? static_cast<double>(value) / timescale : std::numeric_limits<double>::quiet_NaN();
    }
    bool operator==(const MediaTime&) const = default;
};

// The loaded (buffered) span of an item.
struct MediaTimeRange {
    MediaTime start;
    MediaTime duration;
};

}  // namespace platform
