/*
 * Answers the home tab's requests from the catalogue's home file and channel lists. Home entries
 * pass through resolve, which turns ids into records, while channel pages are put together by
 * channelItems and then cut by pageOf. The recommend feed also looks at the signed-in account and
 * its collections. The only state kept here is the replacement channel list, which mutex_ guards.
 */
#include "server/api/HomeApi.h"

#include <httplib.h>

#include "server/api/Envelope.h"
#include "server/api/Paging.h"

namespace server {

using platform::Array;
using platform::Dictionary;
using platform::Value;
using Endpoint = ApiRouter::Endpoint;

void HomeApi::addTo(ApiRouter& router) const {
    router.add("get_channels", Endpoint::Cached, [this](const ApiRequest&) { return channels(); });
    router.add("get_start_pic", Endpoint::Cached, [this](const ApiRequest&) { return startPicture(); });
    router.add("get_top_recommend", Endpoint::Cached, [this](const ApiRequest&) { return topRecommend(); });
    router.add("get_recommend_videos", Endpoint::Cached, [this](const ApiRequest& r) { return recommendVideos(r); });
    router.add("get_channel_videos", Endpoint::Cached, [this](const ApiRequest& r) { return channelVideos(r); });
}

Array HomeApi::resolve(const Value& entries) const {
    Array items;
    for (const Value& entry : entries.array()) {
        if (entry.isDictionary()) {
            // Ids the catalogue has no record for are dropped, so callers count the resolved list
            // and not the entries.
            items.push_back(entry);
        } else if (Value record = catalogue_.record(entry.stringValue()); !record.isNil()) {
            items.push_back(std::move(record));
        }
    }
    return items;
}

void HomeApi::setChannelList(std::optional<Dictionary> list) {
    std::lock_guard lock(mutex_);
    channelList_ = std::move(list);
}

Value HomeApi::channels() const {
    Dictionary list;
    {
        // The list is copied out under the lock, and the answer is then built without holding up
        // setChannelList.
        std::lock_guard lock(mutex_);
        list = channelList_.value_or(catalogue_.channelList());
    }
    Dictionary answer = envelope::success(list.get("data"), static_cast<std::int64_t>(list.get("data").count()),
                                          list.get("config").dictionary());
    // Set at the top level beside "config", and left out when the list has none.
    if (const Value* version = list.find("version_code")) answer.set("version_code", *version);
    return answer;
}

Value HomeApi::startPicture() const { return envelope::success(catalogue_.home().get("start_pic"), 1); }

Value HomeApi::topRecommend() const {
    Array items = resolve(catalogue_.home().get("top"));
    auto count = static_cast<std::int64_t>(items.size());
    return envelope::success(std::move(items), count);
}

Value HomeApi::recommendVideos(const ApiRequest& request) const {
    Array sections;
    for (const Value& section : catalogue_.home().get("sections").array()) {
        sections.emplace_back(Dictionary{{"value", section["value"]}, {"data", resolve(section["data"])}});
    }
    // A signed-in user gets the section of their interests (channel id 0) after the first.
    if (auto account = accounts_.byUserHex(request.userHex)) {
        // A user with no collections gets the start of channel 41's list instead. Either way the
        // section shows at most four videos.
        std::vector<std::string> interests = lists_.collections(account->name);
        if (interests.empty()) interests = pageOf(catalogue_.channelVideos("41", "n"), 0, 4);
        Dictionary channel{
            {"cid", "0"}, {"cname", "我的兴趣点"}, {"ctype", "1"}, {"is_img_portrait", "1"}, {"is_img_portrait2", ""}};
        Dictionary section{{"value", std::move(channel)}, {"data", catalogue_.records(pageOf(interests, 0, 4))}};
        // The index is 1, or 0 when there are no sections, so the insert never points past the
        // end.
        sections.insert(sections.begin() + std::min<std::ptrdiff_t>(1, static_cast<std::ptrdiff_t>(sections.size())),
                        Value(std::move(section)));
    }
    auto count = static_cast<std::int64_t>(sections.size());
    return envelope::success(std::move(sections), count);
}

Array HomeApi::channelItems(const std::string& cid, const std::string& isPre) const {
    std::vector<std::string> ids = catalogue_.channelVideos(cid, isPre);
    // The popular channel gathers every other channel's list after its own, so it runs to
    // several pages.
    if (cid == kPopularChannel && isPre != "y") {
        for (const Value& channel : catalogue_.channels()) {
            std::string other = channel["cid"].stringValue();
            // Its own ids are already at the front; without this they would be listed twice.
            if (other == cid) continue;
            // The other channels are read with "n" whatever value isPre has.
            std::vector<std::string> more = catalogue_.channelVideos(other, "n");
            ids.insert(ids.end(), more.begin(), more.end());
        }
    }
    Array items = catalogue_.records(ids);
    // An empty albums channel stays empty and gets no albums, so channelVideos answers it with
    // null data.
    if (cid != kAlbumChannel || items.empty()) return items;
    // The albums the home page shows are listed among the originals too, one every five items.
    Array homeEntries = catalogue_.home().get("top").array();
    for (const Value& section : catalogue_.home().get("sections").array()) {
        for (const Value& entry : section["data"].array()) homeEntries.push_back(entry);
    }
    std::size_t position = 1;
    for (const Value& entry : homeEntries) {
        // Plain video ids and special items of another sub_type are passed over.
        if (!entry.isDictionary() || entry["sub_type"].stringValue() != "20") continue;
        // Albums land at indexes 1, 6, 11 of the growing list, or at its end when it is shorter.
        // With 3 items, the first album goes to index 1, the second to min(6, 4) = 4 and the third
        // to min(11, 5) = 5.
        items.insert(items.begin() + static_cast<std::ptrdiff_t>(std::min(position, items.size())), entry);
        position += 5;
    }
    return items;
}

Value HomeApi::channelVideos(const ApiRequest& request) const {
    Array all = channelItems(request.text("cid"), request.text("is_pre", "n"));
    // The site answers a channel with nothing listed with no data at all.
    if (all.empty()) return envelope::success(Value::null(), 0);
    Array page = pageOf(all, request.integer("start", 0), request.integer("num", 30));
    // "num" is the length of the whole list and not of the page, which tells the client whether
    // more can be fetched.
    return envelope::success(std::move(page), static_cast<std::int64_t>(all.size()));
}

}  // namespace server
