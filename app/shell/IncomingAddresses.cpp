#include "app/shell/IncomingAddresses.h"

#include "app/accounts/ThirdSDKManager.h"
#include "app/kit/ShellKeys.h"
#include "app/services/StorageTools.h"
#include "app/shell/VQAppDelegate.h"
#include "app/shell/VQWebJumpManager.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Config.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"

namespace tavo {

namespace {

// The Moxtel client's two callbacks: "rm" or "moxtelshare", its application id for this
// app, the bundle identifier, then "://cancel" or "://".
std::string moxtelCallback(const char* prefix, const char* suffix) {
    return std::string(prefix) + platform::Config::shared().text("outside.moxtel.appId") +
           platform::Bundle::main()->bundleIdentifier() + suffix;
}

bool isTooLong(const std::string& url) {
    if (url.size() <= IncomingAddresses::kMaxBytes) return false;
    platform::logWarning(VQAppDelegate::kLogArea, "incoming address ignored: too long");
    return true;
}

}  // namespace

// The outside services' apps answer sign-ins and shares through incoming addresses; the
// bridge offers each address to the services in the order they expect.
void IncomingAddresses::handOff(const std::string& url) {
    if (isTooLong(url)) return;
    ThirdSDKManager::sharedInstance()->handleOpenURL(url);
}

void IncomingAddresses::open(const std::string& url, bool cameraMayOpen) {
    if (isTooLong(url)) return;
    ThirdSDKManager::sharedInstance()->handleOpenURL(url);
    if (url == moxtelCallback("rm", "://cancel")) ThirdSDKManager::sharedInstance()->moxtLoginCancelded();
    if (url == moxtelCallback("moxtelshare", "://"))
        platform::NotificationCenter::defaultCenter().post(shell::kMoxtSSOShareBackNotification);
    if (!url.starts_with(VQWebJumpManager::kScheme)) return;
    auto topicId = VQWebJumpManager::cameraTopicId(url);
    // At a cold launch the address is routed once the main screen exists, from the settings.
    if (topicId && cameraMayOpen) VQWebJumpManager::persentCam(*topicId);
}

void IncomingAddresses::keepLaunchAddress(const platform::Value& url) {
    if (url.isText()) StorageTools::saveValueWithKey(shell::kLaunchUrlKey, url);
}

void IncomingAddresses::routeKept() {
    platform::Value stored = StorageTools::valueForKey(shell::kLaunchUrlKey);
    if (stored.isNil()) return;
    StorageTools::removeValueForKey(shell::kLaunchUrlKey);
    const std::string url = stored.isText() ? stored.text() : std::string();
    if (url.size() > kMaxBytes) {
        platform::logWarning(VQAppDelegate::kLogArea, "launch address ignored: too long");
        return;
    }
    if (auto topicId = VQWebJumpManager::cameraTopicId(url)) VQWebJumpManager::persentCamAfterBeKilled(*topicId);
}

}  // namespace tavo
