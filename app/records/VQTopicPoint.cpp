/*
 * Builds topic points from answer dictionaries, one field list driving the whole copy.
 */
#include "app/records/VQTopicPoint.h"

#include "app/services/RecordValue.h"

namespace tavo {

std::shared_ptr<VQTopicPoint> VQTopicPoint::pointWithDictionary(const platform::Dictionary& dictionary) {
    auto record = platform::make<VQTopicPoint>();
    // The expansion relies on the local names record and dictionary.
    TAVO_TOPIC_POINT_FIELDS(TAVO_RECORD_TEXT_FILL)
    return record;
}

std::optional<std::vector<std::shared_ptr<VQTopicPoint>>> VQTopicPoint::pointsWithArray(const platform::Value& items) {
    return recordsOfArray<VQTopicPoint>(items, &VQTopicPoint::pointWithDictionary);
}

}  // namespace tavo
