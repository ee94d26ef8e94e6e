#pragma once
// One participant of a topic.

#include <memory>
#include <optional>
#include <vector>

#include "app/services/RecordValue.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

namespace tavo {

#define TAVO_TOPIC_USER_FIELDS(X)     \
    X(nickname, Nickname, "nickname") \
    X(photo, Photo, "photo")          \
    X(user_id, User_id, "user_id")

class VQTopicUser : public platform::Object {
    TAVO_OBJECT(VQTopicUser, platform::Object)
public:
    TAVO_TOPIC_USER_FIELDS(TAVO_RECORD_TEXT_ACCESSORS)

    static std::shared_ptr<VQTopicUser> userWithDictionary(const platform::Dictionary& dictionary);
    // Nothing unless an array; one participant per dictionary element, unchecked.
    static std::optional<std::vector<std::shared_ptr<VQTopicUser>>> usersWithArray(const platform::Value& items);
    static MaybeText stringWithObject(const platform::Value& value) { return tavo::stringWithObject(value); }

private:
    TAVO_TOPIC_USER_FIELDS(TAVO_RECORD_TEXT_MEMBER)  // main thread, as every field
};

}  // namespace tavo
