#pragma once
// The embedded player as its play list runs out: 20 s before the end of a video an empty
// list is fetched again, in the last seconds the next-up line names what plays next, and
// once nothing is left the end screen offers a replay. The end screen is built when first
// needed. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>

#include "app/playback/PlayerEndScreen.h"
#include "app/playback/PlayerNextUpLine.h"
#include "platform/ui/InterfaceOwner.h"

namespace tavo {

class PlayerListEnd {
public:
    // The end screen's replay button runs `replay` while the player hosting it lives.
    explicit PlayerListEnd(std::function<void()> replay) : replay_(std::move(replay)) {}

    // Binds the next-up line to its outlet; the part must then stay in place.
    void bind(platform::OutletTable& outlets) { nextUp_.bind(outlets); }
    const std::shared_ptr<platform::Label>& nextUpLabel() const { return nextUp_.label(); }
    // Null until the end screen was first needed.
    std::shared_ptr<platform::View> endView() const { return endScreen_ ? endScreen_->view() : nullptr; }

    // The steps of a playing video's tick, `remaining` whole seconds before its end.
    void follow(std::int64_t remaining, double playerWidth);
    void hideNextUp() { nextUp_.hide(); }
    // A video on its way: neither the next-up line nor the end screen shows.
    void hide() {
        hideEndScreen();
        hideNextUp();
    }
    // Builds the end screen, hidden, on top of `host` unless it is there already.
    void prepareEndScreen(platform::View& host);
    // Shows the end screen over `host`, in front of everything else when `toFront`.
    void showEndScreen(platform::View& host, bool toFront);
    void hideEndScreen();

private:
    std::function<void()> replay_;
    PlayerNextUpLine nextUp_;
    std::unique_ptr<PlayerEndScreen> endScreen_;
};

}  // namespace tavo
