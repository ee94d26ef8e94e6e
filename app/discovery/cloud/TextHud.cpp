/*
 * Puts a text overlay on a host view and blocks the host's touches until hide is called. The block
 * is a plain flag, not a count, so one hide ends it however many times show ran.
 */
#include "app/discovery/cloud/TextHud.h"

#include "platform/ui/ProgressOverlay.h"

namespace tavo {

using platform::ProgressOverlay;

std::shared_ptr<ProgressOverlay> TextHud::show(const std::shared_ptr<platform::View>& host, const std::string& text) {
    if (!host) return nullptr;
    ProgressOverlay::hideAllFor(*host, false);
    auto hud = ProgressOverlay::showAddedTo(host, true);
    hud->setMode(ProgressOverlay::Mode::Text);
    hud->setLabelText(text);
    hud->setMargin(kMargin);
    hud->setYOffset(kYOffset);
    hud->setRemoveFromSuperViewOnHide(true);
    hud->setUserInteractionEnabled(false);
    // Without a later hide on this same host the list stays deaf to touches.
    host->setUserInteractionEnabled(false);
    return hud;
}

void TextHud::hide(const std::shared_ptr<platform::View>& host) {
    if (!host) return;
    host->setUserInteractionEnabled(true);
    ProgressOverlay::hideAllFor(*host, true);
}

}  // namespace tavo
