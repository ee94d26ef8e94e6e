/*
 * Hands the pages back as the base ViewController, so that callers need not know the concrete
 * classes; an empty region makes the nearby page without a starting place.
 */
#include "app/discovery/UserCenterPages.h"

#include "app/discovery/VQNearByThingsViewController.h"
#include "app/discovery/VQVideoFavoriteViewController.h"

namespace tavo {

std::shared_ptr<platform::ViewController> UserCenterPages::favourites() {
    return platform::make<VQVideoFavoriteViewController>();
}

std::shared_ptr<platform::ViewController> UserCenterPages::nearby(const std::string& region) {
    if (region.empty()) return platform::make<VQNearByThingsViewController>();
    return VQNearByThingsViewController::initWithUserCenterLocate(region);
}

}  // namespace tavo
