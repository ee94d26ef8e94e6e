/*
 * Builds one scrolling label in the top panel and feeds it the playing video's title. Attach comes
 * first; setting a text does not start the scrolling, so scrollIfWide is called after the title is
 * set and measures that text.
 */
#include "app/playback/PlayerTitleLine.h"

#include "app/playback/AutoScrollLabel.h"
#include "app/services/Video.h"

namespace tavo {

using namespace platform;

namespace {
// Equals the label's width in attach; a title exactly 296 wide already scrolls.
constexpr double kScrollWidth = 296;
const Color kTitleColor = Color::rgb(0.667, 0.667, 0.718);
}  // namespace

void PlayerTitleLine::attach(const std::shared_ptr<View>& topPanel) {
    label_ = make<AutoScrollLabel>(Rect{13, 6, 296, 20});
    label_->setFont(Font::boldSystemFont(12));
    label_->setBackgroundColor(Color::clear());
    label_->setTextColor(kTitleColor);
    label_->setLabelSpacing(80);
    label_->setPauseInterval(1.0);
    label_->setScrollDirection(AutoScrollLabel::kScrollLeft);
    label_->setText("");
    if (topPanel) {
        topPanel->addSubview(label_);
        topPanel->bringSubviewToFront(label_.get());
    }
}

void PlayerTitleLine::showShortTitleOf(const Video* video) {
    if (!label_ || !video) return;
    if (video->v_title())
        label_->setText(*video->v_title());
    else
        showTitleOf(video);
}

void PlayerTitleLine::showTitleOf(const Video* video) {
    // A video without a title clears the line, so the previous title does not stay.
    if (label_ && video) label_->setText(video->title().value_or(""));
}

void PlayerTitleLine::scrollIfWide() {
    if (label_ && label_->textWidth() >= kScrollWidth) label_->scroll();
}

}  // namespace tavo
