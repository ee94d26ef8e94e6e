#include "platform/services/ImageLoading.h"

#include "platform/foundation/Text.h"

namespace platform {

Error imageLoadError(ImageLoadErrorCode code, std::string message) {
    return Error{kImageLoaderErrorDomain, static_cast<std::int64_t>(code), std::move(message)};
}

bool isFetchableImageUrl(std::string_view url) {
    std::string head = lowercased(url.substr(0, 8));
    return (hasPrefix(head, "http://") && url.size() > 7) || (hasPrefix(head, "https://") && url.size() > 8);
}

}  // namespace platform
