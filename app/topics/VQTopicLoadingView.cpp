/*
 * Spins an image by a repeating layer animation and listens for a notification that ends it. The
 * factory places the view and assembles it, which loads the image and subscribes; starting and
 * stopping then turn on one flag.
 */
#include "app/topics/VQTopicLoadingView.h"

#include <numbers>

#include "platform/foundation/NotificationCenter.h"
#include "platform/graphics/BundleImages.h"
#include "platform/ui/Animation.h"

namespace tavo {

using namespace platform;

VQTopicLoadingView::VQTopicLoadingView() : View(Rect{0, 0, kSide, kSide}) {}

VQTopicLoadingView::~VQTopicLoadingView() { animating_ = false; }

std::shared_ptr<VQTopicLoadingView> VQTopicLoadingView::initWithPiont(Point point) {
    auto view = make<VQTopicLoadingView>();
    view->setFrame({point.x, point.y, kSide, kSide});
    view->assemble();
    return view;
}

// Runs after construction because weakFromThis needs a shared owner, which does not exist yet
// inside the constructor.
void VQTopicLoadingView::assemble() {
    setBackgroundColor(Color::clear());
    setClipsToBounds(true);
    imageView_ = make<ImageView>(bounds());
    imageView_->setImage(imageNamed("ic_buffer"));
    addSubview(imageView_);
    stopObservation_ = NotificationCenter::defaultCenter().addObserver(
        this, kStopNotification, nullptr, [weak = weakFromThis<VQTopicLoadingView>()](const Notification&) {
            if (auto self = weak.lock()) self->stopAnimating();
        });
}

void VQTopicLoadingView::startAnimating() {
    // A second start while turning is ignored, as is a start before assemble has made the image
    // view.
    if (animating_ || !imageView_) return;
    animating_ = true;
    auto turn = make<BasicAnimation>("transform.rotation.z");
    turn->to = AnimatableValue{2 * std::numbers::pi_v<float>};
    turn->duration = kTurnDuration;
    turn->curve = TimingCurve::linear();
    turn->repeatCount = Animation::kForever;
    imageView_->layer()->addAnimation(turn, kAnimationKey);
}

// Hides the view as well, and startAnimating does not undo that, so the owner has to show it
// again.
void VQTopicLoadingView::stopAnimating() {
    animating_ = false;
    setHidden(true);
}

}  // namespace tavo
