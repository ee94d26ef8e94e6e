#pragma once
// How a stage turns its input: the codes 0 to 7 the capture source and the writer use.

#include <GLES2/gl2.h>

#include <array>

#include "platform/gl/Framebuffer.h"

namespace platform {

enum class ImageRotation {
    None = 0,
    RotateLeft = 1,
    RotateRight = 2,
    FlipVertical = 3,
    FlipHorizontal = 4,
    RotateRightFlipVertical = 5,
    RotateRightFlipHorizontal = 6,
    Rotate180 = 7,
};

// The texture coordinates for the four vertices of a full-frame strip (bottom-left,
// bottom-right, top-left, top-right in GL; row 0 of a picture is at the bottom).
using TextureCoordinates = std::array<GLfloat, 8>;

const TextureCoordinates& textureCoordinatesFor(ImageRotation rotation);
bool rotationSwapsWidthAndHeight(ImageRotation rotation);
// The size a picture of `size` has once turned by `rotation`.
GLSize rotatedSize(GLSize size, ImageRotation rotation);

// The full-frame strip that every stage draws.
const std::array<GLfloat, 8>& fullFrameVertices();

}  // namespace platform
