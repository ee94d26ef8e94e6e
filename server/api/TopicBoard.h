#pragma once
// What the topic requests change while the server runs: votes for topic videos, the
// points of discussion topics with their agreements, and the review states of topic
// videos. Kept in memory (a restart starts over); safe for the server's threads.

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace server {

class TopicBoard {
public:
    struct Point {
        std::string pointId;
        std::string title;
        std::string users;  // opaque to the client, sent back with an agreement
        std::int64_t agreements = 0;
        std::set<std::string> agreedBy;  // user hexes; anonymous agreements are only counted
        std::string author;              // user hex of who posted it ("" for the seeded ones)
    };
    enum class PostResult { Posted, AlreadyPosted };

    // Counts a vote; a signed-in voter (non-empty hex) counts once per video.
    void vote(const std::string& voteVideoId, const std::string& voterHex);
    std::int64_t votes(const std::string& voteVideoId) const;
    bool hasVoted(const std::string& voteVideoId, const std::string& voterHex) const;

    // The topic's points, newest first; the seeded ones are made on first use.
    std::vector<Point> points(const std::string& topicId) const;
    // False for a point the topic does not have.
    bool agree(const std::string& topicId, const std::string& pointId, const std::string& userHex);
    PostResult post(const std::string& topicId, const std::string& title, const std::string& authorHex);

    // The site's review state of a topic video, when one was set.
    std::optional<std::int64_t> reviewState(const std::string& flvid) const;
    void setReviewState(const std::string& flvid, std::int64_t state);

private:
    std::vector<Point>& pointsOf(const std::string& topicId) const;  // callers hold the lock

    mutable std::mutex mutex_;
    std::map<std::string, std::int64_t> votes_;
    std::map<std::string, std::set<std::string>> voters_;
    mutable std::map<std::string, std::vector<Point>> points_;  // seeded lazily
    std::map<std::string, std::int64_t> reviewStates_;
    std::int64_t nextPointId_ = 9001;
};

}  // namespace server
