/*
 * Makes the tagged dot image and, when a dot is hidden, stores true under its key and takes the
 * tagged view out of its parent.
 */
#include "app/shell/RedPointGuideUtil.h"

#include "app/services/StorageTools.h"
#include "platform/graphics/BundleImages.h"

namespace tavo {

std::shared_ptr<platform::ImageView> RedPointGuideUtil::redPoint() {
    auto dot = platform::make<platform::ImageView>(platform::Rect{0, 0, 8, 8});
    dot->setImage(platform::imageNamed("homepage_point"));
    dot->setTag(kRedPointTag);
    return dot;
}

bool RedPointGuideUtil::shouldShowRedPointWithKey(std::string_view) { return false; }

void RedPointGuideUtil::hideRedPointViewWithKey(std::string_view key) {
    // StorageTools writes the settings out at once.
    StorageTools::saveValueWithKey(key, platform::Value(true));
}

void RedPointGuideUtil::hideRedPointViewWithKey(std::string_view key, const std::shared_ptr<platform::View>& view) {
    // The key is stored first, so the dot counts as seen even when there is no view to remove it
    // from.
    hideRedPointViewWithKey(key);
    if (!view) return;
    // Only a view below the given one is removed: if the lookup yields the given view itself, it
    // stays in place.
    if (auto dot = view->viewWithTag(kRedPointTag); dot && dot != view) dot->removeFromSuperview();
}

}  // namespace tavo
