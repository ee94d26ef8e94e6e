/*
 * Serves a user's collection, play history, on-demand list and tag subscriptions. Handlers that
 * need an account are wrapped by signedIn, which turns the request's user hex into the account
 * name under which UserLists keeps everything. The lists hold only ids, so reading means fetching
 * the ids, cutting out a page and looking up the catalogue records, with the total taken from the
 * uncut list. Changes check the request first, then alter the list and answer with its size.
 */
#include "server/api/UserApi.h"

#include <httplib.h>

#include <algorithm>

#include "server/api/Envelope.h"
#include "server/api/Paging.h"
#include "platform/foundation/Text.h"

namespace server {

using platform::Array;
using platform::Dictionary;
using platform::Value;
using Endpoint = ApiRouter::Endpoint;

void UserApi::addTo(ApiRouter& router) {
    router.add("get_collect_videos", Endpoint::Public,
               signedIn([this](const ApiRequest& r, const std::string& a) { return collectVideos(r, a); }));
    router.add("add_collection", Endpoint::Public,
               signedIn([this](const ApiRequest& r, const std::string& a) { return addCollection(r, a); }));
    router.add("delete_collection", Endpoint::Public,
               signedIn([this](const ApiRequest& r, const std::string& a) { return deleteCollection(r, a); }));
    router.add("get_record_videos", Endpoint::Public,
               signedIn([this](const ApiRequest& r, const std::string& a) { return recordVideos(r, a); }));
    router.add("add_playrecord", Endpoint::Public,
               signedIn([this](const ApiRequest& r, const std::string& a) { return addPlayRecords(r, a); }));
    router.add("del_playrecord", Endpoint::Public,
               signedIn([this](const ApiRequest& r, const std::string& a) { return deletePlayRecords(r, a); }));
    // The account is required here but not used, since the list is the same for everybody.
    router.add("get_play_list", Endpoint::Public,
               signedIn([this](const ApiRequest& r, const std::string&) { return playList(r); }));
    // The one request registered without signedIn, because it also serves visitors who are not
    // signed in.
    router.add("get_recommend_tags", Endpoint::Public, [this](const ApiRequest& r) { return recommendTags(r); });
    router.add("get_subscribe_tags", Endpoint::Public,
               signedIn([this](const ApiRequest& r, const std::string& a) { return subscribedTags(r, a); }));
    // Subscribing and unsubscribing share one handler; the flag picks the direction.
    router.add("subscribe_tag", Endpoint::Public,
               signedIn([this](const ApiRequest& r, const std::string& a) { return changeSubscription(r, a, true); }));
    router.add("unsubscribe_tag", Endpoint::Public,
               signedIn([this](const ApiRequest& r, const std::string& a) { return changeSubscription(r, a, false); }));
    router.add("get_subscribe_feed", Endpoint::Public,
               signedIn([this](const ApiRequest& r, const std::string& a) { return subscribeFeed(r, a); }));
}

// The returned closure holds its own copy of handler, as it runs long after this call, and it
// captures this, so the object must outlive the router's use of it. The account is looked up anew
// on each request. Handlers get the account's name, not its hex.
ApiRouter::Handler UserApi::signedIn(AccountHandler handler) const {
    return [this, handler](const ApiRequest& request) -> Value {
        auto account = accounts_.byUserHex(request.userHex);
        if (!account) return envelope::failure(envelope::kNotSignedIn, "请先登录");
        return handler(request, account->name);
    };
}

// Takes entries in either form, objects with "flvid" or bare ids: [{"flvid":"7"}, "8"] gives "7"
// and "8". Empty ids are dropped; order and duplicates are kept.
std::vector<std::string> UserApi::flvidsOf(const Value& data) {
    std::vector<std::string> ids;
    for (const Value& item : data.array()) {
        std::string id = item.isDictionary() ? item["flvid"].stringValue() : item.stringValue();
        if (!id.empty()) ids.push_back(id);
    }
    return ids;
}

Value UserApi::collectVideos(const ApiRequest& request, const std::string& account) const {
    std::vector<std::string> all = lists_.collections(account);
    Array page = catalogue_.records(pageOf(all, request.integer("start", 0), request.integer("num", 30)));
    return envelope::success(std::move(page), static_cast<std::int64_t>(all.size()));
}

// Works as all or nothing: each id is checked before any is stored, and the first one that fails
// decides the error for the whole request.
Value UserApi::addCollection(const ApiRequest& request, const std::string& account) {
    std::vector<std::string> flvids = flvidsOf(request.get("data"));
    if (flvids.empty()) return envelope::failure(kCollectFailed, "收藏失败");
    std::vector<std::string> collected = lists_.collections(account);
    for (const std::string& flvid : flvids) {
        const Dictionary* video = catalogue_.video(flvid);
        if (!video) return envelope::failure(kCollectFailed, "收藏失败");
        // The uploader's user_id is compared with the account name, so this relies on both using
        // the same form.
        if (video->get("user_id").stringValue() == account)
            return envelope::failure(kCollectOwnVideo, "不可收藏自己上传的视频");
        if (std::find(collected.begin(), collected.end(), flvid) != collected.end()) {
            return envelope::failure(kAlreadyCollected, "你已经收藏此视频");
        }
    }
    lists_.addCollections(account, flvids);
    return envelope::success(Value::null(), static_cast<std::int64_t>(collected.size() + flvids.size()));
}

Value UserApi::deleteCollection(const ApiRequest& request, const std::string& account) {
    // Tells data of the wrong type from an empty array, which is accepted.
    if (!request.get("data").isArray()) return envelope::failure(envelope::kBadParameter, "参数错误");
    lists_.deleteCollections(account, flvidsOf(request.get("data")));
    // Read again after the deletion, so ids that were not in the list do not distort the total.
    return envelope::success(Value::null(), static_cast<std::int64_t>(lists_.collections(account).size()));
}

Value UserApi::recordVideos(const ApiRequest& request, const std::string& account) const {
    std::vector<UserLists::PlayRecord> all = lists_.playRecords(account);
    Array page;
    for (const UserLists::PlayRecord& record : pageOf(all, request.integer("start", 0), request.integer("num", 30))) {
        // The history names what the user watched: the site's videos and the users' own.
        Value video = catalogue_.record(record.flvid);
        // The catalogue is asked first, and uploaded_ only for an id it does not have.
        if (video.isNil()) video = uploaded_(record.flvid);
        // A record neither of them knows is left out of the page but stays in the total, so a page
        // can hold fewer rows than num.
        if (video.isNil()) continue;
        // The play time belongs to this user's record, not to the video, so it is added to the row
        // here.
        video.mutableDictionary().set("play_time", record.playTime);
        // Where it was watched: every record of the stand-in comes from the phone client.
        video.mutableDictionary().set("referer", "client");
        page.push_back(std::move(video));
    }
    return envelope::success(std::move(page), static_cast<std::int64_t>(all.size()));
}

Value UserApi::addPlayRecords(const ApiRequest& request, const std::string& account) {
    if (!request.get("data").isArray()) return envelope::failure(envelope::kBadParameter, "参数错误");
    std::vector<UserLists::PlayRecord> records;
    for (const Value& item : request.get("data").array()) {
        // Unlike addCollection, one entry without an id does not fail the request; it is skipped
        // and the others are stored.
        if (!item.isDictionary() || item["flvid"].stringValue().empty()) continue;
        // The fields are filled by position, so their order must match the declaration of
        // PlayRecord.
        records.push_back(
            {item["flvid"].stringValue(), item["play_time"].stringValue(), item["opera_id"].stringValue()});
    }
    lists_.addPlayRecords(account, records);
    return envelope::success(Value::null(), static_cast<std::int64_t>(lists_.playRecords(account).size()));
}

Value UserApi::deletePlayRecords(const ApiRequest& request, const std::string& account) {
    if (!request.get("data").isArray()) return envelope::failure(envelope::kBadParameter, "参数错误");
    lists_.deletePlayRecords(account, flvidsOf(request.get("data")));
    return envelope::success(Value::null(), static_cast<std::int64_t>(lists_.playRecords(account).size()));
}

Value UserApi::playList(const ApiRequest& request) const {
    // The on-demand list kept on the site: the same sample feature films for everybody.
    std::vector<std::string> all = pageOf(catalogue_.channelVideos("25", "n"), 0, 12);
    Array page = catalogue_.records(pageOf(all, request.integer("start", 0), request.integer("num", 30)));
    return envelope::success(std::move(page), static_cast<std::int64_t>(all.size()));
}

// Renames the catalogue's tag_id and tag_name to the id and tag that the tag requests answer with.
// An unknown id gives nil, which callers use as their test that a tag exists.
Value UserApi::tagRecord(const std::string& tagId) const {
    for (const Value& tag : catalogue_.tags()) {
        if (tag["tag_id"].stringValue() == tagId)
            return Value(Dictionary{{"id", tag["tag_id"]}, {"tag", tag["tag_name"]}});
    }
    return {};
}

Value UserApi::recommendTags(const ApiRequest& request) const {
    // Stays empty for a visitor without a hex, who is therefore offered every tag.
    std::vector<std::string> held;
    if (!request.userHex.empty()) {
        auto account = accounts_.byUserHex(request.userHex);
        // A hex that is given but matches no account is refused, not treated as an anonymous
        // visitor.
        if (!account) return envelope::failure(envelope::kNotSignedIn, "请先登录");
        held = lists_.subscribedTags(account->name);
    }
    std::vector<Value> open;
    for (const Value& tag : catalogue_.tags()) {
        const std::string id = tag["tag_id"].stringValue();
        // Tags already held are removed before paging, so pages have no gaps and the total counts
        // only tags still open.
        if (std::find(held.begin(), held.end(), id) == held.end()) open.push_back(tagRecord(id));
    }
    Array page = pageOf(open, request.integer("start", 0), request.integer("num", 20));
    return envelope::success(std::move(page), static_cast<std::int64_t>(open.size()));
}

Value UserApi::subscribedTags(const ApiRequest& request, const std::string& account) const {
    std::vector<Value> held;
    for (const std::string& id : lists_.subscribedTags(account)) {
        // A subscribed id the catalogue does not have is dropped here, so it is missing from the
        // total as well as from the page.
        if (Value tag = tagRecord(id); !tag.isNil()) held.push_back(std::move(tag));
    }
    Array page = pageOf(held, request.integer("start", 0), request.integer("num", 20));
    return envelope::success(std::move(page), static_cast<std::int64_t>(held.size()));
}

Value UserApi::changeSubscription(const ApiRequest& request, const std::string& account, bool subscribe) {
    const std::string id = request.get("tag_id").stringValue();
    // Checked for both directions, so unsubscribing from a tag the catalogue lacks also fails.
    if (tagRecord(id).isNil()) return envelope::failure(envelope::kNotFound, "没有这个兴趣点");
    if (subscribe)
        lists_.subscribeTag(account, id);
    else
        lists_.unsubscribeTag(account, id);
    return envelope::success(Value::null(), static_cast<std::int64_t>(lists_.subscribedTags(account).size()));
}

// Subscriptions are stored as tag ids, but a video's tags field holds names, so the ids are
// translated to names first. Without subscriptions no name matches, and the answer is a successful
// empty feed.
Value UserApi::subscribeFeed(const ApiRequest& request, const std::string& account) const {
    std::vector<std::string> names;
    for (const std::string& id : lists_.subscribedTags(account)) {
        if (Value tag = tagRecord(id); !tag.isNil()) names.push_back(tag["tag"].stringValue());
    }
    std::vector<std::string> feed;
    // The feed keeps the order of videoIds; the number of matching tags does not affect a video's
    // place.
    for (const std::string& flvid : catalogue_.videoIds()) {
        const Dictionary* video = catalogue_.video(flvid);
        if (!video) continue;
        // The field is split at commas and whole names are compared, so a subscription to "art"
        // does not match a video tagged "party".
        for (const std::string& tag : platform::split(video->get("tags").stringValue(), ",")) {
            if (std::find(names.begin(), names.end(), tag) == names.end()) continue;
            feed.push_back(flvid);
            // One match is enough. Without leaving the loop, a video tagged "music,dance" would be
            // listed twice for a user who holds both tags.
            break;
        }
    }
    Array page = catalogue_.records(pageOf(feed, request.integer("start", 0), request.integer("num", 30)));
    return envelope::success(std::move(page), static_cast<std::int64_t>(feed.size()));
}

}  // namespace server
