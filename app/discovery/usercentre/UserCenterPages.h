#pragma once
// The pages the user centre opens: the page of each counter, the nearby page from the
// region shown, the registration screen, settings and the featured apps. Pages are pushed,
// animated, on the root navigation controller; the registration screen is presented on
// the screen stack. Main thread only.

#include <memory>
#include <string>

#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"

namespace tavo {

class UserCenterPages {
public:
    static void push(const std::shared_ptr<platform::ViewController>& page);
    // The page of a counter (its tag, 0 to 3): subscriptions, published videos, unpublished
    // videos, favourites.
    static std::shared_ptr<platform::ViewController> pageForItem(int tag);
    // The nearby page, starting from `region` when one is shown.
    static std::shared_ptr<platform::ViewController> nearbyPage(const std::string& region);
    // The nearby page pushed on `navigation`, or on the root one when there is none.
    static void pushNearby(const std::string& region,
                           const std::shared_ptr<platform::NavigationController>& navigation);
    // The analytics event of a counter's tap (its tag, 0 to 3).
    static const char* itemEvent(int tag);
    static void presentRegistration();
    static void pushSettings();
    static void pushFeaturedApps();
};

}  // namespace tavo
