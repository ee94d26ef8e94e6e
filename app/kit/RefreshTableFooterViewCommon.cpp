/*
 * Runs a load-more footer as a machine of three states: 1 at rest, 0 when a release would load,
 * and 2 while loading. The host list passes its scroll events in. Dragging switches between 1 and
 * 0, and letting go past the threshold tells the delegate and enters 2. The footer stays in 2
 * until the host reports the end of the load, which brings it back to 1. setState keeps the text,
 * arrow and spinner in step with the state.
 */
#include "app/kit/RefreshTableFooterViewCommon.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/kit/RefreshArrow.h"
#include "app/kit/ShellKeys.h"
#include "app/services/StorageTools.h"
#include "platform/foundation/Bundle.h"
#include "platform/graphics/BundleImages.h"
#include "platform/ui/Screen.h"

namespace tavo {

using namespace platform;

namespace {
constexpr double kReach = 250;
constexpr double kShortScreenMargin = 80;
constexpr double kBand = 50;

std::shared_ptr<Label> line(Rect frame, const Font& font, const Color& color) {
    auto label = make<Label>(frame);
    label->setFont(font);
    label->setTextColor(color);
    label->setShadowColor(Color::white(0.9));
    label->setShadowOffset({0, 1});
    label->setBackgroundColor(Color::clear());
    label->setTextAlignment(TextAlignment::Center);
    label->setAutoresizingMask(AutoresizingFlexibleWidth);
    return label;
}

// Writes all four edges, so each call also sets the top, left and right insets to 0.
void setInset(ScrollView& scrollView, double bottom) { scrollView.setContentInset({0, 0, bottom, 0}); }
}  // namespace

std::shared_ptr<RefreshTableFooterViewCommon> RefreshTableFooterViewCommon::initWithFrame(
    const Rect& frame, std::string_view arrowImageName, const Color& textColor) {
    auto view = make<RefreshTableFooterViewCommon>();
    view->setFrame(frame);
    view->setAutoresizingMask(AutoresizingFlexibleWidth);
    view->setBackgroundColor(Color::clear());
    view->lastUpdatedLabel_ = line({0, 10, frame.width(), 20}, Font::systemFont(12), textColor);
    view->addSubview(view->lastUpdatedLabel_);
    view->statusLabel_ = line({0, 30, frame.width(), 20}, Font::boldSystemFont(13), textColor);
    view->addSubview(view->statusLabel_);
    view->arrowImage_ = make<Layer>();
    view->arrowImage_->setFrame({105, 34, 12, 12});
    view->arrowImage_->setContentsGravity(ContentsGravity::ResizeAspect);
    view->arrowImage_->setContents(imageNamed(arrowImageName));
    view->layer()->addSublayer(view->arrowImage_);
    view->activityView_ = make<ActivityIndicatorView>(ActivityIndicatorViewStyle::Gray);
    view->activityView_->setFrame({25, 18, 20, 20});
    view->addSubview(view->activityView_);
    // Comes last because it writes to the labels, the arrow and the spinner made above. No
    // delegate is set yet, so the time line starts empty.
    view->setState(1);
    return view;
}

std::shared_ptr<RefreshTableFooterViewCommon> RefreshTableFooterViewCommon::initWithFrame(const Rect& frame) {
    return initWithFrame(frame, "icon_up", Color::white(126 / 255.0));
}

// Without a host, or without a time from it, the line is cleared and the stored value stays as it
// was. Otherwise the whole line is stored, prefix included.
void RefreshTableFooterViewCommon::refreshLastUpdatedDate() {
    auto host = delegate_.lock();
    auto date = host ? host->refreshTableDataSourceLastUpdated(*this) : std::nullopt;
    if (!date) {
        lastUpdatedLabel_->setText("");
        return;
    }
    lastUpdatedLabel_->setText(shell::kFooterLastLoadedPrefix + formatDate(*date, "yy-M-d HH:mm"));
    StorageTools::saveValueWithKey(kLastUpdatedKey, Value(lastUpdatedLabel_->text()));
}

void RefreshTableFooterViewCommon::setState(int state) {
    static const char* const texts[] = {shell::kFooterReleaseToLoad, shell::kFooterPullToLoad, shell::kFooterLoading};
    // A state outside 0 to 2 changes nothing on screen but is still stored below.
    if (state >= 0 && state <= 2) statusLabel_->setText(Bundle::main()->localizedString(texts[state]));
    if (state == 0) {
        RefreshArrow::turn(*arrowImage_, std::numbers::pi);
    } else if (state == 1) {
        // The turn back has to come before the reset. It leaves the arrow's transform at identity,
        // so the reset finds nothing to undo and the animation plays on; in the other order the
        // arrow would snap back at once. Coming from 2 the arrow is just shown again, without a
        // turn.
        if (state_ == 0) RefreshArrow::turn(*arrowImage_, 0);
        activityView_->stopAnimating();
        RefreshArrow::reset(*arrowImage_, false);
        refreshLastUpdatedDate();
    } else if (state == 2) {
        activityView_->startAnimating();
        RefreshArrow::reset(*arrowImage_, true);
    }
    // Stored last, since the test for the turn back needs the earlier state.
    state_ = state;
}

double RefreshTableFooterViewCommon::reach(const ScrollView& scrollView) {
    // The tolerance is so small that only a height of 568 passes. An offset of 400 then reaches
    // 650, and 570 on a screen of another height.
    bool tallScreen = std::abs(Screen::bounds().height() - 568) < 2.220446049250313e-16;
    return scrollView.contentOffset().y + kReach - (tallScreen ? 0 : kShortScreenMargin);
}

bool RefreshTableFooterViewCommon::isDelegateLoading() {
    auto host = delegate_.lock();
    return host && host->refreshTableDataSourceIsLoading(*this);
}

void RefreshTableFooterViewCommon::refreshScrollViewDidScroll(ScrollView& scrollView) {
    if (state_ == 2) {
        // While loading, the bottom inset follows the offset between 0 and 60: an offset of 25
        // gives 25, 300 gives 60 and -10 gives 0. The early return keeps dragging from changing
        // the state.
        setInset(scrollView, std::clamp(scrollView.contentOffset().y, 0.0, kLoadingInset));
        return;
    }
    if (!scrollView.isDragging()) return;
    bool loading = isDelegateLoading();
    double r = reach(scrollView);
    double c = scrollView.contentSize().height;
    // With content 1000 high, a reach of 1010 moves 1 to 0, and a reach between 950 and 1000 moves
    // 0 back to 1. Exactly 1000 changes neither. While the host says it is loading, the state
    // stays put.
    if (state_ == 0 && r > c - kBand && r < c && !loading)
        setState(1);
    else if (state_ == 1 && r > c && !loading)
        setState(0);
    if (scrollView.contentInset().top != 0) setInset(scrollView, 0);
}

void RefreshTableFooterViewCommon::refreshScrollViewDidEndDragging(ScrollView& scrollView) {
    bool loading = isDelegateLoading();
    // Measured before the inset goes: dropping it may pull the offset back at once.
    double r = reach(scrollView);
    setInset(scrollView, 0);
    // Decided by a fresh measurement and not by state_, and a reach equal to the content height is
    // enough here.
    if (r >= scrollView.contentSize().height && !loading) {
        if (auto host = delegate_.lock()) host->refreshTableDidTriggerRefresh(2);
        setState(2);
        // The inset was set to 0 above, so it slides open from there to make room for the footer.
        View::animate(0.2, [&] { setInset(scrollView, kLoadingInset); });
    }
}

void RefreshTableFooterViewCommon::refreshScrollViewDataSourceDidFinishedLoading(ScrollView& scrollView) {
    View::animate(0.3, [&] { setInset(scrollView, 0); });
    // This asks the host for its load time at once, so the host should have the new time ready
    // before it calls.
    setState(1);
}

}  // namespace tavo
