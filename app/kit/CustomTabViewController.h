#pragma once
// A tab container of our own: a content area over a 48-point CustomTabBar. The usable
// height of the content area is the observable containerSizeHeight, which the tab roots
// follow to size their views. The views of tabs shown once stay in the content area,
// behind the selected one.

#include <memory>
#include <string>
#include <vector>

#include "app/kit/CustomTabBar.h"
#include "app/kit/CustomTabViewControllerDelegate.h"
#include "app/kit/VQBaseViewController.h"
#include "platform/foundation/Observable.h"
#include "platform/foundation/Value.h"

namespace tavo {

class CustomTabViewController : public VQBaseViewController, public CustomTabBarDelegate {
    TAVO_OBJECT(CustomTabViewController, VQBaseViewController)
public:
    using Screens = std::vector<std::shared_ptr<platform::ViewController>>;

    CustomTabViewController() = default;

    virtual void setViewControllers(Screens controllers);
    const Screens& viewControllers() const { return viewControllers_; }
    void setTabBarImageArray(const platform::Array& imageArray);
    // Ignored unless the index names a tab.
    void setSelectedIndex(unsigned index);
    unsigned selectedIndex() const { return selectedIndex_; }
    virtual void displayViewAtIndex(unsigned index);
    std::shared_ptr<platform::ViewController> selectedViewController() const;

    // CustomTabBarDelegate
    void didSelectIndex(CustomTabBar& tabBar, unsigned index) override;

    float containerSizeHeight() const { return containerSizeHeight_.get(); }
    void setContainerSizeHeight(float height) { containerSizeHeight_.set(height); }
    platform::Observable<float>& containerSizeHeightObservable() { return containerSizeHeight_; }

    const std::shared_ptr<platform::View>& containerView() const { return containerView_; }
    void setContainerView(std::shared_ptr<platform::View> view) { containerView_ = std::move(view); }
    const std::shared_ptr<CustomTabBar>& tabBar() const { return tabBar_; }
    void setTabBar(std::shared_ptr<CustomTabBar> bar) { tabBar_ = std::move(bar); }
    std::shared_ptr<CustomTabViewControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<CustomTabViewControllerDelegate> delegate) { delegate_ = std::move(delegate); }

protected:
    // The analytics event reported when tab `index` is shown (none by default).
    virtual std::string tabEventName(unsigned index) const { return {}; }

private:
    Screens viewControllers_;                        // owned; also the children
    std::shared_ptr<CustomTabBar> tabBar_;           // owned subview
    std::shared_ptr<platform::View> containerView_;  // owned subview: the content area
    unsigned selectedIndex_ = 0;
    platform::Observable<float> containerSizeHeight_{0};       // main thread
    std::weak_ptr<CustomTabViewControllerDelegate> delegate_;  // none in this app
};

}  // namespace tavo
