#pragma once
// The camera's top bar (320 × 80 at the top of the screen): back (or reshoot while
// recording), camera switch, torch and finish buttons, the length of a long clip, and the
// progress bar of a short clip with its mark at the 3-second minimum. It holds no
// recording logic: the camera screen adds its actions to the buttons and sets the states.
// Main thread only.

#include <memory>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace tavo {

class CamTopView : public platform::View {
    TAVO_OBJECT(CamTopView, platform::View)
public:
    static constexpr double kHeight = 80;
    static constexpr double kProgressTop = 65;
    static constexpr double kProgressHeight = 11;
    // The shortest short clip and the longest, in seconds: the mark sits at their ratio.
    static constexpr double kShortestClip = 3;
    static constexpr double kLongestClip = 15;

    CamTopView();

    const std::shared_ptr<platform::Button>& backBtn() const { return backBtn_; }
    const std::shared_ptr<platform::Button>& cameraToggleBtn() const { return cameraToggleBtn_; }
    const std::shared_ptr<platform::Button>& torchModeBtn() const { return torchModeBtn_; }
    const std::shared_ptr<platform::Button>& finishBtn() const { return finishBtn_; }
    const std::shared_ptr<platform::Label>& timeLabel() const { return timeLabel_; }
    // Kept for callers to come; nothing in the app calls these yet.
    const std::shared_ptr<platform::ImageView>& progressBgImageView() const { return progressBgImageView_; }
    const std::shared_ptr<platform::ImageView>& progressImageView() const { return progressImageView_; }
    const std::shared_ptr<platform::ImageView>& minimumMark() const { return minimumMark_; }

    int captureMode() const { return captureMode_; }
    void setCaptureMode(int captureMode);
    void setTorchMode(bool on);
    bool hasTorch() const { return hasTorch_; }
    // Kept for callers to come; nothing in the app calls it yet.
    void setHasTorch(bool hasTorch);
    // The idle look of the current mode.
    void reset();
    // The recording look: the back button now means "reshoot".
    void start();
    // 0 to 1 of a short clip's longest length.
    void setProgress(float progress);
    void rotateToOrientation(int orientation);

protected:
    void assembleSubviews() override;

private:
    void initProgressUI();

    std::shared_ptr<platform::Button> backBtn_;  // owned (subviews, all of them)
    std::shared_ptr<platform::Button> cameraToggleBtn_;
    std::shared_ptr<platform::Button> torchModeBtn_;
    std::shared_ptr<platform::Button> finishBtn_;
    std::shared_ptr<platform::Label> timeLabel_;
    std::shared_ptr<platform::ImageView> progressBgImageView_;
    std::shared_ptr<platform::ImageView> minimumMark_;
    std::shared_ptr<platform::ImageView> progressImageView_;
    int captureMode_ = 0;
    bool hasTorch_ = true;
};

}  // namespace tavo
