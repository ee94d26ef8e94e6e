/*
 * Builds topic participants from answer dictionaries, singly or as a list.
 */
#include "app/records/VQTopicUser.h"

#include "app/services/RecordValue.h"

namespace tavo {

std::shared_ptr<VQTopicUser> VQTopicUser::userWithDictionary(const platform::Dictionary& dictionary) {
    auto record = platform::make<VQTopicUser>();
    // A field added to the header's list is filled here without further code.
    TAVO_TOPIC_USER_FIELDS(TAVO_RECORD_TEXT_FILL)
    return record;
}

std::optional<std::vector<std::shared_ptr<VQTopicUser>>> VQTopicUser::usersWithArray(const platform::Value& items) {
    return recordsOfArray<VQTopicUser>(items, &VQTopicUser::userWithDictionary);
}

}  // namespace tavo
