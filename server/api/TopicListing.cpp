/*
 * Holds its own copy of the catalogue's topics and finds one by id or by position with a linear
 * search.
 */
#include "server/api/TopicListing.h"

#include <algorithm>

namespace server {

using platform::Dictionary;
using platform::Value;

TopicListing::TopicListing(const platform::Array& catalogueTopics) : topics_(catalogueTopics) {}

const Dictionary* TopicListing::topic(const std::string& topicId) const {
    auto found = std::find_if(topics_.begin(), topics_.end(),
                              [&](const Value& item) { return item["topic_id"].text() == topicId; });
    return found == topics_.end() ? nullptr : &found->dictionary();
}

std::size_t TopicListing::indexOf(const Dictionary& topic) const {
    // Compares addresses, not contents: only a dictionary obtained from this listing is found, and
    // an equal copy gives the list's size.
    auto found =
        std::find_if(topics_.begin(), topics_.end(), [&](const Value& t) { return &t.dictionary() == &topic; });
    return static_cast<std::size_t>(found - topics_.begin());
}

}  // namespace server
