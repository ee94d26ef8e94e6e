/*
 * Sizes the next-up label to its text and shows or hides it from the seconds left, on each tick.
 */
#include "app/playback/PlayerNextUpLine.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/playback/PlaybackTexts.h"
#include "app/services/Video.h"
#include "platform/graphics/TextLayout.h"

namespace tavo {

using namespace platform;

void PlayerNextUpLine::follow(std::int64_t remaining, const Video* next, double playerWidth) {
    if (!label_) return;
    // At exactly 4 neither condition holds and the label stays as it was, as it does below 4
    // without a next video.
    if (remaining < 4 && next) {
        label_->setText(playback::kNextUpPrefix + next->title().value_or(""));
        Font font = Font::boldSystemFont(11);
        Size size = TextLayout::measure(label_->text(), font);
        double width = std::min(playerWidth, std::ceil(size.width) + 12);
        double height = std::ceil(size.height) + 6;
        // Right-aligned with a fixed bottom: text of 100.2 by 13.1 gives 113 by 20, which at a
        // player width of 320 sits at x 207, y 126.
        label_->setFrame({playerWidth - width, kBottom - height, width, height});
        label_->setHidden(false);
    }
    if (std::llabs(remaining) > 4) label_->setHidden(true);
}

void PlayerNextUpLine::hide() {
    if (label_) label_->setHidden(true);
}

}  // namespace tavo
