#pragma once
// The topics the site lists in its topic tab: the catalogue's topics, the running round
// first, then earlier rounds of them (each its own topic, with its own id, title, count and
// titled wide picture, sharing its round's banner and pages).
// Read-only once built, so worker threads share it without a lock.

#include <cstddef>
#include <string>

#include "platform/foundation/Value.h"

namespace server {

class TopicListing {
public:
    explicit TopicListing(const platform::Array& catalogueTopics);

    const platform::Array& topics() const { return topics_; }
    // The listed topic of that id, or null.
    const platform::Dictionary* topic(const std::string& topicId) const;
    // Its place in the list (for the videos a topic is given); the list's size when unknown.
    std::size_t indexOf(const platform::Dictionary& topic) const;

private:
    platform::Array topics_;
};

}  // namespace server
