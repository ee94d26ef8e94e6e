/*
 * Shows the state of a pull-to-refresh control with an arrow layer and a loading view placed at
 * the same origin. assemble builds both and must run before any setState, which uses them without
 * a check. The loading state and the trigger are separate: the delegate is asked and told through
 * the last two methods, and neither changes what is drawn.
 */
#include "app/shell/VQRefreshArrowView.h"

#include <numbers>

#include "platform/ui/Transaction.h"

namespace tavo {

using namespace platform;

VQRefreshArrowView::~VQRefreshArrowView() {
    delegate_.reset();
    // Null when assemble never ran.
    if (activityView_)
        activityView_->stopAnimating();
}

void VQRefreshArrowView::assemble(std::shared_ptr<Image> picture, Point origin) {
    setAutoresizingMask(AutoresizingFlexibleWidth);
    setBackgroundColor(Color::clear());
    Size size = picture->size();
    arrowImage_ = make<Layer>();
    arrowImage_->setFrame({origin.x, origin.y, size.width, size.height});
    arrowImage_->setContentsGravity(ContentsGravity::ResizeAspect);
    arrowImage_->setContents(picture);
    layer()->addSublayer(arrowImage_);
    activityView_ = VQLoadingView::initWithPiont(origin);
    addSubview(activityView_);
    setState(kStateNormal);
}

void VQRefreshArrowView::setState(int state) {
    if (state == kStatePulling) {
        Transaction::begin();
        Transaction::setAnimationDuration(kFlipDuration);
        arrowImage_->setHidden(false);
        arrowImage_->setTransform(AffineTransform::rotation(std::numbers::pi));
        Transaction::commit();
    } else if (state == kStateNormal) {
        // Only a return from pulling turns the arrow back over kFlipDuration.
        if (state_ == kStatePulling) {
            Transaction::begin();
            Transaction::setAnimationDuration(kFlipDuration);
            arrowImage_->setTransform(AffineTransform::identity());
            Transaction::commit();
        }
        activityView_->stopAnimating();
        activityView_->setHidden(true);
        // Going from pulling to loading hides the arrow with its half turn still on, so it is set
        // upright here, with actions disabled to avoid a visible spin.
        Transaction::begin();
        Transaction::setDisableActions(true);
        arrowImage_->setHidden(false);
        arrowImage_->setTransform(AffineTransform::identity());
        Transaction::commit();
    } else if (state == kStateLoading) {
        activityView_->startAnimating();
        activityView_->setHidden(false);
        Transaction::begin();
        Transaction::setDisableActions(true);
        arrowImage_->setHidden(true);
        Transaction::commit();
    }
    // Stored last, because the normal branch above compares against the state being left.
    state_ = state;
}

// Without a delegate the answer is false.
bool VQRefreshArrowView::isDelegateLoading() {
    auto host = delegate();
    return host && host->vqRefreshTableHeaderDataSourceIsLoading(*this);
}

void VQRefreshArrowView::notifyTriggered() {
    if (auto host = delegate())
        host->vqRefreshTableHeaderDidTriggerRefresh(*this);
}

}  // namespace tavo
