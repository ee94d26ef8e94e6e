#include "server/api/VideoApi.h"

#include <algorithm>

#include "server/Replies.h"
#include "server/api/Envelope.h"
#include "server/api/Paging.h"

namespace server {

using platform::Array;
using platform::Dictionary;
using platform::Value;
using Endpoint = ApiRouter::Endpoint;

void VideoApi::addTo(ApiRouter& router) {
    router.add("get_video_detail", Endpoint::Cached, [this](const ApiRequest& r) { return detail(r); });
    router.add("get_video_list", Endpoint::Cached, [this](const ApiRequest& r) { return videoList(r); });
    router.add("top_video", Endpoint::Cached, [this](const ApiRequest& r) { return praise(r); });
    router.add("get_video_comments", Endpoint::Cached, [this](const ApiRequest& r) { return firstComments(r); });
}

Value VideoApi::detail(const ApiRequest& request) const {
    std::string id = request.text("flvid", request.text("mid"));
    Value record = catalogue_.record(id);
    if (record.isNil()) return envelope::failure(envelope::kNotFound, "视频不存在");
    return envelope::success(std::move(record), 1);
}

Value VideoApi::videoList(const ApiRequest& request) const {
    std::int64_t start = request.integer("start", 0);
    std::int64_t count = request.integer("num", 20);
    if (const Dictionary* series = catalogue_.series(request.text("mid"))) {
        std::vector<std::string> episodes = Catalogue::ids(series->get("episodes"));
        // A TV play still being updated lists its newest episode first, as the site does.
        if (series->get("finished").stringValue() == "n" && !episodes.empty()) {
            const Dictionary* firstEpisode = catalogue_.video(episodes.front());
            if (firstEpisode && firstEpisode->get("vtype").stringValue() == "2") std::reverse(episodes.begin(), episodes.end());
        }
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
    if (!video) return envelope::failure(envelope::kNotFound, "视频不存在");
    std::int64_t votes = 0;
    {
        std::lock_guard lock(mutex_);
        votes = video->get("votes").integerValue() + ++praises_[flvid];
    }
    return envelope::success(Dictionary{{"flvid", flvid}, {"votes", std::to_string(votes)}}, 1);
}

Value VideoApi::firstComments(const ApiRequest& request) const {
    Array all = catalogue_.comments(request.text("flvid"));
    auto total = static_cast<std::int64_t>(all.size());
    Array first(all.begin(), all.begin() + std::min<std::ptrdiff_t>(10, static_cast<std::ptrdiff_t>(all.size())));
    return envelope::success(std::move(first), total);
}

void VideoApi::relatedPage(Exchange& exchange) const {
    exchange.record.type = "get_related_videos";
    std::vector<std::string> related = catalogue_.relatedVideos(exchange.param("vid"));
    std::int64_t count = exchange.param("num").empty() ? 30 : platform::integerValueOfText(exchange.param("num"));
    Array page = catalogue_.records(pageOf(related, 0, count));
    replies::json(exchange.response, envelope::success(std::move(page), static_cast<std::int64_t>(related.size())),
                  exchange.baseUrl);
}

}  // namespace server
