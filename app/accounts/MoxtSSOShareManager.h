#pragma once
// Shares a video or a topic through the Moxtel client app, by way of the network's share
// component: one message with a thumbnail from the image cache (nothing is downloaded here;
// the application icon stands in for a picture that is not cached), sent to the network
// (target 1) or a friend (target 0). Answers NO only when the client app is missing, so the
// caller can fall back; any other refusal shows "发送消息失败" and answers YES. One instance
// for the process; it registers the component with the network's ids when it is made.
// Main thread only.

#include <memory>

#include "app/services/RecordValue.h"
#include "platform/foundation/Object.h"
#include "platform/services/MoxtelShareComponent.h"

namespace platform {
class Image;
}

namespace tavo {

class Video;
class VQTopicItem;

class MoxtSSOShareManager final : public platform::Object {
    TAVO_OBJECT(MoxtSSOShareManager, platform::Object)
public:
    static std::shared_ptr<MoxtSSOShareManager> sharedInstance();
    MoxtSSOShareManager();
    MoxtSSOShareManager(const MoxtSSOShareManager&) = delete;  // one for the process
    MoxtSSOShareManager& operator=(const MoxtSSOShareManager&) = delete;

    bool moxtelSSOShareTopic(const VQTopicItem& topic, int target) const;
    bool moxtelSSOShareVideo(const Video& video, int target) const;
    static MaybeText getShareVideoImageURLWithVideo(const Video& video);
    static std::shared_ptr<platform::Image> getCurrentSharedImageWithVideo(const Video& video);
    static std::shared_ptr<platform::Image> getCurrentSharedImageWithTopic(const VQTopicItem& topic);

private:
    bool send(platform::MoxtelShareComponent::Message message, int target) const;
};

}  // namespace tavo
