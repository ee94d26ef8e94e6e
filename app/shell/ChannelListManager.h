#pragma once
// Interim form until the channel navigator lands: its launch step. It fetches no list yet.

#include <memory>

#include "platform/foundation/Object.h"

namespace tavo {

class ChannelListManager : public platform::Object {
    TAVO_OBJECT(ChannelListManager, platform::Object)
public:
    static std::shared_ptr<ChannelListManager> sharedInstance();

    void update() {}
};

}  // namespace tavo
