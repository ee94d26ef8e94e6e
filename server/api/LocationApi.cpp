/*
 * Answers the region's name and its videos. Both answers take the name from regionValue, which
 * reads region_ under the mutex that setRegion also takes, so a change shows in the next answer.
 * The video list does not depend on the region.
 */
#include "server/api/LocationApi.h"

#include "server/api/Envelope.h"
#include "server/api/Paging.h"

namespace server {

using platform::Dictionary;
using platform::Value;
using Endpoint = ApiRouter::Endpoint;

namespace {

// Two channels' lists, so that the region fills more than one page of 30.
constexpr const char* kRegionChannels[] = {"1", "4"};

}  // namespace

void LocationApi::addTo(ApiRouter& router) {
    router.add("get_location", Endpoint::Public, [this](const ApiRequest& r) { return location(r); });
    router.add("get_location_videos", Endpoint::Public, [this](const ApiRequest& r) { return locationVideos(r); });
}

void LocationApi::setRegion(std::optional<std::string> region) {
    std::lock_guard lock(mutex_);
    region_ = std::move(region);
}

Value LocationApi::regionValue() const {
    std::lock_guard lock(mutex_);
    // The string is copied while the lock is held, so setRegion cannot change it halfway.
    return Value(region_ ? *region_ : std::string(kUnknownRegion));
}

Value LocationApi::location(const ApiRequest&) const {
    return envelope::success(Value(Dictionary{{"location", regionValue()}}), 1);
}

Value LocationApi::locationVideos(const ApiRequest& request) const {
    std::vector<std::string> all;
    for (const char* cid : kRegionChannels) {
        // The lists are joined in the order of kRegionChannels, so "start" counts through the
        // first channel and then on into the second.
        for (std::string& flvid : catalogue_.channelVideos(cid, "n")) all.push_back(std::move(flvid));
    }
    platform::Array page = catalogue_.records(pageOf(all, request.integer("start", 0), request.integer("num", 30)));
    return envelope::success(Value(std::move(page)), static_cast<std::int64_t>(all.size()),
                             Dictionary{{"location", regionValue()}});
}

}  // namespace server
