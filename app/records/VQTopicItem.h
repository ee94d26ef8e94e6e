#pragma once
// One topic as the site's API describes it, with its kind in `topic_type`: a collect topic
// (users join by recording a video) or a discussion topic (users post short points). Every
// field is a text taken through `stringWithObject`, absent when the answer had no usable
// value.

#include <memory>
#include <optional>
#include <vector>

#include "app/services/RecordValue.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

namespace tavo {

#define TAVO_TOPIC_ITEM_FIELDS(X)              \
    X(topic_id, Topic_id, "topic_id")          \
    X(title, Title, "title")                   \
    X(cooperate, Cooperate, "cooperate")       \
    X(img, Img, "img")                         \
    X(img_land, Img_land, "img_land")          \
    X(Description, Description, "description") \
    X(Web_url, Web_url, "web_url")             \
    X(luckey_url, Luckey_url, "luckey_url")    \
    X(topic_type, Topic_type, "topic_type")

class VQTopicItem : public platform::Object {
    TAVO_OBJECT(VQTopicItem, platform::Object)
public:
    TAVO_TOPIC_ITEM_FIELDS(TAVO_RECORD_TEXT_ACCESSORS)

    // The kinds of `topic_type`, as the site writes them.
    static constexpr const char* kCollectTopicType = "1";
    static constexpr const char* kDiscussionTopicType = "2";
    bool isCollectTopic() const { return topic_type() == kCollectTopicType; }
    bool isDiscussionTopic() const { return topic_type() == kDiscussionTopicType; }

    // The notification dictionary of a push ("m"."n" the id, "m"."t" the kind): null when
    // either is missing or empty. The kind is not checked.
    static std::shared_ptr<VQTopicItem> topicItemWithPushDictionary(const platform::Dictionary& notification);
    // Id and kind only, unchecked (a web jump names no more).
    static std::shared_ptr<VQTopicItem> topicItemWithOnlyIdAndType(const platform::Dictionary& dictionary);
    // A whole topic: null unless it has an id and a kind whose integer value is 1 or 2,
    // which it keeps as the text "1" or "2".
    static std::shared_ptr<VQTopicItem> topicItemExpWithDictionary(const platform::Value& dictionary);
    // The topics of a list answer that pass that check, in order; nothing unless an array.
    static std::optional<std::vector<std::shared_ptr<VQTopicItem>>> topicItemsExpWithDictionary(
        const platform::Value& items);
    static MaybeText stringWithObject(const platform::Value& value) { return tavo::stringWithObject(value); }

    // The prize page to open in the in-app browser: `luckey_url` when it is an http or
    // https address, else nothing (the header then shows no prize button). The address
    // comes from the site or a push, so a file:, javascript: or app address never opens.
    MaybeText prizePageAddress() const;

private:
    TAVO_TOPIC_ITEM_FIELDS(TAVO_RECORD_TEXT_MEMBER)  // main thread, as every field
};

}  // namespace tavo
