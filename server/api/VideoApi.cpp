/*
 * Answers requests about a video or a series from the read-only catalogue, with three maps beside
 * it for what changes while the server runs. Details, lists, praise and comments come through the
 * router and return an envelope, while relatedPage reads its parameters from the Exchange and
 * writes the response itself. Where the catalogue has no answer, detail and relatedPage turn to
 * details_ and related_. mutex_ is held around those maps alone, as the catalogue needs no lock.
 */
#include "server/api/VideoApi.h"

#include <httplib.h>

#include <algorithm>
#include <functional>
#include <iterator>

#include "server/exchange/Replies.h"
#include "server/api/Envelope.h"
#include "server/api/Paging.h"

namespace server {

using platform::Array;
using platform::Dictionary;
using platform::Value;
using Endpoint = ApiRouter::Endpoint;

void VideoApi::addTo(ApiRouter& router) {
    // The handlers capture this, so the object has to outlive the router's use of them.
    router.add("get_video_detail", Endpoint::Cached, [this](const ApiRequest& r) { return detail(r); });
    router.add("get_video_list", Endpoint::Cached, [this](const ApiRequest& r) { return videoList(r); });
    router.add("top_video", Endpoint::Cached, [this](const ApiRequest& r) { return praise(r); });
    router.add("get_video_comments", Endpoint::Cached, [this](const ApiRequest& r) { return firstComments(r); });
}

namespace {

const char* const kAreas[] = {"中国大陆", "中国香港", "中国台湾", "韩国", "美国"};
const char* const kPeople[] = {"林晓", "陈一鸣", "周雨桐", "王浩然", "李思远", "赵欣然"};

// The parameter takes arrays of exactly six entries, which keeps seed % 6 in range; a list of
// another length does not compile. The five areas are therefore indexed by their own size instead.
std::string pick(const char* const (&list)[6], std::size_t seed) { return list[seed % 6]; }

std::string channelName(const Catalogue& catalogue, const std::string& cid) {
    for (const Value& channel : catalogue.channels()) {
        if (channel.dictionary().get("cid").stringValue() == cid)
            return channel.dictionary().get("cname").stringValue();
    }
    return {};
}

}  // namespace

// The detail answer adds what the site's detail page shows to the video's record: its
// type, area and language, and for a series (asked by "mid") the series as a whole.
Value VideoApi::detail(const ApiRequest& request) const {
    std::string flvid = request.text("flvid");
    // "mid" counts only when "flvid" is empty, so a request carrying both is answered for the
    // video.
    if (flvid.empty()) {
        if (const Dictionary* series = catalogue_.series(request.text("mid"))) return seriesDetail(*series);
    }
    Value record = catalogue_.record(flvid);
    if (record.isNil()) {
        // The record is copied into the answer before the lock is released, since setDetail may
        // replace it from another thread.
        std::lock_guard lock(mutex_);
        auto set = details_.find(flvid);
        if (set == details_.end()) return envelope::failure(envelope::kNotFound, "视频不存在");
        return envelope::success(Value(set->second), 1);
    }
    Dictionary& data = record.mutableDictionary();
    // Hashing the id gives a video the same area on each request without storing one. A seed of 13
    // gives 13 % 5 = 3, the fourth area.
    std::size_t seed = std::hash<std::string>{}(flvid);
    data.set("tname", channelName(catalogue_, data.get("cid").stringValue()));
    data.set("area", kAreas[seed % std::size(kAreas)]);
    data.set("lname", "普通话");
    return envelope::success(std::move(record), 1);
}

Value VideoApi::seriesDetail(const Dictionary& series) const {
    std::vector<std::string> episodes = Catalogue::ids(series.get("episodes"));
    // Stays null for a series without episodes or with a first episode the catalogue does not
    // hold; the series then counts as no variety show.
    const Dictionary* first = episodes.empty() ? nullptr : catalogue_.video(episodes.front());
    std::int64_t times = 0;
    for (const std::string& id : episodes) {
        // Episodes missing from the catalogue add nothing here but still count in "num": plays of
        // 100 and 250 beside one unknown id give 350 plays and 3 episodes.
        if (const Dictionary* episode = catalogue_.video(id)) times += episode->get("times").integerValue();
    }
    std::string title = series.get("title").stringValue();
    std::size_t seed = std::hash<std::string>{}(series.get("opera_id").stringValue());
    // The first episode's type decides for the whole series, choosing the introduction and whether
    // a director is named.
    bool variety = first && first->get("vtype").stringValue() == "3";
    Dictionary data{
        {"opera_id", series.get("opera_id")},
        {"title", title},
        {"times", static_cast<std::int64_t>(times)},
        {"topic", title},
        {"platform", "Tavo"},
        {"tname", channelName(catalogue_, series.get("cid").stringValue())},
        {"actors", pick(kPeople, seed) + " " + pick(kPeople, seed + 1)},
        {"area", kAreas[seed % std::size(kAreas)]},
        {"lname", "普通话"},
        {"num", static_cast<std::int64_t>(episodes.size())},
        {"introduce",
         title +
             (variety ? "每期邀请不同的嘉宾，围绕城市里的日常小事展开讨论，"
                      : "讲述了几位年轻人在海边小城相识、分别又重逢的故事，") +
             "镜头跟随他们走过四季，记录下那些普通却闪着光的瞬间。" + "节目组走访了十几个地方，拍摄历时一年，" +
             "希望观众能在其中看到自己的影子，也看到身边人的温柔与坚持。" +
             "全片采用实景拍摄，配乐由独立乐队原创，片尾曲在播出期间被观众反复传唱，成为那一年夏天最温暖的记忆。" +
             "每一集的结尾都留下一个小小的悬念，让人忍不住想看下一集。"}};
    // Actors and director use three successive seeds over six names, so no one appears twice: a
    // seed of 5 picks entries 5, 0 and 1.
    if (!variety) data.set("director", pick(kPeople, seed + 2));
    return envelope::success(Value(std::move(data)), 1);
}

Value VideoApi::videoList(const ApiRequest& request) const {
    std::int64_t start = request.integer("start", 0);
    std::int64_t count = request.integer("num", 20);
    // "mid" is tried before "aid". When neither is known, the answer is a successful empty list,
    // not a failure.
    if (const Dictionary* series = catalogue_.series(request.text("mid"))) {
        std::vector<std::string> episodes = Catalogue::ids(series->get("episodes"));
        // A series still being updated (a TV play or a variety show) lists its newest
        // episode first, as the site does: the client marks the first one "new".
        if (series->get("finished").stringValue() == "n") std::reverse(episodes.begin(), episodes.end());
        // Paging follows the reversal, so the first page holds the newest episodes: of 30 with the
        // default count of 20, an unfinished series lists 30 down to 11, a finished one 1 to 20.
        Array page = catalogue_.records(pageOf(episodes, start, count));
        return envelope::success(std::move(page), static_cast<std::int64_t>(episodes.size()),
                                 Dictionary{{"finished", series->get("finished")}});
    }
    if (const Dictionary* album = catalogue_.album(request.text("aid"))) {
        std::vector<std::string> videos = Catalogue::ids(album->get("videos"));
        Array page = catalogue_.records(pageOf(videos, start, count));
        return envelope::success(std::move(page), static_cast<std::int64_t>(videos.size()),
                                 Dictionary{{"finished", "y"}});
    }
    return envelope::success(Array{}, 0);
}

Value VideoApi::praise(const ApiRequest& request) {
    std::string flvid = request.text("flvid");
    const Dictionary* video = catalogue_.video(flvid);
    // Unknown ids are refused before praises_ is touched, because indexing the map would create an
    // entry for them.
    if (!video) return envelope::failure(envelope::kNotFound, "视频不存在");
    std::int64_t votes = 0;
    {
        std::lock_guard lock(mutex_);
        // The catalogue's own count stays as loaded, and the praises are added on top: 120 stored
        // votes and a third praise answer 123. The increment and the read share one lock, so two
        // simultaneous praises get different totals.
        votes = video->get("votes").integerValue() + ++praises_[flvid];
    }
    return envelope::success(Dictionary{{"flvid", flvid}, {"votes", std::to_string(votes)}}, 1);
}

Value VideoApi::firstComments(const ApiRequest& request) const {
    Array all = comments_.thread(request.text("flvid"));
    auto total = static_cast<std::int64_t>(all.size());
    // The minimum keeps the end iterator inside the array: 4 comments give all 4, 25 give the
    // first 10. The total still counts the whole thread.
    Array first(all.begin(), all.begin() + std::min<std::ptrdiff_t>(10, static_cast<std::ptrdiff_t>(all.size())));
    // The video page reads the count from "data"."comments".
    return envelope::success(Dictionary{{"comments", total}, {"list", std::move(first)}}, total);
}

void VideoApi::relatedPage(Exchange& exchange) const {
    exchange.record.type = "get_related_videos";
    std::vector<std::string> related = catalogue_.relatedVideos(exchange.param("vid"));
    // An empty result also covers a catalogue video with no others beside it, so a list set for it
    // is used then. The list is copied under the lock, and paging runs without it.
    if (related.empty()) {
        std::lock_guard lock(mutex_);
        if (auto set = related_.find(exchange.param("vid")); set != related_.end()) related = set->second;
    }
    std::int64_t count = exchange.param("num").empty() ? 30 : platform::integerValueOfText(exchange.param("num"));
    std::int64_t start = exchange.param("start").empty() ? 0 : platform::integerValueOfText(exchange.param("start"));
    Array page = catalogue_.records(pageOf(related, start, count));
    replies::json(exchange.response, envelope::success(std::move(page), static_cast<std::int64_t>(related.size())),
                  exchange.baseUrl);
}

void VideoApi::setRelated(const std::string& flvid, std::vector<std::string> related) {
    std::lock_guard lock(mutex_);
    // Replaces the earlier list for this id as a whole; nothing is merged.
    related_[flvid] = std::move(related);
}

void VideoApi::setDetail(const std::string& flvid, platform::Dictionary record) {
    std::lock_guard lock(mutex_);
    details_[flvid] = std::move(record);
}

}  // namespace server
