#pragma once
// The embedded player's loading animation: the buffering backdrop and logo, a tip, and a
// short bar that slides along a track once a second from under a black mask, for as long
// as the engine fetches an address or buffers.

#include <memory>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace tavo {

class PlayerLoadingView : public platform::View {
    TAVO_OBJECT(PlayerLoadingView, platform::View)
public:
    static constexpr const char* kAnimationKey = "animation";

    PlayerLoadingView() : PlayerLoadingView(platform::Rect{0, 0, 320, 180}) {}
    explicit PlayerLoadingView(const platform::Rect& frame);

    void startAnimation();
    void stopAnimation();
    // Animates on `host`, joining it (under `below` when that is one of its views) unless
    // it is there already.
    void showOn(platform::View& host, platform::View* below);
    // Stops the animation and leaves the host.
    void hide();

    const std::shared_ptr<platform::ImageView>& bgIV() const { return bgIV_; }
    const std::shared_ptr<platform::ImageView>& waitingView() const { return waitingView_; }
    const std::shared_ptr<platform::Label>& label() const { return label_; }
    const std::shared_ptr<platform::ImageView>& sliderBG() const { return sliderBG_; }
    const std::shared_ptr<platform::ImageView>& sliderArrow() const { return sliderArrow_; }

protected:
    void assembleSubviews() override;

private:
    std::shared_ptr<platform::ImageView> bgIV_;  // owned subviews, bottom to top
    std::shared_ptr<platform::ImageView> waitingView_;
    std::shared_ptr<platform::Label> label_;
    std::shared_ptr<platform::ImageView> sliderBG_;
    std::shared_ptr<platform::ImageView> sliderArrow_;
    std::shared_ptr<platform::View> mask_;
};

}  // namespace tavo
