#pragma once
// The camera's bottom bar: the library button, the start button of a long clip and its stop
// button, the effect button, and the short and long mode buttons under a small mark. The
// active mode's button sits under the mark, shows its pressed picture and is disabled; the
// other one can be tapped. Its height grows with the screen (107 points on the 480-point
// screen, 168 on the 568-point one) so the square short-clip picture stays uncovered above.
// Main thread only.

#include <memory>

#include "app/recording/camera/VQCaptureModeProtocol.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"

namespace tavo {

class CamBottomView : public platform::View, public VQCaptureModeProtocol {
    TAVO_OBJECT(CamBottomView, platform::View)
public:
    static constexpr double kModeSwitchSeconds = 0.4;

    CamBottomView();

    // The bar's height on the current screen.
    static double barHeight();

    const std::shared_ptr<platform::Button>& localVideoBtn() const { return localVideoBtn_; }
    const std::shared_ptr<platform::Button>& effectBtn() const { return effectBtn_; }
    const std::shared_ptr<platform::Button>& startBtn() const { return startBtn_; }
    const std::shared_ptr<platform::Button>& finishBtn() const { return finishBtn_; }
    // The parts the camera screen does not touch, read by the tests and the shots.
    const std::shared_ptr<platform::View>& backgroundView() const { return backgroundView_; }
    const std::shared_ptr<platform::Button>& shortModeBtn() const { return shortModeBtn_; }
    const std::shared_ptr<platform::Button>& longModeBtn() const { return longModeBtn_; }
    const std::shared_ptr<platform::ImageView>& modeMark() const { return modeMark_; }

    void setCaptureMode(int captureMode) override;
    // Sends both mode buttons' taps to the action.
    void addTarget(const void* target, platform::Control::Action action);
    void reset();
    void start();
    void setCaptureModeButtonHidden(bool hidden);
    void rotateToOrientation(int orientation);

protected:
    void assembleSubviews() override;

private:
    void moveModeButtons(double shortX, double longX);

    std::shared_ptr<platform::View> backgroundView_;  // owned (subviews, all of them)
    std::shared_ptr<platform::ImageView> modeMark_;
    std::shared_ptr<platform::Button> shortModeBtn_;
    std::shared_ptr<platform::Button> longModeBtn_;
    std::shared_ptr<platform::Button> localVideoBtn_;
    std::shared_ptr<platform::Button> startBtn_;
    std::shared_ptr<platform::Button> finishBtn_;
    std::shared_ptr<platform::Button> effectBtn_;
};

}  // namespace tavo
