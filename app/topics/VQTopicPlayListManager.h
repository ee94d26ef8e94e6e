#pragma once
// The topic screens' name for the process's one play list. It adds nothing: a topic list is
// the shared list set to kind 7, so that the engine, the history and the full-screen player
// see the topic videos like any other list. There is never a second list.

#include <memory>

#include "app/player/PlayListManager.h"

namespace tavo {

class VQTopicPlayListManager : public PlayListManager {
    TAVO_OBJECT(VQTopicPlayListManager, PlayListManager)
public:
    static std::shared_ptr<PlayListManager> sharedInstance() { return PlayListManager::sharedInstance(); }
};

}  // namespace tavo
