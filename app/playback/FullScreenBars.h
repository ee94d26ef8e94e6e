#pragma once
// The full-screen player's bars, from its interface file: the top bar, the bottom bar, the
// volume slider at the left and the side buttons at the right, which slide in and out of
// sight together. Main thread only.

#include <memory>

#include "platform/ui/InterfaceOwner.h"

namespace tavo {

class VQFullScreenBottomView;
class VQFullScreenRightView;
class VQFullScreenTopView;
class VQFullScreenVolume;

class FullScreenBars {
public:
    static constexpr double kAnimation = 0.2;

    // Binds the bars to their outlet names; the part must then stay in place.
    void bind(platform::OutletTable& outlets);

    const std::shared_ptr<VQFullScreenTopView>& top() const { return top_; }
    const std::shared_ptr<VQFullScreenBottomView>& bottom() const { return bottom_; }
    const std::shared_ptr<VQFullScreenVolume>& volume() const { return volume_; }
    const std::shared_ptr<VQFullScreenRightView>& right() const { return right_; }

    // As the player appears: their buttons take a finger alone; a local recording offers no
    // quality, praise, collection, download, share or side buttons, an offline video no
    // quality choice.
    void prepare(bool localRecording, bool offline);
    // Slides them into sight, or out of it.
    void slide(bool in);
    // Slides them in or out and tells the flag board whether they show.
    void show(bool shown);
    // Hides them when they show, shows them otherwise.
    void toggle();
    // An ad hides them all (the side buttons stay hidden for a local recording).
    void hideForAd(bool ad, bool localRecording);

private:
    std::shared_ptr<VQFullScreenTopView> top_;
    std::shared_ptr<VQFullScreenBottomView> bottom_;
    std::shared_ptr<VQFullScreenVolume> volume_;
    std::shared_ptr<VQFullScreenRightView> right_;
};

}  // namespace tavo
