#include "app/player/PlayInfoAddress.h"

#include <algorithm>
#include <cctype>

#include "app/services/ServiceHosts.h"
#include "app/services/ServiceKeys.h"
#include "app/services/StorageTools.h"
#include "app/services/Tools.h"
#include "app/services/Video.h"

namespace tavo {

namespace {

// Far past any id of the site; a longer one is no id but a peer's junk.
constexpr std::size_t kLongestRequestableId = 64;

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

bool PlayInfoAddress::isRequestableId(const std::string& flvid) {
    if (flvid.empty() || flvid.size() > kLongestRequestableId || flvid.front() == '-') return false;
    return std::all_of(flvid.begin(), flvid.end(),
                       [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '-'; });
}

}  // namespace tavo
