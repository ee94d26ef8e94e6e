/*
 * Gives a fuzz target its input as text and its way of failing. A target views its bytes through
 * textOf, runs the code under test, and hands each condition that must hold, often a sameValue
 * result, to require. A false condition aborts the process, which libFuzzer reports as a crash.
 */
#pragma once
// What the fuzz targets share: a strict equality of values (same kinds, NaN equal to
// itself, dictionaries in the same order) and a check that stops the run with the input.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/foundation/Value.h"

namespace tavo::fuzz {

inline bool sameValue(const platform::Value& a, const platform::Value& b) {
    using Type = platform::Value::Type;
    if (a.type() != b.type() || a.isUnsigned() != b.isUnsigned()) return false;
    switch (a.type()) {
        case Type::Real: {
            double x = a.doubleValue(), y = b.doubleValue();
            // 0.0 == -0.0 holds, so the sign bit is what tells the two zeros apart.
            return (std::isnan(x) && std::isnan(y)) || (x == y && std::signbit(x) == std::signbit(y));
        }
        case Type::Date: {
            double x = a.date().timeIntervalSince1970, y = b.date().timeIntervalSince1970;
            return (std::isnan(x) && std::isnan(y)) || x == y;
        }
        case Type::Array: {
            if (a.count() != b.count()) return false;
            for (std::size_t i = 0; i < a.count(); ++i)
                if (!sameValue(a.at(i), b.at(i))) return false;
            return true;
        }
        case Type::Dictionary: {
            if (a.count() != b.count()) return false;
            // Equal counts keep this iterator in range; walking both in step makes {a, b} differ
            // from {b, a}.
            auto theirs = b.dictionary().begin();
            for (const auto& [key, value] : a.dictionary()) {
                if (key != theirs->first || !sameValue(value, theirs->second)) return false;
                ++theirs;
            }
            return true;
        }
        default: return a == b;
    }
}

inline void require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

// The view borrows the bytes, so it must not outlive them; zero bytes inside are kept.
inline std::string_view textOf(const std::uint8_t* data, std::size_t size) {
    return std::string_view(reinterpret_cast<const char*>(data), size);
}

}  // namespace tavo::fuzz
