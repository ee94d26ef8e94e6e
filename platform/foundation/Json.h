#pragma once
// JSON reading and writing over RapidJSON.
//
// Reading is strict (no comments, no trailing commas, valid UTF-8, nothing after the
// value) and yields nothing — not an error object — for a body that is not JSON: the
// request layer relies on that for answers that are pictures or HTML pages. Any value may
// stand at the top. Numbers keep their kind: an integer stays a 64-bit integer (one past
// that range becomes a real), a real stays a real, true and false are bools, null is
// Value::null(). Nesting deeper than 512 containers is refused as not JSON.

#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Value.h"

namespace platform::json {

std::optional<Value> parse(std::string_view text);
std::optional<Value> parse(const Bytes& body);

// Compact JSON. Texts are escaped; data is written as Base64 text, dates as seconds since
// 1970, objects, nil and reals that are not finite as null.
std::string write(const Value& value);

}  // namespace platform::json
