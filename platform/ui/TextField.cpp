/*
 * Draws a single line of editable text and routes user edits through the delegate. Typing,
 * pasting, erasing and the clear button all end in change(), which asks the delegate, alters the
 * buffer and then announces the edit; setText bypasses it and so announces nothing. Text,
 * selection and composed text live in the buffer, and draw() derives the visible string and the
 * caret from it on each pass. Gaining and losing focus first ask the delegate and report back
 * through the didBecome and didResign methods.
 */
#include "platform/ui/TextField.h"

#include <cairo.h>

#include <cmath>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Text.h"

namespace platform {
namespace {
constexpr double kClearSize = 19;
const Color kCaretColor = Color::rgb255(0, 122, 255);
const Color kPlaceholderColor = Color::white(0.7);
const char* kBullet = "\u2022";
}  // namespace

TextField::TextField() : TextField(Rect{}) {}
TextField::TextField(const Rect& frame) : Control(frame) {
    setContentVerticalAlignment(ContentVerticalAlignment::Center);
}

void TextField::setText(std::string text) {
    buffer_.setText(std::move(text));
    setNeedsDisplay();
}
void TextField::setPlaceholder(std::string placeholder) {
    placeholder_ = std::move(placeholder);
    setNeedsDisplay();
}
void TextField::setFont(const Font& font) {
    font_ = font;
    setNeedsDisplay();
}
void TextField::setTextColor(const Color& color) {
    textColor_ = color;
    setNeedsDisplay();
}
void TextField::setTextAlignment(TextAlignment alignment) {
    alignment_ = alignment;
    setNeedsDisplay();
}
void TextField::setSecureTextEntry(bool secure) {
    secure_ = secure;
    setNeedsDisplay();
}
void TextField::setBorderStyle(TextBorderStyle style) {
    borderStyle_ = style;
    setNeedsDisplay();
}
void TextField::setClearButtonMode(TextFieldViewMode mode) {
    clearMode_ = mode;
    setNeedsDisplay();
}
void TextField::setBackground(std::shared_ptr<Image> image) {
    background_ = std::move(image);
    setNeedsDisplay();
}
void TextField::setSelectedRange(TextRange range) {
    buffer_.setSelectedRange(range);
    setNeedsDisplay();
}

bool TextField::showsClearButton() const {
    // With no text there is nothing to clear, so even Always shows no button. Composed text does
    // not count.
    if (text().empty()) return false;
    switch (clearMode_) {
        case TextFieldViewMode::Never: return false;
        case TextFieldViewMode::Always: return true;
        case TextFieldViewMode::WhileEditing: return isEditing();
        case TextFieldViewMode::UnlessEditing: return !isEditing();
    }
    return false;
}

Rect TextField::clearButtonRect() const {
    Rect b = bounds();
    // In a field 200 by 30 the button lies at x 175, y 5.5.
    return {b.maxX() - kClearSize - 6, b.midY() - kClearSize / 2, kClearSize, kClearSize};
}

Rect TextField::textRectForBounds(const Rect& b) const {
    double inset = borderStyle_ == TextBorderStyle::None ? 0 : 7;
    // The clear button claims 29 points at the right in place of the border inset: a bordered
    // field 200 wide leaves 200 - 7 - 29 = 164 for text.
    double right = showsClearButton() ? kClearSize + 10 : inset;
    return {b.x() + inset, b.y(), std::max(0.0, b.width() - inset - right), b.height()};
}

std::string TextField::shownText() const {
    if (!secure_) return buffer_.shownText();
    std::string out;
    // One bullet per UTF-16 unit, so bullets and selection positions count alike; a surrogate pair
    // shows as two.
    for (std::size_t i = 0; i < buffer_.length(); ++i) out += kBullet;
    return out;
}

std::string TextField::displayedText() const {
    return text().empty() && markedText().empty() ? placeholder_ : shownText();
}

bool TextField::becomeFirstResponder() {
    // A field that already has focus reports success without asking the delegate again.
    if (isFirstResponder()) return true;
    if (!canBecomeFirstResponder()) return false;
    if (auto d = delegate(); d && !d->textFieldShouldBeginEditing(*this)) return false;
    return Control::becomeFirstResponder();
}

bool TextField::resignFirstResponder() {
    if (!isFirstResponder()) return true;
    // A refusal here keeps the focus in the field.
    if (auto d = delegate(); d && !d->textFieldShouldEndEditing(*this)) return false;
    return Control::resignFirstResponder();
}

void TextField::didBecomeFirstResponder() {
    // Holds the field alive to the end of the method, as the delegate or an action may drop the
    // last other reference to it.
    auto self = sharedFromThis<TextField>();
    setNeedsDisplay();
    showKeyboard();
    if (auto d = delegate()) d->textFieldDidBeginEditing(*this);
    sendActionsForControlEvents(ControlEventEditingDidBegin);
}

void TextField::didResignFirstResponder() {
    auto self = sharedFromThis<TextField>();
    setNeedsDisplay();
    hideKeyboard();
    if (auto d = delegate()) d->textFieldDidEndEditing(*this);
    sendActionsForControlEvents(ControlEventEditingDidEnd);
}

void TextField::change(TextRange range, const std::string& replacement) {
    auto self = sharedFromThis<TextField>();
    // Clamped before the delegate sees it, so the delegate judges the same range that is then
    // replaced.
    range = buffer_.clamp(range);
    if (auto d = delegate(); d && !d->shouldChangeCharactersInRange(*this, range, replacement)) return;
    buffer_.replace(range, replacement);
    setNeedsDisplay();
    // Sent after the replacement, so listeners read the new text. A refused edit returns earlier
    // and sends nothing.
    sendActionsForControlEvents(ControlEventEditingChanged);
    NotificationCenter::defaultCenter().post(kTextFieldTextDidChangeNotification, self);
}

void TextField::insertText(const std::string& typed) {
    if (!isFirstResponder()) return;
    buffer_.setMarkedText({});  // committed, even when the delegate refuses it
    if (typed == "\n" || typed == "\r") {
        auto self = sharedFromThis<TextField>();
        // The answer is not used: the return key inserts nothing, and giving up focus is left to
        // the delegate or to an action.
        if (auto d = delegate()) d->textFieldShouldReturn(*this);
        sendActionsForControlEvents(ControlEventEditingDidEndOnExit);
        return;
    }
    paste(typed);
}

// Needs an enabled field but, unlike insertText, no focus.
void TextField::paste(const std::string& text) {
    if (!isEnabled()) return;
    buffer_.setMarkedText({});
    // Line breaks become spaces because the field has one line; a "\r\n" pair yields two.
    change(buffer_.rangeForTyping(), replacingAll(replacingAll(text, "\r", " "), "\n", " "));
}

void TextField::setMarkedText(const std::string& text) {
    if (!isFirstResponder()) return;
    buffer_.setMarkedText(text);
    setNeedsDisplay();
}

void TextField::deleteBackward() {
    if (!isFirstResponder()) return;
    TextRange range = buffer_.rangeForDeleteBackward();
    // At the start of the text with no selection there is nothing to erase, and the delegate is
    // not asked.
    if (range.length == 0) return;
    change(range, "");
}

void TextField::touchesEnded(const TouchSet& touches, const Event& event) {
    // Read before the base class handles the touch, since that can end the tracking.
    bool wasTracking = isTracking();
    Point p = touches.front()->locationInView(this);
    Control::touchesEnded(touches, event);
    if (!wasTracking || !isTouchInside()) return;
    // The negative inset widens the 19 point target to 35. Clearing passes two delegate questions,
    // this one and the one in change(), and does not give the field focus.
    if (showsClearButton() && clearButtonRect().insetBy(-8, -8).contains(p)) {
        auto d = delegate();
        if (d && !d->textFieldShouldClear(*this)) return;
        change({0, buffer_.length()}, "");
        return;
    }
    becomeFirstResponder();
}

void TextField::addPicturesToDraw(std::vector<std::shared_ptr<Image>>& out) const {
    if (background_) out.push_back(background_);
}

void TextField::draw(GraphicsContext& context, const Rect&) {
    Rect b = bounds();
    auto cr = context.cairo();
    if (background_) {
        context.drawImage(*background_, b);
    } else if (borderStyle_ == TextBorderStyle::RoundedRect) {
        // Half a point of inset keeps the 1 point stroke inside the bounds.
        context.addRoundedRect(b.insetBy(0.5, 0.5), 5);
        context.setColor(Color::whiteColor());
        cairo_fill_preserve(cr);
        context.setColor(Color::white(0.8));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    } else if (borderStyle_ == TextBorderStyle::Line || borderStyle_ == TextBorderStyle::Bezel) {
        context.strokeRect(b.insetBy(0.5, 0.5), Color::white(0.3), 1);
    }
    Rect area = textRectForBounds(b);
    bool empty = text().empty() && markedText().empty();
    layout_.setText(empty ? placeholder_ : shownText());
    layout_.setFont(font_);
    layout_.setWidth(area.width());
    layout_.setMaxLines(1);
    // While text is being edited it is cut at the edge, as an ellipsis would replace characters;
    // the placeholder and a field at rest do get one.
    layout_.setLineBreakMode(empty || !isEditing() ? LineBreakMode::TruncateTail : LineBreakMode::Clip);
    layout_.setAlignment(alignment_);
    double lineHeight = font_.lineHeight();
    double y = area.y() + (area.height() - lineHeight) / 2;
    context.save();
    context.clipTo(area);
    if (!layout_.text().empty()) context.drawText(layout_, {area.x(), y}, empty ? kPlaceholderColor : textColor_);
    if (isEditing()) {
        // The caret's place is the width of what stands before it, composed text included. A
        // secure field measures bullets instead, to match what is drawn.
        std::string before = secure_ ? std::string() : utf16Prefix(buffer_.shownText(), buffer_.shownCaret());
        if (secure_)
            for (std::size_t i = 0; i < selectedRange().location; ++i) before += kBullet;
        double caretX = area.x() + (empty ? 0 : TextLayout::measure(before, font_).width);
        if (!empty && alignment_ != TextAlignment::Left) {
            double full = TextLayout::measure(shownText(), font_).width;
            // Adds the free space that alignment puts left of the text: with an area 200 wide,
            // text of 80 and 30 before the caret, the offset is 90 when centred and 150 at the
            // right.
            caretX += alignment_ == TextAlignment::Center ? (area.width() - full) / 2 : area.width() - full;
        } else if (empty && alignment_ == TextAlignment::Center) {
            caretX = area.midX();
        } else if (empty && alignment_ == TextAlignment::Right) {
            // Leaves room for the 2 point caret, which the clip would otherwise cut off.
            caretX = area.maxX() - 2;
        }
        context.fillRect({std::floor(caretX), y, 2, lineHeight}, kCaretColor);
    }
    // The clip has to go before the clear button is drawn, because the button lies outside the
    // text area.
    context.restore();
    if (showsClearButton()) {
        Rect c = clearButtonRect();
        context.setColor(Color::white(0.75));
        cairo_arc(cr, c.midX(), c.midY(), c.width() / 2, 0, 2 * M_PI);
        cairo_fill(cr);
        context.setColor(Color::whiteColor());
        cairo_set_line_width(cr, 1.5);
        double k = 3.5;
        cairo_move_to(cr, c.midX() - k, c.midY() - k);
        cairo_line_to(cr, c.midX() + k, c.midY() + k);
        cairo_move_to(cr, c.midX() + k, c.midY() - k);
        cairo_line_to(cr, c.midX() - k, c.midY() + k);
        cairo_stroke(cr);
    }
}

}  // namespace platform
