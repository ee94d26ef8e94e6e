#pragma once
// The page under the embedded player, in the three roles it plays for the player: the one
// told of back, full screen and the end of the list; the one whose tool bar follows the
// player and that opens an ad's web page; and the screen controller the load-failure
// overlay works with. All are held weakly: the page owns the player. Main thread only.

#include <memory>

#include "app/playback/PlayerContainerDelegate.h"

namespace platform {
class ViewController;
}

namespace tavo {

class PlayerPageLinks {
public:
    std::shared_ptr<PlayerContainerDelegate> listener() const { return listener_.lock(); }
    void setListener(std::weak_ptr<PlayerContainerDelegate> d) { listener_ = std::move(d); }
    std::shared_ptr<PlayerContainerDelegate> toolBarOwner() const { return toolBarOwner_.lock(); }
    void setToolBarOwner(std::weak_ptr<PlayerContainerDelegate> d) { toolBarOwner_ = std::move(d); }
    std::shared_ptr<platform::ViewController> controller() const { return controller_.lock(); }
    void setController(std::weak_ptr<platform::ViewController> vc) { controller_ = std::move(vc); }

    // The hand-offs; each does nothing once the page is gone.
    void back() const;
    void fullScreen() const;
    void finished() const;
    void openAd() const;
    // Puts the page's view back under the status bar, where the system may have moved it
    // while the app was away.
    void pinControllerViewToTop() const;
    // The page's download button follows whether a video plays.
    void setDownloadEnabled(bool enabled) const;

private:
    std::weak_ptr<PlayerContainerDelegate> listener_;
    std::weak_ptr<PlayerContainerDelegate> toolBarOwner_;
    std::weak_ptr<platform::ViewController> controller_;
};

}  // namespace tavo
