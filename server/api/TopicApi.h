#pragma once
// The topic requests: the list of topics (TopicListing), a topic's details, its videos by "new" or "hot" with their vote
// fields, its participants, the points of a discussion topic, the review states of topic
// videos, and the votes, agreements and points that users add. What users add lasts while
// the server runs (TopicBoard), as do the uploaded videos bound to a topic.

#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "server/api/ApiRouter.h"
#include "server/api/TopicBoard.h"
#include "server/api/TopicListing.h"
#include "server/catalogue/Catalogue.h"
#include "server/passport/AccountStore.h"

namespace server {

class TopicApi {
public:
    // A point's title is at most this many characters (code points).
    static constexpr std::size_t kMaxPointTitleLength = 10;

    TopicApi(const Catalogue& catalogue, const AccountStore& accounts)
        : catalogue_(catalogue), accounts_(accounts), listing_(catalogue.topics()) {}
    void addTo(ApiRouter& router);

    // get_topics_list pages through these entries instead of the listing (tests give it
    // entries the client must refuse); nothing goes back to the listing.
    void setTopicList(std::optional<platform::Array> entries);

    TopicBoard& board() { return board_; }
    // Whether add_topic_video bound the video to the topic.
    bool isVideoBound(const std::string& topicId, const std::string& flvid) const;

private:
    const platform::Dictionary* topic(const ApiRequest& request) const;
    // The hex of a signed-in account, "" for anyone else.
    std::string accountHex(const std::string& userHex) const;

    platform::Value topicsList(const ApiRequest& request) const;
    platform::Value topicDetail(const ApiRequest& request) const;
    platform::Value topicVideos(const ApiRequest& request) const;
    platform::Value topicActors(const ApiRequest& request) const;
    platform::Value topicPoints(const ApiRequest& request) const;
    platform::Value videoStates(const ApiRequest& request) const;
    platform::Value addVote(const ApiRequest& request);
    platform::Value agreePoint(const ApiRequest& request);
    platform::Value addPoint(const ApiRequest& request);
    platform::Value addTopicVideo(const ApiRequest& request);

    const Catalogue& catalogue_;
    const AccountStore& accounts_;
    const TopicListing listing_;
    TopicBoard board_;
    mutable std::mutex listMutex_;                         // tests set, worker threads read
    std::optional<platform::Array> listOverride_;          // guarded by listMutex_
    mutable std::mutex boundMutex_;                        // worker threads add, tests read
    std::set<std::pair<std::string, std::string>> bound_;  // (topic id, video id)
};

}  // namespace server
