/*
 * Puts a full-size picture button over the player until the settings store says it was seen.
 * Showing it does not mark it; only dismiss stores the mark, so a guide that was never dismissed
 * comes back next time.
 */
#include "app/playback/PlayerGuide.h"

#include "app/services/StorageTools.h"
#include "platform/graphics/BundleImages.h"
#include "platform/ui/Button.h"

namespace tavo {

using namespace platform;

namespace {
bool seen() { return StorageTools::valueForKey(PlayerGuide::kSeenKey).stringValue() == "yes"; }
}  // namespace

void PlayerGuide::showUnlessSeen(View& host, std::function<void()> tapped) {
    if (seen()) return;
    auto guide = make<Button>(host.frame());
    guide->setTag(kTag);
    guide->setBackgroundImage(imageNamed("guide_small"), ControlStateNormal);
    guide->setBackgroundColor(Color::black());
    guide->addTarget(
        &host, [tapped = std::move(tapped)](Control&) { tapped(); }, ControlEventTouchUpInside);
    host.addSubview(guide);
}

void PlayerGuide::dismiss(View& host) {
    if (seen()) return;
    StorageTools::saveValueWithKey(kSeenKey, Value("yes"));
    // The button is kept in no field, so it is found again by its tag.
    if (auto guide = host.viewWithTag(kTag)) guide->removeFromSuperview();
}

}  // namespace tavo
