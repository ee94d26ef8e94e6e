/*
 * Turns an address of the app's own scheme into a topic id and opens the camera for that topic
 * from whatever screen is showing. cameraTopicId only checks and extracts; its caller passes the
 * id to persentCam in a running app, or to persentCamAfterBeKilled when the address was kept from
 * launch. persentCam picks a route by the visible screen, and most routes clear the way, push the
 * topic page and present the camera. No state is kept here: the steps look up the visible screen
 * and the delegate's stack afresh, so their order decides where the camera lands.
 */
#include "app/shell/VQWebJumpManager.h"

#include <algorithm>
#include <cctype>

#include "app/kit/AlertLook.h"
#include "app/playback/VQFullScreenViewController.h"
#include "app/playback/VideoDetailViewController.h"
#include "app/recording/camera/VQCameraViewController.h"
#include "app/records/VQTopicItem.h"
#include "app/shell/MainViewController.h"
#include "app/shell/VQAppDelegate.h"
#include "app/topics/TopicViewController.h"
#include "app/topics/VQTopicNewDetailViewController.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Text.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"

namespace tavo {

using platform::ViewController;

namespace {

constexpr const char* kLogArea = "jump";
// No topic id is longer; anything longer is not one.
constexpr std::size_t kMaxTopicIdLength = 20;

std::shared_ptr<platform::NavigationController> rootNavigation() {
    auto app = VQAppDelegate::shared();
    return app ? app->rootNavigationController() : nullptr;
}

std::shared_ptr<ViewController> visibleScreen() {
    auto navigation = rootNavigation();
    return navigation ? navigation->visibleViewController() : nullptr;
}

// Null both when nothing is visible and when the visible screen is of another type.
template <typename T>
std::shared_ptr<T> visibleAs() {
    return std::dynamic_pointer_cast<T>(visibleScreen());
}

void postJumpNotification() {
    platform::NotificationCenter::defaultCenter().post(AlertLook::kRUzudadaJumpNotification);
}

}  // namespace

// Gives the text between the first and second "//": an address ending in "//a=1&b=2" yields
// "a=1&b=2", and a further "//" cuts the rest off.
std::optional<std::string> VQWebJumpManager::dealWeatherConfitRUzudadaJump(const std::string& url) {
    if (!url.starts_with(kScheme)) return std::nullopt;
    auto parts = platform::split(url, "//");
    if (parts.size() < 2) return std::nullopt;
    return parts[1];
}

// The first match wins and the value ends at a second "=": key "a" gives "1" for both "a=1&a=2"
// and "a=1=2". Nothing is percent-decoded here.
std::optional<std::string> VQWebJumpManager::findValueWithKey(const std::string& key, const std::string& pairs) {
    for (const auto& pair : platform::split(pairs, "&")) {
        auto parts = platform::split(pair, "=");
        if (parts.size() >= 2 && parts[0] == key) return parts[1];
    }
    return std::nullopt;
}

std::optional<std::string> VQWebJumpManager::cameraTopicId(const std::string& url) {
    auto pairs = dealWeatherConfitRUzudadaJump(url);
    if (!pairs) return std::nullopt;
    // A missing type compares unequal as well, so it is refused like a wrong one.
    if (findValueWithKey(kTypeKey, *pairs) != kCameraTopicType) {
        platform::logWarning(kLogArea, "own-scheme address ignored: not a camera route");
        return std::nullopt;
    }
    // The id stays text throughout, so 20 digits cannot overflow: "123" passes, "12a" does not.
    // The unsigned char parameter keeps isdigit defined for bytes above 127.
    auto topicId = findValueWithKey(kTopicIdKey, *pairs);
    bool wellFormed = topicId && !topicId->empty() && topicId->size() <= kMaxTopicIdLength &&
                      std::all_of(topicId->begin(), topicId->end(), [](unsigned char c) { return std::isdigit(c); });
    if (!wellFormed) {
        platform::logWarning(kLogArea, "own-scheme address ignored: the topic id is missing or not a number");
        return std::nullopt;
    }
    return topicId;
}

// The notification goes out even when no screen is visible and the jump ends there.
void VQWebJumpManager::persentCam(const std::string& topicId) {
    postJumpNotification();
    auto visible = visibleScreen();
    if (!visible) return;
    if (visible->isKindOfClass(VQCameraViewController::kClassName)) {
        dealWithCameraViewController(topicId);
    } else if (visible->isKindOfClass(VideoDetailViewController::kClassName)) {
        dealWithVideoDetailViewController(topicId);
    } else if (visible->isKindOfClass(VQFullScreenViewController::kClassName)) {
        dealWithFullScreenViewController(topicId);
    } else if (visible->isKindOfClass(VQTopicNewDetailViewController::kClassName)) {
        dealWithTopicNewDetailViewController(topicId);
    } else if (visible->isKindOfClass(MainViewController::kClassName)) {
        moveToTopicListViewController();
        gotoTopicDetailAndCameraViewController(topicId);
    } else {
        // On other screens no topic page is pushed; the camera goes over the stack's top screen if
        // there is one, otherwise over the visible screen.
        auto app = VQAppDelegate::shared();
        if (app && app->stack()->topViewController())
            gotoCameraViewControllerUseStackTopViewController(topicId);
        else
            gotoCameraViewController(topicId);
    }
}

void VQWebJumpManager::persentCamAfterBeKilled(const std::string& topicId) {
    postJumpNotification();
    moveToTopicListViewController();
    gotoTopicDetailAndCameraViewController(topicId);
}

// Does nothing unless the main screen is the visible one, so callers must uncover it first. The
// tab is selected before the lookup, since getNetworkData is meant for the screen that selection
// brings up.
void VQWebJumpManager::moveToTopicListViewController() {
    auto container = visibleAs<MainViewController>();
    if (!container) return;
    container->setSelectedIndex(MainViewController::kTopicTab);
    if (auto topics = std::dynamic_pointer_cast<TopicViewController>(container->selectedViewController()))
        topics->getNetworkData();
}

void VQWebJumpManager::gotoTopicDetailAndCameraViewController(const std::string& topicId) {
    auto item = VQTopicItem::topicItemWithOnlyIdAndType(
        platform::Dictionary{{"topic_id", topicId}, {"topic_type", VQTopicItem::kCollectTopicType}});
    // The topic page goes in first and without animation, because the camera's host is looked up
    // right afterwards as the visible screen.
    gotoTopicDetailViewController(item);
    gotoCameraViewController(topicId);
}

void VQWebJumpManager::gotoTopicDetailViewController(const std::shared_ptr<VQTopicItem>& item) {
    auto& application = platform::Application::shared();
    application.setStatusBarStyle(platform::StatusBarStyle::BlackOpaque);
    application.setStatusBarHidden(false);
    auto topic = platform::make<VQTopicNewDetailViewController>();
    topic->setTopicItem(item);
    topic->setTopicDetailType(1);
    if (auto navigation = rootNavigation()) navigation->pushViewController(topic, false);
}

void VQWebJumpManager::gotoCameraViewController(const std::string& topicId) {
    auto app = VQAppDelegate::shared();
    auto visible = visibleScreen();
    if (!app || !visible) return;
    auto camera = platform::make<VQCameraViewController>();
    camera->setTopicId(topicId);
    // The stack entry matters to later jumps, which take their host from the stack's top.
    app->stack()->pushViewController(camera);
    visible->presentViewController(camera, true);
}

void VQWebJumpManager::gotoCameraViewControllerUseStackTopViewController(const std::string& topicId) {
    auto app = VQAppDelegate::shared();
    if (!app) return;
    auto host = app->stack()->topViewController();
    // A navigation controller on the stack only wraps screens, so its top screen becomes the host.
    // The host is read before the camera is pushed below; afterwards the stack's top would be the
    // camera itself.
    if (auto navigation = std::dynamic_pointer_cast<platform::NavigationController>(host))
        host = navigation->topViewController();
    if (!host) return;
    auto camera = platform::make<VQCameraViewController>();
    camera->setTopicId(topicId);
    host->presentViewController(camera, true);
    app->stack()->pushViewController(camera);
}

void VQWebJumpManager::dealWithTopicNewDetailViewController(const std::string& topicId) {
    auto topic = visibleAs<VQTopicNewDetailViewController>();
    if (!topic) return;
    // With the page for topic "12" showing, a jump to "12" keeps it and only opens the camera; a
    // jump to "34" leaves the page and pushes a new one.
    if (topic->topicItem() && topic->topicItem()->topic_id() == topicId) {
        gotoCameraViewController(topicId);
        return;
    }
    topic->backToPreNav();
    gotoTopicDetailAndCameraViewController(topicId);
}

void VQWebJumpManager::dealWithFullScreenViewController(const std::string& topicId) {
    if (auto player = visibleAs<VQFullScreenViewController>()) player->backToLastVC(false);
    // The stack is read after the player has been told to go back, so the host is chosen from what
    // is on it then.
    auto app = VQAppDelegate::shared();
    if (app && app->stack()->topViewController())
        gotoCameraViewControllerUseStackTopViewController(topicId);
    else
        gotoCameraViewController(topicId);
}

void VQWebJumpManager::dealWithVideoDetailViewController(const std::string& topicId) {
    if (auto page = visibleAs<VideoDetailViewController>()) page->exit();
    // Popped without animation so that the main screen can be the visible one when the next step
    // looks for it.
    if (auto navigation = rootNavigation()) navigation->popToRootViewController(false);
    moveToTopicListViewController();
    gotoTopicDetailAndCameraViewController(topicId);
}

void VQWebJumpManager::dealWithCameraViewController(const std::string& topicId) {
    auto app = VQAppDelegate::shared();
    if (!app) return;
    auto top = app->stack()->topViewController();
    // These screens sit on the stack above the camera. In that case the camera below is left alone
    // and a new one is presented from the stack's top; otherwise the visible camera is asked to
    // close first.
    bool blocking = top && (std::dynamic_pointer_cast<platform::NavigationController>(top) ||
                            top->isKindOfClass(VQFullScreenViewController::kClassName) ||
                            top->isKindOfClass("LoginViewController") || top->isKindOfClass("RegisterViewController"));
    if (!blocking) {
        auto camera = visibleAs<VQCameraViewController>();
        if (!camera) return;
        // The jump goes on only when the camera calls back, so a camera that stays open stops it.
        // The id is captured by value because the callback may outlive this call, and the visible
        // screen is looked up again because it is no longer the camera.
        camera->backOrCancel([topicId] {
            auto visible = visibleScreen();
            if (visible && visible->isKindOfClass(MainViewController::kClassName)) {
                moveToTopicListViewController();
            } else if (auto topic = std::dynamic_pointer_cast<VQTopicNewDetailViewController>(visible)) {
                topic->backToPreNav();
            }
            gotoTopicDetailAndCameraViewController(topicId);
        });
        return;
    }
    // Only a player is closed here; for the other blocking screens the cast gives null and they
    // stay as hosts.
    if (auto player = std::dynamic_pointer_cast<VQFullScreenViewController>(top)) player->backToLastVC(false);
    gotoCameraViewControllerUseStackTopViewController(topicId);
}

}  // namespace tavo
