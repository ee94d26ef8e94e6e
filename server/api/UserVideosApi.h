#pragma once
// "get_user_videos": the videos the signed-in user ("user_hex") saved through the upload
// API, newest first, a page of them ("start", "num"), each in its review state; "num" is
// their count and "config"."server_time" the server's time (seconds since 1970, text), by
// which the list names today, yesterday and the day before. An unknown user_hex is refused.

#include "server/api/ApiRouter.h"
#include "server/passport/AccountStore.h"
#include "server/upload/UploadApiService.h"

namespace server {

class UserVideosApi {
public:
    UserVideosApi(const AccountStore& accounts, UploadApiService& uploads) : accounts_(accounts), uploads_(uploads) {}
    void addTo(ApiRouter& router);

private:
    platform::Value userVideos(const ApiRequest& request);

    const AccountStore& accounts_;
    UploadApiService& uploads_;  // reading its videos lets the review publish the due ones
};

}  // namespace server
