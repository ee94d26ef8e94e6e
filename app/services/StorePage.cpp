/*
 * Forms store addresses from configured parts and hands one to whatever opener is in place.
 * Building an address opens nothing: the result of updateUrl or reviewUrl still has to be passed
 * to open.
 */
#include "app/services/StorePage.h"

#include "app/services/Tools.h"
#include "platform/foundation/Config.h"
#include "platform/services/UrlOpener.h"

namespace tavo {
namespace {

constexpr const char* kScheme = "itms-apps://";

std::string setting(const char* key) { return platform::Config::shared().text(key); }
std::string storeId() { return Tools::urlEncode(setting("store.appId")); }

std::string applicationPageUrl() {
    return kScheme + setting("store.host") + "/app/" + Tools::urlEncode(setting("store.appName")) + "/id" + storeId() +
           "?mt=8";
}

// The local static is made on first use and starts empty, which open takes as a call for the
// platform's opener.
StorePage::Opener& openerSlot() {
    static StorePage::Opener opener;  // main thread
    return opener;
}

}  // namespace

std::string StorePage::updateUrl() {
    if (Tools::isSystemVersionAtLeast7()) return applicationPageUrl();
    return kScheme + setting("store.host") + "/WebObjects/MZStore.woa/wa/viewSoftware?id=" + storeId();
}

std::string StorePage::reviewUrl() {
    // From 7 on this is the same page as updateUrl; only older systems get a separate review
    // address.
    if (Tools::isSystemVersionAtLeast7()) return applicationPageUrl();
    return kScheme + setting("store.reviewHost") +
           "/WebObjects/MZStore.woa/wa/viewContentsUserReviews?type=Purple+Software&id=" + storeId();
}

bool StorePage::open(const std::string& url) {
    if (openerSlot()) return openerSlot()(url);
    return platform::UrlOpener::sharedInstance()->openURL(url);
}

void StorePage::setOpener(Opener opener) { openerSlot() = std::move(opener); }

}  // namespace tavo
