#pragma once
// Interim form until the topic play list lands: the topic screens reach the one shared play list under this name.

#include <memory>

#include "app/playback/PlayListManager.h"

namespace tavo {

class VQTopicPlayListManager {
public:
    static std::shared_ptr<PlayListManager> sharedInstance() { return PlayListManager::sharedInstance(); }
};

}  // namespace tavo
