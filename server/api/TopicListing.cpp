#include "server/api/TopicListing.h"

#include <algorithm>

namespace server {

using platform::Dictionary;
using platform::Value;

namespace {
constexpr int kFirstId = 401;  // the catalogue's first topic; later ones count on
constexpr std::size_t kVideosPerCollectTopic = 12;
}  // namespace

TopicListing::TopicListing(const platform::Array& catalogueTopics) {
    const std::size_t perRound = catalogueTopics.size();
    for (std::size_t i = 0; perRound > 0 && i < kTotal; ++i) {
        const std::size_t round = i / perRound;
        Dictionary topic = catalogueTopics[i % perRound].dictionary();
        const bool collect = topic.get("topic_type").text() == "1";
        if (round > 0) {
            topic.set("topic_id", std::to_string(kFirstId + static_cast<int>(i)));
            topic.set("title", topic.get("title").text() + "（往期" + std::to_string(round) + "）");
        }
        // The tab shows a topic's picture as a wide banner.
        topic.set("img", topic.get("img_land"));
        // Earlier rounds gathered more over time.
        const std::size_t count = (collect ? kVideosPerCollectTopic : 3) + round * 17 + i % 5;
        topic.set("cooperate", std::to_string(count));
        topics_.emplace_back(std::move(topic));
    }
}

const Dictionary* TopicListing::topic(const std::string& topicId) const {
    auto found = std::find_if(topics_.begin(), topics_.end(),
                              [&](const Value& item) { return item["topic_id"].text() == topicId; });
    return found == topics_.end() ? nullptr : &found->dictionary();
}

std::size_t TopicListing::indexOf(const Dictionary& topic) const {
    auto found =
        std::find_if(topics_.begin(), topics_.end(), [&](const Value& t) { return &t.dictionary() == &topic; });
    return static_cast<std::size_t>(found - topics_.begin());
}

}  // namespace server
