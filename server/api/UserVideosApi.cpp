/*
 * Answers one request with a page of the user's uploads. The account is checked before the uploads
 * are read, and the full list is fetched once, so the page and the total come from the same state.
 */
#include "server/api/UserVideosApi.h"

#include "platform/foundation/Clock.h"
#include "server/api/Envelope.h"
#include "server/api/Paging.h"

namespace server {

using platform::Value;

void UserVideosApi::addTo(ApiRouter& router) {
    router.add("get_user_videos", ApiRouter::Endpoint::Public, [this](const ApiRequest& r) { return userVideos(r); });
}

Value UserVideosApi::userVideos(const ApiRequest& request) {
    if (!accounts_.byUserHex(request.userHex)) return envelope::failure(envelope::kNotSignedIn, "not signed in");
    const platform::Array all = uploads_.videosOf(request.userHex);
    // The clock the saves were stamped by (a test's manual clock moves it).
    const auto now = static_cast<std::int64_t>(platform::Clock::current().wallTime());
    // The total counts the whole list, not the page: 45 videos asked for without "start" and "num"
    // give the first 30 and a count of 45.
    return envelope::success(Value(pageOf(all, request.integer("start", 0), request.integer("num", 30))),
                             static_cast<std::int64_t>(all.size()),
                             platform::Dictionary{{"server_time", std::to_string(now)}});
}

}  // namespace server
