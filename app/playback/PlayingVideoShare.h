#pragma once
// The share button both players offer, and their side of the share flow. A player binds
// the flow to itself as a video share each time it comes on screen and lets go when it
// leaves; the flow asks it for the playing video. The button fetches the video's picture
// ahead for the panel, opens the target panel (the flow first remembers the engine's
// state) and pauses; when the panel closes, a video that was playing plays on.

#include <memory>

namespace platform {
class View;
class ViewController;
}  // namespace platform

namespace tavo {

class ShareViewManagerDelegate;
class Video;

class PlayingVideoShare {
public:
    // `screen` hosts the panels and answers the flow's questions.
    template <typename Screen>
    static void bind(const std::shared_ptr<Screen>& screen) {
        bind(screen, std::static_pointer_cast<ShareViewManagerDelegate>(screen));
    }
    static void bind(const std::shared_ptr<platform::ViewController>& screen,
                     const std::shared_ptr<ShareViewManagerDelegate>& delegate);
    static void unbind();
    static void open();
    // Back on `screen`: closes the panel open over it; false when there is none.
    static bool closePanelOver(const platform::ViewController& screen);
    // What the players answer the flow: the play list's playing video.
    static std::shared_ptr<Video> video();
    // The panel closed: playback resumes when the engine played as the panel opened.
    static void resume();
    // Adds `view` to the screen's `host` view under a share panel that is up there, so that
    // what the player shows later (its overlay, say) never hides the panel's buttons.
    static void addUnderPanel(platform::View& host, const std::shared_ptr<platform::View>& view);
};

}  // namespace tavo
