#include "app/discovery/UserCenterPages.h"

#include "app/kit/InterimScreen.h"

namespace tavo {

// Interim form until the favourites and nearby pages land: a titled screen that goes back.
std::shared_ptr<platform::ViewController> UserCenterPages::favourites() {
    return platform::make<InterimScreen>("", "我的收藏");
}

std::shared_ptr<platform::ViewController> UserCenterPages::nearby(const std::string& region) {
    return platform::make<InterimScreen>("", region.empty() ? "附近" : region);
}

}  // namespace tavo
