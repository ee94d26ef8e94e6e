#pragma once
// The pages the user centre opens from its rows: the favourites page and the nearby-videos
// page, made in one place.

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
