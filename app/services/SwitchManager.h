#pragma once
// The server switches: the site's remote configuration of the client (segmented streams
// and their duration threshold, a forced stream quality, the featured-apps buttons, the
// default share picture). Each answer is stored in the settings store, so the switches
// follow the server within one activation and survive restarts; a failed request leaves
// the stored ones as they were. Readers use the class operations or the keys. Main thread.

#include <memory>
#include <optional>
#include <string>

#include "app/services/ApiClientOwner.h"

namespace tavo {

class SwitchManager : public ApiClientOwner {
    TAVO_OBJECT(SwitchManager, ApiClientOwner)
public:
    void checkSwitch();

    void protocolFinishWithResult(const platform::Dictionary& result, const platform::Dictionary& userInfo) override;

    // Featured-apps buttons: on only once the server said so.
    static bool checkSwitchForlocaltion();
    // Segmented streams: on unless the server said "off".
    static bool checkSwitchM3u8();
    static std::string getSwitchDuration();
    // One of the four stream qualities, or nothing.
    static std::optional<std::string> getVideoQuality();
};

}  // namespace tavo
