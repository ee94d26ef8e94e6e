/*
 * Keeps votes, discussion points and review states in maps behind one mutex, which each public
 * method holds for its whole body. The mutex is not recursive, so the shared helper pointsOf takes
 * no lock and relies on its callers. A topic's points come into being the first time they are
 * read, agreed with or added to.
 */
#include "server/api/TopicBoard.h"

#include <algorithm>

namespace server {

namespace {
const char* const kSeedPoints[] = {"说得太对了", "我不同意", "还要再想想"};
}

void TopicBoard::vote(const std::string& voteVideoId, const std::string& voterHex) {
    std::lock_guard lock(mutex_);
    // insert reports false for a voter already in the set, and the vote is then dropped. An empty
    // hex skips the set, so each anonymous vote counts.
    if (!voterHex.empty() && !voters_[voteVideoId].insert(voterHex).second) return;
    ++votes_[voteVideoId];
}

std::int64_t TopicBoard::votes(const std::string& voteVideoId) const {
    std::lock_guard lock(mutex_);
    auto found = votes_.find(voteVideoId);
    return found == votes_.end() ? 0 : found->second;
}

bool TopicBoard::hasVoted(const std::string& voteVideoId, const std::string& voterHex) const {
    std::lock_guard lock(mutex_);
    auto found = voters_.find(voteVideoId);
    return !voterHex.empty() && found != voters_.end() && found->second.count(voterHex) > 0;
}

std::vector<TopicBoard::Point>& TopicBoard::pointsOf(const std::string& topicId) const {
    // try_emplace tells whether the topic is new, so seeding happens once per topic.
    auto [at, added] = points_.try_emplace(topicId);
    if (added) {
        std::int64_t seed = 0;
        for (const char* title : kSeedPoints) {
            Point point;
            // Topic "5" gets the ids "501", "502" and "503", with 10, 20 and 30 agreements.
            point.pointId = topicId + "0" + std::to_string(++seed);
            point.title = title;
            point.users = "u" + point.pointId;
            point.agreements = 10 * seed;
            at->second.push_back(std::move(point));
        }
    }
    return at->second;
}

std::vector<TopicBoard::Point> TopicBoard::points(const std::string& topicId) const {
    std::lock_guard lock(mutex_);
    return pointsOf(topicId);
}

bool TopicBoard::agree(const std::string& topicId, const std::string& pointId, const std::string& userHex) {
    std::lock_guard lock(mutex_);
    auto& points = pointsOf(topicId);
    auto point = std::find_if(points.begin(), points.end(), [&](const Point& p) { return p.pointId == pointId; });
    if (point == points.end()) return false;
    // A repeated agreement is not counted but still returns true, since false means an unknown
    // point.
    if (!userHex.empty() && !point->agreedBy.insert(userHex).second) return true;
    ++point->agreements;
    return true;
}

TopicBoard::PostResult TopicBoard::post(const std::string& topicId, const std::string& title,
                                        const std::string& authorHex) {
    std::lock_guard lock(mutex_);
    auto& points = pointsOf(topicId);
    // Seeded points have an empty author, so an empty authorHex would match them; callers must
    // pass a real hex.
    if (std::any_of(points.begin(), points.end(), [&](const Point& p) { return p.author == authorHex; }))
        return PostResult::AlreadyPosted;
    Point point;
    point.pointId = std::to_string(nextPointId_++);
    point.title = title;
    point.users = "u" + point.pointId;
    point.author = authorHex;
    // Inserting at the front keeps the newest first.
    points.insert(points.begin(), std::move(point));
    return PostResult::Posted;
}

std::optional<std::int64_t> TopicBoard::reviewState(const std::string& flvid) const {
    std::lock_guard lock(mutex_);
    auto found = reviewStates_.find(flvid);
    // Having no value tells a state never set from a state of 0.
    if (found == reviewStates_.end()) return std::nullopt;
    return found->second;
}

void TopicBoard::setReviewState(const std::string& flvid, std::int64_t state) {
    std::lock_guard lock(mutex_);
    reviewStates_[flvid] = state;
}

}  // namespace server
