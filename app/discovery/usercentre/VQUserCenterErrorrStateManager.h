#pragma once
// Decides the my-videos badge of the user centre: a published video that failed on the site
// (transcoding failed, 30, or deleted, 32) needs the user's attention. Keeps the videos of
// the last answer it was given. Main thread.

#include <memory>
#include <vector>

#include "app/services/Video.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

namespace tavo {

class VQUserCenterErrorrStateManager : public platform::Object {
    TAVO_OBJECT(VQUserCenterErrorrStateManager, platform::Object)
public:
    static constexpr std::int32_t kTranscodingFailed = 30;
    static constexpr std::int32_t kDeleted = 32;

    // `data` is the "data" of a user-video answer; anything but a list holds no video.
    bool hasErrorState(const platform::Value& data);

    const std::vector<std::shared_ptr<Video>>& videoList() const { return videoList_; }

private:
    std::vector<std::shared_ptr<Video>> videoList_;  // of the last answer; main thread
};

}  // namespace tavo
