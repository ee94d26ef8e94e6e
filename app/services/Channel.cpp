/*
 * Builds Channel records from dictionaries and decides when two ids name the same channel. Each
 * field goes through one text conversion, whatever type its value had, so ids are compared as text
 * first and as numbers second.
 */
#include "app/services/Channel.h"

#include "platform/foundation/Text.h"

namespace tavo {

std::shared_ptr<Channel> Channel::channelWithDictionary(const platform::Dictionary& item) {
    auto channel = platform::make<Channel>();
    channel->cid_ = tavo::stringWithObject(item.get("cid"));
    channel->ctype_ = tavo::stringWithObject(item.get("ctype"));
    channel->cname_ = tavo::stringWithObject(item.get("cname"));
    channel->isImgPortrait_ = tavo::stringWithObject(item.get("is_img_portrait"));
    channel->isImgPortrait2_ = tavo::stringWithObject(item.get("is_img_portrait2"));
    return channel;
}

std::vector<std::shared_ptr<Channel>> Channel::channelWithDictionarys(const platform::Value& items) {
    return recordsOfArray<Channel>(items, [](const platform::Dictionary& item) { return channelWithDictionary(item); })
        .value_or(std::vector<std::shared_ptr<Channel>>{});
}

bool Channel::isSameId(const MaybeText& first, const MaybeText& second) {
    std::string a = first.value_or(""), b = second.value_or("");
    if (a == b) return true;
    auto isNumber = [](const std::string& text) {
        std::string t = platform::trimmed(text);
        if (!t.empty() && (t[0] == '-' || t[0] == '+')) t.erase(0, 1);
        // Empty text passes as a number, so an unset id gets as far as the value comparison and
        // can match "0". "Tavo" fails here, which keeps its integer value from being compared at
        // all.
        return t.empty() || t.find_first_not_of("0123456789") == std::string::npos;
    };
    return isNumber(a) && isNumber(b) && platform::integerValueOfText(a) == platform::integerValueOfText(b);
}

}  // namespace tavo
