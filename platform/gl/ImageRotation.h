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

// A region of a picture in normalised coordinates, origin top-left; the whole by default.
struct CropRegion {
    float x = 0, y = 0, width = 1, height = 1;
    bool operator==(const CropRegion&) const = default;
};

// The coordinates that draw only `region` of what `full` draws. Every rotation maps the
// output square affinely onto the texture, so the region's corners follow from the full
// frame's: t(u, v) = t00 + u (t10 - t00) + v (t01 - t00).
TextureCoordinates coordinatesOfRegion(const TextureCoordinates& full, CropRegion region);

// The full-frame strip that every stage draws.
const std::array<GLfloat, 8>& fullFrameVertices();

}  // namespace platform
