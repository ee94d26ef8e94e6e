#pragma once
// What the share flow asks of the screen it is bound to.

#include <memory>

namespace tavo {

class Video;
class VQTopicItem;

class ShareViewManagerDelegate {
public:
    virtual ~ShareViewManagerDelegate() = default;
    virtual std::shared_ptr<Video> shareVideo() = 0;
    virtual std::shared_ptr<VQTopicItem> currentTopicItem() = 0;
    // The share panel has closed.
    virtual void dismissView() = 0;
};

}  // namespace tavo
