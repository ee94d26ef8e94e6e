#pragma once
// Red dots on the tab bar that mark something new. No key ever asks for a dot today; hiding
// one remembers that it was seen.

#include <memory>
#include <string_view>

#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"

namespace tavo {

class RedPointGuideUtil {
public:
    static constexpr int kRedPointTag = 9010920;

    // A new 8 × 8 dot, tagged so that hideRedPointViewWithKey(key, view) finds it.
    static std::shared_ptr<platform::ImageView> redPoint();
    static bool shouldShowRedPointWithKey(std::string_view key);
    static void hideRedPointViewWithKey(std::string_view key);
    static void hideRedPointViewWithKey(std::string_view key, const std::shared_ptr<platform::View>& view);
};

}  // namespace tavo
