/*
 * Replays one reused view's animation at each new focus point, and separately turns a screen point
 * into the fractions of the frame that the camera takes.
 */
#include "app/recording/camera/CameraFocusBox.h"

#include "platform/foundation/MainThread.h"
#include "platform/graphics/BundleImages.h"

namespace tavo {

void CameraFocusBox::showAt(platform::View& screen, platform::Point point) {
    TAVO_ASSERT_MAIN_THREAD();
    if (!box_) {
        box_ = platform::make<platform::ImageView>(platform::Rect{0, 0, 160, 160});
        box_->setImage(platform::imageNamed("shooting_focus"));
        box_->setTag(kTag);
        box_->setUserInteractionEnabled(false);
        screen.addSubview(box_);
    }
    auto box = box_;
    box->setAlpha(0);
    // The last run left the box scaled to 0.4, and a frame is only dependable under the identity
    // transform, so the transform is reset first.
    box->setTransform(platform::AffineTransform::identity());
    box->setFrame({0, 0, 160, 160});
    box->setCenter(point);
    platform::View::animate(
        0.2,
        [box] {
            box->setTransform(platform::AffineTransform::scale(0.4, 0.4));
            box->setAlpha(0.9);
        },
        [box](bool done) {
            // An animation that did not finish starts no fade.
            if (!done) return;
            platform::View::animate(
                1.0, [box] { box->setAlpha(1.0); }, [box](bool) { box->setAlpha(0); });
        });
}

platform::PointOfInterest CameraFocusBox::cameraPoint(platform::Point point, platform::Size size, bool frontCamera) {
    const double x = frontCamera ? size.width - point.x : point.x;
    // On a 400 by 800 preview, (100, 200) gives (0.25, 0.75) for the back camera; the front one
    // mirrors x to 300 and gives (0.25, 0.25). Neither side of `size` may be zero.
    return {point.y / size.height, 1 - x / size.width};
}

}  // namespace tavo
