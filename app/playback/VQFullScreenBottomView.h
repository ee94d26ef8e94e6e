#pragma once
// The full-screen player's bottom bar: play/pause, the progress slider (created by the
// bar), position and duration, the quality button (the player opens the picker), praise and
// favourite with their requests. It reads the playing video from the play list and drives
// the engine; the flag board keeps the slider still under a finger and remembers the
// praise and favourite of the current video. Any touch on the bar keeps the bars up.

#include <memory>
#include <string>

#include "app/playback/VQFullScreenPartView.h"
#include "app/playback/VQFullScreenBottomViewDelegate.h"
#include "app/playback/VQFullScreenCustomSlider.h"
#include "app/services/ProtocolToolsDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace tavo {

class ProtocolTools;

class VQFullScreenBottomView : public VQFullScreenPartView,
                               public ProtocolToolsDelegate,
                               public VQFullScreenCustomSliderDelete {
    TAVO_OBJECT(VQFullScreenBottomView, VQFullScreenPartView)
public:
    static constexpr double kHeight = 46;

    VQFullScreenBottomView() = default;
    explicit VQFullScreenBottomView(const platform::Rect& frame) : VQFullScreenPartView(frame) {}
    ~VQFullScreenBottomView() override;

    void viewDidAppear();
    void viewDidDisappear() {}
    void playState();
    void pauseState();
    void endState() {}
    void freshDurationLabel(double seconds);
    void freshSliderCache(double seconds);
    void freshQulatityView();
    void freshPraiseButton();
    void playVideoAction(platform::View* sender);
    void praiseAction(platform::View* sender);
    // Also run with no sender by the player when a login succeeded.
    void addCollection(platform::View* sender);

    // VQFullScreenCustomSliderDelete.
    void sliderTouchBegin(const void* sender) override;
    void sliderValueChanged(const void* sender) override;
    void sliderTouchEnd(const void* sender) override;
    // ProtocolToolsDelegate.
    void protocolFinishWithResult(const platform::Dictionary& result, const platform::Dictionary& userInfo) override;
    void protocolErrorWithResult(const platform::Value& result, const platform::Dictionary& userInfo) override;

    std::shared_ptr<VQFullScreenBottomViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<VQFullScreenBottomViewDelegate> delegate) { delegate_ = std::move(delegate); }

    const std::shared_ptr<platform::Label>& timeLabel() { return assembled(timeLabel_); }
    const std::shared_ptr<platform::Button>& playButton() { return assembled(playButton_); }
    const std::shared_ptr<VQFullScreenCustomSlider>& slider() const { return slider_; }
    const std::shared_ptr<platform::Button>& qualityButton() { return assembled(qualityButton_); }
    const std::shared_ptr<platform::Button>& praiseButton() { return assembled(praiseButton_); }
    const std::shared_ptr<platform::Button>& favButton() { return assembled(favButton_); }
    bool isDragBeforePlaying() const { return isDragBeforePlaying_; }

    void touchesBegan(const platform::TouchSet& touches, const platform::Event& event) override;
    void layoutSubviews() override;

protected:
    void assembleSubviews() override;

private:
    ProtocolTools& protocolTools();
    void showTime(double seconds);
    void setFavouritePicture(const char* name);

    std::shared_ptr<platform::ImageView> background_;
    std::shared_ptr<platform::Label> timeLabel_;
    std::shared_ptr<platform::Button> playButton_;
    std::shared_ptr<VQFullScreenCustomSlider> slider_;  // made on the first refresh
    std::shared_ptr<platform::Button> qualityButton_;
    std::shared_ptr<platform::Button> praiseButton_;
    std::shared_ptr<platform::Button> favButton_;
    std::shared_ptr<ProtocolTools> protocolTools_;            // made on first use; delegate = this
    std::weak_ptr<VQFullScreenBottomViewDelegate> delegate_;  // the player
    float moveValue_ = 0;
    bool isDragBeforePlaying_ = false;
};

}  // namespace tavo
