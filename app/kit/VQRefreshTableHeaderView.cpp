/*
 * Drives a pull-to-refresh view from the vertical offset, which goes negative as the list is
 * pulled down. Dragging flips the state between normal and pulling, a release far enough down
 * enters loading and notifies the delegate, and the finishing call closes the top inset and
 * restores normal. A refresh started from code ends through the same finishing call.
 */
#include "app/kit/VQRefreshTableHeaderView.h"

#include <algorithm>

#include "platform/graphics/BundleImages.h"

namespace tavo {

using namespace platform;

std::shared_ptr<VQRefreshTableHeaderView> VQRefreshTableHeaderView::initWithFrame(const Rect& frame,
                                                                                  std::string_view arrowImageName) {
    auto view = make<VQRefreshTableHeaderView>();
    view->setFrame(frame);
    view->setClipsToBounds(true);
    auto picture = imageNamed(arrowImageName);
    Size arrow = picture->size();
    // Measured up from the bottom edge: in a frame 480 high, an arrow 40 high gets y = 480 - 9 -
    // 40 = 431.
    view->assemble(picture, {(frame.width() - arrow.width) / 2, frame.height() - kArrowGap - arrow.height});
    return view;
}

void VQRefreshTableHeaderView::setContentInsetTop(double top, ScrollView& scrollView) {
    EdgeInsets inset = scrollView.contentInset();
    inset.top = top;
    scrollView.setContentInset(inset);
}

void VQRefreshTableHeaderView::vqRefreshScrollViewDidScroll(ScrollView& scrollView) {
    double y = scrollView.contentOffset().y;
    if (state() == kStateLoading) {
        // The inset follows the pull up to the threshold: offset -80 gives 51, -20 gives 20 and 10
        // gives 0.
        setContentInsetTop(std::clamp(-y, 0.0, kThreshold), scrollView);
        return;
    }
    if (!scrollView.isDragging()) return;
    bool loading = isDelegateLoading();
    // An offset of exactly -51 flips neither way, though a release there does load.
    if (state() == kStatePulling && y > -kThreshold && y < 0 && !loading)
        setState(kStateNormal);
    else if (state() == kStateNormal && y < -kThreshold && !loading)
        setState(kStatePulling);
    if (scrollView.contentInset().top != 0) setContentInsetTop(0, scrollView);
}

void VQRefreshTableHeaderView::vqRefreshScrollViewDidEndDragging(ScrollView& scrollView) {
    bool loading = isDelegateLoading();
    if (scrollView.contentOffset().y <= -kThreshold && !loading) {
        setState(kStateLoading);
        View::animate(kInsetShowDuration, [&] { setContentInsetTop(kThreshold, scrollView); });
        notifyTriggered();
    }
}

void VQRefreshTableHeaderView::vqRefreshScrollViewDataSourceDidFinishedLoading(ScrollView& scrollView, bool animated) {
    if (animated)
        View::animate(kInsetHideDuration, [&] { setContentInsetTop(0, scrollView); });
    else
        setContentInsetTop(0, scrollView);
    setState(kStateNormal);
}

// Neither asks nor notifies the delegate, so the caller starts the load itself and later calls the
// finishing operation.
void VQRefreshTableHeaderView::vqRefreshLoading(ScrollView& scrollView) {
    setState(kStateLoading);
    View::animate(kInsetShowDuration, [&] { setContentInsetTop(kThreshold, scrollView); });
}

}  // namespace tavo
