#pragma once
// The embedded player's next-up line: in the last seconds of a video, the title of the one
// the play list plays next, on the bottom panel's top edge at the player's right. Main
// thread only.

#include <cstdint>
#include <memory>

#include "platform/ui/InterfaceOwner.h"
#include "platform/ui/Label.h"

namespace tavo {

class Video;

class PlayerNextUpLine {
public:
    // The line's bottom, clear of the time labels in the bottom panel.
    static constexpr double kBottom = 146;

    // Binds the line to its outlet name; the part must then stay in place.
    void bind(platform::OutletTable& outlets) { outlets.bind("nextTitle", label_); }
    const std::shared_ptr<platform::Label>& label() const { return label_; }

    // Shows `next` under 4 s before the end (`remaining` whole seconds), hides the line
    // further than 4 s from it.
    void follow(std::int64_t remaining, const Video* next, double playerWidth);
    void hide();

private:
    std::shared_ptr<platform::Label> label_;
};

}  // namespace tavo
