#pragma once
// A small player of one movie: its picture letterboxed on black (the bottom 2 points left to
// a progress line), a thumbnail over it until play starts, the time as "mm:ss/mm:ss", and a
// play button in the middle shown whenever the movie is not playing. A touch on the picture
// while it plays pauses it. While playing, a 0.1-second timer moves the label and the line;
// it stops at the end of the movie. Nothing autoplays. Main thread only.

#include <memory>
#include <string>

#include "app/player/AVPlayerView.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Subscription.h"
#include "platform/media/QueuePlayer.h"
#include "platform/services/RemoteImageLoader.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace tavo {

class SMVideoPlayerView : public platform::View {
    TAVO_OBJECT(SMVideoPlayerView, platform::View)
public:
    static constexpr int kPlayButtonTag = 10;
    static constexpr double kPlayButtonSide = 74;
    static constexpr double kLineHeight = 2;
    static constexpr double kTick = 0.1;
    // The line's full width: the form's screen width, whatever the view's.
    static constexpr double kLineFullWidth = 320;

    explicit SMVideoPlayerView(const platform::Rect& frame);
    ~SMVideoPlayerView() override;

    void setUrl(std::string url);
    const std::string& url() const { return url_; }
    // Kept for callers to come; nothing in the app calls it yet.
    void setThumbnalImage(std::shared_ptr<platform::Image> image);
    // Loads the thumbnail through the image loader, with no placeholder meanwhile.
    // Kept for callers to come; nothing in the app calls it yet.
    void setThumbnalWithUrl(const std::string& url);
    // Seconds; a negative value is refused.
    void setDuration(double duration);
    double duration() const { return duration_; }
    // The play button runs this action instead of its own.
    // Kept for callers to come; nothing in the app calls it yet.
    void addPlayTarget(const void* target, platform::Control::Action action);

    void play();
    void playVideo();  // play and hide the button
    void pause();
    bool playing() const;

    const std::shared_ptr<platform::Label>& timeLabel() const { return timeLabel_; }
    const std::shared_ptr<platform::Button>& playButton() const { return playButton_; }
    const std::shared_ptr<platform::ImageView>& thumbnailView() const { return thumbnailView_; }
    const std::shared_ptr<platform::View>& progressLine() const { return progressLine_; }
    const std::shared_ptr<platform::QueuePlayer>& player() const { return player_; }

    // "%02d:%02d/%02d:%02d" of the whole seconds of the position and the duration.
    static std::string timeText(double position, double duration);

    void touchesEnded(const platform::TouchSet& touches, const platform::Event& event) override;

protected:
    void assembleSubviews() override;

private:
    void tick();
    void stopTimer();
    void refreshLabel();
    void playbackEnded();
    void rateChanged();
    double position() const;

    std::string url_;
    double duration_ = 0;
    std::shared_ptr<platform::QueuePlayer> player_;  // owned; made by setUrl
    std::shared_ptr<AVPlayerView> surface_;          // owned (subviews, all below)
    std::shared_ptr<platform::ImageView> thumbnailView_;
    std::shared_ptr<platform::Label> timeLabel_;
    std::shared_ptr<platform::Button> playButton_;
    std::shared_ptr<platform::View> progressLine_;
    std::shared_ptr<platform::Timer> timer_;  // while playing
    platform::Subscriptions subscriptions_;   // the item's end
    platform::QueuePlayer::TimeObserverToken rateObserver_{};
    platform::ImageLoadId thumbnailLoad_{};
    float lastRate_ = 0;
};

}  // namespace tavo
