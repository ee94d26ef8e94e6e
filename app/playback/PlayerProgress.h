#pragma once
// The embedded player's progress in its bottom panel: the time played and the duration
// beside the progress slider, which also shows how much is buffered. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/InterfaceOwner.h"
#include "platform/ui/Label.h"

namespace tavo {

class CustomSlider;

class PlayerProgress {
public:
    // What the slider tells its owner: a drag ended (value-changed), the finger moved on it.
    struct Moves {
        std::function<void()> changed;
        std::function<void()> dragged;
    };

    // Binds the time labels to their outlet names; the part must then stay in place.
    void bind(platform::OutletTable& outlets);

    const std::shared_ptr<platform::Label>& currentTime() const { return currentTime_; }
    const std::shared_ptr<platform::Label>& totalTime() const { return totalTime_; }
    const std::shared_ptr<CustomSlider>& slider() const { return slider_; }

    // Makes the slider in `panel` (may be null), under `fullscreenButton` when the button is
    // in it; `owner` is the target its moves are sent for.
    void buildSlider(const std::shared_ptr<platform::View>& panel, const platform::Button* fullscreenButton,
                     const void* owner, Moves moves);
    // `position` and `duration` in seconds; a position that is not a number shows as 0.
    void show(double position, std::int64_t duration);
    void showBuffered(double seconds, std::int64_t duration);
    void setCurrentText(const std::string& text);

    // `seconds` as a share of `duration`; 0 when the video is shorter than a second.
    static double share(double seconds, std::int64_t duration);

private:
    std::shared_ptr<platform::Label> currentTime_;
    std::shared_ptr<platform::Label> totalTime_;
    std::shared_ptr<CustomSlider> slider_;
};

}  // namespace tavo
