#pragma once
// The topics the site lists in its topic tab: the catalogue's topics (the running round)
// first, then earlier rounds of them, kTotal in all. An earlier round is its own topic
// (its own id, title and count) that shares its round's pictures and pages. Each entry's
// "cooperate" is its number of works (collect) or participants (discussion), and its "img"
// is the wide banner.
// Read-only once built, so worker threads share it without a lock.

#include <cstddef>
#include <string>

#include "platform/foundation/Value.h"

namespace server {

class TopicListing {
public:
    // More than one page of 30, so the list pages and ends.
    static constexpr std::size_t kTotal = 45;

    explicit TopicListing(const platform::Array& catalogueTopics);

    const platform::Array& topics() const { return topics_; }
    // The listed topic of that id, or null.
    const platform::Dictionary* topic(const std::string& topicId) const;
    // Its place in the list (for the videos a topic is given); kTotal when unknown.
    std::size_t indexOf(const platform::Dictionary& topic) const;

private:
    platform::Array topics_;
};

}  // namespace server
