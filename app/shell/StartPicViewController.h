#pragma once
// The launch screen: carries on the launch image, waits at most 2.0 s for the launch
// picture, fades it in over 1.0 s, shows it 2.5 s and hands over to the main screen.
// Waiting → showing → finished, or waiting → finished; the timers run on the main run loop.

#include <memory>

#include "app/kit/VQBaseViewController.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Subscription.h"
#include "platform/ui/ImageView.h"

namespace tavo {

class StartPicViewController : public VQBaseViewController {
    TAVO_OBJECT(StartPicViewController, VQBaseViewController)
public:
    static constexpr double kWaitLimit = 2.0;
    static constexpr double kFadeDuration = 1.0;
    static constexpr double kShowDuration = 2.5;

    void viewDidLoad() override;
    bool prefersStatusBarHidden() const override { return true; }

    void handleStartPic();
    void finished();

    const std::shared_ptr<platform::Timer>& timer() const { return timer_; }
    void setTimer(std::shared_ptr<platform::Timer> timer);
    const std::shared_ptr<platform::ImageView>& imageView() const { return imageView_; }

private:
    void startTimer(double seconds);

    std::shared_ptr<platform::ImageView> imageView_;  // owned by the view
    std::shared_ptr<platform::Timer> timer_;          // the pending one-shot; main thread
    platform::Subscription managerFinished_;          // while waiting for the picture
    bool ended_ = false;
};

}  // namespace tavo
