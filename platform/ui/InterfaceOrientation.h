#pragma once
// Device and interface orientations as the phone numbers them, and the masks screens
// answer with from supportedInterfaceOrientations (bit 1 << orientation).

namespace platform {

enum class DeviceOrientation { Portrait = 1, PortraitUpsideDown = 2, LandscapeLeft = 3, LandscapeRight = 4 };
using InterfaceOrientation = DeviceOrientation;

enum InterfaceOrientationMask : unsigned {
    OrientationMaskPortrait = 1u << 1,
    OrientationMaskPortraitUpsideDown = 1u << 2,
    OrientationMaskLandscapeLeft = 1u << 3,
    OrientationMaskLandscapeRight = 1u << 4,
    OrientationMaskLandscape = OrientationMaskLandscapeLeft | OrientationMaskLandscapeRight,
    OrientationMaskAllButUpsideDown = OrientationMaskPortrait | OrientationMaskLandscape,
    OrientationMaskAll = OrientationMaskAllButUpsideDown | OrientationMaskPortraitUpsideDown,
};

inline unsigned orientationMask(DeviceOrientation orientation) { return 1u << unsigned(orientation); }
inline bool isLandscape(DeviceOrientation orientation) {
    return orientation == DeviceOrientation::LandscapeLeft || orientation == DeviceOrientation::LandscapeRight;
}

}  // namespace platform
