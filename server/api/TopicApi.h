#pragma once
// The topic requests: a topic's details, its videos by "new" or "hot" with their vote
// fields, its participants, the points of a discussion topic, the review states of topic
// videos, and the votes, agreements and points that users add. What users add lasts while
// the server runs (TopicBoard).

#include "server/api/ApiRouter.h"
#include "server/api/TopicBoard.h"
#include "server/catalogue/Catalogue.h"
#include "server/passport/AccountStore.h"

namespace server {

class TopicApi {
public:
    // A point's title is at most this many characters.
    static constexpr std::size_t kMaxPointTitleLength = 10;

    TopicApi(const Catalogue& catalogue, const AccountStore& accounts) : catalogue_(catalogue), accounts_(accounts) {}
    void addTo(ApiRouter& router);

    TopicBoard& board() { return board_; }

private:
    const platform::Dictionary* topic(const ApiRequest& request) const;
    // The hex of a signed-in account, "" for anyone else.
    std::string accountHex(const std::string& userHex) const;

    platform::Value topicDetail(const ApiRequest& request) const;
    platform::Value topicVideos(const ApiRequest& request) const;
    platform::Value topicActors(const ApiRequest& request) const;
    platform::Value topicPoints(const ApiRequest& request) const;
    platform::Value videoStates(const ApiRequest& request) const;
    platform::Value addVote(const ApiRequest& request);
    platform::Value agreePoint(const ApiRequest& request);
    platform::Value addPoint(const ApiRequest& request);

    const Catalogue& catalogue_;
    const AccountStore& accounts_;
    TopicBoard board_;
};

}  // namespace server
