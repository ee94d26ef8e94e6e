#pragma once
// The box that shows where the camera focuses: it appears at the point, shrinks into place
// and fades away. One box, made on first use and reused. Main thread only.

#include <memory>

#include "platform/ui/ImageView.h"

namespace tavo {

class CameraFocusBox {
public:
    static constexpr int kTag = 2000;

    void showAt(platform::View& screen, platform::Point point);

private:
    std::shared_ptr<platform::ImageView> box_;  // owned by the view tree
};

}  // namespace tavo
