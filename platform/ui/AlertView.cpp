/*
 * Runs the alert dialogs through a shared queue: the front one shows and the rest wait. show()
 * appends an alert and presents it if it is at the front, while dismissing erases it and, once its
 * overlay window has closed, presents the new front. Presenting builds the buttons from the
 * entries and the shared look, measures the card, centres it in a new window and then places the
 * parts. applyAppearance() therefore has to run before layoutContent(), which reaches the button
 * views by entry index. Those indices are positions in adding order; displayOrder() turns them
 * into places on the card.
 */
#include "platform/ui/AlertView.h"

#include <algorithm>

#include "platform/ui/OverlayWindow.h"

namespace platform {
namespace {
const Color kAlertHairline = Color::white(0.8);
const Color kPressed = Color::white(0.9);
constexpr double kCardRadius = 10;
constexpr double kGap = 8;  // between title and message, message and buttons

// Owns its alerts, so a waiting dialog stays alive even when the caller has let go of it.
struct Queue {
    std::vector<std::shared_ptr<AlertView>> alerts;  // the first one shows
};
Queue& queue() {
    static Queue q;  // main thread only
    return q;
}

void applyLook(Label& label, const TextLook& look) {
    label.setFont(look.font);
    label.setTextColor(look.color);
    label.setShadowColor(look.shadowColor);
    label.setShadowOffset(look.shadowOffset);
}
}  // namespace

AlertView::AlertView() = default;
AlertView::AlertView(std::string title, std::string message) : title_(std::move(title)), message_(std::move(message)) {}
AlertView::~AlertView() = default;

AlertAppearance& AlertView::appearance() {
    static AlertAppearance look;  // main thread only
    return look;
}

// Returns a copy, so a caller can dismiss alerts while looping over the result.
std::vector<std::shared_ptr<AlertView>> AlertView::activeAlerts() { return queue().alerts; }

void AlertView::assembleSubviews() {
    titleLabel_ = make<Label>();
    titleLabel_->setTextAlignment(TextAlignment::Center);
    titleLabel_->setNumberOfLines(0);
    titleLabel_->setLineBreakMode(LineBreakMode::WordWrap);
    addSubview(titleLabel_);
    messageLabel_ = make<Label>();
    messageLabel_->setTextAlignment(TextAlignment::Center);
    messageLabel_->setNumberOfLines(0);
    messageLabel_->setLineBreakMode(LineBreakMode::WordWrap);
    addSubview(messageLabel_);
}

void AlertView::setTitle(std::string title) {
    title_ = std::move(title);
    setNeedsLayout();
}

void AlertView::setMessage(std::string message) {
    message_ = std::move(message);
    setNeedsLayout();
}

// A second call replaces the cancel entry in place, so indices already handed out for other
// buttons still hold.
int AlertView::setCancelButtonTitle(std::string title, Block block) {
    if (cancelIndex_ >= 0) {
        buttons_[cancelIndex_] = {std::move(title), std::move(block), true};
        return cancelIndex_;
    }
    buttons_.push_back({std::move(title), std::move(block), true});
    cancelIndex_ = int(buttons_.size()) - 1;
    return cancelIndex_;
}

int AlertView::addButtonWithTitle(std::string title, Block block) {
    buttons_.push_back({std::move(title), std::move(block), false});
    return int(buttons_.size()) - 1;
}

std::string AlertView::buttonTitleAtIndex(int index) const {
    return index >= 0 && index < int(buttons_.size()) ? buttons_[index].title : std::string();
}

// The alert must be owned by a shared_ptr. Showing one that already shows or waits does nothing,
// so an alert is in the queue at most once.
void AlertView::show() {
    auto self = sharedFromThis<AlertView>();
    auto& alerts = queue().alerts;
    if (std::find(alerts.begin(), alerts.end(), self) != alerts.end()) return;
    alerts.push_back(self);
    if (alerts.front() == self) present();
}

// Gives entry indices in screen order. With the cancel button at index 0, two buttons give {0, 1}
// and three give {1, 2, 0}. Without a cancel button, adding order is kept.
std::vector<int> AlertView::displayOrder() const {
    std::vector<int> order;
    for (int i = 0; i < int(buttons_.size()); ++i)
        if (i != cancelIndex_) order.push_back(i);
    // Side by side the cancel button comes first (left); stacked it comes last.
    if (cancelIndex_ >= 0) {
        if (buttons_.size() == 2)
            order.insert(order.begin(), cancelIndex_);
        else
            order.push_back(cancelIndex_);
    }
    return order;
}

// Text that fits on one line comes back unchanged. Otherwise "A?   (b)" becomes "A?\n(b)", while
// the single blank in "A b" stays. Only the ASCII space counts as a blank; its byte never occurs
// inside a multi-byte UTF-8 character, so copying byte by byte keeps such characters whole.
std::string AlertView::shownMessage(const std::string& message, double oneLineWidth, double width) {
    if (oneLineWidth <= width) return message;
    std::string shown;
    for (std::size_t i = 0; i < message.size();) {
        std::size_t blanks = 0;
        while (i + blanks < message.size() && message[i + blanks] == ' ') ++blanks;
        if (blanks >= 2) {
            shown += '\n';
            i += blanks;
        } else if (blanks == 1) {
            shown += ' ';
            ++i;
        } else {
            shown += message[i++];
        }
    }
    return shown;
}

void AlertView::applyAppearance() {
    assembleIfNeeded();
    const auto& look = appearance();
    applyLook(*titleLabel_, look.title);
    applyLook(*messageLabel_, look.message);
    titleLabel_->setText(title_);
    // The unbroken message goes in first because its one-line width has to be measured from the
    // label; the second setText() then puts in the text with its line breaks.
    messageLabel_->setText(message_);
    const auto& insets = look.contentInsets;
    messageLabel_->setText(
        shownMessage(message_, messageLabel_->sizeThatFits({0, 0}).width, kWidth - insets.left - insets.right));
    // Buttons are rebuilt at each presentation, so entries added or replaced since the last one
    // are picked up and view i again belongs to entry i.
    for (auto& b : buttonViews_) b->removeFromSuperview();
    buttonViews_.clear();
    for (int i = 0; i < int(buttons_.size()); ++i) {
        auto& entry = buttons_[i];
        auto button = make<Button>();
        button->setTitle(entry.title);
        const TextLook& text = entry.cancel ? look.cancelButtonTitle : look.buttonTitle;
        button->setFont(text.font);
        button->setTitleColor(text.color);
        if (text.shadowColor) button->setTitleShadowColor(*text.shadowColor);
        auto normal = entry.cancel ? look.cancelButtonBackground : look.otherButtonBackground;
        auto pressed = entry.cancel ? look.cancelButtonHighlightedBackground : look.otherButtonHighlightedBackground;
        if (normal) button->setBackgroundImage(normal);
        if (pressed) button->setBackgroundImage(pressed, ControlStateHighlighted);
        // The alert holds its buttons, so the handler takes a weak pointer; a strong one would
        // make a cycle. The index is captured by value and matches the entry's place in buttons_.
        button->addTarget(
            this,
            [weak = weakFromThis<AlertView>(), i](Control&) {
                if (auto self = weak.lock()) self->dismissWithClickedButtonIndex(i, true);
            },
            ControlEventTouchUpInside);
        // The grey tint stands in for a pressed picture on the plain card. It is set when a touch
        // goes down or comes back in, and cleared when the touch ends, is cancelled or leaves.
        if (!pressed && !look.backgroundImage)
            button->addTarget(
                this, [](Control& c) { c.setBackgroundColor(kPressed); },
                ControlEventTouchDown | ControlEventTouchDragEnter);
        if (!pressed && !look.backgroundImage)
            button->addTarget(
                this, [](Control& c) { c.setBackgroundColor(Color::clear()); },
                ControlEventTouchUpInside | ControlEventTouchUpOutside | ControlEventTouchCancel |
                    ControlEventTouchDragExit);
        buttonViews_.push_back(button);
        addSubview(button);
    }
    // A background picture brings its own outline, so the card behind it is clear and square. On
    // the plain card clipping keeps the tint of edge-to-edge buttons inside the rounded corners.
    setBackgroundColor(look.backgroundImage ? Color::clear() : Color::whiteColor());
    setCornerRadius(look.backgroundImage ? 0 : kCardRadius);
    setClipsToBounds(!look.backgroundImage);
}

// Places the parts (when `apply`) and gives the card's size.
Size AlertView::layoutContent(bool apply) {
    const auto& insets = appearance().contentInsets;
    double inner = kWidth - insets.left - insets.right;
    double y = insets.top;
    // An empty text hides its label and takes neither height nor gap. Heights are rounded up, so a
    // fractional one does not cut off the last line.
    auto place = [&](Label& label, const std::string& text) {
        label.setHidden(text.empty());
        if (text.empty()) return;
        Size size = label.sizeThatFits({inner, 0});
        if (apply) label.setFrame({insets.left, y, inner, std::ceil(size.height)});
        y += std::ceil(size.height) + kGap;
    };
    place(*titleLabel_, title_);
    place(*messageLabel_, message_);
    // Each shown label has already added one gap below itself, so the buttons start 16 under the
    // text.
    y += kGap;
    // Plain buttons run from edge to edge of the card; with a picture they keep within the insets.
    bool pictures = appearance().backgroundImage != nullptr;
    double buttonsLeft = pictures ? insets.left : 0;
    double buttonsWidth = pictures ? inner : kWidth;
    auto order = displayOrder();
    // Kept for draw(), which needs to know whether to draw the line between the buttons. On the
    // plain card each button is 284 / 2 = 142 wide, at x 0 and 142.
    twoAcross_ = order.size() == 2;
    if (twoAcross_) {
        double gap = pictures ? 10 : 0;
        double w = (buttonsWidth - gap) / 2;
        for (int k = 0; k < 2; ++k)
            if (apply) buttonViews_[order[k]]->setFrame({buttonsLeft + k * (w + gap), y, w, kButtonHeight});
        y += kButtonHeight;
    } else {
        for (std::size_t k = 0; k < order.size(); ++k) {
            if (apply) buttonViews_[order[k]]->setFrame({buttonsLeft, y, buttonsWidth, kButtonHeight});
            // Only stacked buttons on a picture are spaced, and none after the last: three take 3
            // * 44 = 132 on the plain card and 132 + 2 * 8 = 148 on a picture.
            y += kButtonHeight + (pictures && k + 1 < order.size() ? 8 : 0);
        }
    }
    if (pictures) y += insets.bottom;
    return {kWidth, y};
}

void AlertView::layoutSubviews() {
    // The counts differ before the first presentation and after a button is added to a showing
    // alert. Placing the parts then would index past the end of buttonViews_.
    if (titleLabel_ && buttonViews_.size() == buttons_.size()) layoutContent(true);
}

void AlertView::addPicturesToDraw(std::vector<std::shared_ptr<Image>>& out) const {
    if (const auto& picture = appearance().backgroundImage) out.push_back(picture);
}

void AlertView::draw(GraphicsContext& context, const Rect& rect) {
    const auto& look = appearance();
    if (look.backgroundImage) {
        context.drawImage(*look.backgroundImage, bounds());
        return;
    }
    // Hairlines above the buttons and between two side by side.
    if (buttonViews_.empty()) return;
    for (auto& b : buttonViews_) context.fillRect({0, b->frame().y() - 0.5, bounds().width(), 0.5}, kAlertHairline);
    if (twoAcross_) {
        // Entry 1 of the display order is the right-hand button, so its left edge is the seam. The
        // line is centred on it, from 141.75 to 142.25.
        const Rect& f = buttonViews_[displayOrder()[1]]->frame();
        context.fillRect({f.x() - 0.25, f.y(), 0.5, f.height()}, kAlertHairline);
    }
}

void AlertView::present() {
    applyAppearance();
    // This pass only measures: the card's height must be known before it can be centred.
    Size size = layoutContent(false);
    auto overlay = make<OverlayWindow>();
    // Holding the window keeps it alive and makes isVisible() true.
    window_ = overlay;
    Rect screen = overlay->bounds();
    // These are the start values of the pop-in. They must take effect at once, even inside a
    // caller's animation, so that the animation below has something to move from.
    View::performWithoutAnimation([&] {
        setFrame({std::round((screen.width() - size.width) / 2), std::round((screen.height() - size.height) / 2),
                  size.width, size.height});
        setAlpha(0);
        setTransform(AffineTransform::scale(1.2, 1.2));
    });
    layoutContent(true);
    overlay->addSubview(sharedFromThis<View>());
    overlay->open(true);
    View::animate(OverlayWindow::kFadeDuration, [this] {
        setAlpha(1);
        setTransform(AffineTransform());
    });
}

// Index -1 matches no button, so no block runs.
void AlertView::dismiss(bool animated) { dismissWithClickedButtonIndex(-1, animated); }

void AlertView::dismissWithClickedButtonIndex(int index, bool animated) {
    // Keeps the alert alive to the end of the call, since the queue may hold its last other
    // reference.
    auto self = sharedFromThis<AlertView>();
    auto& alerts = queue().alerts;
    // Has to be read before the erase, which changes the front.
    bool wasShowing = !alerts.empty() && alerts.front() == self;
    std::erase(alerts, self);
    Block block = index >= 0 && index < int(buttons_.size()) ? buttons_[index].block : nullptr;
    auto overlay = std::dynamic_pointer_cast<OverlayWindow>(window_);
    // Emptied before closing starts, so isVisible() is already false during the fade.
    window_.reset();
    auto next = [] {
        auto& waiting = queue().alerts;
        // The visibility check matters when a button's block shows another dialog while this one
        // fades. With an empty queue that dialog presents itself at once, and the closing callback
        // must not present it a second time.
        if (!waiting.empty() && !waiting.front()->isVisible()) waiting.front()->present();
    };
    if (overlay) {
        // Blocks further taps during the fade, which would run a button's block again. The
        // callback turns touches back on so that the alert can be shown later.
        setUserInteractionEnabled(false);
        overlay->close(animated, [self, overlay, next] {
            self->removeFromSuperview();
            self->setUserInteractionEnabled(true);
            if (self->didDismiss_) self->didDismiss_();
            next();
        });
    } else if (didDismiss_) {
        // A dialog that was only waiting has no window to close, so its dismissal is reported
        // right away.
        didDismiss_();
    }
    // Runs after the alert has left the queue, so a dialog shown from the block does not queue
    // behind it.
    if (block) block();
    if (wasShowing && !overlay) next();
}

}  // namespace platform
