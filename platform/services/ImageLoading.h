#pragma once
// Shared vocabulary of the remote-image loader: where a picture came from, how a load
// failed, which addresses are fetched at all, and how many of a picture's pixels a place
// on the screen needs.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Error.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/PictureFit.h"

namespace platform {

enum class ImageCacheType {
    None,    // fetched from the network just now
    Memory,  // the memory cache held the decoded picture
    Disk,    // read and decoded from the disk cache
};

inline constexpr const char* kImageLoaderErrorDomain = "ImageLoader";

// Codes of the "ImageLoader" error domain.
enum class ImageLoadErrorCode : std::int64_t {
    UnsupportedUrl = 1,  // empty, or neither http nor https
    Network = 2,         // refused, dropped, timed out (the message says which)
    BadStatus = 3,       // an answer other than 2xx
    NotAnImage = 4,      // the body does not decode (an HTML page, a truncated file)
};

Error imageLoadError(ImageLoadErrorCode code, std::string message);

// What a finished load hands its requester (main thread). A cancelled load hands nothing.
struct ImageLoadResult {
    std::shared_ptr<Image> image;  // null on failure
    std::optional<Error> error;    // set on failure
    ImageCacheType cacheType = ImageCacheType::None;
    std::string url;
};

using ImageLoadCompletion = std::function<void(const ImageLoadResult&)>;

// Names one running load so its requester can cancel it; 0 is no load.
using ImageLoadId = std::uint64_t;

// Only http and https addresses are ever looked up or fetched (scheme case ignored).
bool isFetchableImageUrl(std::string_view url);

// The pixels of the whole screen: no picture is drawn larger, so a picture loaded for no
// place of its own (the launch picture, a prefetch) is decoded to them at most.
PictureFit screenPictureFit();
// The pixels a place of `points` needs on this screen; the screen's for a place not laid
// out yet.
PictureFit pictureFitForPlace(Size points);

}  // namespace platform
