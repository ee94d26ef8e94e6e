#pragma once
// Request types bound to the signed-in user ("user_hex"): favourites, the cloud play
// history, the on-demand list, the interest tags subscribed to and the feed of their videos. An unknown or missing
// user_hex is refused; the recommended tags alone are asked with or without one (signed
// in, the tags already subscribed to are left out).

#include <functional>

#include "server/api/ApiRouter.h"
#include "server/api/UserLists.h"
#include "server/catalogue/Catalogue.h"
#include "server/passport/AccountStore.h"

namespace server {

class UserApi {
public:
    // Codes of a favourite that is not added; the players show each its own message.
    static constexpr int kCollectFailed = -11;
    static constexpr int kAlreadyCollected = -12;
    static constexpr int kCollectOwnVideo = -13;

    // A video the users uploaded, as the lists show it: nil for none, or one not published.
    using UploadedRecord = std::function<platform::Value(const std::string& flvid)>;

    UserApi(const Catalogue& catalogue, const AccountStore& accounts, UserLists& lists, UploadedRecord uploaded)
        : catalogue_(catalogue), accounts_(accounts), lists_(lists), uploaded_(std::move(uploaded)) {}
    void addTo(ApiRouter& router);

private:
    using AccountHandler = std::function<platform::Value(const ApiRequest&, const std::string& account)>;
    ApiRouter::Handler signedIn(AccountHandler handler) const;

    platform::Value collectVideos(const ApiRequest& request, const std::string& account) const;
    platform::Value addCollection(const ApiRequest& request, const std::string& account);
    platform::Value deleteCollection(const ApiRequest& request, const std::string& account);
    platform::Value recordVideos(const ApiRequest& request, const std::string& account) const;
    platform::Value addPlayRecords(const ApiRequest& request, const std::string& account);
    platform::Value deletePlayRecords(const ApiRequest& request, const std::string& account);
    platform::Value playList(const ApiRequest& request) const;
    platform::Value recommendTags(const ApiRequest& request) const;
    platform::Value subscribedTags(const ApiRequest& request, const std::string& account) const;
    platform::Value changeSubscription(const ApiRequest& request, const std::string& account, bool subscribe);
    // The videos of the tags the user subscribed to, in the catalogue's order.
    platform::Value subscribeFeed(const ApiRequest& request, const std::string& account) const;
    // A catalogue tag as the API answers it: {"id", "tag"}; nil for an unknown id.
    platform::Value tagRecord(const std::string& tagId) const;
    // Video ids of a "data" array of texts, numbers or {"flvid"} dictionaries.
    static std::vector<std::string> flvidsOf(const platform::Value& data);

    const Catalogue& catalogue_;
    const AccountStore& accounts_;
    UserLists& lists_;
    UploadedRecord uploaded_;
};

}  // namespace server
