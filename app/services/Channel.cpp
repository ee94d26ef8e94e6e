#include "app/services/Channel.h"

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
    std::vector<std::shared_ptr<Channel>> channels;
    if (!items.isArray()) return channels;
    for (const platform::Value& item : items.array())
        if (item.isDictionary()) channels.push_back(channelWithDictionary(item.dictionary()));
    return channels;
}

}  // namespace tavo
