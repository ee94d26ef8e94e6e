/*
 * Keeps the application's stack in step with what is presented, and carries a playing video across
 * a screen opened over the player: pauseForOverlay notes whether the engine was playing, and
 * resumeAfterOverlay acts on that note.
 */
#include "app/playback/FullScreenStackSteps.h"

#include "app/kit/AppContext.h"
#include "app/kit/ViewControllerStack.h"
#include "app/player/AVPlayerView.h"
#include "app/player/VideoPlayer.h"

namespace tavo {

void FullScreenStackSteps::pushAndPresent(const std::shared_ptr<platform::ViewController>& presenter,
                                          const std::shared_ptr<platform::ViewController>& screen, bool animated) {
    if (auto app = AppContext::shared()) app->stack()->pushViewController(screen);
    presenter->presentViewController(screen, animated);
}

void FullScreenStackSteps::releaseEngine() {
    auto player = VideoPlayer::sharedInstance();
    player->setDelegate({});
    if (player->view()) player->view()->removeFromSuperview();
}

void FullScreenStackSteps::leave(platform::ViewController& screen) {
    // Pops only when this very screen is on top; buried under another one, it leaves the stack
    // alone.
    if (auto app = AppContext::shared(); app && app->stack()->topViewController().get() == &screen)
        app->stack()->popViewController();
    if (screen.presentingViewController()) screen.dismissViewController(false);
}

void FullScreenStackSteps::pauseForOverlay() {
    auto player = VideoPlayer::sharedInstance();
    wasPlaying_ = player->state() == VideoPlayer::kPlaying;
    if (wasPlaying_) player->pause();
    away_ = true;
}

void FullScreenStackSteps::resumeAfterOverlay() {
    // wasPlaying_ keeps its value after a resume; clearing away_ is what stops a second call from
    // playing again.
    if (away_ && wasPlaying_) VideoPlayer::sharedInstance()->play();
    away_ = false;
}

}  // namespace tavo
