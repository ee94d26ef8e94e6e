/*
 * Puts a toast on the key window's first subview, and shows nothing when there is no window or
 * subview.
 */
#include "app/recording/publish/PublishToast.h"

#include "app/services/Tools.h"
#include "platform/ui/Window.h"

namespace tavo {

void PublishToast::show(std::string_view text) {
    auto window = platform::Window::keyWindow();
    if (!window || window->subviews().empty()) return;
    Tools::showToastYOffset(text, window->subviews().front(), kYOffset);
}

}  // namespace tavo
