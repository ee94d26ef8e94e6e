#pragma once
// The text-only progress overlay that a list shows while a deletion or a sync runs: any
// earlier one goes at once, the new one fades in 80 points below the middle, and neither
// it nor the list takes touches until it is hidden again.

#include <memory>
#include <string>

#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/View.h"

namespace tavo {

class TextHud {
public:
    static constexpr double kMargin = 10;
    static constexpr double kYOffset = 80;

    // The overlay shown (none without a host).
    static std::shared_ptr<platform::ProgressOverlay> show(const std::shared_ptr<platform::View>& host,
                                                           const std::string& text);
    // The host takes touches again; every overlay fades out.
    static void hide(const std::shared_ptr<platform::View>& host);
};

}  // namespace tavo
