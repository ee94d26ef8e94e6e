#include "app/accounts/ShareViewManager.h"

#include "app/playback/VideoPlayer.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Singleton.h"

namespace tavo {

std::shared_ptr<ShareViewManager> ShareViewManager::sharedInstance() {
    return platform::sharedInstance<ShareViewManager>();
}

void ShareViewManager::initWithViewController(const std::shared_ptr<platform::ViewController>& controller,
                                              std::int32_t type) {
    controller_ = controller;
    type_ = type;
}

void ShareViewManager::addShareView() {
    playerState_ = VideoPlayer::sharedInstance()->state();
    platform::RunLoop::main().post([weak = weakFromThis<ShareViewManager>()] {
        auto self = weak.lock();
        if (!self) return;
        if (auto delegate = self->delegate()) delegate->dismissView();
    });
}

}  // namespace tavo
