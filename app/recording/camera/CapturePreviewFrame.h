#pragma once
// The preview's shape for each capture mode: the full screen for a long clip, the square
// below the top bar for a short one. A switch between modes is animated under a dark cover
// that hides the picture's jump. Main thread only.

#include <memory>

#include "platform/ui/View.h"

namespace tavo {

class CapturePreviewFrame {
public:
    static platform::Rect frameFor(int captureMode);
    // Gives `preview` the mode's frame, at once or animated under a cover inserted into
    // `screen` below `above`.
    static void apply(int captureMode, const std::shared_ptr<platform::View>& preview, platform::View& screen,
                      const platform::View* above, bool animated);
};

}  // namespace tavo
