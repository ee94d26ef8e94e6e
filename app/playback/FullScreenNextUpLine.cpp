/*
 * Each call to follow() decides afresh whether the line shows, then fits it to its text and sets
 * it against the right edge.
 */
#include "app/playback/FullScreenNextUpLine.h"

#include <algorithm>
#include <string>

#include "app/playback/PlaybackTexts.h"
#include "app/playback/VQFullScreenMetrics.h"
#include "app/services/Video.h"
#include "platform/graphics/TextLayout.h"

namespace tavo {

using namespace platform;

void FullScreenNextUpLine::follow(double position, std::int64_t durationMillis, const Video* next) {
    // The division drops the part second: 90500 ms gives 90 - 3, so the line shows once the
    // position passes 87.
    if (!(durationMillis / 1000 - 3 < position) || !next) {
        hide();
        return;
    }
    label_->setHidden(false);
    const std::string text = playback::kNextUpPrefix + next->title().value_or("");
    const auto font = Font::boldSystemFont(12);
    label_->setFont(font);
    label_->setText(text);
    // A 400-point text gets a line of 320.
    const double width = std::min(TextLayout::measure(text, font, 450).width, 320.0);
    auto frame = label_->frame();
    label_->setFrame({fullscreen::landscapeWidth() - width, frame.y(), width, frame.height()});
}

}  // namespace tavo
