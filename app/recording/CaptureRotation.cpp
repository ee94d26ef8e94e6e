#include "app/recording/CaptureRotation.h"

namespace tavo {
using platform::ImageRotation;

ImageRotation CaptureRotation::forOrientation(int orientation, bool backCamera, bool mirrored, ImageRotation current) {
    using R = ImageRotation;
    // Rows: back not mirrored, back mirrored, front not mirrored, front mirrored; columns:
    // orientations 1 to 4.
    static constexpr R kTable[4][4] = {
        {R::RotateRight, R::RotateLeft, R::None, R::Rotate180},
        {R::RotateRightFlipVertical, R::Rotate180, R::FlipVertical, R::FlipHorizontal},
        {R::RotateRight, R::RotateLeft, R::Rotate180, R::None},
        {R::RotateRightFlipVertical, R::RotateRightFlipHorizontal, R::FlipVertical, R::FlipHorizontal},
    };
    if (orientation < 1 || orientation > 4) return current;
    return kTable[(backCamera ? 0 : 2) + (mirrored ? 1 : 0)][orientation - 1];
}

}  // namespace tavo
