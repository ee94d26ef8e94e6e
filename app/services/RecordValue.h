#pragma once
// How a value of an API answer becomes a field of a record: a text stays text, a number
// becomes its decimal text, anything else (null, dictionary, array, absent) is absent.
// Records keep absent apart from the empty text, because screens test for absence.

#include <optional>
#include <string>

#include "platform/foundation/Value.h"

namespace tavo {

using MaybeText = std::optional<std::string>;

MaybeText stringWithObject(const platform::Value& value);

// The record field as a Value: nil when absent.
platform::Value valueOfText(const MaybeText& text);

}  // namespace tavo
