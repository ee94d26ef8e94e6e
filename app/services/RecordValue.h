#pragma once
// How a value of an API answer becomes a field of a record: a text stays text, a number
// becomes its decimal text, anything else (null, dictionary, array, absent) is absent.
// Records keep absent apart from the empty text, because screens test for absence.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

namespace tavo {

using MaybeText = std::optional<std::string>;

MaybeText stringWithObject(const platform::Value& value);

// The record field as a Value: nil when absent.
platform::Value valueOfText(const MaybeText& text);

}  // namespace tavo

// The pieces of a record's text fields, for an X-macro list of (name, Name, "key"): reader
// and writer, the member, and the fill from an answer's dictionary through
// `stringWithObject` (inside a builder holding `record` and `dictionary`).
#define TAVO_RECORD_TEXT_ACCESSORS(name, Name, key)   \
    const MaybeText& name() const { return name##_; } \
    void set##Name(MaybeText value) { name##_ = std::move(value); }
#define TAVO_RECORD_TEXT_MEMBER(name, Name, key) MaybeText name##_;
#define TAVO_RECORD_TEXT_FILL(name, Name, key) record->set##Name(::tavo::stringWithObject(dictionary.get(key)));

namespace tavo {

// The records of a JSON array, in its order: nothing unless the value is an array; an
// element that is not a dictionary, or that the builder refuses, is skipped.
template <typename Record, typename Builder>
std::optional<std::vector<std::shared_ptr<Record>>> recordsOfArray(const platform::Value& items, Builder build) {
    if (!items.isArray()) return std::nullopt;
    std::vector<std::shared_ptr<Record>> records;
    records.reserve(items.array().size());
    for (const platform::Value& element : items.array()) {
        if (!element.isDictionary()) continue;
        if (auto record = build(element.dictionary())) records.push_back(std::move(record));
    }
    return records;
}

}  // namespace tavo
