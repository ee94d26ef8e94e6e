/*
 * Builds the load-failure overlay and runs its retry. After load, initUI connects the button,
 * while setErrorcode and initVC supply what clickReloadBtn later reads: which way to restart the
 * engine and which page to refresh.
 */
#include "app/playback/PlayLoadingException.h"

#include "app/playback/VideoDetailViewController.h"
#include "app/player/VideoPlayer.h"
#include "app/services/ServiceKeys.h"
#include "app/services/Tools.h"
#include "platform/ui/InterfaceLoader.h"

namespace tavo {

using namespace platform;

PlayLoadingException::PlayLoadingException() {
    outlets_.bind("warnL", warnL_);
    outlets_.bind("reloadBtn", reloadBtn_);
}

std::shared_ptr<PlayLoadingException> PlayLoadingException::load() {
    auto objects = InterfaceLoader::load("PlayLoadingException", nullptr);
    if (!objects || objects->empty()) return nullptr;
    return std::dynamic_pointer_cast<PlayLoadingException>(objects->front());
}

void PlayLoadingException::initUI() {
    if (warnL_) warnL_->setFont(Font::systemFont(12));
    if (!reloadBtn_) return;
    // The overlay holds its button, so a strong pointer in the button's callback would keep both
    // alive for good.
    reloadBtn_->addTarget(
        this,
        [weak = weakFromThis<PlayLoadingException>()](Control&) {
            if (auto self = weak.lock()) self->clickReloadBtn();
        },
        ControlEventTouchUpInside);
}

void PlayLoadingException::initVC(const std::shared_ptr<ViewController>& controller) {
    // A screen of another class leaves a page kept earlier in place.
    if (auto page = std::dynamic_pointer_cast<VideoDetailViewController>(controller)) detailVC_ = page;
}

void PlayLoadingException::clickReloadBtn() {
    // Without a network the overlay stays up, so the button can be tapped again later.
    if (!Tools::isNetworkAvailable()) {
        Tools::showToastInWindow(keys::kNoNetworkToast);
        return;
    }
    auto self = sharedFromThis<PlayLoadingException>();  // the removal below lets go of it
    auto engine = VideoPlayer::sharedInstance();
    if (errorcode_ == VideoPlayer::kFailItem)
        engine->refreshPlay();
    else
        engine->play();
    if (auto page = detailVC()) page->clickRefresh();
    removeFromSuperview();
}

}  // namespace tavo
