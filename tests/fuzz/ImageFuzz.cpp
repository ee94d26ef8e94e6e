// Picture bytes (PNG, JPEG, GIF) → the reference decoders → Image, then back through our
// writers. A picture the decoders accept stays within the size limits (a header
// announcing more is refused before decoding), has the size its header gives (what a
// picture decoded on first use is laid out by), decodes to the same pixels every time
// (no pixel left unwritten) and from the bytes it took alone, and comes back through the PNG and JPEG writers at its size.
// Decoded for a place (a fit the last bytes choose), the same bytes are accepted or refused
// alike, give the pixels the fit asks for, every time the same, and keep the whole size.

#include "platform/foundation/Log.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/PictureDecoder.h"
#include "tests/fuzz/FuzzSupport.h"

// A refused picture is logged; at thousands of inputs a second the lines would drown
// libFuzzer's own and slow it down.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::setLogLevel(platform::LogLevel::Error);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tavo::fuzz;
    using platform::Image;
    const platform::Bytes bytes(data, data + size);
    auto image = Image::decode(bytes);
    // A place of 0 to 47 pixels a side (0: that side does not count).
    const platform::PictureFit fit{size > 1 ? data[size - 1] % 48 : 0, size > 1 ? data[size - 2] % 48 : 0};
    auto reduced = Image::decode(bytes, 1, fit);
    require(bool(reduced) == bool(image), "a picture decoded for a place is accepted or refused unlike the whole");
    if (!image) return 0;
    const platform::PixelSize natural{image->pixelWidth(), image->pixelHeight()};
    require(reduced->naturalPixelSize() == natural, "a picture decoded for a place has another whole size");
    require(platform::PixelSize{reduced->pixelWidth(), reduced->pixelHeight()} == fit.decodedSize(natural),
            "a picture decoded for a place has other pixels than the fit asks for");
    auto again = Image::decode(bytes, 1, fit);
    require(again && again->premultipliedRGBA() == reduced->premultipliedRGBA(),
            "the same bytes decode for a place to other pixels");
    const int width = image->pixelWidth(), height = image->pixelHeight();
    require(width > 0 && height > 0 && width <= Image::kMaxPixelSide && height <= Image::kMaxPixelSide &&
                std::int64_t(width) * height <= Image::kMaxPixels,
            "a picture past the size limits was decoded");
    require(platform::PictureDecoder::sizeOf(bytes) == platform::PixelSize{width, height},
            "the header's size is not the decoded size");
    const auto measured = Image::decodeMeasured(bytes);
    require(measured.image && measured.image->premultipliedRGBA() == image->premultipliedRGBA(),
            "the same bytes decode to other pixels");
    // The image cache keeps only the bytes the picture took: they alone give it again.
    require(measured.length > 0 && measured.length <= bytes.size(), "the picture's length is outside the data");
    auto alone = Image::decode(platform::Bytes(bytes.begin(), bytes.begin() + std::ptrdiff_t(measured.length)));
    require(alone && alone->premultipliedRGBA() == image->premultipliedRGBA(),
            "the bytes the picture took decode to other pixels");
    auto back = Image::decode(image->pngData());
    require(back && back->pixelWidth() == width && back->pixelHeight() == height,
            "the PNG writer's picture does not read back at its size");
    auto jpeg = Image::decode(image->jpegData(0.5));
    require(jpeg && jpeg->pixelWidth() == width && jpeg->pixelHeight() == height,
            "the JPEG writer's picture does not read back at its size");
    return 0;
}
