/*
 * Shows a hint only when its key has no value in the user defaults, and writes the key as soon as
 * the view is up. There is at most one help bubble and one guide at a time. A new guide clears the
 * bubble, but a new bubble leaves the guide alone.
 */
#include "app/recording/camera/CameraHints.h"

#include "platform/foundation/MainThread.h"
#include "platform/foundation/UserDefaults.h"

namespace tavo {

namespace {

bool shown(const char* key) { return !platform::UserDefaults::standard()->object(key).isNilOrNull(); }

// A setting that cannot be written keeps its value for this run; the log says why.
void remember(const char* key) { static_cast<void>(platform::UserDefaults::standard()->set(key, true)); }

}  // namespace

void CameraHints::showCaptureModeGuide(platform::View& screen, int orientation) {
    TAVO_ASSERT_MAIN_THREAD();
    if (shown(kShortStartGuideKey)) return;
    // Comes after the check, so a guide that was already seen does not take away the current
    // bubble.
    dismissHelp();
    guideView_ = platform::make<CamGuideView>(platform::Point{});
    guideView_->setUserInteractionEnabled(false);
    screen.addSubview(guideView_);
    guideView_->setDirection(orientation);
    remember(kShortStartGuideKey);
}

void CameraHints::showHelp(platform::View& screen, int type, const char* key, int orientation) {
    TAVO_ASSERT_MAIN_THREAD();
    if (shown(key)) return;
    // Removed before the pointer is replaced; otherwise the old bubble would stay on screen with
    // nothing left here to dismiss it.
    dismissHelp();
    helpView_ = platform::make<CamHelpView>();
    // Touches pass through to the views beneath.
    helpView_->setUserInteractionEnabled(false);
    helpView_->setType(type);
    screen.addSubview(helpView_);
    helpView_->setDirection(orientation);
    remember(key);
}

void CameraHints::dismissHelp() {
    TAVO_ASSERT_MAIN_THREAD();
    if (helpView_) helpView_->removeFromSuperview();
    helpView_.reset();
}

void CameraHints::dismissCaptureModeGuide() {
    TAVO_ASSERT_MAIN_THREAD();
    if (guideView_) guideView_->removeFromSuperview();
    guideView_.reset();
}

void CameraHints::setDirection(int orientation) {
    if (helpView_) helpView_->setDirection(orientation);
    if (guideView_) guideView_->setDirection(orientation);
}

}  // namespace tavo
