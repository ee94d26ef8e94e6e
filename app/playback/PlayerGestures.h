#pragma once
// The embedded player's finger on the picture (seek sideways, volume up and down, a tap
// toggles the panels), its progress slider with the share of the duration it shows, and
// the seeks they make. It works on the player's parts it is given and asks its host for
// the panels. Main thread only.

#include <cstdint>
#include <memory>

#include "app/playback/PlayerTouchState.h"
#include "platform/ui/Touch.h"
#include "platform/ui/View.h"

namespace tavo {

class PlayerBars;
class PlayerPlayButtons;
class PlayerPlaybackHold;
class PlayerProgress;
class PlayerSeekBadge;
class VideoPlayer;

// The player a finger's tap shows or hides the panels of, and whose panels a seek keeps up.
class PlayerGesturesHost {
public:
    virtual void showControlPanel() = 0;
    virtual void hideControlPanel() = 0;
    virtual void autoHideControlPanel() = 0;

protected:
    ~PlayerGesturesHost() = default;
};

class PlayerGestures {
public:
    static constexpr double kDirectionThreshold = 10;  // points from where the finger went down
    static constexpr double kSeekEndMargin = 1;        // seconds

    // The player's parts the gestures drive; all live as long as the gestures do.
    struct Parts {
        PlayerBars& bars;
        PlayerProgress& progress;
        PlayerSeekBadge& seekBadge;
        PlayerPlayButtons& playButtons;
        PlayerPlaybackHold& hold;
    };

    // `surface` is the view the finger's points are read in.
    PlayerGestures(platform::View& surface, PlayerGesturesHost& host, std::shared_ptr<VideoPlayer> engine, Parts parts);

    // Builds the slider; its moves are dropped once `owner` (the player) is gone.
    void initSlider(std::weak_ptr<const void> owner);

    void touchesBegan(const platform::TouchSet& touches);
    void touchesMoved(const platform::TouchSet& touches);
    void touchesEnded(const platform::TouchSet& touches);

    void sliderValueChangedByTouch(double offset);
    void voiceChangedByTouch(double offset);
    void sliderDraged();
    void sliderValueChanged();
    void updateSlideTime();
    // A finger drag under way is applied as a seek.
    void dealSeekEnd();

    // The playing video's duration in whole seconds (0 when under one second or missing).
    std::int64_t durationSeconds() const;
    const PlayerTouchState& touch() const { return touch_; }

private:
    platform::View& surface_;
    PlayerGesturesHost& host_;
    std::shared_ptr<VideoPlayer> engine_;
    Parts parts_;
    PlayerTouchState touch_;
};

}  // namespace tavo
