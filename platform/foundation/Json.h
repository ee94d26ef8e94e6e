#pragma once
// JSON reading and writing.
//
// Reading is strict (no comments, no trailing commas, valid UTF-8 without lone
// surrogates, nothing after the value, not even a NUL) and yields nothing — not an error
// object — for a body that is not JSON: the request layer relies on that for answers that
// are pictures or HTML pages. Any value may stand at the top. Numbers keep their kind: an
// integer stays an integer while 64 bits hold it (signed, or unsigned above the signed
// range; one past both becomes a real), a real stays a real, correctly rounded; a real
// beyond the double's range is refused. true and false are bools, null is Value::null().
// Nesting deeper than 512 containers is refused as not JSON. Reading costs linear time.

#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Value.h"

namespace platform::json {

std::optional<Value> parse(std::string_view text);
std::optional<Value> parse(const Bytes& body);

// Compact JSON that parse() reads back equal. Texts are escaped (bytes that are not
// UTF-8 become U+FFFD); reals take their shortest exact form; data is written as Base64
// text, dates as seconds since 1970; objects, nil, and reals or dates that are not finite
// as null.
std::string write(const Value& value);
// The same for a dictionary, without making a value of it (which would copy it).
std::string write(const Dictionary& dictionary);

}  // namespace platform::json
