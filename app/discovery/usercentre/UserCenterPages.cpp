/*
 * Makes the pages the user centre leads to and puts them on screen. It keeps no state: the root
 * navigation controller is looked up through AppContext at the moment of use, and a page is
 * dropped without a message when there is none. Counter tags choose both the page and the
 * analytics event.
 */
#include "app/discovery/usercentre/UserCenterPages.h"

#include "app/accounts/RegisterViewController.h"
#include "app/accounts/SettingViewController.h"
#include "app/accounts/UMViewController.h"
#include "app/discovery/usercentre/UserCenterSectionView.h"
#include "app/discovery/search/VQMySubscriptionViewController.h"
#include "app/discovery/nearby/VQNearByThingsViewController.h"
#include "app/discovery/favourites/VQVideoFavoriteViewController.h"
#include "app/discovery/usercentre/UserCenterTexts.h"
#include "app/kit/AppContext.h"
#include "app/uploads/VQMyUploadedVideosViewController.h"
#include "app/uploads/VQMyUploadingVideosViewController.h"
#include "platform/ui/NavigationController.h"

namespace tavo {

using namespace platform;

void UserCenterPages::push(const std::shared_ptr<ViewController>& page) {
    auto app = AppContext::shared();
    if (auto navigation = app ? app->rootNavigationController() : nullptr) navigation->pushViewController(page, true);
}

// The favourites are the default branch, so kFavItem and any tag outside the enum both end there;
// a new counter needs a case of its own.
std::shared_ptr<ViewController> UserCenterPages::pageForItem(int tag) {
    switch (tag) {
        case UserCenterSectionView::kSubscriptionItem: {
            auto page = make<VQMySubscriptionViewController>();
            page->setSearchButtonHidden(false);
            return page;
        }
        case UserCenterSectionView::kMyVideoItem: return make<VQMyUploadedVideosViewController>();
        case UserCenterSectionView::kUnpublishedItem: return make<VQMyUploadingVideosViewController>();
        default: return make<VQVideoFavoriteViewController>();
    }
}

std::shared_ptr<ViewController> UserCenterPages::nearbyPage(const std::string& region) {
    if (region.empty()) return make<VQNearByThingsViewController>();
    return VQNearByThingsViewController::initWithUserCenterLocate(region);
}

// The given controller is used ahead of the root one; without it the page goes through push(),
// which may find no controller at all.
void UserCenterPages::pushNearby(const std::string& region, const std::shared_ptr<NavigationController>& navigation) {
    auto page = nearbyPage(region);
    if (navigation)
        navigation->pushViewController(page, true);
    else
        push(page);
}

// The tag indexes the table directly, so the entries must stay in the order of the Item enum, and
// the caller must have checked that the tag is 0 to 3. Tag 2, for example, gives kNoPublishEvent.
const char* UserCenterPages::itemEvent(int tag) {
    static constexpr const char* events[] = {usercenter::kSubscribeEvent, usercenter::kMyVideoEvent,
                                             usercenter::kNoPublishEvent, usercenter::kMyFavEvent};
    return events[tag];
}

void UserCenterPages::presentRegistration() {
    auto app = AppContext::shared();
    auto navigation = app ? app->rootNavigationController() : nullptr;
    // Presenting needs both the root navigation controller and the screen stack; if either is
    // absent nothing opens.
    if (navigation && app->stack()) app->presentOnStack(make<RegisterViewController>(), navigation);
}

void UserCenterPages::pushSettings() { push(make<SettingViewController>()); }

void UserCenterPages::pushFeaturedApps() { push(make<UMViewController>()); }

}  // namespace tavo
