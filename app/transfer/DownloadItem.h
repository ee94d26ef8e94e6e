#pragma once
// Interim form until the offline download queue lands: only the attributes read by name.

#include <memory>
#include <string_view>

#include <cstdint>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"
#include "platform/store/StoreModel.h"

namespace tavo {

// One offline download, as the download database stores it; readers ask for its
// attributes by name ("pic", "cid", "flvid", "singer" ...).
class Video;

class DownloadItem : public platform::Object {
    TAVO_OBJECT(DownloadItem, platform::Object)
public:
    // A new offline item from the video's fields, of the given list kind: definition
    // "wvga", status "未完成", state 4, nothing transferred, dated now.
    static std::shared_ptr<DownloadItem> initWithVideo(const Video& video, std::int32_t videoType);
    // The download database's entity of the same name, with the record's attributes.
    static platform::EntityDescription entityDescription();

    const platform::Value& valueForKey(std::string_view name) const { return attributes_.get(name); }
    void setValue(std::string_view name, platform::Value value) { attributes_.set(name, std::move(value)); }

private:
    platform::Dictionary attributes_;  // main thread
};

}  // namespace tavo
