#pragma once
// The guide picture over the embedded player the first time a video page opens: it stays
// until it is tapped or a video plays or pauses, and is never shown again. Main thread only.

#include <cstdint>
#include <functional>

#include "platform/ui/View.h"

namespace tavo {

class PlayerGuide {
public:
    static constexpr std::int64_t kTag = 1003;
    // The settings-store key that holds "yes" once the guide was seen.
    static constexpr const char* kSeenKey = "fristToDetailPlayer";

    // Covers `host` with the guide unless it was seen; a tap on it runs `tapped`.
    static void showUnlessSeen(platform::View& host, std::function<void()> tapped);
    // Marks the guide seen and takes it off `host`; nothing once it was seen.
    static void dismiss(platform::View& host);
};

}  // namespace tavo
