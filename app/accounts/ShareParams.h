#pragma once
// The share parameter dictionary of a video or a topic, which every service's share starts
// from: "pretitle", "title", "introduce", "web_url", "image_url" and "type". A value the
// item lacks leaves its key out and keeps the rest; a missing picture falls back to the
// default share picture the server's switches name.

#include "platform/foundation/Value.h"

namespace tavo {

class Video;
class VQTopicItem;

class ShareParams {
public:
    static platform::Dictionary withVideo(const Video& video);
    // A topic without its own page shares the site's home page.
    static platform::Dictionary withTopicItem(const VQTopicItem& topic);
};

}  // namespace tavo
