#pragma once
// A list picture from an address over its placeholder: one that came from the network
// rather than the image cache fades in (a "fade" transition), so a tile that scrolls into
// view and gets its picture late does not flash it in; one already seen shows at once.
// Main thread.

#include <memory>
#include <string>

#include "platform/graphics/Image.h"
#include "platform/ui/ImageView.h"

namespace tavo {

class FadeInPicture {
public:
    static constexpr const char* kKey = "fade";

    static void setImageWithURL(const std::shared_ptr<platform::ImageView>& view, const std::string& url,
                                std::shared_ptr<platform::Image> placeholder, double duration);
};

}  // namespace tavo
