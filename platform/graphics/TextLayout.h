#pragma once
// One laid-out text: a font, an optional width to wrap or truncate to, a line limit and a
// line-break mode. The pango layout is built once and kept until an attribute changes, so
// a label that is drawn every frame does not lay its text out again. Main thread only
// (it uses the shared text context).
//
// Only what can show is laid out: a text longer than the lines it may fill is cut first
// (shownText), so a 10 MB title from a server costs a two-line label what a short one
// does. The bound counts every character as narrow as the narrowest glyph can be
// (kMinAdvanceEm) over the width and the line limit, or, where either is unlimited, over
// kMaxExtent points, beyond which no screen shows anything; and never more than
// kMaxShownCharacters, some screens full of the smallest text. Where the cut falls inside
// what a truncating mode hides, the cut text draws exactly as the whole one would; a tail
// that would show anyway (characters of no width) ends in "…".

#include <cairo.h>

#include <string>
#include <string_view>

#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Geometry.h"

typedef struct _PangoLayout PangoLayout;

namespace platform {

enum class TextAlignment { Left, Center, Right };

enum class LineBreakMode {
    WordWrap,        // wrap at word boundaries (any CJK character is one)
    CharWrap,        // wrap at any character
    Clip,            // no wrap; what does not fit is cut off
    TruncateHead,    // "…" at the start of the last line
    TruncateTail,    // "…" at the end of the last line
    TruncateMiddle,  // "…" in the middle of the last line
};

class TextLayout {
public:
    // No text is shown larger than this, in points, either way: some thirty screens.
    static constexpr double kMaxExtent = 8192;
    // The narrowest a shown character is counted (a hair space; zero-width marks aside).
    static constexpr double kMinAdvanceEm = 0.1;
    static constexpr std::size_t kMaxShownCharacters = 20000;

    TextLayout();
    ~TextLayout();
    TextLayout(const TextLayout&) = delete;  // owns the pango layout
    TextLayout& operator=(const TextLayout&) = delete;

    void setText(const std::string& text);
    void setFont(const Font& font);
    // Width in points to wrap or truncate to; 0 or less for none (one line per paragraph).
    void setWidth(double width);
    // 0: as many lines as the text needs.
    void setMaxLines(int lines);
    void setLineBreakMode(LineBreakMode mode);
    void setAlignment(TextAlignment alignment);

    const std::string& text() const { return text_; }
    const Font& font() const { return font_; }
    // The part of the text that is laid out (the whole text unless it is longer than can show).
    std::string shownText() const;
    // The same for any text laid out so.
    static std::string shownPart(std::string_view text, const Font& font, double width, int maxLines,
                                 LineBreakMode mode);

    // The size the text takes, in points (the width never exceeds a set width).
    Size size();
    int lineCount();
    // Characters the pinned font has no glyph for (drawn as boxes).
    int missingGlyphCount();
    // Where a caret before the byte at `utf8Offset` stands, relative to the layout box's
    // top-left corner (zero width, a line high).
    Rect caretRect(std::size_t utf8Offset);

    // Draws with the top-left corner of the layout box at `origin`; the alignment works
    // inside the set width.
    void draw(cairo_t* cr, Point origin, const Color& color);

    // One-shot measurement.
    static Size measure(const std::string& text, const Font& font, double width = 0, int maxLines = 0,
                        LineBreakMode mode = LineBreakMode::WordWrap);
    // The text's width on one line when it is at most `limit`, else some width above
    // `limit`: only the characters that can decide are laid out.
    static double oneLineWidth(std::string_view text, const Font& font, double limit);

private:
    PangoLayout* layout();
    void invalidate();
    int visibleLines();  // the lines drawn: all, or the first maxLines_

    std::string text_;
    std::string laidOut_;  // shownText() of the layout now built
    Font font_;
    double width_ = 0;
    int maxLines_ = 0;
    LineBreakMode mode_ = LineBreakMode::WordWrap;
    TextAlignment alignment_ = TextAlignment::Left;
    PangoLayout* layout_ = nullptr;  // owned; rebuilt after a change
    bool sizeValid_ = false;
    Size size_;
};

}  // namespace platform
