// Movie bytes, as a download or a damaged file brings them → the media layer's check that a
// file is a video (its first picture decoded) → the PNG writer. The check gives the same
// answer for the same bytes every time; a picture it decodes has a size within the
// decoder's limits, its pixels within their buffer, and comes back through the PNG writer
// at its size.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/graphics/Image.h"
#include "platform/media/MovieThumbnail.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

const std::filesystem::path& fuzzHome() {
    static const auto home = std::filesystem::temp_directory_path() / ("tavo-fuzz-movie-" + std::to_string(::getpid()));
    return home;
}

// Files are read only from the app's folders: the input is written into a home of its own,
// which goes when the run ends.
std::filesystem::path movieFile() {
    static const std::filesystem::path file = [] {
        platform::paths::setHome(fuzzHome());
        std::filesystem::create_directories(platform::paths::documents());
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(fuzzHome(), ignored);
        });
        return platform::paths::documents() / "vd_fuzz.mp4";
    }();
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::setLogLevel(platform::LogLevel::Error);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tavo::fuzz;
    const auto file = movieFile();
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    auto picture = platform::MovieThumbnail::firstFrame(file.string());
    auto again = platform::MovieThumbnail::firstFrame(file.string());
    require(picture.ok() == again.ok(), "the same bytes are a video once and not once");
    if (!picture) return 0;
    const auto& frame = *picture;
    require(frame.width > 0 && frame.height > 0 && frame.width <= 16384 && frame.height <= 16384,
            "a picture of no size or past the decoder's limits");
    require(frame.stride >= frame.width * 4 && frame.buffer &&
                frame.buffer->size() >= static_cast<std::size_t>(frame.stride) * std::size_t(frame.height),
            "the pixels lie outside their buffer");
    require(again->width == frame.width && again->height == frame.height, "the same bytes decode to another size");
    auto png = platform::MovieThumbnail::encode(frame, platform::MovieThumbnail::Format::Png);
    require(png.ok(), "the PNG writer refused a decoded picture");
    using platform::Image;
    if (frame.width > Image::kMaxPixelSide || frame.height > Image::kMaxPixelSide ||
        std::int64_t(frame.width) * frame.height > Image::kMaxPixels)
        return 0;  // past what the app reads back as a picture
    auto back = Image::decode(*png);
    require(back && back->pixelWidth() == frame.width && back->pixelHeight() == frame.height,
            "the PNG writer's picture does not read back at its size");
    return 0;
}
