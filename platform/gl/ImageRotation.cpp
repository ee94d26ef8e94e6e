#include "platform/gl/ImageRotation.h"

namespace platform {

const TextureCoordinates& textureCoordinatesFor(ImageRotation rotation) {
    // Output point (u, v) samples the input at: none (u, v); left (1-v, u); right (v, 1-u);
    // flip vertically (u, 1-v); flip horizontally (1-u, v); right then flip vertically
    // (1-v, 1-u); right then flip horizontally (v, u); half a turn (1-u, 1-v).
    static const TextureCoordinates table[8] = {
        {0, 0, 1, 0, 0, 1, 1, 1},  // None
        {1, 0, 1, 1, 0, 0, 0, 1},  // RotateLeft
        {0, 1, 0, 0, 1, 1, 1, 0},  // RotateRight
        {0, 1, 1, 1, 0, 0, 1, 0},  // FlipVertical
        {1, 0, 0, 0, 1, 1, 0, 1},  // FlipHorizontal
        {1, 1, 1, 0, 0, 1, 0, 0},  // RotateRightFlipVertical
        {0, 0, 0, 1, 1, 0, 1, 1},  // RotateRightFlipHorizontal
        {1, 1, 0, 1, 1, 0, 0, 0},  // Rotate180
    };
    int index = static_cast<int>(rotation);
    return table[index >= 0 && index < 8 ? index : 0];
}

bool rotationSwapsWidthAndHeight(ImageRotation rotation) {
    switch (rotation) {
    case ImageRotation::RotateLeft:
    case ImageRotation::RotateRight:
    case ImageRotation::RotateRightFlipVertical:
    case ImageRotation::RotateRightFlipHorizontal: return true;
    default: return false;
    }
}

GLSize rotatedSize(GLSize size, ImageRotation rotation) {
    return rotationSwapsWidthAndHeight(rotation) ? GLSize{size.height, size.width} : size;
}

const std::array<GLfloat, 8>& fullFrameVertices() {
    static const std::array<GLfloat, 8> vertices = {-1, -1, 1, -1, -1, 1, 1, 1};
    return vertices;
}

}  // namespace platform
