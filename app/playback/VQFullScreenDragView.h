#pragma once
// The full-screen player's transparent gesture layer over the picture. A touch that stays
// within 5 points is a tap and toggles the bars; a mostly horizontal drag seeks (a drag
// across the whole width moves by the whole duration, the engine paused meanwhile, with a
// time bubble); a vertical one, or any drag while seeking is not allowed (an ad plays),
// changes the volume (320 points up raise it by 1). Its one-second timer drives the flag
// board's idle count that hides the bars. Main thread only.

#include <memory>

#include "app/playback/VQFullScreenPartView.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace tavo {

class VQFullScreenBottomView;
class VQFullScreenVolume;
class VQFullScreenViewController;

class VQFullScreenDragView : public VQFullScreenPartView {
    TAVO_OBJECT(VQFullScreenDragView, VQFullScreenPartView)
public:
    enum Type : int { kUndecided = 0, kSeek = 1, kVolume = 2 };
    static constexpr double kTapRadius = 5;
    static constexpr double kTimerInterval = 1.0;
    static constexpr int kHideCount = 5;

    VQFullScreenDragView() = default;
    explicit VQFullScreenDragView(const platform::Rect& frame) : VQFullScreenPartView(frame) {}
    ~VQFullScreenDragView() override;

    void touchesBegan(const platform::TouchSet& touches, const platform::Event& event) override;
    void touchesMoved(const platform::TouchSet& touches, const platform::Event& event) override;
    void touchesEnded(const platform::TouchSet& touches, const platform::Event& event) override;

    int getType(platform::Point point);
    double getNowTime(double x) const;
    void moveHorizontalLabelView(platform::Point point);
    void endHorizontalLabelView(platform::Point point);
    void moveVoiceChange(platform::Point point);
    static float getmscVolume();
    void moveHorizontalVolume();
    void freshTimeView(bool forward, double playTime);

    void viewAppear() { startTimer(); }
    // As the player appears: over its whole screen, moving its bars and telling it, seeking
    // allowed, the volume slider at the system's volume, the tick running.
    void appearOver(const std::shared_ptr<VQFullScreenBottomView>& bottom,
                    const std::shared_ptr<VQFullScreenVolume>& volume,
                    const std::shared_ptr<VQFullScreenViewController>& player);
    void viewDisAppear() { stopTimer(); }
    void startTimer();
    void stopTimer();
    void autoHiddenView();  // the tick
    // Ends the current touch sequence as if its last touches had ended.
    void dealSeekEnd();

    void setFullScreenBottomView(const std::shared_ptr<VQFullScreenBottomView>& view) { bottomView_ = view; }
    void setFullScreenVolume(const std::shared_ptr<VQFullScreenVolume>& view) { volume_ = view; }
    void setFullScreenViewController(const std::shared_ptr<VQFullScreenViewController>& player) { player_ = player; }
    bool isallowSeek() const { return isallowSeek_; }
    void setIsallowSeek(bool allowed) { isallowSeek_ = allowed; }

    int type() const { return type_; }
    const std::shared_ptr<platform::View>& timeView() { return assembled(timeView_); }
    const std::shared_ptr<platform::Label>& timeLabel() { return assembled(timeLabel_); }
    const std::shared_ptr<platform::ImageView>& leftImageView() { return assembled(leftImageView_); }
    const std::shared_ptr<platform::ImageView>& rightImageView() { return assembled(rightImageView_); }
    bool isTimerRunning() const { return myTimer_ && myTimer_->isValid(); }

    void layoutSubviews() override;

protected:
    void assembleSubviews() override;

private:
    void showArrows(bool forward);
    void touchEnded(platform::Point point);

    std::weak_ptr<VQFullScreenBottomView> bottomView_;
    std::weak_ptr<VQFullScreenVolume> volume_;
    std::weak_ptr<VQFullScreenViewController> player_;
    int type_ = kUndecided;
    platform::Point startPoint_;
    platform::Point movePoint_;
    platform::Point lastPoint_;  // where the last touch of the sequence was
    bool touching_ = false;      // a touch sequence is under way
    float volumeAtStart_ = 0;
    bool isDragBeforePlaying_ = false;
    bool isallowSeek_ = true;
    std::shared_ptr<platform::View> timeView_;
    std::shared_ptr<platform::Label> timeLabel_;
    std::shared_ptr<platform::ImageView> leftImageView_;
    std::shared_ptr<platform::ImageView> rightImageView_;
    std::shared_ptr<platform::Timer> myTimer_;  // repeating, while the player shows
};

}  // namespace tavo
