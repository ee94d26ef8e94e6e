#pragma once
// How the camera's landscape frames are turned to leave the way up the phone is held, for
// the side in use and its mirror flag.

#include "platform/gl/ImageRotation.h"

namespace tavo {

class CaptureRotation {
public:
    // `orientation` is an interface orientation (1 portrait, 2 upside down, 3 landscape right,
    // 4 landscape left); any other leaves `current` as it is.
    static platform::ImageRotation forOrientation(int orientation, bool backCamera, bool mirrored,
                                                  platform::ImageRotation current);
};

}  // namespace tavo
