#pragma once
// The small player that plays a topic video inside its row of the topic screen. The screen
// has one; its auto-play manager moves it into the row that should play. While it shows,
// it is the engine's only delegate and hosts the engine's video surface. A tap plays or
// pauses, a horizontal drag seeks with a preview of the target time, the video loops just
// before its end, the slider shows the buffered part, and a failure shows in the row.
//
// D, the video's length in whole seconds, comes from the playing record's duration (in
// milliseconds), else from the engine while it plays the item. While D is 0 (a record under
// a second) the slider and buffer stay at 0, ticks never loop and a seek only resumes: no
// fraction is taken of a length of zero. Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "app/player/VideoPlayerDelegate.h"
#include "app/topics/CustomTopicSlider.h"
#include "app/topics/TopicLoadingException.h"
#include "app/topics/VQTopicLoadingView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

namespace tavo {

// What the player tells its auto-play manager.
class TopicPlayerDelegate {
public:
    virtual ~TopicPlayerDelegate() = default;
    // YES when a horizontal drag starts, NO at the end of every touch.
    virtual void isVideoSliderMoving(bool moving) = 0;
    // 4 after a tap paused the video, 3 after a tap started it.
    virtual void topicPlayerState(std::int32_t state) = 0;
};

class VQTopicPlayer : public platform::View, public VideoPlayerDelegate {
    TAVO_OBJECT(VQTopicPlayer, platform::View)
public:
    static constexpr const char* kInterfaceName = "VQTopicPlayer";
    static constexpr double kWidth = 302;
    static constexpr double kHeight = 225;
    static platform::Rect defaultFrame() { return {9, 1, kWidth, kHeight}; }
    static constexpr platform::Point kLoadingPoint{135, 100};
    static constexpr double kGestureThreshold = 10;
    static constexpr const char* kGestureNone = "none";
    static constexpr const char* kGestureHorizontal = "horizontal";
    static constexpr const char* kGestureVertical = "vertical";
    // Tags of the interface file's parts, so the file serves whoever loads it.
    enum PartTag : int {
        kLargePlayTag = 1,
        kTouchControlTag = 2,
        kTouchTimeTag = 3,
        kTouchLeftTag = 4,
        kTouchRightTag = 5,
        kLoadingExceptionTag = 6
    };

    VQTopicPlayer();
    ~VQTopicPlayer() override;
    // The first object of the interface file "VQTopicPlayer" (null when the file is broken).
    static std::shared_ptr<VQTopicPlayer> topicPlayer();

    void initUI();
    void initSlider();
    void initPlayer();
    void viewWillAppear();
    void viewWillDisAppear();
    void play();
    void updateSlideTime();
    static std::string formatTime(std::int64_t seconds);
    void playButtonWithPlay();
    void playButtonWithPause();
    void showPlayerV();
    void updateTimeLabel();
    std::shared_ptr<platform::TableViewCell> getParentCell() const;
    void loadLoadingExeV(const std::string& text);
    void exitLoadingExcV();
    void initLoadingV();
    void startLoadingV();
    void stopLoadingV();

    // VideoPlayerDelegate.
    void onPlayerEnterIdleState() override {}
    void onPlayerEnterGettingUrlState() override;
    void onPlayerEnterLoadingState() override;
    void onPlayerEnterPlayState() override;
    void onPlayerEnterPauseState() override;
    void onPlaybackTimeChange(double seconds) override;
    void onPlayerReachEnd() override;
    void onPlayFailed(std::int32_t code) override;
    void onPlayCacheDurationChange(double seconds) override;

    void touchesBegan(const platform::TouchSet& touches, const platform::Event& event) override;
    void touchesMoved(const platform::TouchSet& touches, const platform::Event& event) override;
    void touchesEnded(const platform::TouchSet& touches, const platform::Event& event) override;
    void sliderValueChangedByTouch(double distance);
    void sliderValueChanged(platform::View* sender);

    // The video's length in whole seconds; 0 while unknown.
    std::int64_t videoDuration() const;

    std::shared_ptr<TopicPlayerDelegate> topicPlayerDelegate() const { return topicPlayerDelegate_.lock(); }
    void setTopicPlayerDelegate(std::weak_ptr<TopicPlayerDelegate> delegate) {
        topicPlayerDelegate_ = std::move(delegate);
    }
    const std::shared_ptr<CustomTopicSlider>& slider() const { return slider_; }
    const std::shared_ptr<VQTopicLoadingView>& loadingV() const { return loadingV_; }
    const std::shared_ptr<platform::Button>& largePlayBtn() const { return largePlayBtn_; }
    const std::shared_ptr<platform::View>& touchControl() const { return touchControl_; }
    const std::shared_ptr<platform::Label>& touchTimeL() const { return touchTimeL_; }
    const std::shared_ptr<platform::ImageView>& touchLeftIV() const { return touchLeftIV_; }
    const std::shared_ptr<platform::ImageView>& touchRightIV() const { return touchRightIV_; }
    const std::shared_ptr<TopicLoadingException>& loadingExcV() const { return loadingExcV_; }
    platform::Point beginP() const { return beginP_; }
    platform::Point moveP() const { return moveP_; }
    const std::string& touchOritation() const { return touchOritation_; }
    std::int32_t oldState() const { return oldState_; }
    bool isPauseBeforeSlider() const { return isPauseBeforeSlider_; }

private:
    void bindParts();
    void tapped();
    // The row's parts the player drives, when it sits in a topic video row.
    template <typename Action>
    void inVideoRow(Action action) const;

    std::weak_ptr<TopicPlayerDelegate> topicPlayerDelegate_;  // not owned: the auto-play manager
    std::shared_ptr<CustomTopicSlider> slider_;               // owned, made once
    std::shared_ptr<VQTopicLoadingView> loadingV_;            // owned, made once
    std::shared_ptr<platform::Button> largePlayBtn_;          // parts of the interface file
    std::shared_ptr<platform::View> touchControl_;
    std::shared_ptr<platform::Label> touchTimeL_;
    std::shared_ptr<platform::ImageView> touchLeftIV_;
    std::shared_ptr<platform::ImageView> touchRightIV_;
    std::shared_ptr<TopicLoadingException> loadingExcV_;
    platform::Point beginP_;
    platform::Point moveP_;
    std::string touchOritation_ = kGestureNone;
    std::int32_t oldState_ = 0;
    bool isPauseBeforeSlider_ = false;
    bool isEngineDelegate_ = false;  // between initPlayer and viewWillDisAppear
};

}  // namespace tavo
