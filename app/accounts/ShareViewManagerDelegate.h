#pragma once
// What a sharing screen tells the share flow: the item to share and the end of the share.
// The flow reads `shareVideo` when it shares a video and `currentTopicItem` when it shares a
// topic; either may answer nothing (a screen that has not got its item yet).

#include <memory>

namespace tavo {

class Video;
class VQTopicItem;

class ShareViewManagerDelegate {
public:
    virtual ~ShareViewManagerDelegate() = default;
    virtual std::shared_ptr<Video> shareVideo() = 0;
    virtual std::shared_ptr<VQTopicItem> currentTopicItem() = 0;
    // The open panel was closed (a screen that paused its player resumes it here).
    virtual void dismissView() {}
};

}  // namespace tavo
