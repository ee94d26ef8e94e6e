/*
 * Reads the region in two steps: a "data" value that is no dictionary, or an empty one, counts as
 * a failed ask, and only after that is "location" tested for a usable name.
 */
#include "app/discovery/usercentre/UserCenterRegion.h"

#include "app/discovery/usercentre/UserCenterTexts.h"

namespace tavo {

using namespace platform;

std::string UserCenterRegion::textOfAnswer(const Dictionary& result) {
    const Value& data = result.get("data");
    if (!data.isDictionary() || data.dictionary().size() == 0) return usercenter::kLocateFailedText;
    const Value& location = data["location"];
    const bool named =
        (location.isText() || location.isNumber()) && location.stringValue() != usercenter::kUnknownRegionAnswer;
    return named ? location.stringValue() : usercenter::kUnknownRegionText;
}

}  // namespace tavo
