#pragma once
// Everything the stand-in site serves, built over a loaded catalogue: the signed API with
// its table of request types, play information and media, pictures, the passport, the
// beacon, push registration, ads, the app-promotion list, the binding of outside sign-ins, the upload API and the outside services'
// own servers. `mount` hands every route to the HTTP server.

#include <functional>
#include <memory>
#include <string>

#include "server/support/Counters.h"
#include "server/RequestPipeline.h"
#include "server/support/StopSignal.h"
#include "server/api/ApiRouter.h"
#include "server/api/ClientApi.h"
#include "server/api/CommentApi.h"
#include "server/api/HomeApi.h"
#include "server/api/LocationApi.h"
#include "server/api/SearchApi.h"
#include "server/api/TopicApi.h"
#include "server/api/UserApi.h"
#include "server/api/UserVideosApi.h"
#include "server/api/UserLists.h"
#include "server/api/VideoApi.h"
#include "server/catalogue/Catalogue.h"
#include "server/catalogue/DataFolder.h"
#include "server/media/FileSender.h"
#include "server/media/PlayInfoService.h"
#include "server/outside/OuterLoginBindService.h"
#include "server/outside/OutsideApiService.h"
#include "server/passport/AccountStore.h"
#include "server/passport/CaptchaStore.h"
#include "server/passport/PassportService.h"
#include "server/services/AdService.h"
#include "server/services/BeaconService.h"
#include "server/services/PromotionService.h"
#include "server/services/PushService.h"
#include "server/services/WebPages.h"
#include "server/upload/UploadApiService.h"

namespace server {

class Site {
public:
    using Mount = std::function<void(const std::string& method, const std::string& pattern, RouteHandler handler)>;

    Site(const DataFolder& folder, Catalogue catalogue, Counters& counters, const StopSignal& stopping);
    Site(const Site&) = delete;  // the routes hold `this`
    Site& operator=(const Site&) = delete;

    void mount(const Mount& mount);

    const Catalogue& catalogue() const { return catalogue_; }
    AccountStore& accounts() { return accounts_; }
    CaptchaStore& captchas() { return captchas_; }
    ClientApi& clientApi() { return clientApi_; }
    CommentApi& commentApi() { return commentApi_; }
    HomeApi& homeApi() { return homeApi_; }
    LocationApi& locationApi() { return locationApi_; }
    TopicApi& topicApi() { return topicApi_; }
    SearchApi& searchApi() { return searchApi_; }
    AdService& ads() { return ads_; }
    PromotionService& promotion() { return promotion_; }
    PlayInfoService& playInfo() { return playInfo_; }
    PushService& push() { return push_; }
    UserLists& userLists() { return userLists_; }
    VideoApi& videoApi() { return videoApi_; }
    OuterLoginBindService& outerLoginBind() { return outerLoginBind_; }
    OutsideApiService& outside() { return outside_; }
    UploadApiService& uploadApi() { return uploadApi_; }
    const ApiRouter& router() const { return router_; }

    // The media file at `relative` changes under its address (see FileSender::replace).
    void replaceMedia(const std::string& relative, std::string content) {
        files_.replace(folder_.media() / relative, std::move(content));
    }
    void restoreMedia(const std::string& relative) { files_.restore(folder_.media() / relative); }

private:
    std::optional<PlayInfoService::Upload> publishedUpload(const std::string& flvid);
    // The file, or 404 when there is none.
    void sendFile(Exchange& exchange, const std::optional<std::filesystem::path>& file) const;

    DataFolder folder_;
    Catalogue catalogue_;
    AccountStore accounts_;
    UserLists userLists_;
    CaptchaStore captchas_;
    ApiRouter router_;
    CommentApi commentApi_;
    HomeApi homeApi_;
    VideoApi videoApi_;
    UserApi userApi_;
    LocationApi locationApi_;
    TopicApi topicApi_;
    SearchApi searchApi_;
    ClientApi clientApi_;
    PlayInfoService playInfo_;
    FileSender files_;
    PassportService passport_;
    BeaconService beacon_;
    PushService push_;
    AdService ads_;
    PromotionService promotion_;
    OuterLoginBindService outerLoginBind_;
    OutsideApiService outside_;
    UploadApiService uploadApi_;
    UserVideosApi userVideosApi_;  // after the upload API, whose videos it lists
    WebPages webPages_;
};

}  // namespace server
