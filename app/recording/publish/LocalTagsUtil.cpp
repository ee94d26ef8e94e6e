/*
 * Keeps the user's tag list under one key in the user defaults. Each edit reads the whole list,
 * changes it and writes it back, so the first edit also stores the built-in tags.
 */
#include "app/recording/publish/LocalTagsUtil.h"

#include <algorithm>
#include <iterator>

#include "app/recording/publish/PublishTexts.h"
#include "platform/foundation/UserDefaults.h"

namespace tavo {

std::vector<std::string> LocalTagsUtil::defaultTags() {
    return {std::begin(publish::kBuiltInTags), std::end(publish::kBuiltInTags)};
}

std::vector<std::string> LocalTagsUtil::localTags() {
    // Only a missing key gives the built-in tags; a stored empty list stays empty.
    auto stored = platform::UserDefaults::standard()->array(kLocalTagsKey);
    if (!stored) return defaultTags();
    std::vector<std::string> tags;
    for (const auto& value : *stored)
        if (value.isText()) tags.push_back(value.stringValue());
    return tags;
}

void LocalTagsUtil::store(const std::vector<std::string>& tags) {
    platform::Array array;
    for (const auto& tag : tags) array.emplace_back(tag);
    // A failed write keeps the list for this run; the store has logged it.
    (void)platform::UserDefaults::standard()->set(kLocalTagsKey, platform::Value(std::move(array)));
}

void LocalTagsUtil::addTagForLocalWith(std::string_view tag) {
    auto tags = localTags();
    tags.emplace_back(tag);
    store(tags);
}

void LocalTagsUtil::deleteTagForLocalWith(std::string_view tag) {
    auto tags = localTags();
    // Only the first match goes; adding does not check for duplicates.
    if (auto found = std::find(tags.begin(), tags.end(), tag); found != tags.end()) tags.erase(found);
    store(tags);
}

void LocalTagsUtil::deleteTagForLocalAt(std::size_t index) {
    auto tags = localTags();
    // An index past the end removes nothing.
    if (index < tags.size()) tags.erase(tags.begin() + static_cast<std::ptrdiff_t>(index));
    store(tags);
}

// With the key gone, localTags returns the built-in tags again.
void LocalTagsUtil::deleteAllTags() { (void)platform::UserDefaults::standard()->remove(kLocalTagsKey); }

}  // namespace tavo
