#pragma once
// Request types of the home tab: the channel list, the launch picture, the top banner,
// the recommend feed and the channel pages (all on the cached-type endpoint). Tests make
// the channel list answer another list (a newer version, odd entries) through its setter.

#include <mutex>
#include <optional>

#include <string>

#include "server/api/ApiRouter.h"
#include "server/catalogue/Catalogue.h"
#include "server/passport/AccountStore.h"
#include "server/api/UserLists.h"

namespace server {

class HomeApi {
public:
    // The originals channel lists the albums as well.
    static constexpr const char* kAlbumChannel = "3";
    static constexpr const char* kPopularChannel = "57";

    HomeApi(const Catalogue& catalogue, const AccountStore& accounts, const UserLists& lists)
        : catalogue_(catalogue), accounts_(accounts), lists_(lists) {}
    void addTo(ApiRouter& router) const;

    // The channel list answered instead of the catalogue's ({"version_code", "config",
    // "data"}, addresses under "{base}"); nothing restores the catalogue's.
    void setChannelList(std::optional<platform::Dictionary> list);

private:
    platform::Value channels() const;
    platform::Value startPicture() const;
    platform::Value topRecommend() const;
    platform::Value recommendVideos(const ApiRequest& request) const;
    platform::Value channelVideos(const ApiRequest& request) const;
    // A channel's list: its listed videos, plus the home page's albums for kAlbumChannel
    // and every other channel's list for kPopularChannel.
    platform::Array channelItems(const std::string& cid, const std::string& isPre) const;
    // Entries of the home file: a video id becomes its record, a special item stays.
    platform::Array resolve(const platform::Value& entries) const;

    const Catalogue& catalogue_;
    const AccountStore& accounts_;
    const UserLists& lists_;
    mutable std::mutex mutex_;  // tests set, worker threads read
    std::optional<platform::Dictionary> channelList_;
};

}  // namespace server
