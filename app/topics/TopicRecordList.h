#pragma once
// The records of a JSON array, in its order: nothing unless the value is an array; an
// element that is not a dictionary, or that the builder refuses, is skipped.

#include <memory>
#include <optional>
#include <vector>

#include "platform/foundation/Value.h"

namespace tavo {

template <typename Record, typename Builder>
std::optional<std::vector<std::shared_ptr<Record>>> recordsOfArray(const platform::Value& items, Builder build) {
    if (!items.isArray()) return std::nullopt;
    std::vector<std::shared_ptr<Record>> records;
    for (const platform::Value& element : items.array()) {
        if (!element.isDictionary()) continue;
        if (auto record = build(element.dictionary())) records.push_back(std::move(record));
    }
    return records;
}

}  // namespace tavo
