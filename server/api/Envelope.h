#pragma once
// The answer envelope of the site's JSON API: {"error":{"code","msg"},"data","num"} and,
// where a screen reads it, "config". Every success carries "num", since the client takes
// an answer without it for a failure.

#include <string>

#include "platform/foundation/Value.h"

namespace server {

namespace envelope {

// Error codes of the stand-in (any non-zero code is a failure to the client).
inline constexpr int kBadJson = 1001;
inline constexpr int kBadSignature = 1002;
inline constexpr int kMissingType = 1003;
inline constexpr int kUnknownType = 1004;
inline constexpr int kWrongEndpoint = 1005;
inline constexpr int kNotSignedIn = 1006;
inline constexpr int kNotFound = 1007;
inline constexpr int kBadParameter = 1008;

platform::Dictionary success(platform::Value data, std::int64_t num);
platform::Dictionary success(platform::Value data, std::int64_t num, platform::Dictionary config);
// A failure still carries "num" 0, so the client hands the code to the screen.
platform::Dictionary failure(int code, const std::string& message);

}  // namespace envelope

}  // namespace server
