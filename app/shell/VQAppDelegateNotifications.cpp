// Notifications and incoming addresses: the push token, pushes at launch, in the
// foreground and from the background, the local notification, the outside services'
// callback addresses and the own scheme.
#include <algorithm>

#include "app/accounts/ThirdSDKManager.h"
#include "app/kit/ShellKeys.h"
#include "app/records/VQTopicItem.h"
#include "app/services/DeviceTokenTools.h"
#include "app/services/StorageTools.h"
#include "app/services/Tools.h"
#include "app/services/Video.h"
#include "app/shell/MainViewController.h"
#include "app/shell/PushPayload.h"
#include "app/shell/VQAppDelegate.h"
#include "app/shell/VQWebJumpManager.h"
#include "app/transfer/DataManager.h"
#include "app/transfer/upload/UploadManager.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Config.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/services/Analytics.h"
#include "platform/services/IconBadge.h"
#include "platform/services/PushService.h"
#include "platform/ui/Application.h"

namespace tavo {

using platform::Value;

namespace {

// The Moxtel client's two callbacks: "rm" or "moxtelshare", its application id for this
// app, the bundle identifier, then "://cancel" or "://".
std::string moxtelCallback(const char* prefix, const char* suffix) {
    return std::string(prefix) + platform::Config::shared().text("outside.moxtel.appId") +
           platform::Bundle::main()->bundleIdentifier() + suffix;
}

}  // namespace

const std::vector<std::string>& VQAppDelegate::pushDialogScreens() {
    static const std::vector<std::string> screens{"MainViewController",
                                                  "SettingViewController",
                                                  "VQAboutViewController",
                                                  "UMViewController",
                                                  "VQFeedbackViewController",
                                                  "VQSearchViewController",
                                                  "VQMySubscriptionViewController",
                                                  "VQMyUploadedVideosViewController",
                                                  "VQMyUploadingVideosViewController",
                                                  "VQVideoFavoriteViewController",
                                                  "CloudVideoViewController"};
    return screens;
}

void VQAppDelegate::didRegisterForRemoteNotificationsWithDeviceToken(const platform::Bytes& deviceToken) {
    if (!deviceTokenTools_) return;
    std::string token = Tools::getDevicetoken(platform::PushService::tokenDescription(deviceToken));
    deviceTokenTools_->uploadDeviceTokenWithTarget(sharedFromThis<VQAppDelegate>(),
                                                   &VQAppDelegate::uploadDeviceTokenFinish,
                                                   &VQAppDelegate::uploadDeviceTokenFail, token);
}

void VQAppDelegate::didReceiveRemoteNotification(const platform::Dictionary& payload) {
    platform::IconBadge::sharedInstance()->setNumber(0);
    auto push = PushPayload::fromPayload(payload);
    if (!push) {
        platform::logWarning(kLogArea, "push ignored: " + push.error().message);
        return;
    }
    if (push->targetProblem()) platform::logWarning(kLogArea, "push target refused: " + *push->targetProblem());
    auto analytics = platform::Analytics::sharedInstance();
    if (isEnterBack_) {
        // Opened from the notification centre: the next launch routes it. A push with
        // nothing it may open is not worth ending the process for.
        if (!push->isKnownKind()) return;
        analytics->event(shell::kPushEvent, push->label());
        if (push->kind() == PushPayload::kText || !push->isRoutable()) return;
        StorageTools::saveValueWithKey(shell::kRemoteNotificationKey, push->aps());
        leaveProcess();
        return;
    }
    if (push->isKnownKind()) analytics->event(shell::kPushEvent, push->label());
    if (!visibleScreenTakesPushDialog()) return;
    showPushDialog(*push);
}

bool VQAppDelegate::visibleScreenTakesPushDialog() const {
    auto navigation = rootNavigationController();
    auto visible = navigation ? navigation->visibleViewController() : nullptr;
    if (!visible) return false;
    const auto& screens = pushDialogScreens();
    return std::any_of(screens.begin(), screens.end(),
                       [&visible](const std::string& name) { return visible->isKindOfClass(name); });
}

void VQAppDelegate::showPushDialog(const PushPayload& push) {
    if (alert_) alert_->dismiss(false);
    alert_ = platform::make<platform::AlertView>("", push.alert());
    auto weak = weakFromThis<VQAppDelegate>();
    alert_->setCancelButtonTitle(push.confirmTitle(), [weak, push] {
        platform::Analytics::sharedInstance()->event(shell::kPushDialogClickEvent, "confirm");
        if (auto self = weak.lock()) self->routePush(push);
    });
    alert_->addButtonWithTitle(shell::kCancelTitle, [] {
        platform::Analytics::sharedInstance()->event(shell::kPushDialogClickEvent, "cancel");
    });
    alert_->show();
}

void VQAppDelegate::routePush(const PushPayload& push) {
    // Only the target is refused: the dialog was shown, its button opens nothing.
    if (!push.isRoutable()) return;
    if (push.kind() == PushPayload::kTopic) {
        if (auto topic = VQTopicItem::topicItemWithPushDictionary(push.aps())) gotoTopicDetailViewController(topic);
        return;
    }
    // A web page without an address is no target: the browser would open on nothing.
    if (push.kind() == PushPayload::kWebPage && push.aps().get("m")["u"].stringValue().empty()) return;
    if (auto video = Video::videoWithPushDictionary(push.aps())) playVideo(video);
}

void VQAppDelegate::didReceiveLocalNotification(const platform::Dictionary&) {
    platform::IconBadge::sharedInstance()->setNumber(0);
    StorageTools::saveValueWithKey(shell::kLocalNotificationKey, Value("YES"));
    leaveProcess();
}

void VQAppDelegate::routeStoredLaunchItems() {
    if (!StorageTools::valueForKey(shell::kLocalNotificationKey).isNil()) {
        StorageTools::removeValueForKey(shell::kLocalNotificationKey);
        auto navigation = rootNavigationController();
        auto container =
            navigation ? std::dynamic_pointer_cast<MainViewController>(navigation->topViewController()) : nullptr;
        if (container) container->setSelectedIndex(MainViewController::kOfflineTab);
    }
    if (Value stored = StorageTools::valueForKey(shell::kRemoteNotificationKey); !stored.isNil()) {
        StorageTools::removeValueForKey(shell::kRemoteNotificationKey);
        // Read again: what the settings file holds may have been changed since.
        if (auto push = PushPayload::fromAps(stored))
            routePush(*push);
        else
            platform::logWarning(kLogArea, "kept push ignored: " + push.error().message);
    }
    if (Value stored = StorageTools::valueForKey(shell::kLaunchUrlKey); !stored.isNil()) {
        StorageTools::removeValueForKey(shell::kLaunchUrlKey);
        const std::string url = stored.isText() ? stored.text() : std::string();
        if (url.size() <= kMaxIncomingUrlBytes) {
            if (auto topicId = VQWebJumpManager::cameraTopicId(url))
                VQWebJumpManager::persentCamAfterBeKilled(*topicId);
        } else {
            platform::logWarning(kLogArea, "launch address ignored: too long");
        }
    }
}

// The outside services' apps answer sign-ins and shares through incoming addresses; the
// bridge offers each address to the services in the order they expect.
void VQAppDelegate::handToOutsideServices(const std::string& url) {
    ThirdSDKManager::sharedInstance()->handleOpenURL(url);
}

bool VQAppDelegate::handleOpenURL(const std::string& url) {
    if (url.size() > kMaxIncomingUrlBytes) {
        platform::logWarning(kLogArea, "incoming address ignored: too long");
        return true;
    }
    handToOutsideServices(url);
    return true;
}

bool VQAppDelegate::openURL(const std::string& url, const std::string&) {
    if (url.size() > kMaxIncomingUrlBytes) {
        platform::logWarning(kLogArea, "incoming address ignored: too long");
        return true;
    }
    handToOutsideServices(url);
    if (url == moxtelCallback("rm", "://cancel")) ThirdSDKManager::sharedInstance()->moxtLoginCancelded();
    if (url == moxtelCallback("moxtelshare", "://"))
        platform::NotificationCenter::defaultCenter().post(shell::kMoxtSSOShareBackNotification);
    if (!url.starts_with(VQWebJumpManager::kScheme)) return true;
    auto topicId = VQWebJumpManager::cameraTopicId(url);
    // At a cold launch the address is routed once the main screen exists, from the settings.
    if (topicId && decideIsExited_ != 0) VQWebJumpManager::persentCam(*topicId);
    return true;
}

void VQAppDelegate::leaveProcess() {
    // Stopped and written before the process goes, so the next launch resumes every
    // download and upload where it was, with nothing lost.
    DataManager::sharedInstance()->stopAllForExit();
    UploadManager::sharedUploadManager()->stopAllForExit();
    saveContext();
    platform::Application::shared().exit(0);
}

}  // namespace tavo
