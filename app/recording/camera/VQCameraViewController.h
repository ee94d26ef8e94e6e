#pragma once
// The camera screen: short square clips recorded by pressing and holding anywhere outside the
// buttons (paused between presses, 3 to 15 seconds), long full-screen clips with a start and
// a stop button, and movies imported from the photo library. A finished clip or an imported
// movie gets a name of its own in the local recordings folder and goes to the publish form,
// whose answer becomes a draft or a queued upload carrying the screen's topic.
//
// Between the camera and its two consumers, the preview and the movie writer, the screen
// builds a chain anew whenever the effect changes: the catalogue's filter, the sticker
// burned in while frames are written with one, and the crop to the square of a short clip
// or the zoom of a long one. While a short clip is paused or idle the sticker is a view on
// top instead.
//
// The clip's rules are CameraClip's: the screen's recording operations hand off to it. Main
// thread only, which its entry points (or the parts they hand off to) check, except
// setOrientation, which the accelerometer's queue calls too.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/recording/camera/CameraAppEvents.h"
#include "app/recording/camera/CameraBars.h"
#include "app/recording/camera/CameraClip.h"
#include "app/recording/camera/CameraEffects.h"
#include "app/recording/camera/CameraFocusBox.h"
#include "app/recording/camera/CameraGestures.h"
#include "app/recording/camera/CameraHints.h"
#include "app/recording/camera/CameraZoom.h"
#include "app/recording/camera/RecordingsFolder.h"
#include "app/recording/camera/TorchRestore.h"
#include "app/recording/camera/WeakCall.h"
#include "app/recording/effects/EffectOptionsView.h"
#include "app/recording/effects/EffectOptionsViewDelegate.h"
#include "app/recording/effects/QuorStickerViewDelegate.h"
#include "app/recording/VQBaseCameraViewController.h"
#include "platform/services/ImagePickerController.h"

