/*
 * Holds the full-screen player's flags in memory and, beside them, an idle count in seconds. Some
 * setters also restart the count, so that the wait before the bars hide begins anew. The code here
 * does not advance the count; callers do so through setTime.
 */
#pragma once
// Interim form until the players' flag board lands: its flags and idle count as the full-screen player reads them.

#include <memory>

#include "platform/foundation/Object.h"

namespace tavo {

class VQFullScreenActionManager : public platform::Object {
    TAVO_OBJECT(VQFullScreenActionManager, platform::Object)
public:
    static std::shared_ptr<VQFullScreenActionManager> sharedInstance();

    bool isShowing() const { return isShowing_; }
    // Showing restarts the idle count; hiding leaves it as it is.
    void setIsShowing(bool on) { isShowing_ = on; if (on) time_ = 0; }
    int time() const { return time_; }
    void setTime(int seconds) { time_ = seconds; }
    bool isDragPlayTimeSlider() const { return isDragPlayTimeSlider_; }
    // Restarts the count when the drag ends, not when it begins: while the flag is set,
    // allViewCanAutoHidden is false anyway. The volume, quality and right panel setters work the
    // same way.
    void setIsDragPlayTimeSlider(bool on) { isDragPlayTimeSlider_ = on; if (!on) time_ = 0; }
    bool isDragVolume() const { return isDragVolume_; }
    void setIsDragVolume(bool on) { isDragVolume_ = on; if (!on) time_ = 0; }
    bool isQualityViewShow() const { return isQualityViewShow_; }
    void setIsQualityViewShow(bool on) { isQualityViewShow_ = on; if (!on) time_ = 0; }
    bool isRigthPanelShow() const { return isRigthPanelShow_; }
    void setIsRigthPanelShow(bool on) { isRigthPanelShow_ = on; if (!on) time_ = 0; }
    bool sliderTouch() const { return sliderTouch_; }
    void setSliderTouch(bool on) { sliderTouch_ = on; }
    bool isFinishVideo() const { return isFinishVideo_; }
    void setIsFinishVideo(bool on) { isFinishVideo_ = on; }
    bool isExitPlayer() const { return isExitPlayer_; }
    void setIsExitPlayer(bool on) { isExitPlayer_ = on; }
    bool isPlayState() const { return isPlayState_; }
    void setIsPlayState(bool on) { isPlayState_ = on; }
    bool isPrase() const { return isPrase_; }
    void setIsPrase(bool on) { isPrase_ = on; }
    bool isCollect() const { return isCollect_; }
    void setIsCollect(bool on) { isCollect_ = on; }
    // The engine's cellular prompt is on screen.
    bool isWWANDialogShow() const { return isWWANDialogShow_; }
    void setIsWWANDialogShow(bool showing) { isWWANDialogShow_ = showing; }

    // False while a finger is on the slider, so that playback progress does not move the thumb
    // under it.
    bool sliderCanChange() const { return !sliderTouch_; }
    // One drag or open panel is enough to keep the views up. The slider touch and cellular prompt
    // flags have no part in this answer.
    bool allViewCanAutoHidden() const {
        return !isDragPlayTimeSlider_ && !isRigthPanelShow_ && !isDragVolume_ && !isQualityViewShow_;
    }

private:
    // Main thread.
    bool isShowing_ = true;
    int time_ = 0;
    bool isDragPlayTimeSlider_ = false;
    bool isDragVolume_ = false;
    bool isQualityViewShow_ = false;
    bool isRigthPanelShow_ = false;
    bool sliderTouch_ = false;
    bool isFinishVideo_ = false;
    bool isExitPlayer_ = false;
    bool isPlayState_ = false;
    bool isPrase_ = false;
    bool isCollect_ = false;
    bool isWWANDialogShow_ = false;
};

}  // namespace tavo
