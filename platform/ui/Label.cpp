/*
 * Stores a label's text attributes and turns them into pixels when it is drawn. The setters store
 * a value and ask for a redraw; drawing then hands the attributes to the kept layout. The
 * measuring methods pass the same attributes to TextLayout's static functions and leave the kept
 * layout alone.
 */
#include "platform/ui/Label.h"

namespace platform {

Label::Label() : Label(Rect{}) {}

Label::Label(const Rect& frame) : View(frame) { setUserInteractionEnabled(false); }

void Label::changed() { setNeedsDisplay(); }

void Label::setText(std::string text) {
    // An equal text costs no redraw; the other setters ask for one even when the value is the
    // same.
    if (text == text_) return;
    text_ = std::move(text);
    changed();
}
void Label::setFont(const Font& font) {
    font_ = font;
    changed();
}
void Label::setTextColor(const Color& color) {
    textColor_ = color;
    changed();
}
void Label::setHighlightedTextColor(std::optional<Color> color) {
    highlightedTextColor_ = color;
    changed();
}
void Label::setHighlighted(bool highlighted) {
    highlighted_ = highlighted;
    changed();
}
void Label::setTextAlignment(TextAlignment alignment) {
    alignment_ = alignment;
    changed();
}
void Label::setNumberOfLines(int lines) {
    lines_ = lines;
    changed();
}
void Label::setLineBreakMode(LineBreakMode mode) {
    mode_ = mode;
    changed();
}
void Label::setShadowColor(std::optional<Color> color) {
    shadowColor_ = color;
    changed();
}
void Label::setShadowOffset(Point offset) {
    shadowOffset_ = offset;
    changed();
}

Color Label::currentTextColor() const {
    return highlighted_ && highlightedTextColor_ ? *highlightedTextColor_ : textColor_;
}

std::string Label::displayedText() const {
    return TextLayout::shownPart(text_, font_, bounds().width(), lines_, mode_);
}

Size Label::sizeThatFits(Size size) const {
    // A one-line label measures without a width limit, so the result can be wider than
    // `size.width`.
    return TextLayout::measure(text_, font_, lines_ == 1 ? 0 : size.width, lines_, mode_);
}

void Label::draw(GraphicsContext& context, const Rect& rect) {
    if (text_.empty()) return;
    const Rect& b = bounds();
    layout_.setText(text_);
    layout_.setFont(font_);
    layout_.setWidth(b.width());
    layout_.setMaxLines(lines_);
    layout_.setLineBreakMode(mode_);
    layout_.setAlignment(alignment_);
    Size size = layout_.size();
    // Text 20 high in bounds 50 high starts 15 down; text taller than the bounds sticks out
    // equally above and below.
    Point origin{b.x(), b.y() + (b.height() - size.height) / 2};
    // The shadow goes first so that the text covers it.
    if (shadowColor_) layout_.draw(context.cairo(), origin + shadowOffset_, *shadowColor_);
    layout_.draw(context.cairo(), origin, currentTextColor());
}

}  // namespace platform
