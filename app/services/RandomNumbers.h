#pragma once
// Random numbers for request values (comment senders, captcha and registration keys, page
// hosts). Not for secrets.

#include <cstdint>

namespace tavo {

std::int32_t randomInt32();
// 0 ... bound-1.
int randomBelow(int bound);
// |value| of any 32-bit number, the lowest included (it has no 32-bit absolute value).
inline std::int64_t absoluteValue(std::int32_t value) { return value < 0 ? -static_cast<std::int64_t>(value) : value; }

}  // namespace tavo
