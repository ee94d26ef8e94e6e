#pragma once
// One interest tag. Two tags are the same tag when their ids are equal, whatever answer
// each was built from: lists find, remove and de-duplicate tags by id, so a tag carried by
// a request matches the one a later list answer put on screen.

#include <cstddef>
#include <memory>
#include <vector>

#include "app/services/RecordValue.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

namespace tavo {

class VQSubscriptionTag : public platform::Object {
    TAVO_OBJECT(VQSubscriptionTag, platform::Object)
public:
    using List = std::vector<std::shared_ptr<VQSubscriptionTag>>;

    // "id" and "tag" of an answer element, each in its text form; a missing dictionary
    // gives a tag with both fields absent.
    static std::shared_ptr<VQSubscriptionTag> tagWithDictionary(const platform::Value& dictionary);
    // One tag per element of an array, in order; empty for anything but an array.
    static List tagsWithArray(const platform::Value& items);

    const MaybeText& tagID() const { return tagID_; }
    void setTagID(MaybeText tagID) { tagID_ = std::move(tagID); }
    const MaybeText& name() const { return name_; }
    void setName(MaybeText name) { name_ = std::move(name); }

    bool isEqual(const VQSubscriptionTag& other) const { return tagID_ == other.tagID_; }
    // The integer value of the id.
    std::size_t hash() const;

    // Index of the tag equal to `tag`, or nothing.
    static std::optional<std::size_t> indexOf(const List& list, const VQSubscriptionTag& tag);
    // Removes every tag equal to `tag`; true when one went.
    static bool remove(List& list, const VQSubscriptionTag& tag);
    // One tag per id, in the order of first appearance.
    static List distinct(const List& list);

private:
    MaybeText tagID_;  // main thread, as every field
    MaybeText name_;
};

}  // namespace tavo
