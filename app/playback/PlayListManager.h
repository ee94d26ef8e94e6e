#pragma once
// Interim form until the play list lands: the one play list of the process and whether it
// plays offline downloads.

#include <memory>

#include "platform/foundation/Object.h"

namespace tavo {

class PlayListManager : public platform::Object {
    TAVO_OBJECT(PlayListManager, platform::Object)
public:
    static std::shared_ptr<PlayListManager> sharedInstance();

    // Where the list comes from: -1 offline downloads, 0 and 1 a single video ...
    int videoType() const { return videoType_; }
    void setVideoType(int type) { videoType_ = type; }
    bool isOffline() const { return videoType_ == -1; }

private:
    int videoType_ = 0;  // main thread
};

}  // namespace tavo
