/*
 * Turns one dictionary into a record: the texts and the "hd" number come from its top level, the
 * stream details from the "qvga" entry of its "rfiles" list. The caller gets a record even when
 * keys or the list are absent; what was not found keeps its default.
 */
#include "app/services/VideoCache.h"

namespace tavo {

std::shared_ptr<VideoCache> VideoCache::videoWithDictionary(const platform::Dictionary& item) {
    auto record = platform::make<VideoCache>();
    // Pairs each member with its key, so one conversion serves them all; a new top-level text
    // needs only a new row.
    for (auto [field, key] : std::initializer_list<std::pair<MaybeText*, const char*>>{{&record->bimg_, "bimg"},
                                                                                       {&record->vid_, "vid"},
                                                                                       {&record->textid_, "textid"},
                                                                                       {&record->img_, "img"},
                                                                                       {&record->key_, "key"},
                                                                                       {&record->tag_, "tag"},
                                                                                       {&record->Subject_, "Subject"},
                                                                                       {&record->cid_, "cid"}})
        *field = tavo::stringWithObject(item.get(key));
    const MaybeText hd = tavo::stringWithObject(item.get("hd"));
    // Goes through text first, and an absent value becomes 0.
    record->hd_ = hd ? platform::Value(*hd).intValue() : 0;
    const platform::Value& files = item.get("rfiles");
    if (!files.isArray()) return record;
    for (const platform::Value& file : files.array()) {
        // The loop does not stop at a match, so of two "qvga" entries the later one's values stay.
        if (file["type"] != platform::Value("qvga")) continue;
        record->type_ = tavo::stringWithObject(file["type"]);
        record->filesize_ = tavo::stringWithObject(file["filesize"]);
        record->totaltime_ = tavo::stringWithObject(file["totaltime"]);
        record->url_ = tavo::stringWithObject(file["url"]);
    }
    return record;
}

}  // namespace tavo
