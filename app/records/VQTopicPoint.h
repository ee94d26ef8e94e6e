#pragma once
// One point of a discussion topic. `point_agreed` is non-zero (as an integer) once the
// signed-in user agreed; `point_users` is the server's own text, sent back unchanged with
// an agreement.

#include <memory>
#include <optional>
#include <vector>

#include "app/services/RecordValue.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

namespace tavo {

#define TAVO_TOPIC_POINT_FIELDS(X)             \
    X(point_id, Point_id, "point_id")          \
    X(point_num, Point_num, "point_num")       \
    X(point_title, Point_title, "point_title") \
    X(point_agreed, Point_agreed, "agreed")    \
    X(point_users, Point_users, "users")

class VQTopicPoint : public platform::Object {
    TAVO_OBJECT(VQTopicPoint, platform::Object)
public:
    TAVO_TOPIC_POINT_FIELDS(TAVO_RECORD_TEXT_ACCESSORS)

    static std::shared_ptr<VQTopicPoint> pointWithDictionary(const platform::Dictionary& dictionary);
    // Nothing unless an array; one point per dictionary element, unchecked.
    static std::optional<std::vector<std::shared_ptr<VQTopicPoint>>> pointsWithArray(const platform::Value& items);
    static MaybeText stringWithObject(const platform::Value& value) { return tavo::stringWithObject(value); }

private:
    TAVO_TOPIC_POINT_FIELDS(TAVO_RECORD_TEXT_MEMBER)  // main thread, as every field
};

}  // namespace tavo
