/*
 * Converts answer values to optional record texts and back; an empty text stays present both ways.
 */
#include "app/services/RecordValue.h"

namespace tavo {

MaybeText stringWithObject(const platform::Value& value) {
    if (value.isText() || value.isNumber()) return value.stringValue();
    return std::nullopt;
}

platform::Value valueOfText(const MaybeText& text) { return text ? platform::Value(*text) : platform::Value(); }

}  // namespace tavo
