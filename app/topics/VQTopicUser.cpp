/*
 * Fills a record from a dictionary through one field-list macro, and hands that same function to
 * recordsOfArray, so single records and lists are built alike.
 */
#include "app/topics/VQTopicUser.h"

#include "app/topics/TopicRecordList.h"

namespace tavo {

std::shared_ptr<VQTopicUser> VQTopicUser::userWithDictionary(const platform::Dictionary& dictionary) {
    auto record = platform::make<VQTopicUser>();
    TAVO_TOPIC_USER_FIELDS(TAVO_TOPIC_RECORD_FILL)
    return record;
}

std::optional<std::vector<std::shared_ptr<VQTopicUser>>> VQTopicUser::usersWithArray(const platform::Value& items) {
    return recordsOfArray<VQTopicUser>(items, &VQTopicUser::userWithDictionary);
}

}  // namespace tavo
