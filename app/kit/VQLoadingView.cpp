/*
 * Shows a ring with a second picture turning over it. The animating_ flag records whether it
 * should turn, and the layer animation follows that flag: starting raises it and adds the turn,
 * and the stop callback reads it to decide whether to add another.
 */
#include "app/kit/VQLoadingView.h"

#include <numbers>

#include "platform/graphics/BundleImages.h"
#include "platform/ui/Animation.h"

namespace tavo {

using namespace platform;

VQLoadingView::VQLoadingView() : View(Rect{0, 0, kSide, kSide}) {}

std::shared_ptr<VQLoadingView> VQLoadingView::initWithPiont(Point point) {
    auto view = make<VQLoadingView>();
    view->setFrame({point.x, point.y, kSide, kSide});
    view->assemble();
    return view;
}

void VQLoadingView::assemble() {
    setBackgroundColor(Color::clear());
    setClipsToBounds(true);
    auto ring = make<ImageView>(bounds());
    ring->setImage(imageNamed("loading_pull_bg.png"));
    addSubview(ring);
    fouse_ = make<ImageView>(bounds());
    fouse_->setImage(imageNamed("loading_pull_fouse.png"));
    addSubview(fouse_);
}

void VQLoadingView::startAnimating() {
    // A repeated start leaves the running turn alone instead of restarting it from its first
    // angle.
    if (animating_) return;
    animating_ = true;
    animating();
}

void VQLoadingView::stopAnimating() {
    // The flag has to drop before the animations are removed; otherwise the stop callback would
    // still find it set and begin a new turn.
    animating_ = false;
    if (fouse_) fouse_->layer()->removeAllAnimations();
}

void VQLoadingView::animating() {
    // The turning picture exists only after assemble, so a spinner made with the plain constructor
    // has nothing to turn.
    if (!fouse_) return;
    auto turn = make<BasicAnimation>();
    turn->keyPath = "transform.rotation.z";
    turn->to = AnimatableValue{2 * std::numbers::pi_v<float>};
    turn->duration = kTurnDuration;
    // Constant speed over the full circle hides the seam where one round passes into the next.
    turn->curve = TimingCurve::linear();
    turn->repeatCount = Animation::kForever;
    // Held weakly, so the view's own animation does not keep the view alive.
    turn->onStop = [weak = weakFromThis<VQLoadingView>()](Animation&, bool) {
        auto self = weak.lock();
        if (self && self->animating_) self->animating();
    };
    fouse_->layer()->addAnimation(turn, "rotation");
}

}  // namespace tavo
