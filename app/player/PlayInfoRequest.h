#pragma once
// The engine's request for a video's play information: one at a time on the engine's request
// object, under a name of its own so that the engine tells its answers from others. Main
// thread only.

#include <memory>

#include "platform/foundation/Value.h"

namespace tavo {

class ProtocolTools;
class Video;

class PlayInfoRequest {
public:
    // Cancels a request still on its way (one of an earlier start must not decide this one)
    // and asks for `video`'s; false, with nothing sent, when its id is none the engine asks for.
    static bool send(ProtocolTools& tools, const std::shared_ptr<Video>& video);
    static void cancel(ProtocolTools& tools);
    // Whether `userInfo` is that of an answer to it.
    static bool isAnswer(const platform::Dictionary& userInfo);
};

}  // namespace tavo
