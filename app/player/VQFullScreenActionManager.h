#pragma once
// The players' flag board: one instance for the process through which the embedded and
// full-screen players coordinate without holding each other. It keeps whether the
// full-screen controls show and how long they have been idle, which full-screen panels and
// drags are open (so nothing hides under the user's finger), whether the play list has been
// played to its end, whether full screen was left at the cellular question, whether the
// current video was praised or made a favourite, and whether the engine's cellular question
// is on screen. Main thread only.

#include <cstdint>
#include <memory>

#include "platform/foundation/Object.h"

namespace tavo {

class VQFullScreenActionManager : public platform::Object {
    TAVO_OBJECT(VQFullScreenActionManager, platform::Object)
public:
    static std::shared_ptr<VQFullScreenActionManager> sharedInstance();

    // The full-screen bars are showing; showing them restarts the idle count.
    bool isShowing() const { return isShowing_; }
    void setIsShowing(bool showing);
    // Seconds the full-screen controls have been idle.
    std::int32_t time() const { return time_; }
    void setTime(std::int32_t seconds) { time_ = seconds; }

    // Open drags and panels; closing one (NO) restarts the idle count.
    bool isDragPlayTimeSlider() const { return isDragPlayTimeSlider_; }
    void setIsDragPlayTimeSlider(bool dragging) { isDragPlayTimeSlider_ = restartOnClose(dragging); }
    bool isDragVolume() const { return isDragVolume_; }
    void setIsDragVolume(bool dragging) { isDragVolume_ = restartOnClose(dragging); }
    bool isQualityViewShow() const { return isQualityViewShow_; }
    void setIsQualityViewShow(bool showing) { isQualityViewShow_ = restartOnClose(showing); }
    bool isRigthPanelShow() const { return isRigthPanelShow_; }
    void setIsRigthPanelShow(bool showing) { isRigthPanelShow_ = restartOnClose(showing); }

    // A finger holds the full-screen slider.
    bool sliderTouch() const { return sliderTouch_; }
    void setSliderTouch(bool touching) { sliderTouch_ = touching; }
    bool isShareShow() const { return isShareShow_; }
    void setIsShareShow(bool showing) { isShareShow_ = showing; }
    // The play list has been played to its end and the end screen is up.
    bool isFinishVideo() const { return isFinishVideo_; }
    void setIsFinishVideo(bool finished) { isFinishVideo_ = finished; }
    // Leave the video page once full screen has closed.
    bool isExitPlayer() const { return isExitPlayer_; }
    void setIsExitPlayer(bool exit) { isExitPlayer_ = exit; }
    // Playback was running when a full-screen panel paused it.
    bool isPlayState() const { return isPlayState_; }
    void setIsPlayState(bool playing) { isPlayState_ = playing; }
    // The current video has been praised / is a favourite.
    bool isPrase() const { return isPrase_; }
    void setIsPrase(bool praised) { isPrase_ = praised; }
    bool isCollect() const { return isCollect_; }
    void setIsCollect(bool collected) { isCollect_ = collected; }
    // The engine's cellular question is on screen.
    bool isWWANDialogShow() const { return isWWANDialogShow_; }
    void setIsWWANDialogShow(bool showing) { isWWANDialogShow_ = showing; }

    bool sliderCanChange() const { return !sliderTouch_; }
    // Nothing open that the controls would hide under the finger.
    bool allViewCanAutoHidden() const;

private:
    bool restartOnClose(bool open) {
        if (!open) time_ = 0;
        return open;
    }

    bool isShowing_ = true;
    std::int32_t time_ = 0;
    bool isDragPlayTimeSlider_ = false;
    bool isDragVolume_ = false;
    bool isQualityViewShow_ = false;
    bool isRigthPanelShow_ = false;
    bool sliderTouch_ = false;
    bool isShareShow_ = false;
    bool isFinishVideo_ = false;
    bool isExitPlayer_ = false;
    bool isPlayState_ = false;
    bool isPrase_ = false;
    bool isCollect_ = false;
    bool isWWANDialogShow_ = false;
};

}  // namespace tavo
