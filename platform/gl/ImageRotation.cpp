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

TextureCoordinates coordinatesOfRegion(const TextureCoordinates& full, CropRegion region) {
    if (region == CropRegion{}) return full;
    auto at = [&](float u, float v, int axis) {
        return full[axis] + u * (full[2 + axis] - full[axis]) + v * (full[4 + axis] - full[axis]);
    };
    float u0 = region.x, u1 = region.x + region.width, v0 = region.y, v1 = region.y + region.height;
    return {at(u0, v0, 0), at(u0, v0, 1), at(u1, v0, 0), at(u1, v0, 1),
            at(u0, v1, 0), at(u0, v1, 1), at(u1, v1, 0), at(u1, v1, 1)};
}

const std::array<GLfloat, 8>& fullFrameVertices() {
    static const std::array<GLfloat, 8> vertices = {-1, -1, 1, -1, -1, 1, 1, 1};
    return vertices;
}

}  // namespace platform
