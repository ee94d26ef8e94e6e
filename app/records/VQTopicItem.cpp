#include "app/records/VQTopicItem.h"

#include <algorithm>

#include "app/services/RecordValue.h"
#include "platform/services/UrlOpener.h"

namespace tavo {

using platform::Dictionary;
using platform::Value;

std::shared_ptr<VQTopicItem> VQTopicItem::topicItemWithPushDictionary(const Dictionary& notification) {
    const Value& message = notification.get("m");
    // A missing value reads as the empty text; a text stays, a number gives its digits.
    std::string topicId = message["n"].stringValue();
    std::string topicType = message["t"].stringValue();
    if (topicId.empty() || topicType.empty()) return nullptr;
    auto item = platform::make<VQTopicItem>();
    item->setTopic_id(std::move(topicId));
    item->setTopic_type(std::move(topicType));
    return item;
}

std::shared_ptr<VQTopicItem> VQTopicItem::topicItemWithOnlyIdAndType(const Dictionary& dictionary) {
    auto item = platform::make<VQTopicItem>();
    item->setTopic_id(stringWithObject(dictionary.get("topic_id")));
    item->setTopic_type(stringWithObject(dictionary.get("topic_type")));
    return item;
}

std::shared_ptr<VQTopicItem> VQTopicItem::topicItemExpWithDictionary(const Value& topic) {
    if (!topic.isDictionary()) return nullptr;
    const Dictionary& dictionary = topic.dictionary();
    MaybeText topicId = stringWithObject(dictionary.get("topic_id"));
    if (!topicId) return nullptr;
    MaybeText topicType = stringWithObject(dictionary.get("topic_type"));
    if (!topicType) return nullptr;
    std::int64_t kind = platform::integerValueOfText(*topicType);
    if (kind != 1 && kind != 2) return nullptr;
    auto record = platform::make<VQTopicItem>();
    TAVO_TOPIC_ITEM_FIELDS(TAVO_RECORD_TEXT_FILL)
    // The kind it passed as: the screens tell the kinds by these texts, and "01", or a
    // number out of range written "1e+308", would leave them a topic of no kind, loading
    // for ever with nothing asked.
    record->setTopic_type(std::to_string(kind));
    return record;
}

std::optional<std::vector<std::shared_ptr<VQTopicItem>>> VQTopicItem::topicItemsExpWithDictionary(const Value& items) {
    return recordsOfArray<VQTopicItem>(items,
                                       [](const Dictionary& topic) { return topicItemExpWithDictionary(topic); });
}

MaybeText VQTopicItem::prizePageAddress() const {
    if (!luckey_url_ || luckey_url_->empty()) return std::nullopt;
    const std::string& address = *luckey_url_;
    // A blank or control character would let one address pose as another.
    if (std::any_of(address.begin(), address.end(),
                    [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7f; }))
        return std::nullopt;
    auto scheme = platform::UrlOpener::schemeOf(address);
    if (!scheme || (*scheme != "http" && *scheme != "https")) return std::nullopt;
    // A scheme alone ("http:") names no page.
    if (address.size() <= scheme->size() + 1) return std::nullopt;
    return address;
}

}  // namespace tavo
