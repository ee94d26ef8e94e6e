/*
 * Shows the interest-tag page: a title bar with back and search buttons above a subscription
 * control that fills the rest. viewDidLoad builds both, and the appear and disappear events are
 * passed on to the control. The back button and the control's swipe block both end in
 * backToPreNav.
 */
#include "app/discovery/search/VQMySubscriptionViewController.h"

#include "app/discovery/search/VQSearchViewController.h"
#include "app/kit/AppContext.h"
#include "platform/graphics/BundleImages.h"
#include "platform/ui/NavigationController.h"

namespace tavo {

using namespace platform;

namespace {
constexpr double kSearchButtonLeft = 274;
constexpr double kControlBottomAllowance = 24;
}  // namespace

void VQMySubscriptionViewController::viewDidLoad() {
    VQBaseViewController::viewDidLoad();
    const auto& root = view();
    root->setBackgroundColor(Color::whiteColor());
    navgationBar_ = VQNavgationBarView::sharedNavgationBarView();
    if (navgationBar_) {
        const Rect bar = navgationBar_->frame();
        navgationBar_->setFrame({0, statusBarOffset(), bar.width(), bar.height()});
        navgationBar_->titleLabel()->setText(search::kSubscriptionTitle);
        // The handler holds the controller weakly, since the controller owns the bar and a strong
        // capture would keep both alive in a cycle.
        navgationBar_->backBtn()->addTarget(
            this,
            [weak = weakFromThis<VQMySubscriptionViewController>()](Control&) {
                if (auto self = weak.lock()) self->backToPreNav();
            },
            ControlEventTouchUpInside);
        const auto& search = navgationBar_->rightBtn();
        auto normal = imageNamed("actionbar_ic_search_normal.png");
        search->setBackgroundImage(normal, ControlStateNormal);
        search->setBackgroundImage(imageNamed("actionbar_ic_search_pressed.png"), ControlStateHighlighted);
        // Without the image the button still gets a 44 by 44 area to tap.
        const Size size = normal ? normal->size() : Size{44, 44};
        search->setFrame({kSearchButtonLeft, 0, size.width, size.height});
        search->setTitle("");
        search->addTarget(
            this,
            [weak = weakFromThis<VQMySubscriptionViewController>()](Control&) {
                if (auto self = weak.lock()) self->gotoSearchVC();
            },
            ControlEventTouchUpInside);
        // Applies a choice made through setSearchButtonHidden before the view loaded, when there
        // was no bar to change.
        search->setHidden(needHidenSearchButton_);
        root->addSubview(navgationBar_);
    }
    if (!tagControlView_) {
        tagControlView_ = VQSubscriptionControlView::sharedSubscriptionControlView();
        tagControlView_->setSwipeblock([weak = weakFromThis<VQMySubscriptionViewController>()] {
            if (auto self = weak.lock()) self->backToPreNav();
        });
        root->addSubview(tagControlView_);
        // With no title bar, its place is still left free, 44 points below the status bar offset.
        const double y = navgationBar_ ? navgationBar_->frame().maxY() : statusBarOffset() + 44;
        // The control reaches 24 points past the bottom of the root view: with y at 64 and a root
        // height of 568 it is 528 high and ends at 592.
        tagControlView_->layoutSubviewsWithFrame(
            {0, y, root->bounds().width(), root->bounds().height() - (y - kControlBottomAllowance)});
    }
}

void VQMySubscriptionViewController::viewWillAppear(bool animated) {
    VQBaseViewController::viewWillAppear(animated);
    if (tagControlView_) tagControlView_->viewWillAppear();
}

void VQMySubscriptionViewController::viewWillDisappear(bool animated) {
    VQBaseViewController::viewWillDisappear(animated);
    if (tagControlView_) tagControlView_->viewWillDisappear();
}

void VQMySubscriptionViewController::setSearchButtonHidden(bool hidden) {
    // Kept even when the bar exists, so viewDidLoad and later calls work from the same value.
    needHidenSearchButton_ = hidden;
    if (navgationBar_) navgationBar_->rightBtn()->setHidden(hidden);
}

void VQMySubscriptionViewController::backToPreNav() {
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

void VQMySubscriptionViewController::gotoSearchVC() {
    auto app = AppContext::shared();
    // The search screen goes on the app's root navigation controller, not on this page's own as in
    // backToPreNav; without a context or root controller nothing happens.
    if (auto navigation = app ? app->rootNavigationController() : nullptr)
        navigation->pushViewController(make<VQSearchViewController>(), true);
}

}  // namespace tavo
