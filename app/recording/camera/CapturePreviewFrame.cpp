/*
 * Works out the preview's frame from the capture mode and the screen's bounds, then sets it
 * directly or in an animation. The animated way runs in two stages, the second started by the
 * first one's completion: the preview changes shape under a cover, then the cover fades. The
 * closures hold the views they need, so nothing is stored between calls.
 */
#include "app/recording/camera/CapturePreviewFrame.h"

#include "app/recording/camera/VQCaptureModeProtocol.h"
#include "platform/foundation/MainThread.h"
#include "platform/ui/Screen.h"

namespace tavo {

namespace {

constexpr double kTopBarHeight = 80;
constexpr double kModeSwitchSeconds = 0.4;
constexpr double kModeSwitchBlurAlpha = 0.6;  // a black translucent bar's darkness

}  // namespace

platform::Rect CapturePreviewFrame::frameFor(int captureMode) {
    const platform::Rect screen = platform::Screen::bounds();
    if (captureMode == VQCaptureModeProtocol::kLongClip) return {0, 0, screen.width(), screen.height()};
    // On a 390 by 844 screen this is a 390 by 390 square starting 80 down.
    return {0, kTopBarHeight, screen.width(), screen.width()};
}

void CapturePreviewFrame::apply(int captureMode, const std::shared_ptr<platform::View>& preview, platform::View& screen,
                                const platform::View* above, bool animated) {
    TAVO_ASSERT_MAIN_THREAD();
    const platform::Rect frame = frameFor(captureMode);
    if (!animated) {
        preview->setFrame(frame);
        return;
    }
    // A clear cover holding a translucent black bar (a blur) hides the picture's jump while
    // the preview takes its new shape.
    auto cover = platform::make<platform::View>(screen.bounds());
    cover->setClipsToBounds(true);
    // The cover takes no touches, so it does not block the screen during the switch.
    cover->setUserInteractionEnabled(false);
    cover->setBackgroundColor(platform::Color::clear());
    auto blur = platform::make<platform::View>(cover->bounds());
    blur->setBackgroundColor(platform::Color::rgb(0, 0, 0, kModeSwitchBlurAlpha));
    cover->addSubview(blur);
    screen.insertSubviewBelow(cover, above);
    platform::View::animate(
        kModeSwitchSeconds, [preview, frame] { preview->setFrame(frame); },
        [cover](bool) {
            // Started only once the 0.4 second move is over, so the cover stays dark throughout
            // it. It then grows and fades for 0.1 seconds and leaves the view tree, without which
            // a clear view would pile up at each switch.
            platform::View::animate(
                0.1,
                [cover] {
                    cover->setAlpha(0);
                    cover->setTransform(platform::AffineTransform::scale(1.2, 1.2));
                },
                [cover](bool) { cover->removeFromSuperview(); });
        });
}

}  // namespace tavo
