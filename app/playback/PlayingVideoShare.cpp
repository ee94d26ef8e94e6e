/*
 * Connects a player screen to the shared share flow and pauses or resumes the engine around it. It
 * keeps no state of its own: the delegate, the panels and the remembered engine state live in the
 * flow's shared instance. A screen calls bind before open, and resume relies on the state the flow
 * took during open.
 */
#include "app/playback/PlayingVideoShare.h"

#include "app/accounts/ShareContentView.h"
#include "app/accounts/ShareView.h"
#include "app/accounts/ShareViewManager.h"
#include "app/player/PlayListManager.h"
#include "app/player/VideoPlayer.h"
#include "app/services/Video.h"
#include "platform/services/RemoteImageLoader.h"

namespace tavo {

void PlayingVideoShare::bind(const std::shared_ptr<platform::ViewController>& screen,
                             const std::shared_ptr<ShareViewManagerDelegate>& delegate) {
    auto flow = ShareViewManager::sharedInstance();
    flow->initWithViewController(screen, ShareViewManager::kTypeVideo);
    flow->setDelegate(delegate);
}

void PlayingVideoShare::unbind() { ShareViewManager::sharedInstance()->setDelegate({}); }

void PlayingVideoShare::open() {
    // Without a playing video or a picture address nothing is fetched ahead, but the panel still
    // opens and the engine is still paused.
    if (auto playing = video(); playing && playing->img() && !playing->img()->empty())
        platform::RemoteImageLoader::sharedInstance()->prefetch({*playing->img()});
    // The flow records the engine's state before the pause, so closing can tell whether to resume.
    ShareViewManager::sharedInstance()->addShareView();
    VideoPlayer::sharedInstance()->pause();
}

bool PlayingVideoShare::closePanelOver(const platform::ViewController& screen) {
    return ShareViewManager::sharedInstance()->closePanelOver(screen);
}

std::shared_ptr<Video> PlayingVideoShare::video() { return PlayListManager::sharedInstance()->playingVideo(); }

void PlayingVideoShare::resume() {
    // A video that was already paused when the panel opened stays paused.
    if (ShareViewManager::sharedInstance()->playerState() == VideoPlayer::kPlaying)
        VideoPlayer::sharedInstance()->play();
}

void PlayingVideoShare::addUnderPanel(platform::View& host, const std::shared_ptr<platform::View>& view) {
    auto flow = ShareViewManager::sharedInstance();
    for (platform::View* panel : {static_cast<platform::View*>(flow->shareView().get()),
                                  static_cast<platform::View*>(flow->shareContentView().get())}) {
        // Only a panel that is a direct child of the host counts; a null panel or one in another
        // view is passed over. With neither there, the view goes on top.
        if (panel && panel->superview().get() == &host) {
            host.insertSubviewBelow(view, panel);
            return;
        }
    }
    host.addSubview(view);
}

}  // namespace tavo
