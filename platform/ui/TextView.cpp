/*
 * Edits, lays out and draws multi-line text inside a scrolling view. Typed text, pastes and the
 * erase key each become a range and a replacement for change(), which asks shouldChangeText, edits
 * the buffer, remeasures, scrolls to the caret and then reports. setText() skips that path, so it
 * neither asks the delegate nor posts a notification. The content height is measured on its own,
 * while the caret and the drawing share one kept layout that caretRect() refills first.
 */
#include "platform/ui/TextView.h"

#include <cmath>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Text.h"

namespace platform {

TextView::TextView() : TextView(Rect{}) {}
TextView::TextView(const Rect& frame) : ScrollView(frame) {
    setBackgroundColor(Color::whiteColor());
    // Must match the wrap mode used in textHeight(), or the drawn lines would not fit the measured
    // height.
    layout_.setLineBreakMode(LineBreakMode::CharWrap);
}

void TextView::setDelegate(std::weak_ptr<TextViewDelegate> delegate) {
    textDelegate_ = delegate;
    // The base class keeps its own reference under the scroll delegate type, so both are set
    // together.
    ScrollView::setDelegate(std::weak_ptr<ScrollViewDelegate>(delegate.lock()));
}

void TextView::setText(std::string text) {
    buffer_.setText(std::move(text));
    relayoutText();
}
void TextView::setFont(const Font& font) {
    font_ = font;
    relayoutText();
}
void TextView::setTextColor(const Color& color) {
    textColor_ = color;
    setNeedsDisplay();
}
void TextView::setTextAlignment(TextAlignment alignment) {
    alignment_ = alignment;
    relayoutText();
}
void TextView::setTextContainerInset(const EdgeInsets& inset) {
    textInset_ = inset;
    relayoutText();
}
void TextView::setSelectedRange(TextRange range) {
    buffer_.setSelectedRange(range);
    setNeedsDisplay();
    if (auto d = textDelegate()) d->textViewDidChangeSelection(*this);
}

double TextView::textHeight() const {
    double width = bounds().width() - textInset_.left - textInset_.right;
    // An empty text is measured as one space, which leaves a line of height for the caret.
    double lines = TextLayout::measure(text().empty() ? " " : text(), font_, width, 0, LineBreakMode::CharWrap).height;
    // A final line feed opens an empty line for the caret, so one more line is added.
    if (!text().empty() && text().back() == '\n') lines += font_.lineHeight();
    // Rounded up before the insets: 38.2 points of lines with insets of 8 and 8 give 39 + 16 = 55.
    return std::ceil(lines) + textInset_.top + textInset_.bottom;
}

void TextView::relayoutText() {
    setContentSize({bounds().width(), textHeight()});
    setNeedsDisplay();
}

void TextView::layoutSubviews() {
    ScrollView::layoutSubviews();
    // A new width wraps the lines differently. relayoutText() stores the current width, so later
    // passes at the same width skip the measuring.
    if (contentSize().width != bounds().width()) relayoutText();
}

void TextView::reloadInputViews() {
    if (isFirstResponder()) showKeyboard();
}

bool TextView::becomeFirstResponder() {
    // Returns before the delegate is asked, so a view that is already editing does not ask again.
    if (isFirstResponder()) return true;
    if (!canBecomeFirstResponder()) return false;
    if (auto d = textDelegate(); d && !d->textViewShouldBeginEditing(*this)) return false;
    return ScrollView::becomeFirstResponder();
}

bool TextView::resignFirstResponder() {
    if (!isFirstResponder()) return true;
    if (auto d = textDelegate(); d && !d->textViewShouldEndEditing(*this)) return false;
    return ScrollView::resignFirstResponder();
}

void TextView::didBecomeFirstResponder() {
    // Keeps the view alive through the delegate call, which may drop the last other reference.
    auto self = sharedFromThis<TextView>();
    setNeedsDisplay();
    showKeyboard();
    if (auto d = textDelegate()) d->textViewDidBeginEditing(*this);
}

void TextView::didResignFirstResponder() {
    auto self = sharedFromThis<TextView>();
    setNeedsDisplay();
    hideKeyboard();
    if (auto d = textDelegate()) d->textViewDidEndEditing(*this);
}

bool TextView::shouldChangeText(TextRange range, const std::string& replacement) {
    auto d = textDelegate();
    // Without a delegate the change is allowed.
    return !d || d->shouldChangeTextInRange(*this, range, replacement);
}

void TextView::textDidChange() {
    if (auto d = textDelegate()) d->textViewDidChange(*this);
    NotificationCenter::defaultCenter().post(kTextViewTextDidChangeNotification, sharedFromThis<TextView>());
}

void TextView::change(TextRange range, const std::string& replacement) {
    auto self = sharedFromThis<TextView>();
    // Clamped first, so the delegate is asked about the same range that is then replaced.
    range = buffer_.clamp(range);
    if (!shouldChangeText(range, replacement)) return;
    buffer_.replace(range, replacement);
    // The content size is renewed before the scroll, and the delegate hears of the change last,
    // when text and size already agree.
    relayoutText();
    scrollToCaret();
    textDidChange();
}

void TextView::insertText(const std::string& typed) {
    if (!isFirstResponder()) return;
    buffer_.setMarkedText({});  // committed, even when the delegate refuses it
    // A lone carriage return is stored as a line feed; other text goes in as it came.
    change(buffer_.rangeForTyping(), typed == "\r" ? "\n" : typed);
}

void TextView::paste(const std::string& text) {
    // Unlike typing, a paste needs only an editable view, not the first responder.
    if (!editable_) return;
    buffer_.setMarkedText({});
    change(buffer_.rangeForTyping(), text);
}

void TextView::setMarkedText(const std::string& text) {
    if (!isFirstResponder()) return;
    buffer_.setMarkedText(text);
    setNeedsDisplay();
}

void TextView::deleteBackward() {
    if (!isFirstResponder()) return;
    // Erasing in an empty text is still a proposed change: delegates decide what it does.
    change(buffer_.rangeForDeleteBackward(), "");
}

// A text view keeps its touches: a tap edits it and does not reach a row behind it.
void TextView::touchesBegan(const TouchSet&, const Event&) {}

void TextView::touchesEnded(const TouchSet&, const Event&) {
    if (!isFirstResponder()) becomeFirstResponder();
}

Rect TextView::caretRect() {
    std::string shown = buffer_.shownText();
    layout_.setText(shown);
    layout_.setFont(font_);
    layout_.setWidth(bounds().width() - textInset_.left - textInset_.right);
    layout_.setAlignment(alignment_);
    // The buffer counts the caret in UTF-16 units and the layout in UTF-8 bytes: after "é", index
    // 1 becomes offset 2.
    Rect r = layout_.caretRect(utf8OffsetOfUtf16Index(shown, buffer_.shownCaret()));
    return r.offsetBy(textInset_.left, textInset_.top);
}

void TextView::scrollToCaret() {
    Rect caret = caretRect();
    // Grown by the insets, so the first line also brings the top inset into view: a caret at y 8,
    // 20 high, with insets of 8 asks for y 0 to 36.
    scrollRectToVisible({0, caret.minY() - textInset_.top, 1, caret.height() + textInset_.top + textInset_.bottom},
                        false);
}

void TextView::draw(GraphicsContext& context, const Rect&) {
    Rect caret = caretRect();  // also brings the layout up to date
    if (!layout_.text().empty()) context.drawText(layout_, {textInset_.left, textInset_.top}, textColor_);
    if (isFirstResponder())
        context.fillRect({std::floor(caret.x()), caret.y(), 2, caret.height()}, Color::rgb255(0, 122, 255));
}

}  // namespace platform
