/*
 * Shows a box with a spinner and two texts over a view, and fades the whole overlay by its alpha.
 * Setters store a value and ask for a layout; layoutSubviews() measures the texts, computes the
 * box and places the subviews, and draw() only paints that box. show() and both forms of hide()
 * share the timer and the showing flag, so the latest call wins over a delayed hide or a fade
 * still running. Hiding ends in finishHiding(), which hides the view, removes it if asked and then
 * runs the completion.
 */
#include "platform/ui/ProgressOverlay.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/ActivityIndicatorView.h"

namespace platform {
namespace {
const Color kBox = Color::black().withAlpha(0.8);
constexpr double kCorner = 10;
constexpr double kSpinner = 37;     // the spinner's side
constexpr double kSpacing = 4;      // between the parts of the box
constexpr double kMinimumSide = 0;  // a text-only box is as small as its text
constexpr double kTextInset = 20;   // the box keeps this far from the view's edges
}  // namespace

ProgressOverlay::ProgressOverlay() : ProgressOverlay(Rect{}) {}
ProgressOverlay::ProgressOverlay(const Rect& frame) : View(frame) {
    setBackgroundColor(Color::clear());
    setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    // Starts transparent, so that the first animated show() has something to fade from.
    setAlpha(0);
}
ProgressOverlay::~ProgressOverlay() {
    // The timer holds the overlay only weakly, but would otherwise stay scheduled with nothing
    // left to hide.
    if (hideTimer_) hideTimer_->invalidate();
}

void ProgressOverlay::assembleSubviews() {
    label_ = make<Label>();
    label_->setFont(Font::boldSystemFont(16));
    label_->setTextColor(Color::whiteColor());
    label_->setTextAlignment(TextAlignment::Center);
    label_->setNumberOfLines(0);
    label_->setLineBreakMode(LineBreakMode::WordWrap);
    addSubview(label_);
    details_ = make<Label>();
    details_->setFont(Font::boldSystemFont(12));
    details_->setTextColor(Color::whiteColor());
    details_->setTextAlignment(TextAlignment::Center);
    details_->setNumberOfLines(0);
    addSubview(details_);
    spinner_ = make<ActivityIndicatorView>(ActivityIndicatorViewStyle::WhiteLarge);
    spinner_->startAnimating();
    addSubview(spinner_);
}

std::shared_ptr<ProgressOverlay> ProgressOverlay::showAddedTo(const std::shared_ptr<View>& view, bool animated) {
    auto overlay = make<ProgressOverlay>(view->bounds());
    view->addSubview(overlay);
    overlay->show(animated);
    return overlay;
}

std::shared_ptr<ProgressOverlay> ProgressOverlay::forView(const View& view) {
    const auto& subs = view.subviews();
    // Searches from the back, as the subview added last is the newest overlay.
    for (auto it = subs.rbegin(); it != subs.rend(); ++it)
        if (auto overlay = std::dynamic_pointer_cast<ProgressOverlay>(*it)) return overlay;
    return nullptr;
}

bool ProgressOverlay::hideFor(const View& view, bool animated) {
    auto overlay = forView(view);
    if (!overlay) return false;
    overlay->setRemoveFromSuperViewOnHide(true);
    overlay->hide(animated);
    return true;
}

int ProgressOverlay::hideAllFor(const View& view, bool animated) {
    int count = 0;
    // Goes through a copy of the list, because hiding without animation removes the overlay from
    // the view during the loop.
    for (auto& sub : std::vector(view.subviews()))
        if (auto overlay = std::dynamic_pointer_cast<ProgressOverlay>(sub)) {
            overlay->setRemoveFromSuperViewOnHide(true);
            overlay->hide(animated);
            ++count;
        }
    return count;
}

void ProgressOverlay::setMode(Mode mode) {
    mode_ = mode;
    setNeedsLayout();
}

void ProgressOverlay::setLabelText(std::string text) {
    text_ = std::move(text);
    // The labels exist only after assembleSubviews() has run, and a text may be set before the
    // first layout.
    assembleIfNeeded();
    label_->setText(text_);
    setNeedsLayout();
}

void ProgressOverlay::setDetailsText(std::string text) {
    assembleIfNeeded();
    details_->setText(std::move(text));
    setNeedsLayout();
}

void ProgressOverlay::setMargin(double margin) {
    margin_ = margin;
    setNeedsLayout();
}

void ProgressOverlay::setYOffset(double offset) {
    yOffset_ = offset;
    setNeedsLayout();
}

void ProgressOverlay::show(bool animated) {
    // A delayed hide asked for earlier must not close an overlay that is shown again.
    if (hideTimer_) hideTimer_->invalidate();
    hideTimer_.reset();
    showing_ = true;
    setHidden(false);
    if (animated)
        View::animate(kFadeDuration, [this] { setAlpha(1); });
    else
        View::performWithoutAnimation([this] { setAlpha(1); });
}

void ProgressOverlay::hide(bool animated, double afterDelay) {
    // Only one delayed hide is pending at a time; a new one replaces the old, whichever would have
    // fired first.
    if (hideTimer_) hideTimer_->invalidate();
    hideTimer_ = RunLoop::main().after(
        afterDelay,
        [weak = weakFromThis<ProgressOverlay>(), animated] {
            if (auto self = weak.lock()) self->hide(animated);
        },
        this);
}

void ProgressOverlay::hide(bool animated) {
    if (hideTimer_) hideTimer_->invalidate();
    hideTimer_.reset();
    // A second hide() during the fade stops here, so the completion is not run early or twice.
    if (!showing_) return;
    showing_ = false;
    if (!animated) {
        View::performWithoutAnimation([this] { setAlpha(0); });
        finishHiding();
        return;
    }
    View::animate(
        kFadeDuration, [this] { setAlpha(0); },
        [weak = weakFromThis<ProgressOverlay>()](bool) {
            // show() may have been called during the fade; the flag is then true again and the
            // overlay stays.
            if (auto self = weak.lock(); self && !self->showing_) self->finishHiding();
        });
}

void ProgressOverlay::finishHiding() {
    // Leaving the superview may drop the last reference, and the completion is still needed after
    // that.
    auto keep = sharedFromThis<ProgressOverlay>();
    setHidden(true);
    if (removeOnHide_) removeFromSuperview();
    // Moved out before the call, so it runs for this hide only and the handler may set another
    // one.
    if (auto done = std::move(completion_)) done();
}

void ProgressOverlay::layoutSubviews() {
    assembleIfNeeded();
    // Texts wrap within what the insets and margins leave: 320 - 40 - 40 = 240 in a view 320 wide
    // with a margin of 20. A very narrow view gives 0, not a negative width.
    double maxText = std::max(0.0, bounds().width() - 2 * kTextInset - 2 * margin_);
    Size text = label_->text().empty() ? Size{} : label_->sizeThatFits({maxText, 0});
    Size more = details_->text().empty() ? Size{} : details_->sizeThatFits({maxText, 0});
    bool spin = mode_ == Mode::Indeterminate;
    spinner_->setHidden(!spin);
    double contentWidth = std::max({text.width, more.width, spin ? kSpinner : 0.0});
    double contentHeight = (spin ? kSpinner : 0) + text.height + more.height;
    int parts = (spin ? 1 : 0) + (text.height > 0) + (more.height > 0);
    // Spacing goes only between parts that are present, so a lone text gets none.
    contentHeight += std::max(0, parts - 1) * kSpacing;
    double side = std::max(contentWidth, contentHeight);
    // With a spinner the box is square, its side the larger of content width and height; in text
    // mode it fits the text. In a 320 x 480 view, a spinner over a 100 x 20 text has content 100
    // wide and 37 + 20 + 4 = 61 high. With margins of 20 the box is 140 x 140 at (90, 170);
    // without the spinner it would be 140 x 60.
    double w = std::ceil(mode_ == Mode::Indeterminate ? std::max(side, kMinimumSide) : contentWidth) + 2 * margin_;
    double h = std::ceil(mode_ == Mode::Indeterminate ? std::max(contentHeight, w - 2 * margin_) : contentHeight) +
               2 * margin_;
    box_ = {std::round((bounds().width() - w) / 2), std::round((bounds().height() - h) / 2 + yOffset_), w, h};
    // Centres the content in the box, which may be taller than it: 170 + (140 - 61) / 2 = 209.5 in
    // the example above.
    double y = box_.y() + (h - contentHeight) / 2;
    if (spin) {
        spinner_->setFrame({box_.x() + (w - kSpinner) / 2, y, kSpinner, kSpinner});
        y += kSpinner + kSpacing;
    }
    label_->setFrame({box_.x() + margin_, y, w - 2 * margin_, std::ceil(text.height)});
    y += text.height + (text.height > 0 ? kSpacing : 0);
    details_->setFrame({box_.x() + margin_, y, w - 2 * margin_, std::ceil(more.height)});
    // The box is painted in draw(), not held by a subview, so a new place needs a redraw.
    setNeedsDisplay();
}

void ProgressOverlay::draw(GraphicsContext& context, const Rect& rect) {
    if (box_.width() <= 0) return;
    context.addRoundedRect(box_, kCorner);
    context.setColor(kBox);
    cairo_fill(context.cairo());
}

}  // namespace platform
