/*
 * Turns the scroll events forwarded by the host into the normal, pulling and loading states of a
 * load-more view. During a drag, the distance past the end flips the state between normal and
 * pulling; the release measures that distance again, enters loading, opens the bottom inset and
 * tells the delegate. The host then has to call a finishing operation, which restores the normal
 * state and resets the inset.
 */
#include "app/kit/VQRefreshTableFooterView.h"

#include "platform/graphics/BundleImages.h"

namespace tavo {

using namespace platform;

namespace {

// How far the visible bottom reaches past the end of the content.
double beyondEnd(const ScrollView& scrollView) {
    // Offset 700 with a frame 480 high and content 1100 high gives 700 + 480 - 1100 = 80, which is
    // past the 51-point threshold.
    return scrollView.contentOffset().y + scrollView.frame().height() - scrollView.contentSize().height;
}
}  // namespace

std::shared_ptr<VQRefreshTableFooterView> VQRefreshTableFooterView::initWithFrame(const Rect& frame,
                                                                                  std::string_view arrowImageName) {
    auto view = make<VQRefreshTableFooterView>();
    view->setFrame(frame);
    auto picture = imageNamed(arrowImageName);
    view->assemble(picture, {(frame.width() - picture->size().width) / 2, kArrowGap});
    return view;
}

// Changes just the bottom edge of the current inset, so a top inset held open by a header
// survives.
void VQRefreshTableFooterView::setContentInsetBottom(double bottom, ScrollView& scrollView) {
    EdgeInsets inset = scrollView.contentInset();
    inset.bottom = bottom;
    scrollView.setContentInset(inset);
}

void VQRefreshTableFooterView::vqRefreshScrollViewDidScroll(ScrollView& scrollView) {
    if (state() == kStateLoading) {
        setContentInsetBottom(kThreshold, scrollView);
        return;
    }
    if (!scrollView.isDragging()) return;
    bool loading = isDelegateLoading();
    double beyond = beyondEnd(scrollView);
    if (state() == kStatePulling && beyond < kThreshold && scrollView.contentOffset().y > 0 && !loading)
        setState(kStateNormal);
    else if (state() == kStateNormal && beyond > kThreshold && !loading)
        setState(kStatePulling);
    if (scrollView.contentInset().bottom != 0) setContentInsetBottom(0, scrollView);
}

void VQRefreshTableFooterView::vqRefreshScrollViewDidEndDragging(ScrollView& scrollView) {
    bool loading = isDelegateLoading();
    if (beyondEnd(scrollView) > kThreshold && !loading) {
        // Set before notifying: if the delegate finishes within the call, its return to normal
        // must not be overwritten by loading.
        setState(kStateLoading);
        View::animate(kInsetShowDuration, [&] { setContentInsetBottom(kThreshold, scrollView); });
        notifyTriggered();
    }
}

void VQRefreshTableFooterView::vqRefreshScrollViewDataSourceDidFinishedLoading(ScrollView& scrollView, bool animated) {
    setState(kStateNormal);
    if (animated)
        View::animate(kInsetHideDuration, [&] { setContentInsetBottom(0, scrollView); });
    else
        setContentInsetBottom(0, scrollView);
}

// A float argument picks this overload and a bool the one above; a double would be ambiguous.
void VQRefreshTableFooterView::vqRefreshScrollViewDataSourceDidFinishedLoading(ScrollView& scrollView,
                                                                               float bottomInset) {
    setState(kStateNormal);
    View::animate(kInsetHideDuration, [&] { setContentInsetBottom(bottomInset, scrollView); });
}

}  // namespace tavo
