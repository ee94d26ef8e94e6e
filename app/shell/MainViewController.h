#pragma once
// The main screen's tab container: home, topics, offline and user centre, and the centre
// camera button, which checks camera and microphone access before it opens the camera.
// The tab roots follow "containerSizeHeight" while they are in the container.

#include <map>
#include <memory>

#include "app/kit/CustomTabViewController.h"
#include "platform/foundation/Subscription.h"
#include "platform/ui/StatusBarStyle.h"

namespace tavo {

class CustomNavigationBar;

class MainViewController : public CustomTabViewController {
    TAVO_OBJECT(MainViewController, CustomTabViewController)
public:
    static constexpr int kTabBarOverViewTag = 234567;
    static constexpr unsigned kHomeTab = 0;
    static constexpr unsigned kTopicTab = 1;
    static constexpr unsigned kOfflineTab = 2;
    // The status bar over the tabs: dark text on the light screens, as at launch.
    static constexpr platform::StatusBarStyle kTabsStatusBarStyle = platform::StatusBarStyle::Default;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    void setViewControllers(Screens controllers) override;
    void displayViewAtIndex(unsigned index) override;

    // The camera button.
    void centerAction();
    void addCenterButton();
    void adjustContainerFrame();
    // The screen starts or stops following "containerSizeHeight" (at once with its value).
    void addObserver(const std::shared_ptr<platform::ViewController>& screen);
    void removeObserver(const std::shared_ptr<platform::ViewController>& screen);

    const std::shared_ptr<CustomNavigationBar>& navBar() const { return navBar_; }

protected:
    std::string tabEventName(unsigned index) const override;

private:
    void presentCamera();

    std::shared_ptr<CustomNavigationBar> navBar_;                                        // never set
    std::map<const platform::ViewController*, platform::Subscription> heightObservers_;  // main thread
};

}  // namespace tavo
