#pragma once
// Pictures of the bundle, looked up by the names the screens use ("loading_pull_down.png",
// "icon_up") in resources/images/. A name without an extension tries .png and then .jpg;
// the "@2x" file wins over the plain one. A picture the bundle does not have gives a
// visible placeholder (magenta, hatched) and one log line per name, so a screen still lays
// out and the gap shows on a screenshot. Found pictures are kept for the process; their
// pixels are decoded when first drawn (Image::fromFileDecodedOnUse).

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/graphics/Image.h"

namespace platform {

class BundleImages {
public:
    // Any thread (the image loader decodes on its own queues).
    std::shared_ptr<Image> named(std::string_view name);
    // Null instead of the placeholder when the picture is missing.
    std::shared_ptr<Image> find(std::string_view name);

    static std::shared_ptr<Image> placeholder();
    static Size placeholderSize() { return {20, 20}; }

    static std::shared_ptr<BundleImages> shared();

private:
    std::shared_ptr<Image> load(std::string_view name);

    std::mutex mutex_;  // the maps are read and filled from any thread
    std::map<std::string, std::shared_ptr<Image>, std::less<>> found_;
    std::map<std::string, bool, std::less<>> missing_;
};

// Shorthand for BundleImages::shared()->named(name).
std::shared_ptr<Image> imageNamed(std::string_view name);

}  // namespace platform
