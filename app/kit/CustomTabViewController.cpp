/*
 * Keeps a set of child controllers and brings the view of the selected one to the front of a
 * clipped content area. setViewControllers creates that area, so it comes before any display. Code
 * selects through setSelectedIndex and the user through didSelectIndex; both end in
 * displayViewAtIndex, but only the first has to update the bar.
 */
#include "app/kit/CustomTabViewController.h"

#include "platform/services/Analytics.h"

namespace tavo {

void CustomTabViewController::setViewControllers(Screens controllers) {
    for (const auto& controller : controllers) controller->removeFromParentViewController();
    viewControllers_.clear();
    if (!containerView_) {
        const auto& root = view();
        // Set before the container is made, because its frame reads the value back. A root 568
        // points high gives 568 - 48 = 520.
        setContainerSizeHeight(static_cast<float>(root->bounds().height() - CustomTabBar::kHeight));
        containerView_ =
            platform::make<platform::View>(platform::Rect{0, 0, root->bounds().width(), containerSizeHeight()});
        containerView_->setClipsToBounds(true);
        root->addSubview(containerView_);
    }
    viewControllers_ = std::move(controllers);
    for (const auto& controller : viewControllers_) addChildViewController(controller);
}

void CustomTabViewController::setTabBarImageArray(const platform::Array& imageArray) {
    if (tabBar_) tabBar_->removeFromSuperview();
    const auto& root = view();
    tabBar_ = platform::make<CustomTabBar>(platform::Rect{0, root->bounds().height() - CustomTabBar::kHeight,
                                                          root->bounds().width(), CustomTabBar::kHeight},
                                           imageArray);
    // The bar holds its delegate weakly, so container and bar do not keep each other alive.
    tabBar_->setDelegate(std::dynamic_pointer_cast<CustomTabBarDelegate>(sharedFromThis<platform::Object>()));
    root->addSubview(tabBar_);
}

void CustomTabViewController::setSelectedIndex(unsigned index) {
    if (index >= viewControllers_.size()) return;
    displayViewAtIndex(index);
    if (tabBar_) tabBar_->selectTabAtIndex(index);
}

void CustomTabViewController::displayViewAtIndex(unsigned index) {
    if (index >= viewControllers_.size()) return;
    // selectedIndex_ starts at 0, so comparing indices alone would skip the first display of tab
    // 0. An empty container lets it through.
    if (index == selectedIndex_ && containerView_ && !containerView_->subviews().empty()) return;

    // Read before selectedIndex_ changes, since selectedViewController looks it up by that index.
    auto previous = selectedViewController();
    selectedIndex_ = index;
    auto next = viewControllers_[index];
    const auto& nextView = next->view();
    nextView->setFrame(containerView_->bounds());

    // The first display tells the tab-0 screen it will disappear even when it is the one
    // shown next: screens rely on hearing a will-appear after it.
    if (previous) previous->viewWillDisappear(false);
    next->viewWillAppear(false);
    // A view shown earlier is still a subview and is only raised.
    if (nextView->superview() == containerView_) {
        containerView_->bringSubviewToFront(nextView.get());
    } else {
        containerView_->addSubview(nextView);
    }

    if (auto event = tabEventName(index); !event.empty()) platform::Analytics::sharedInstance()->event(event);
    if (auto receiver = delegate()) receiver->didSelectViewController(*this, next);
}

std::shared_ptr<platform::ViewController> CustomTabViewController::selectedViewController() const {
    return selectedIndex_ < viewControllers_.size() ? viewControllers_[selectedIndex_] : nullptr;
}

void CustomTabViewController::didSelectIndex(CustomTabBar&, unsigned index) {
    // The bar has already marked its button. The range check covers a bar with more buttons than
    // there are controllers.
    if (index < viewControllers_.size() && index != selectedIndex_) displayViewAtIndex(index);
}

}  // namespace tavo
