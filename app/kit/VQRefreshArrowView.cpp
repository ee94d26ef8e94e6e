/*
 * Switches between an arrow and a spinner as the pull state changes, and carries questions and
 * triggers to the host list. A subclass calls assemble once before any setState, which uses both
 * the arrow layer and the spinner unchecked. The host is held weakly and locked for each call, so
 * it stays alive during the call and may be gone between calls.
 */
#include "app/kit/VQRefreshArrowView.h"

#include <numbers>

#include "app/kit/RefreshArrow.h"

namespace tavo {

using namespace platform;

VQRefreshArrowView::~VQRefreshArrowView() {
    delegate_.reset();
    // Null if assemble never ran.
    if (activityView_) activityView_->stopAnimating();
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
    // Comes last because it needs both arrow and spinner; it leaves the spinner stopped and
    // hidden.
    setState(kStateNormal);
}

void VQRefreshArrowView::setState(int state) {
    if (state == kStatePulling) {
        arrowImage_->setHidden(false);
        // Half a turn, pi radians, flips the arrow to point the other way.
        RefreshArrow::turn(*arrowImage_, std::numbers::pi);
    } else if (state == kStateNormal) {
        // Here state_ still holds the previous state, so the arrow turns back only if it had been
        // flipped. For that reason state_ is assigned at the very end.
        if (state_ == kStatePulling) RefreshArrow::turn(*arrowImage_, 0);
        activityView_->stopAnimating();
        activityView_->setHidden(true);
        RefreshArrow::reset(*arrowImage_, false);
    } else if (state == kStateLoading) {
        activityView_->startAnimating();
        activityView_->setHidden(false);
        RefreshArrow::reset(*arrowImage_, true);
    }
    // A value outside the three states is stored too, but changes nothing on screen.
    state_ = state;
}

bool VQRefreshArrowView::isDelegateLoading() {
    auto host = delegate();
    // A host that is gone counts as not loading.
    return host && host->vqRefreshTableHeaderDataSourceIsLoading(*this);
}

void VQRefreshArrowView::notifyTriggered() {
    if (auto host = delegate()) host->vqRefreshTableHeaderDidTriggerRefresh(*this);
}

}  // namespace tavo
