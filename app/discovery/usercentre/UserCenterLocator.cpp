/*
 * Carries a region ask from the spinning button to the label: a delayed call sends the request,
 * and the owner later hands in the answer or the failure, either of which stops the spin and sets
 * the text.
 */
#include "app/discovery/usercentre/UserCenterLocator.h"

#include "app/discovery/usercentre/UserCenterRegion.h"
#include "app/discovery/usercentre/UserCenterTexts.h"
#include "app/discovery/usercentre/UserCenterToast.h"
#include "app/services/Tools.h"
#include "platform/foundation/RunLoop.h"

namespace tavo {

using namespace platform;

UserCenterLocator::~UserCenterLocator() { RunLoop::main().cancelDelayedCalls(this); }

void UserCenterLocator::startGetLocation() {
    header_->startButtonAnimation();
    // The last argument tags the call with this object, which is what lets the destructor cancel
    // it. The weak pointer makes the call do nothing once the request object is gone.
    RunLoop::main().after(
        kDelay,
        [protocol = protocol_] {
            if (auto tools = protocol.lock())
                tools->getCurrentLocationWithUserInfo({{"protocol", usercenter::kLocationProtocol}});
        },
        this);
}

void UserCenterLocator::relocate() {
    if (Tools::isNetworkAvailable()) {
        startGetLocation();
        return;
    }
    usercenter::toastNoNetwork();
    header_->refreshUIWithLocation(usercenter::kLocateFailedText);
}

void UserCenterLocator::locationAnswer(const Dictionary& result) {
    header_->endButtonAnimation();
    header_->refreshUIWithLocation(UserCenterRegion::textOfAnswer(result));
}

void UserCenterLocator::locationFailed() {
    header_->endButtonAnimation();
    header_->refreshUIWithLocation(usercenter::kLocateFailedText);
}

}  // namespace tavo
