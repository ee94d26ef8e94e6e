#pragma once
// A view that shows a text: font, colour (and a colour for the highlighted state),
// alignment, a line limit (1 by default; 0 for as many as needed), a line-break mode and
// an optional shadow. The text is centred vertically in the bounds. The laid-out text is
// kept between frames and rebuilt only when an attribute or the width changes.

#include <optional>
#include <string>

#include "platform/graphics/TextLayout.h"
#include "platform/ui/View.h"

namespace platform {

class Label : public View {
    TAVO_OBJECT(Label, View)
public:
    Label();
    explicit Label(const Rect& frame);

    const std::string& text() const { return text_; }
    void setText(std::string text);
    const Font& font() const { return font_; }
    void setFont(const Font& font);
    const Color& textColor() const { return textColor_; }
    void setTextColor(const Color& color);
    const std::optional<Color>& highlightedTextColor() const { return highlightedTextColor_; }
    void setHighlightedTextColor(std::optional<Color> color);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment alignment);
    int numberOfLines() const { return lines_; }
    void setNumberOfLines(int lines);
    LineBreakMode lineBreakMode() const { return mode_; }
    void setLineBreakMode(LineBreakMode mode);
    const std::optional<Color>& shadowColor() const { return shadowColor_; }
    void setShadowColor(std::optional<Color> color);
    Point shadowOffset() const { return shadowOffset_; }
    void setShadowOffset(Point offset);

    // The colour the text shows in now.
    Color currentTextColor() const;
    // The text's size within `size.width` (unlimited when 0 or less) and the line limit.
    Size sizeThatFits(Size size) const override;
    // What the label lays out of its text: all of it, unless its lines cannot show it all.
    std::string displayedText() const override;
    void draw(GraphicsContext& context, const Rect& rect) override;

private:
    void changed();

    std::string text_;
    Font font_ = Font::systemFont(17);
    Color textColor_ = Color::black();
    std::optional<Color> highlightedTextColor_;
    std::optional<Color> shadowColor_;
    Point shadowOffset_{0, -1};
    TextAlignment alignment_ = TextAlignment::Left;
    LineBreakMode mode_ = LineBreakMode::TruncateTail;
    int lines_ = 1;
    bool highlighted_ = false;
    TextLayout layout_;  // kept between frames
};

}  // namespace platform
