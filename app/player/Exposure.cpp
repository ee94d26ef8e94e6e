/*
 * Reads exposure records out of an ad's dictionaries. Both fields stay optional text; the position
 * becomes a number only when it is compared with the playing second.
 */
#include "app/player/Exposure.h"

namespace tavo {

std::shared_ptr<Exposure> Exposure::exposureWithDictionary(const platform::Dictionary& dictionary) {
    auto exposure = platform::make<Exposure>();
    exposure->pos_ = stringWithObject(dictionary.get("pos"));
    exposure->url_ = stringWithObject(dictionary.get("url"));
    return exposure;
}

std::optional<Exposure::List> Exposure::exposuresWithDictionary(const platform::Value& list) {
    return recordsOfArray<Exposure>(list,
                                    [](const platform::Dictionary& item) { return exposureWithDictionary(item); });
}

}  // namespace tavo
