#pragma once
// The embedded player's top and bottom panels: they slide in when shown and hide
// themselves a while after they were last shown or used. While an ad plays only the ad's
// own views show, and a video on its way to its first picture keeps its panels until it
// plays. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/foundation/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/View.h"

namespace tavo {

class VideoPlayer;

class PlayerControlPanels : public platform::Object {
    TAVO_OBJECT(PlayerControlPanels, platform::Object)
public:
    static constexpr double kAutoHideDelay = 5.0;
    static constexpr double kAnimation = 0.3;

    // What the panels follow: the engine's state and whether an ad plays.
    struct Playback {
        std::function<std::int32_t()> state;
        std::function<bool()> adPlays;
    };
    // What `engine` plays; the panels share the engine.
    static Playback following(std::shared_ptr<VideoPlayer> engine);
    // The views may be null (a player whose interface file lacks them): nothing moves then.
    PlayerControlPanels(std::shared_ptr<platform::View> top, std::shared_ptr<platform::View> bottom,
                        std::shared_ptr<platform::Button> playButton, double playerHeight, Playback playback);
    ~PlayerControlPanels() override;

    void show();
    void hide();
    // Hides them after the delay, counted from now.
    void scheduleHide();
    void cancelHide();

private:
    std::shared_ptr<platform::View> top_;
    std::shared_ptr<platform::View> bottom_;
    std::shared_ptr<platform::Button> playButton_;
    double playerHeight_;
    Playback playback_;
    char hideTimerTag_ = 0;
};

}  // namespace tavo
