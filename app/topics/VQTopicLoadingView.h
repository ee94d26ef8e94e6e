#pragma once
// The small turning buffer icon of the topic screens (33 × 33 points). Starting it does not
// show it: its owner shows it. It stops and hides itself when a topic screen posts
// "stopAnimation" as it goes away, so no icon keeps turning on a screen nobody sees.

#include <memory>

#include "platform/foundation/Subscription.h"
#include "platform/ui/ImageView.h"

namespace tavo {

class VQTopicLoadingView : public platform::View {
    TAVO_OBJECT(VQTopicLoadingView, platform::View)
public:
    static constexpr double kSide = 33;
    static constexpr double kTurnDuration = 0.8;
    static constexpr const char* kAnimationKey = "rotation";
    static constexpr const char* kStopNotification = "stopAnimation";

    VQTopicLoadingView();
    ~VQTopicLoadingView() override;
    static std::shared_ptr<VQTopicLoadingView> initWithPiont(platform::Point point);

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return animating_; }
    const std::shared_ptr<platform::ImageView>& imageView() const { return imageView_; }

private:
    void assemble();

    std::shared_ptr<platform::ImageView> imageView_;  // owned subview
    platform::Subscription stopObservation_;
    bool animating_ = false;
};

}  // namespace tavo
