#include "app/player/PlayInfoAddress.h"

#include "app/services/ServiceHosts.h"
#include "app/services/ServiceKeys.h"
#include "app/services/StorageTools.h"
#include "app/services/Tools.h"
#include "app/services/Video.h"

namespace tavo {

namespace {

// Reviewed videos ("video_status" 21 and 22) play only with their owner's token.
bool inReview(const Video& video) { return video.video_status() == 21 || video.video_status() == 22; }

}  // namespace

std::string PlayInfoAddress::playInfoUrl(const Video& video) {
    // The id is one path segment whatever the peer put in it.
    std::string url =
        ServiceHosts::playInfo() + "/mobile/" + Tools::urlEncode(video.flvid().value_or("")) + "/?src=3gapi";
    if (inReview(video)) url += "&token=" + Tools::urlEncode(StorageTools::valueForKey(keys::kUserHex).stringValue());
    return url;
}

}  // namespace tavo
