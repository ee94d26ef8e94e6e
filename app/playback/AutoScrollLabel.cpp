/*
 * Scrolls a long text by sliding two equal labels one step together and then putting them back at
 * the start of the step. scroll() measures the text and waits out the pause, runOnce() slides, and
 * its completion schedules the next runOnce(). Each pending callback carries the generation it was
 * started with, so raising the counter ends the older loop.
 */
#include "app/playback/AutoScrollLabel.h"

#include "platform/foundation/RunLoop.h"
#include "platform/graphics/TextLayout.h"

namespace tavo {

using namespace platform;

AutoScrollLabel::AutoScrollLabel(const Rect& frame) : View(frame) {
    setClipsToBounds(true);
    setUserInteractionEnabled(false);
    first_ = make<Label>();
    second_ = make<Label>();
    for (auto& label : {first_, second_}) label->setBackgroundColor(Color::clear());
}

void AutoScrollLabel::assembleSubviews() {
    addSubview(first_);
    addSubview(second_);
}

void AutoScrollLabel::setText(std::string text) {
    text_ = std::move(text);
    first_->setText(text_);
    second_->setText(text_);
    // Callbacks still waiting from the old text no longer match and stop by themselves.
    ++generation_;
    scrolling_ = false;
    setNeedsLayout();
    placeAtStart();
}

void AutoScrollLabel::setFont(const Font& font) {
    first_->setFont(font);
    second_->setFont(font);
    setNeedsLayout();
}

void AutoScrollLabel::setTextColor(const Color& color) {
    first_->setTextColor(color);
    second_->setTextColor(color);
}

double AutoScrollLabel::textWidth() const { return TextLayout::measure(text_, first_->font()).width; }

void AutoScrollLabel::layoutSubviews() {
    // A layout pass during a scroll must not throw the sliding labels back to the start.
    if (!scrolling_) placeAtStart();
}

void AutoScrollLabel::placeAtStart() {
    double width = std::max(textWidth(), bounds().width());
    double h = bounds().height();
    View::performWithoutAnimation([&] {
        first_->setFrame({0, 0, width, h});
        second_->setFrame({width + labelSpacing_, 0, width, h});
    });
    // A copy only shows while scrolling.
    second_->setHidden(true);
}

void AutoScrollLabel::scroll() {
    ++generation_;
    scrolling_ = false;
    placeAtStart();
    // A speed of 0 would make runOnce() divide by zero.
    if (textWidth() <= bounds().width() || scrollSpeed_ <= 0) return;
    scrolling_ = true;
    second_->setHidden(false);
    unsigned generation = generation_;
    RunLoop::main().after(
        pauseInterval_,
        [weak = weakFromThis<AutoScrollLabel>(), generation] {
            if (auto self = weak.lock()) self->runOnce(generation);
        },
        this);
}

void AutoScrollLabel::runOnce(unsigned generation) {
    if (generation != generation_ || !scrolling_) return;
    // Measured anew for each pass, so a font set while scrolling counts from the next one.
    double width = textWidth();
    double step = width + labelSpacing_;
    double h = bounds().height();
    double sign = direction_ == kScrollLeft ? -1 : 1;
    View::performWithoutAnimation([&] {
        first_->setFrame({0, 0, width, h});
        // Leftward, a 200-point text with a gap of 20 puts the copy at 220; the text ends at -220
        // and the copy at 0, which looks like the start, so the jump back goes unseen.
        second_->setFrame({-sign * step, 0, width, h});
    });
    View::animate(
        step / scrollSpeed_,
        [&] {
            first_->setFrame({sign * step, 0, width, h});
            second_->setFrame({0, 0, width, h});
        },
        [weak = weakFromThis<AutoScrollLabel>(), generation](bool) {
            auto self = weak.lock();
            if (!self || generation != self->generation_) return;
            RunLoop::main().after(
                self->pauseInterval_,
                [weak, generation] {
                    if (auto again = weak.lock()) again->runOnce(generation);
                },
                self.get());
        });
}

}  // namespace tavo
