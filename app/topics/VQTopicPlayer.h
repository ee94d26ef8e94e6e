#pragma once
// Interim form until the inline topic player lands: a see-through box that a row hosts, with its delegate and play calls.

#include <memory>

#include "app/playback/VideoPlayer.h"
#include "platform/ui/InterfaceOwner.h"
#include "platform/ui/View.h"

namespace tavo {

class TopicPlayerDelegate {
public:
    virtual ~TopicPlayerDelegate() = default;
    virtual void isVideoSliderMoving(bool moving) = 0;
    virtual void topicPlayerState(int state) = 0;
};

class VQTopicPlayer : public platform::View, public platform::InterfaceOwner {
    TAVO_OBJECT(VQTopicPlayer, platform::View)
public:
    VQTopicPlayer() = default;

    std::shared_ptr<TopicPlayerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<TopicPlayerDelegate> delegate) { delegate_ = std::move(delegate); }
    void viewWillAppear() { setFrame({9, 0, 302, 225}); }
    void viewWillDisAppear() { VideoPlayer::sharedInstance()->stop(); }
    void play() { VideoPlayer::sharedInstance()->play(); }
    void playButtonWithPlay() {}

    bool setOutlet(const std::string&, const std::shared_ptr<platform::View>&) override { return false; }
    platform::InterfaceAction actionNamed(std::string_view) override { return {}; }

private:
    std::weak_ptr<TopicPlayerDelegate> delegate_;  // not owned
};

}  // namespace tavo
