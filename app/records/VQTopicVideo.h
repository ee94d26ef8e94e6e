#pragma once
// One of the signed-in user's own topic videos, as the topic-video store keeps it. Rows are
// plain store records of this entity, read and written by attribute name.
//
// `status` is the upload record's status plus 1000 while the video is on the device, then
// the site's review state: 0 transcoding; 10, 20, 21, 22, 40 under review; 30 transcoding
// failed; 31 blocked; 32 deleted on the site; 41 review failed; 42 approved.

#include <cstdint>

#include "platform/store/StoreModel.h"

namespace tavo {

class VQTopicVideo {
public:
    static constexpr const char* kEntityName = "VQTopicVideo";
    static constexpr const char* image_url = "image_url";
    static constexpr const char* status = "status";
    static constexpr const char* subject = "subject";
    static constexpr const char* topic_id = "topic_id";
    static constexpr const char* username = "username";
    static constexpr const char* v_md5 = "v_md5";
    static constexpr const char* flvid = "flvid";
    static constexpr const char* create_date = "create_date";

    static constexpr std::int32_t kLocalStatusBase = 1000;  // added to an upload status
    static constexpr std::int32_t kReviewFailed = 41;
    static constexpr std::int32_t kApproved = 42;

    static platform::EntityDescription entityDescription();
};

}  // namespace tavo
