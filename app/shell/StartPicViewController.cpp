/*
 * Bridges the time between the system's launch image and the main screen. It waits on
 * StartPicManager's finished flag and a timer, whichever comes first, then shows the picture or
 * ends at once. One timer slot serves both phases, so at most 2.0 + 2.5 = 4.5 s of timers pass
 * before the handover.
 */
#include "app/shell/StartPicViewController.h"

#include "app/shell/StartPicManager.h"
#include "app/shell/VQAppDelegate.h"
#include "platform/graphics/BundleImages.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Screen.h"

namespace tavo {

void StartPicViewController::viewDidLoad() {
    VQBaseViewController::viewDidLoad();
    const auto& root = view();
    root->setBackgroundColor(platform::Color::whiteColor());
    root->setFrame(platform::Screen::bounds());
    imageView_ = platform::make<platform::ImageView>(root->bounds());
    // A 568 point high screen takes the tall image, a 480 point one the short image.
    bool tall = platform::Screen::bounds().height() > 500;
    imageView_->setImage(platform::imageNamed(tall ? "Default-568h@2x.png" : "Default.png"));
    imageView_->setContentMode(platform::ContentMode::ScaleAspectFill);
    root->addSubview(imageView_);

    auto manager = StartPicManager::sharedManager();
    if (manager->finished()) {
        handleStartPic();
        return;
    }
    // The manager is a shared instance that outlives this screen, so the observer holds the screen
    // weakly.
    managerFinished_ =
        manager->finishedObservable().observe([weak = weakFromThis<StartPicViewController>()](const bool& done) {
            if (auto self = weak.lock(); self && done) self->handleStartPic();
        });
    startTimer(kWaitLimit);
}

void StartPicViewController::handleStartPic() {
    // Ends the waiting phase. Left running, the 2.0 s limit would cut off the picture's own 2.5 s.
    setTimer(nullptr);
    managerFinished_.cancel();
    auto picture = StartPicManager::sharedManager()->getStartPic();
    if (!picture || !picture->img) {
        finished();
        return;
    }
    imageView_->setImage(picture->img);
    auto fade = platform::make<platform::Transition>();
    fade->type = platform::TransitionType::Fade;
    fade->duration = kFadeDuration;
    imageView_->layer()->addAnimation(fade, "fade");
    // Starts together with the fade, so the 2.5 s include its 1.0 s.
    startTimer(kShowDuration);
}

void StartPicViewController::finished() {
    setTimer(nullptr);
    managerFinished_.cancel();
    // The handover builds a new main screen on each call, so a second one would replace the screen
    // already in use.
    if (ended_) return;
    ended_ = true;
    if (auto app = VQAppDelegate::shared()) app->applicationLaunchedAndStartCamera(false);
}

// Invalidating the old timer first keeps at most one pending; passing null just stops it.
void StartPicViewController::setTimer(std::shared_ptr<platform::Timer> timer) {
    if (timer_) timer_->invalidate();
    timer_ = std::move(timer);
}

void StartPicViewController::startTimer(double seconds) {
    setTimer(platform::RunLoop::main().after(seconds, [weak = weakFromThis<StartPicViewController>()] {
        if (auto self = weak.lock()) self->finished();
    }));
}

}  // namespace tavo
