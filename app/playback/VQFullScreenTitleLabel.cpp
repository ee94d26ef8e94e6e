/*
 * Scrolls one line of text by moving two labels that carry the same string, the second following
 * the first at a fixed gap. Changes of text, font or direction go through restart, which begins a
 * new pass and decides whether a timer is needed. The timer calls tick, tick moves offset_, and
 * layoutSubviews turns offset_ into the two frames. The presence of timer_ is itself the scrolling
 * state that layout reads.
 */
#include "app/playback/VQFullScreenTitleLabel.h"

#include "platform/foundation/Clock.h"
#include "platform/graphics/TextLayout.h"

namespace tavo {
namespace {
constexpr double kFrame = 1.0 / 30;
}  // namespace

// The labels reach past the bounds while they scroll, so the view has to clip them.
VQFullScreenTitleLabel::VQFullScreenTitleLabel(const platform::Rect& frame) : View(frame) {
    setClipsToBounds(true);
    setUserInteractionEnabled(false);
}

VQFullScreenTitleLabel::~VQFullScreenTitleLabel() {
    if (timer_) timer_->invalidate();
}

void VQFullScreenTitleLabel::assembleSubviews() {
    first_ = platform::make<platform::Label>();
    second_ = platform::make<platform::Label>();
    for (auto& label : {first_, second_}) {
        label->setBackgroundColor(platform::Color::clear());
        label->setFont(font_);
        label->setTextColor(color_);
        addSubview(label);
    }
}

// An unchanged text returns early, so setting the same title again does not interrupt the pass
// under way.
void VQFullScreenTitleLabel::setText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    restart();
}

void VQFullScreenTitleLabel::setFont(const platform::Font& font) {
    font_ = font;
    restart();
}

void VQFullScreenTitleLabel::setTextColor(const platform::Color& color) {
    color_ = color;
    assembleIfNeeded();
    first_->setTextColor(color);
    second_->setTextColor(color);
}

void VQFullScreenTitleLabel::setLabelSpacing(double gap) {
    labelSpacing_ = gap;
    setNeedsLayout();
}

void VQFullScreenTitleLabel::setScrollDirection(int direction) {
    scrollDirection_ = direction;
    restart();
}

double VQFullScreenTitleLabel::textWidth() const {
    return text_.empty() ? 0 : platform::TextLayout::measure(text_, font_).width;
}

void VQFullScreenTitleLabel::restart() {
    assembleIfNeeded();
    for (auto& label : {first_, second_}) {
        label->setText(text_);
        label->setFont(font_);
    }
    offset_ = 0;
    if (timer_) timer_->invalidate();
    timer_.reset();
    // A view without a width yet gets no timer, since any text would count as too wide for it.
    if (scrollDirection_ == 1 && textWidth() > bounds().width() && bounds().width() > 0) {
        pausedUntil_ = platform::Clock::current().monotonic() + pauseInterval_;
        timer_ = platform::RunLoop::main().scheduleTimer(
            kFrame, true, [weak = weakFromThis<VQFullScreenTitleLabel>()](platform::Timer&) {
                if (auto self = weak.lock()) self->tick();
            });
    }
    setNeedsLayout();
}

void VQFullScreenTitleLabel::tick() {
    const double now = platform::Clock::current().monotonic();
    if (now < pausedUntil_) return;
    offset_ += kSpeed * kFrame;
    // One tick moves 30 × 1/30 = 1 point. With a text of 400 points and a gap of 80 the pass ends
    // at 480, where the second copy stands at -480 + 400 + 80 = 0. Resetting to 0 puts the first
    // copy in that very place, so no jump shows.
    if (offset_ >= textWidth() + labelSpacing_) {
        offset_ = 0;
        pausedUntil_ = now + pauseInterval_;
    }
    setNeedsLayout();
}

void VQFullScreenTitleLabel::layoutSubviews() {
    assembleIfNeeded();
    const double height = bounds().height();
    const double width = textWidth();
    if (!isScrolling()) {
        // A title that fits stands still and alone.
        first_->setFrame({0, 0, bounds().width(), height});
        second_->setHidden(true);
        return;
    }
    first_->setFrame({-offset_, 0, width, height});
    second_->setFrame({-offset_ + width + labelSpacing_, 0, width, height});
    second_->setHidden(false);
}

}  // namespace tavo
