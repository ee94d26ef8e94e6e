/*
 * Sends a video's play-information request under one protocol name, by which cancel withdraws it
 * and isAnswer knows its reply.
 */
#include "app/player/PlayInfoRequest.h"

#include "app/player/PlayInfoAddress.h"
#include "app/player/PlaybackKeys.h"
#include "app/services/ProtocolTools.h"
#include "app/services/VideoId.h"
#include "app/services/Video.h"

namespace tavo {

bool PlayInfoRequest::send(ProtocolTools& tools, const std::shared_ptr<Video>& video) {
    // Comes before the id check, so even an invalid video ends the earlier request. The user info
    // names no video, so a late answer could be taken for this one's.
    cancel(tools);
    if (!video || !VideoId::isValid(video->flvid().value_or(""))) return false;
    tools.requestWithUrl(PlayInfoAddress::playInfoUrl(*video),
                         platform::Dictionary{{"protocol", playback::kGetPlayUrlProtocol}}, false);
    return true;
}

void PlayInfoRequest::cancel(ProtocolTools& tools) { tools.cancelProtocolRequest(playback::kGetPlayUrlProtocol); }

bool PlayInfoRequest::isAnswer(const platform::Dictionary& userInfo) {
    return userInfo.get("protocol").stringValue() == playback::kGetPlayUrlProtocol;
}

}  // namespace tavo