namespace tavo {

class VQCameraViewController : public VQBaseCameraViewController,
                               public platform::GestureRecognizerDelegate,
                               public EffectOptionsViewDelegate,
                               public QuorStickerViewDelegate,
                               public platform::ImagePickerControllerDelegate,
                               public CameraClip::Host {
    TAVO_OBJECT(VQCameraViewController, VQBaseCameraViewController)
public:
    VQCameraViewController();
    ~VQCameraViewController() override;

    const std::optional<std::string>& topicId() const { return topicId_; }
    void setTopicId(std::optional<std::string> topicId) { topicId_ = std::move(topicId); }

    // Closes the screen at once whatever it records: no alert, the clip neither finished
    // nor cancelled; `completion` once the screen has gone.
    void backOrCancel(std::function<void()> completion);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    // The sticker edit's cancel while an edit is on (the back button hides then), else the
    // top bar's back button.
    std::shared_ptr<platform::Control> backControl() override;

    // The writer's file: "video.mp4" in the local recordings folder (set once, at view load).
    void setMovieURL() { VQBaseCameraViewController::setMovieURL(RecordingsFolder::movieFile()); }
    using VQBaseCameraViewController::setMovieURL;
    // The free space is above the reserve.
    bool isDiskSpaceEnough() const { return RecordingsFolder::hasRoomToStart(); }
    // A free name in the local recordings folder: the local time to the second, and "_2",
    // "_3" ... before the extension when a recording of the same second has it.
    // Kept for callers to come; nothing in the app calls it yet.
    static std::filesystem::path videoPathWithExtension(const std::string& extension) {
        return RecordingsFolder::freePathWithExtension(extension);
    }
    // The normalised region the crop keeps of the camera's upright frame.
    static platform::CropRegion cropRegion(int captureMode, double screenHeight, int orientation, double zoom) {
        return CameraEffectChain::cropRegion(captureMode, screenHeight, orientation, zoom);
    }

    // Recording, over the base's.
    void startRecording() override { clip_.start(); }
    void pauseRecording() override { clip_.pause(); }
    void resumeRecording() override { clip_.resume(); }
    void endRecording() override { clip_.end(); }
    void cancelRecording() override { clip_.cancel(); }
    void setDuration(double seconds) override { clip_.setDuration(seconds); }
    void setOrientation(int orientation) override;
    void setupCamera(int position) override;
    void uninstallCamera() override;
    void setTorchMode(int mode) override;

    // Controls.
    void backOrCancel();
    void toggleCamera();
    void toggleTorchMode();
    void libraryAction();
    void startAction() { startRecording(); }
    void finished() override { clip_.finish(); }
    void effectAction();
    void captureModeAction();
    void setCaptureMode(int captureMode);
    int captureMode() const override { return captureMode_; }

    // Effects and stickers.
    void setupFilterNeedsPasterFilter(bool needsPaster) override { effects_.buildChain(needsPaster, effectContext()); }
    void setEffectMode(int effectMode) override { effects_.setMode(effectMode, effectContext(), *bottomView()); }
    int effectMode() const { return effects_.strip().mode(); }
    int filterType() const { return effects_.filterType(); }
    int stickerIndex() const { return effects_.sticker().index(); }
    // Kept for callers to come; nothing in the app calls it yet.
    void changeStickerWithIndex(int index) { effects_.changeSticker(index); }
    void removeAndResetSticker() { effects_.removeSticker(); }
    void setEditing(bool editing) override { effects_.setEditing(editing, orientation()); }
    bool editing() const { return effects_.editing(); }
    void cancelEdit() { effects_.cancelEdit(orientation()); }
    void saveEdit() { effects_.saveEdit(orientation()); }
    double zoom() const { return zoom_.zoom(); }
    void showFocusBoxViewWithPoint(platform::Point point) { focusBox_.showAt(*view(), point); }

    // Gestures.
    void longPressGestureHandle(platform::GestureRecognizer& recognizer) { clip_.press(recognizer.state()); }
    void pinchGestureHandle(platform::GestureRecognizer& recognizer);
    void swipeGestureHandle(platform::GestureRecognizer& recognizer);
    void focusAction(platform::GestureRecognizer& recognizer);
    bool shouldReceiveTouch(platform::GestureRecognizer& recognizer, const platform::Touch& touch) override;

    // EffectOptionsViewDelegate
    void effectOptionsViewBarAction(EffectOptionsView& view) override;
    void didSelectedIndex(EffectOptionsView& strip, int index) override {
        effects_.select(strip, index, effectContext());
    }
    // QuorStickerViewDelegate
    void stickerViewDidBeginEditing(QuorStickerView& stickerView) override {}
    void stickerViewDidClose(QuorStickerView&) override { removeAndResetSticker(); }
    // ImagePickerControllerDelegate
    void imagePickerDidFinishPickingMediaWithInfo(platform::ImagePickerController& picker,
                                                  const platform::Dictionary& info) override;
    void imagePickerControllerDidCancel(platform::ImagePickerController& picker) override;
    // VQMovieWriterDelegate: the outcome of the clip.
    void movieRecordingCompleted() override;
    void movieRecordingFailedWithError(const platform::Error& error) override;

    // Application state.
    void resignActive();
    void becomeActive();
    // The camera's session stopped on its own (the camera was unplugged or broke down).
    void cameraFailed(const platform::Notification& notification) { clip_.cameraFailed(notification); }

    // The parts, for the scripted runs and the tests.
    const std::shared_ptr<CamTopView>& topView() const { return bars_.top(); }
    const std::shared_ptr<CamBottomView>& bottomView() const { return bars_.bottom(); }
    const std::shared_ptr<EffectOptionsView>& effectOptionsView() const { return effects_.strip().view(); }
    const std::shared_ptr<EditBottomView>& editBottomView() const { return effects_.editBar().view(); }
    const std::shared_ptr<QuorStickerView>& stickerView() const { return effects_.sticker().view(); }
    const std::shared_ptr<CamHelpView>& helpView() const { return hints_.helpView(); }
    const std::shared_ptr<CamGuideView>& guideView() const { return hints_.guideView(); }
    const std::shared_ptr<platform::LongPressGestureRecognizer>& longPress() const { return gestures_.longPress(); }
    const std::shared_ptr<platform::TapGestureRecognizer>& focusTap() const { return gestures_.focusTap(); }
    const std::shared_ptr<platform::PinchGestureRecognizer>& pinch() const { return gestures_.pinch(); }
    const std::shared_ptr<platform::CropFilter>& cropFilter() const { return effects_.chain().cropFilter(); }
    const std::shared_ptr<VQPicture>& stickerPicture() const { return effects_.chain().stickerPicture(); }
    // Kept for callers to come; nothing in the app calls it yet.
    const std::optional<PasterInfo>& pasterInfo() const { return effects_.sticker().saved(); }
    // A finish waits for the writer's report.
    bool isFinishing() const { return clip_.outcome().isFinishing(); }
    // The file the last finish or import handed to the form.
    const std::optional<std::filesystem::path>& handedOff() const { return clip_.outcome().handedOff(); }

private:
    // `operation` on this screen while it lives.
    std::function<void()> call(void (VQCameraViewController::*operation)()) {
        return weakCall(weakFromThis<VQCameraViewController>(), operation);
    }
    template <typename Arg>
    std::function<void(Arg)> call(void (VQCameraViewController::*operation)(Arg)) {
        return weakCall(weakFromThis<VQCameraViewController>(), operation);
    }
    // CameraClip::Host
    VQBaseCameraViewController& camera() override { return *this; }
    void startBase() override { VQBaseCameraViewController::startRecording(); }
    void pauseBase() override { VQBaseCameraViewController::pauseRecording(); }
    void resumeBase() override { VQBaseCameraViewController::resumeRecording(); }
    void endBase() override { VQBaseCameraViewController::endRecording(); }
    void cancelBase() override { VQBaseCameraViewController::cancelRecording(); }
    void setBaseDuration(double seconds) override { VQBaseCameraViewController::setDuration(seconds); }
    std::weak_ptr<CameraClip::Host> weakHost() override { return weakFromThis<VQCameraViewController>(); }

    void initTopAndBottom();
    void initFocus() { gestures_.addFocusTap(call(&VQCameraViewController::focusAction)); }
    void addLongPressGesture() { gestures_.addLongPress(call(&VQCameraViewController::longPressGestureHandle)); }
    void addPinchGesture() { gestures_.addPinch(call(&VQCameraViewController::pinchGestureHandle)); }
    void addSwipeGesture() { gestures_.addSwipes(call(&VQCameraViewController::swipeGestureHandle)); }
    void initCaptureMode();
    void initEffects();
    CameraEffects::Context effectContext() const override;
    void setTopViewFinishBtnEnabled(bool enabled) override { topView()->finishBtn()->setEnabled(enabled); }
    void goToVideoEditWith(const std::filesystem::path& file);
    void copyVideoToCache(const std::filesystem::path& source);
    void close(std::function<void()> completion);
    void applyOrientation(int orientation);

    void showShortStartGuide() { showCaptureModeGuide(); }
    void showCaptureModeGuide() { hints_.showCaptureModeGuide(*view(), orientation()); }
    void showContinueGuide() override;
    void showLongStartGuide();
    void dismissGuide() override { hints_.dismissHelp(); }
    void dismissCaptureModeGuide() override { hints_.dismissCaptureModeGuide(); }

    int captureMode_ = VQCaptureModeProtocol::kLongClip;
    std::optional<std::string> topicId_;
    bool visible_ = false;

    CameraZoom zoom_;
    TorchRestore torchRestore_;

    std::shared_ptr<platform::View> gestureView_;  // owned by the view tree, as the views below
    CameraBars bars_;
    CameraHints hints_;
    CameraFocusBox focusBox_;
    CameraGestures gestures_;

    CameraEffects effects_;
    CameraClip clip_{*this, bars_, effects_, gestures_};

    CameraAppEvents appEvents_;  // last, so it goes first and no handler finds the screen half gone
};

}  // namespace tavo
