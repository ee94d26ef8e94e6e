/*
 * Turns answer data into tags and gives lists their id-based search, removal and de-duplication.
 * Removal and search skip null entries, and distinct relies on indexOf for its comparison.
 */
#include "app/records/VQSubscriptionTag.h"

#include <algorithm>

namespace tavo {

std::shared_ptr<VQSubscriptionTag> VQSubscriptionTag::tagWithDictionary(const platform::Value& dictionary) {
    auto tag = platform::make<VQSubscriptionTag>();
    // Still returns a tag, so a list keeps one entry per array element.
    if (!dictionary.isDictionary()) return tag;
    tag->setTagID(stringWithObject(dictionary["id"]));
    tag->setName(stringWithObject(dictionary["tag"]));
    return tag;
}

VQSubscriptionTag::List VQSubscriptionTag::tagsWithArray(const platform::Value& items) {
    List tags;
    if (!items.isArray()) return tags;
    for (const platform::Value& item : items.array()) tags.push_back(tagWithDictionary(item));
    return tags;
}

std::size_t VQSubscriptionTag::hash() const {
    // Equal ids hash alike, but "7" and "07" also share a hash while staying unequal.
    return static_cast<std::size_t>(platform::integerValueOfText(tagID_.value_or("")));
}

std::optional<std::size_t> VQSubscriptionTag::indexOf(const List& list, const VQSubscriptionTag& tag) {
    auto found = std::find_if(list.begin(), list.end(), [&](const auto& item) { return item && item->isEqual(tag); });
    if (found == list.end()) return std::nullopt;
    return static_cast<std::size_t>(found - list.begin());
}

bool VQSubscriptionTag::remove(List& list, const VQSubscriptionTag& tag) {
    return std::erase_if(list, [&](const auto& item) { return item && item->isEqual(tag); }) > 0;
}

VQSubscriptionTag::List VQSubscriptionTag::distinct(const List& list) {
    List unique;
    // Null entries are dropped, and tags without an id count as equal, so one of them remains.
    for (const auto& tag : list)
        if (tag && !indexOf(unique, *tag)) unique.push_back(tag);
    return unique;
}

}  // namespace tavo
