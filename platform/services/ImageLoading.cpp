/*
 * Builds the loader's errors, filters addresses by scheme, and turns a place's size in points into
 * the pixels a decoding needs.
 */
#include "platform/services/ImageLoading.h"

#include "platform/foundation/Text.h"
#include "platform/ui/Screen.h"

namespace platform {

Error imageLoadError(ImageLoadErrorCode code, std::string message) {
    return Error{kImageLoaderErrorDomain, static_cast<std::int64_t>(code), std::move(message)};
}

bool isFetchableImageUrl(std::string_view url) {
    std::string head = lowercased(url.substr(0, 8));
    return (hasPrefix(head, "http://") && url.size() > 7) || (hasPrefix(head, "https://") && url.size() > 8);
}

PictureFit screenPictureFit() {
    const Rect screen = Screen::bounds();
    return PictureFit::ofPoints(screen.width(), screen.height(), Screen::scale());
}

PictureFit pictureFitForPlace(Size points) {
    // Negated so that a NaN side falls back to the screen too.
    if (!(points.width > 0 && points.height > 0)) return screenPictureFit();
    return PictureFit::ofPoints(points.width, points.height, Screen::scale());
}

}  // namespace platform
