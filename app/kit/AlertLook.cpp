/*
 * Gives alert dialogs one shared look and closes the open ones when the jump notification arrives.
 * install fetches the single instance, whose constructor writes the look into AlertView's shared
 * appearance and then subscribes to the notification.
 */
#include "app/kit/AlertLook.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Singleton.h"
#include "platform/graphics/BundleImages.h"
#include "platform/ui/AlertView.h"

namespace tavo {
namespace {
// A picture whose middle stretches, keeping `leftCap` and `topCap` points at the edges
// (and the same less one pixel-point at the far edges), as stretchable pictures did.
std::shared_ptr<platform::Image> stretchable(const char* name, double leftCap, double topCap) {
    auto image = platform::imageNamed(name);
    const platform::Size size = image->size();
    // One point between the caps is left to stretch: a picture 45 points wide with a left cap of
    // 22 gets a right inset of 45 - 22 - 1 = 22. The max keeps an inset from going negative when
    // the picture is smaller than its cap.
    return image->resizable(
        {topCap, leftCap, std::max(0.0, size.height - topCap - 1), std::max(0.0, size.width - leftCap - 1)});
}

platform::TextLook greyBold(double size) {
    const platform::Color grey = platform::Color::rgb255(92, 92, 92);
    return platform::TextLook{platform::Font::boldSystemFont(size), grey, grey, {0, -1}};
}
}  // namespace

platform::AlertAppearance AlertLook::systemAlertAppearance() {
    platform::AlertAppearance look;
    look.contentInsets = {27, 35, 33, 35};
    look.backgroundImage = stretchable("custom-dialog-background", 22, 22);
    look.cancelButtonBackground = stretchable("custom-button-normal", 4, 4);
    look.cancelButtonHighlightedBackground = stretchable("custom-button-pressed", 4, 4);
    // Both kinds of button share the same pictures, so the cancel fields must be filled before
    // these lines.
    look.otherButtonBackground = look.cancelButtonBackground;
    look.otherButtonHighlightedBackground = look.cancelButtonHighlightedBackground;
    look.title = greyBold(18);
    look.message = greyBold(16);
    look.buttonTitle = greyBold(16);
    look.cancelButtonTitle = greyBold(16);
    return look;
}

// Replaces the whole shared appearance, so settings made on it earlier are lost.
void AlertLook::applySystemAlertAppearance() { platform::AlertView::appearance() = systemAlertAppearance(); }

void AlertLook::receivedRUzudadaJumpNotification() {
    for (const auto& alert : platform::AlertView::activeAlerts()) alert->dismiss();
}

std::shared_ptr<AlertLook> AlertLook::install() { return platform::sharedInstance<AlertLook>(); }

AlertLook::AlertLook() {
    applySystemAlertAppearance();
    // The handler captures nothing from the instance; jump_ is kept to hold the subscription.
    jump_ = platform::NotificationCenter::defaultCenter().addObserver(
        this, kRUzudadaJumpNotification, nullptr,
        [](const platform::Notification&) { receivedRUzudadaJumpNotification(); });
}

}  // namespace tavo
