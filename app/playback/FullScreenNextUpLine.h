#pragma once
// The full-screen player's next-up line, from its interface file: in the last seconds of
// a video, the title of the one the play list plays next, at the screen's right edge.
// Main thread only.

#include <memory>

#include "platform/ui/InterfaceOwner.h"
#include "platform/ui/Label.h"

namespace tavo {

class Video;

class FullScreenNextUpLine {
public:
    // Binds the line to its outlet name; the part must then stay in place.
    void bind(platform::OutletTable& outlets) { outlets.bind("fullScreenNextPlayingView", label_); }
    const std::shared_ptr<platform::Label>& label() const { return label_; }

    // Shows `next` once `position` is within 3 s of the end (`durationMillis`); hides the
    // line earlier, or when nothing comes next.
    void follow(double position, std::int64_t durationMillis, const Video* next);
    void hide() { label_->setHidden(true); }

private:
    std::shared_ptr<platform::Label> label_;
};

}  // namespace tavo
