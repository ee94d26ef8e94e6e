#pragma once
// The camera's one-time hints: the short-mode guide and the help bubbles (continue a short
// clip, start a long one). Each shows once per installation, the first time its situation
// arises; a flag in the user defaults remembers that it was shown. Main thread only.

#include <memory>

#include "app/recording/camera/CamGuideView.h"
#include "app/recording/camera/CamHelpView.h"
#include "platform/ui/View.h"

namespace tavo {

class CameraHints {
public:
    static constexpr const char* kShortStartGuideKey = "LongPressStartShortCaptureGuideKey406";
    static constexpr const char* kContinueGuideKey = "LongPressContinueShortCaptureGuideKey406";
    static constexpr const char* kLongStartGuideKey = "TapStartLongCaptureGuideKey406";

    // The short-mode guide over `screen`, turned for `orientation`.
    void showCaptureModeGuide(platform::View& screen, int orientation);
    // A help bubble of `type`, remembered under `key`.
    void showHelp(platform::View& screen, int type, const char* key, int orientation);
    void dismissHelp();
    void dismissCaptureModeGuide();
    void setDirection(int orientation);

    const std::shared_ptr<CamHelpView>& helpView() const { return helpView_; }
    const std::shared_ptr<CamGuideView>& guideView() const { return guideView_; }

private:
    std::shared_ptr<CamHelpView> helpView_;  // owned by the view tree, as the guide
    std::shared_ptr<CamGuideView> guideView_;
};

}  // namespace tavo
