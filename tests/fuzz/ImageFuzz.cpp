// Picture bytes (PNG, JPEG, GIF) → Image → PNG → Image: a picture the decoder accepts stays
// within the size limits (a header announcing more is refused before decoding), and comes
// back through the PNG writer at the same size.

#include "platform/graphics/Image.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tavo::fuzz;
    using platform::Image;
    auto image = Image::decode(platform::Bytes(data, data + size));
    if (!image) return 0;
    const int width = image->pixelWidth(), height = image->pixelHeight();
    require(width > 0 && height > 0 && width <= Image::kMaxPixelSide && height <= Image::kMaxPixelSide &&
                std::int64_t(width) * height <= Image::kMaxPixels,
            "a picture past the size limits was decoded");
    auto back = Image::decode(image->pngData());
    require(back && back->pixelWidth() == width && back->pixelHeight() == height,
            "the PNG writer's picture does not read back at its size");
    return 0;
}
