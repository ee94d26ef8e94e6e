#pragma once
// An answer larger than any screen shows (a broken or hostile server's list of 100,000
// items, a 10 MB title) is delivered but not kept by the response cache: archiving one took
// the main thread half a minute and gigabytes, and reading it back at the next launch as
// long. Honest answers hold a few thousand values.

#include <cstddef>

#include "platform/foundation/Value.h"

namespace tavo {

class AnswerSizeLimit {
public:
    static constexpr std::size_t kMaxKeptValues = 100'000;
    static constexpr std::size_t kMaxKeptTextBytes = 4 << 20;

    // Whether the answer is within both bounds. The count gives up as soon as either is
    // passed, so it costs no more than a kept answer does.
    static bool fits(const platform::Value& answer);

private:
    static bool fits(const platform::Value& value, std::size_t& values, std::size_t& textBytes);
};

}  // namespace tavo
