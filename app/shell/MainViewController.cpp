/*
 * Builds the four tab screens, keeps their height in step with the tab bar and guards the way to
 * the camera. Loading hands the screens to the base container, which also subscribes those that
 * follow the height; the first tab is then chosen and the height published. Changing tabs passes
 * through displayViewAtIndex, which swaps the home overlay and retires the topic dot. The centre
 * button collects the access answers in one shared round, and the camera is presented only when
 * that round ends without a refusal.
 */
#include "app/shell/MainViewController.h"

#include <array>

#include "app/discovery/usercentre/UserCenterViewController.h"
#include "app/home/HomeViewController.h"
#include "app/kit/ContainerSizeObserver.h"
#include "app/kit/ShellKeys.h"
#include "app/offline/OfflineViewController.h"
#include "app/recording/camera/VQCameraViewController.h"
#include "app/services/AlertPresenter.h"
#include "app/services/Tools.h"
#include "app/shell/RedPointGuideUtil.h"
#include "app/shell/VQAppDelegate.h"
#include "app/topics/TopicViewController.h"
#include "platform/graphics/BundleImages.h"
#include "platform/services/Analytics.h"
#include "platform/services/CapturePermissions.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"

namespace tavo {

using platform::CaptureAuthorization;
using platform::CaptureMedium;

namespace {

struct TabEntry {
    const char* imageStem;  // "bottom_ic_<stem>_normal.png" …
    const char* event;
};

// The order is the tab index: it must match kHomeTab, kTopicTab and kOfflineTab as well as the
// screens built in viewDidLoad. Index 1, for example, takes the "like" pictures and sends
// "topicTabClicked".
constexpr std::array<TabEntry, 4> kTabs{{
    {"home", "homeTabPressed"},
    {"like", "topicTabClicked"},
    {"download", "offLineTabPressed"},
    {"mine", "userCenterTabPressed"},
}};

platform::Value imageSet(const char* stem) {
    std::string base = std::string("bottom_ic_") + stem;
    return platform::Dictionary{{CustomTabBar::kNormalImageKey, base + "_normal.png"},
                                {CustomTabBar::kHighlightedImageKey, base + "_pressed.png"},
                                {CustomTabBar::kSelectedImageKey, base + "_present.png"}};
}

void showAccessDeniedDialog(const char* message) {
    AlertPrompt prompt;
    prompt.title = shell::kNoticeTitle;
    prompt.message = message;
    prompt.cancelButtonTitle = shell::kGotItTitle;
    AlertPresenter::present(prompt);
}

bool denied(CaptureAuthorization status) {
    return status == CaptureAuthorization::Restricted || status == CaptureAuthorization::Denied;
}

// The access requests of one press: the camera opens once every answer came and all agree.
struct AccessRound {
    int pending = 0;
    bool refused = false;
    std::function<void()> granted;

