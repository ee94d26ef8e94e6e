/*
 * Builds a black view with fixed-position pictures and runs an endless sliding bar in it. The
 * constructor creates the parts, assembleSubviews stacks them, and showOn and hide pair joining a
 * host with starting and stopping the animation.
 */
#include "app/playback/PlayerLoadingView.h"

#include "app/playback/PlaybackTexts.h"

#include "platform/graphics/BundleImages.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Layer.h"

namespace tavo {

using namespace platform;

namespace {
std::shared_ptr<ImageView> picture(const char* name, const Rect& frame) {
    auto view = make<ImageView>(frame);
    view->setImage(imageNamed(name));
    view->setBackgroundColor(Color::clear());
    return view;
}
}  // namespace

PlayerLoadingView::PlayerLoadingView(const Rect& frame) : View(frame) {
    setBackgroundColor(Color::black());
    bgIV_ = picture("buffer_bg_small", {0, 0, 320, 180});
    waitingView_ = picture("buffer_logo", {118, 60, 84, 29});
    label_ = make<Label>(Rect{40, 120, 240, 20});
    label_->setText(playback::kLoadingTip);
    label_->setFont(Font::systemFont(12));
    label_->setTextColor(Color::rgb255(73, 77, 89));
    label_->setBackgroundColor(Color::clear());
    sliderBG_ = picture("bufferbar_bg", {67, 108, 185, 2});
    sliderArrow_ = picture("bufferbar_fouse", {67, 108, 58, 2});
    // Hides the moving bar where it runs left of the track.
    mask_ = make<View>(Rect{9, 108, 58, 2});
    mask_->setBackgroundColor(Color::black());
}

void PlayerLoadingView::assembleSubviews() {
    // The order is the stacking order: the mask has to come after the moving bar to cover it.
    for (const std::shared_ptr<View>& view :
         std::initializer_list<std::shared_ptr<View>>{bgIV_, waitingView_, label_, sliderBG_, sliderArrow_, mask_})
        addSubview(view);
}

void PlayerLoadingView::startAnimation() {
    auto slide = make<BasicAnimation>("transform.translation.x");
    // The bar rests at x 67 and is 58 wide, so -58 starts it at 9 to 67, exactly under the mask.
    // 128 takes it to 195 to 253, about the track's right end at 252.
    slide->from = -58.0;
    slide->to = 128.0;
    slide->duration = 1.0;
    slide->curve = TimingCurve::linear();
    // The slide repeats without end, so it has to be removed by its key in stopAnimation.
    slide->repeatCount = Animation::kForever;
    slide->removedOnCompletion = false;
    slide->fillForwards = true;
    slide->autoreverses = false;
    sliderArrow_->layer()->addAnimation(slide, kAnimationKey);
}

void PlayerLoadingView::stopAnimation() {
    sliderArrow_->layer()->removeAnimation(kAnimationKey);
    layer()->removeAllAnimations();
}

void PlayerLoadingView::showOn(View& host, View* below) {
    if (!superview()) {
        auto self = sharedFromThis<PlayerLoadingView>();
        // A view can only be inserted below a sibling, so below counts only when it sits directly
        // in host; otherwise this view goes on top.
        if (below && below->superview().get() == &host)
            host.insertSubviewBelow(self, below);
        else
            host.addSubview(self);
    }
    // Runs even when the view was already in place, so a stopped animation starts again.
    startAnimation();
}

void PlayerLoadingView::hide() {
    stopAnimation();
    removeFromSuperview();
}

}  // namespace tavo
