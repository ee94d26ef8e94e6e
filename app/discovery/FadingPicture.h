#pragma once
// A search picture from its address over a placeholder; a picture that had to be fetched
// (not found in the image cache) fades in over 1.3 s.

#include <memory>
#include <string>

#include "platform/ui/ImageView.h"

namespace tavo {

class FadingPicture {
public:
    static constexpr double kFadeDuration = 1.3;
    static constexpr const char* kFadeKey = "fade";
    static constexpr const char* kPlaceholder = "pic_list_horizontal";

    static void load(const std::shared_ptr<platform::ImageView>& view, const std::string& url);
};

}  // namespace tavo