    // A refusal sticks, so the order of the answers does not matter. The closure runs only on the
    // answer that brings the count to zero.
    void answer(bool yes) {
        refused = refused || !yes;
        if (--pending == 0 && !refused) granted();
    }
};

}  // namespace

void MainViewController::viewDidLoad() {
    CustomTabViewController::viewDidLoad();
    view()->setBackgroundColor(platform::Color::whiteColor());

    // Same order as kTabs; a screen moved here alone would get another tab's pictures and event.
    Screens roots{platform::make<HomeViewController>(), platform::make<TopicViewController>(),
                  platform::make<OfflineViewController>(), platform::make<UserCenterViewController>()};
    platform::Array images;
    for (const auto& tab : kTabs) images.push_back(imageSet(tab.imageStem));
    // Runs the override below, so the screens are subscribed before adjustContainerFrame publishes
    // the height at the end of loading.
    setViewControllers(std::move(roots));
    setTabBarImageArray(images);
    addCenterButton();

    // The dot sits on the tab bar itself, which is why displayViewAtIndex passes the bar, with the
    // same key, when the topic tab is shown.
    if (RedPointGuideUtil::shouldShowRedPointWithKey(shell::kTopicRedPointGuideKey)) {
        auto dot = RedPointGuideUtil::redPoint();
        dot->setFrame({94, 10, 8, 8});
        tabBar()->addSubview(dot);
    }

    // Without a network the downloaded videos are what can still be watched.
    setSelectedIndex(Tools::isNetworkAvailableAndShowToast() ? kHomeTab : kOfflineTab);
    adjustContainerFrame();
}

void MainViewController::viewWillAppear(bool animated) {
    CustomTabViewController::viewWillAppear(animated);
    auto& application = platform::Application::shared();
    application.setStatusBarHidden(false, false);
    // The tabs are light screens: the dark style a video, topic or web page left behind
    // goes with it, as it does at launch.
    application.setStatusBarStyle(kTabsStatusBarStyle, false);
}

void MainViewController::viewDidAppear(bool animated) {
    CustomTabViewController::viewDidAppear(animated);
    // The selected screen is told by hand, without animation; with nothing selected the call ends
    // here.
    if (auto selected = selectedViewController()) selected->viewDidAppear(false);
}

void MainViewController::viewDidDisappear(bool animated) {
    CustomTabViewController::viewDidDisappear(animated);
    if (auto selected = selectedViewController()) selected->viewDidDisappear(false);
}

void MainViewController::setViewControllers(Screens controllers) {
    // The old screens must be dropped before the base call replaces the list. Afterwards
    // viewControllers() gives the new ones, and the old subscriptions would stay in the map under
    // their raw pointers.
    for (const auto& screen : viewControllers()) removeObserver(screen);
    CustomTabViewController::setViewControllers(std::move(controllers));
    for (const auto& screen : viewControllers()) addObserver(screen);
}

void MainViewController::displayViewAtIndex(unsigned index) {
    // The index is compared before the base call because it must still name the tab being left.
    // The check against the bar keeps the bar itself from being removed should it carry the tag.
    if (selectedIndex() == kHomeTab && index != kHomeTab && tabBar()) {
        if (auto over = tabBar()->viewWithTag(kTabBarOverViewTag); over && over != tabBar())
            over->removeFromSuperview();
    }
    CustomTabViewController::displayViewAtIndex(index);
    if (index == kHomeTab && tabBar()) {
        // Read after the base call, when the selection is the new screen. A home screen without an
        // overlay returns null and nothing is added.
        if (auto home = std::dynamic_pointer_cast<HomeViewController>(selectedViewController())) {
            if (auto over = home->customTabBarOverView()) {
                over->setTag(kTabBarOverViewTag);
                tabBar()->addSubview(over);
            }
        }
    }
    if (index == kTopicTab) RedPointGuideUtil::hideRedPointViewWithKey(shell::kTopicRedPointGuideKey, tabBar());
}

std::string MainViewController::tabEventName(unsigned index) const {
    // Indexes 0 to 3 have an event; 4 or more gives an empty name instead of reading past the
    // table.
    return index < kTabs.size() ? kTabs[index].event : std::string();
}

void MainViewController::addCenterButton() {
    auto picture = platform::imageNamed("bottom_ic_shoot_normal.png");
    // The bar holds this closure, so it takes a weak reference: a strong one could keep the
    // controller alive through its own bar.
    tabBar()->addCenterButtonWithNormalImage(picture, picture, [weak = weakFromThis<MainViewController>()] {
        if (auto self = weak.lock()) self->centerAction();
    });
}

void MainViewController::adjustContainerFrame() {
    // The content reaches 4 points under the bar's top edge, behind its transparent rim.
    float height = static_cast<float>(tabBar()->frame().y() + 4);
    auto frame = containerView()->frame();
    // With y forced to 0, the height is also the bottom edge: a bar whose top is at 519 gives 523.
    // The same number is then published to the tab screens.
    containerView()->setFrame({frame.x(), 0, frame.width(), height});
    setContainerSizeHeight(height);
}

void MainViewController::addObserver(const std::shared_ptr<platform::ViewController>& screen) {
    auto observer = std::dynamic_pointer_cast<ContainerSizeObserver>(screen);
    if (!observer) return;
    std::weak_ptr<ContainerSizeObserver> weak = observer;
    // Keyed by the screen's address, so adding a screen again replaces its subscription. The last
    // argument delivers the current height at once, and the weak reference leaves the screen's
    // lifetime alone.
    heightObservers_[screen.get()] = containerSizeHeightObservable().observe(
        [weak](const float& height) {
            if (auto target = weak.lock()) target->containerSizeHeightChanged(height);
        },
        true);
}

void MainViewController::removeObserver(const std::shared_ptr<platform::ViewController>& screen) {
    heightObservers_.erase(screen.get());
}

void MainViewController::centerAction() {
    // Older systems skip the access questions and go straight to the camera.
    if (!Tools::isSystemVersionAtLeast7()) {
        presentCamera();
        return;
    }
    auto permissions = platform::CapturePermissions::sharedInstance();
    // Shared because answers may come after this method has returned; each callback holds the
    // round until it has answered.
    auto round = std::make_shared<AccessRound>();
    round->granted = [weak = weakFromThis<MainViewController>()] {
        if (auto self = weak.lock()) self->presentCamera();
    };
    // The count is raised before each question goes out, so a quick first answer cannot
    // open the camera while the second question is still open.
    auto ask = [&](CaptureMedium medium) {
        ++round->pending;
        permissions->requestAccess(medium, [round](bool granted) { round->answer(granted); });
    };

    auto camera = permissions->status(CaptureMedium::Camera);
    // A camera already refused ends the press before any question is asked.
    if (denied(camera)) {
        showAccessDeniedDialog(shell::kCameraRefused);
        return;
    }
    ++round->pending;  // held until both media are looked at
    // Only an undecided medium is asked about; one already authorized adds nothing to the count.
    if (camera == CaptureAuthorization::NotDetermined) ask(CaptureMedium::Camera);
    auto microphone = permissions->status(CaptureMedium::Microphone);
    if (denied(microphone)) {
        // The camera question stays asked; its answer no longer opens anything.
        round->refused = true;
        showAccessDeniedDialog(shell::kMicrophoneRefused);
        return;
    }
    if (microphone == CaptureAuthorization::NotDetermined) ask(CaptureMedium::Microphone);
    // Gives back the held count. With both media authorized it goes from 1 to 0 and the camera
    // opens now. With both undecided and unanswered it goes from 3 to 2, and the second yes opens
    // the camera; a no opens nothing and shows no dialog here.
    round->answer(true);
}

void MainViewController::presentCamera() {
    // Sent once access is settled, so a press that ends in a refusal does not record this event.
    platform::Analytics::sharedInstance()->event(shell::kShootButtonEvent);
    auto app = VQAppDelegate::shared();
    if (!app) return;
    auto camera = platform::make<VQCameraViewController>();
    // The modal stack learns of the camera before it is presented.
    app->stack()->pushViewController(camera);
    if (auto root = app->rootNavigationController()) root->presentViewController(camera, true);
}

}  // namespace tavo
