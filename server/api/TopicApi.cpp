#include "server/api/TopicApi.h"

#include <algorithm>

#include "server/api/Envelope.h"
#include "server/api/Paging.h"

namespace server {

using platform::Array;
using platform::Value;

namespace {
constexpr std::size_t kVideosPerTopic = 12;
}

void TopicApi::addTo(ApiRouter& router) const {
    router.add("get_topic_videolist", ApiRouter::Endpoint::Public,
               [this](const ApiRequest& request) { return topicVideos(request); });
}

Value TopicApi::topicVideos(const ApiRequest& request) const {
    const Array& topics = catalogue_.topics();
    auto topic = std::find_if(topics.begin(), topics.end(),
                              [&](const Value& item) { return item["topic_id"].text() == request.text("topic_id"); });
    if (topic == topics.end()) return envelope::failure(envelope::kNotFound, "话题不存在");

    // A topic's videos: a slice of the originals channel, different for every topic.
    std::vector<std::string> originals = catalogue_.channelVideos("3", "n");
    std::size_t first = (static_cast<std::size_t>(topic - topics.begin()) * 4) % std::max<std::size_t>(1, originals.size());
    std::vector<std::string> joined;
    for (std::size_t i = 0; i < std::min(kVideosPerTopic, originals.size()); ++i) {
        joined.push_back(originals[(first + i) % originals.size()]);
    }
    if (request.text("sort") == "hot") std::reverse(joined.begin(), joined.end());

    Array page;
    for (Value video : catalogue_.records(pageOf(joined, request.integer("start", 0), request.integer("num", 30)))) {
        platform::Dictionary& fields = video.mutableDictionary();
        fields.set("vote_vid", fields.get("flvid"));
        fields.set("voted", "0");
        page.push_back(std::move(video));
    }
    return envelope::success(std::move(page), static_cast<std::int64_t>(joined.size()));
}

}  // namespace server
