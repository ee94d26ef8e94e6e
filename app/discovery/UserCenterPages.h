#pragma once
// The pages the user centre opens whose own screens are still being built elsewhere: the
// favourites page and the nearby-videos page. One place makes them, so the real classes
// replace these bodies alone.

#include <memory>
#include <string>

#include "platform/ui/ViewController.h"

namespace tavo {

class UserCenterPages {
public:
    static std::shared_ptr<platform::ViewController> favourites();
    // The nearby page; with the region the user centre shows, when it shows one.
    static std::shared_ptr<platform::ViewController> nearby(const std::string& region);
};

}  // namespace tavo
