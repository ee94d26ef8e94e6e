#pragma once
// Which built-in navigator icon each channel shows. An icon name stands for two bundle
// pictures, "<name>_normal" and "<name>_pressed"; channels the app does not know get
// "navigator_ic_new".

#include <string>

#include "platform/foundation/Value.h"

namespace tavo {

class ChannelUIConfig {
public:
    // A new dictionary on each call: channel id text → icon name.
    static platform::Dictionary imageNameOfChannel();
    static std::string imageNameWithChannelId(const std::string& channelId);
};

}  // namespace tavo
