#pragma once
// The nearby page's request types. The client sends no position: the site places it in a
// region by itself and answers the region's name, or "unknowlocal" when it cannot tell.
// The stand-in places every client in one region, which a test may change or take away;
// the region's videos are the same sample list whatever its name. Shared by worker
// threads.

#include <mutex>
#include <optional>
#include <string>

#include "server/api/ApiRouter.h"
#include "server/catalogue/Catalogue.h"

namespace server {

class LocationApi {
public:
    static constexpr const char* kDefaultRegion = "北京市";
    // The site's word for a region it cannot tell.
    static constexpr const char* kUnknownRegion = "unknowlocal";

    explicit LocationApi(const Catalogue& catalogue) : catalogue_(catalogue) {}
    void addTo(ApiRouter& router);

    // The region every client is placed in from now on; nullopt answers "unknowlocal".
    void setRegion(std::optional<std::string> region);
    // The region as the answers carry it: a name, or kUnknownRegion.
    platform::Value regionValue() const;

private:
    platform::Value location(const ApiRequest& request) const;
    platform::Value locationVideos(const ApiRequest& request) const;

    const Catalogue& catalogue_;
    mutable std::mutex mutex_;  // guards region_: the test's thread and the workers
    std::optional<std::string> region_ = std::string(kDefaultRegion);
};

}  // namespace server
