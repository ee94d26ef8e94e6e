/*
 * Shows a short message by setting up a progress overlay as text only and scheduling its hiding.
 */
#include "platform/ui/Toast.h"

#include "platform/ui/Window.h"

namespace platform {

std::shared_ptr<ProgressOverlay> Toast::show(const std::string& text, const std::shared_ptr<View>& view,
                                             ToastOptions options) {
    if (!view || text.empty()) return nullptr;
    auto overlay = ProgressOverlay::showAddedTo(view, true);
    overlay->setMode(ProgressOverlay::Mode::Text);
    overlay->setLabelText(text);
    overlay->setMargin(10);
    overlay->setYOffset(options.yOffset);
    overlay->setUserInteractionEnabled(options.catchesTouches);
    overlay->setRemoveFromSuperViewOnHide(true);
    // With a duration of 0 or less nothing is scheduled, and the caller hides the returned
    // overlay.
    if (options.duration > 0) overlay->hide(true, options.duration);
    return overlay;
}

std::shared_ptr<ProgressOverlay> Toast::showInKeyWindow(const std::string& text, ToastOptions options) {
    // Without a key window, show() gets a null view and returns null.
    return show(text, Window::keyWindow(), options);
}

}  // namespace platform
