/*
 * Sets or drops a bar's background picture; the title offset is the bar's height less the
 * picture's, so a picture 20 points taller gives -20.
 */
#include "app/services/NavigationBarImage.h"

#include "platform/graphics/BundleImages.h"

namespace tavo {

void NavigationBarImage::setNavigationBarWithImageKey(platform::NavigationBar& bar, std::string_view name) {
    auto image = platform::imageNamed(name);
    bar.setBackgroundImage(image);
    bar.setTitleVerticalOffset(platform::NavigationBar::kHeight - image->size().height);
}

void NavigationBarImage::clearNavigationBarImage(platform::NavigationBar& bar) { bar.setBackgroundImage(nullptr); }

}  // namespace tavo
