#pragma once
// The 33 × 33-point spinner of the pulled lists, the status overlay and the loading
// indicator: a fixed ring picture under a turning picture.
//
// The turn is one keyed, endless animation ("rotation") on the turning picture's layer.
// The platform removes every animation when the app goes to the background; the stop
// callback then starts a new turn while the spinner should still turn, so it never stays
// frozen after the app comes back.

#include <memory>

#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"

namespace tavo {

class VQLoadingView : public platform::View {
    TAVO_OBJECT(VQLoadingView, platform::View)
public:
    static constexpr double kSide = 33;
    static constexpr double kTurnDuration = 0.8;

    VQLoadingView();
    // A new spinner whose top-left corner is at `point`.
    static std::shared_ptr<VQLoadingView> initWithPiont(platform::Point point);

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return animating_; }

private:
    void assemble();
    void animating();

    std::shared_ptr<platform::ImageView> fouse_;  // owned subview; the turning picture
    bool animating_ = false;                      // the spinner should turn
};

}  // namespace tavo
