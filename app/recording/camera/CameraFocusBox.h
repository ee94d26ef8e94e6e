#pragma once
// The box that shows where the camera focuses: it appears at the point, shrinks into place
// and fades away. One box, made on first use and reused. Main thread only.

#include <memory>

#include "platform/media/CaptureDevice.h"
#include "platform/ui/ImageView.h"

namespace tavo {

class CameraFocusBox {
public:
    static constexpr int kTag = 2000;

    void showAt(platform::View& screen, platform::Point point);
    // The camera's point of interest under `point` of a full-screen preview of `size`: the
    // sensor lies on its side, and the front camera's picture is mirrored.
    static platform::PointOfInterest cameraPoint(platform::Point point, platform::Size size, bool frontCamera);

private:
    std::shared_ptr<platform::ImageView> box_;  // owned by the view tree
};

}  // namespace tavo
