/*
 * Turns a text and its attributes into a pango layout, then measures and paints it. A setter
 * stores its value and drops what was built; the next measurement or draw goes through layout(),
 * which cuts the text with shownPart, builds the pango object and keeps it. size() caches its
 * answer on top of that, and draw() asks it when clipping or aligning depends on the measured
 * size. The static measurements take the same path on a short-lived object.
 */
#include "platform/graphics/TextLayout.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

namespace platform {
namespace {

constexpr std::string_view kEllipsis = "\u2026";

// In UTF-8 each byte after a character's first has the form 10xxxxxx, so counting the other bytes
// counts characters without decoding.
bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Bytes of the first `count` characters of a UTF-8 text (the whole text when it has fewer).
std::size_t prefixBytes(std::string_view text, std::size_t count) {
    std::size_t at = 0, seen = 0;
    for (; at < text.size(); ++at) {
        if (isContinuationByte(text[at])) continue;
        // Tested at the next character's first byte, so the last one kept has all its bytes: 2
        // characters of "aéb" take 3 bytes.
        if (seen == count) break;
        ++seen;
    }
    return at;
}

// Where the last `count` characters begin.
std::size_t suffixStart(std::string_view text, std::size_t count) {
    std::size_t at = text.size(), seen = 0;
    while (at > 0 && seen < count) {
        --at;
        // Going backwards, a character counts once its first byte is reached: the last 2
        // characters of "aéb" begin at byte 1.
        if (!isContinuationByte(text[at])) ++seen;
    }
    return at;
}

bool isLineEnd(char c) { return c == '\n' || c == '\r'; }

// The first line end at or after `from`, or the text's size.
std::size_t nextLineEnd(std::string_view text, std::size_t from) {
    if (from >= text.size()) return text.size();
    const char* begin = text.data() + from;
    const std::size_t rest = text.size() - from;
    const void* newline = std::memchr(begin, '\n', rest);
    // The search for '\r' stops at the '\n' already found, so a hit is the earlier of the two and
    // wins below.
    const void* carriage =
        std::memchr(begin, '\r', newline ? static_cast<std::size_t>(static_cast<const char*>(newline) - begin) : rest);
    const void* found = carriage ? carriage : newline;
    return found ? static_cast<std::size_t>(static_cast<const char*>(found) - text.data()) : text.size();
}

// A text that does not wrap shows one line per paragraph: each keeps its first `perLine`
// characters, no more than `lines` of them are kept, and no more than `budget` characters
// in all.
std::string firstParagraphs(std::string_view text, std::size_t perLine, std::size_t lines, std::size_t budget) {
    std::string shown;
    std::size_t at = 0;
    for (std::size_t kept = 0; kept < lines && at < text.size() && budget > 0; ++kept) {
        const std::size_t most = std::min(perLine, budget);
        std::size_t end = at, seen = 0;
        for (; end < text.size() && !isLineEnd(text[end]); ++end) {
            if (isContinuationByte(text[end])) continue;
            if (seen == most) break;
            ++seen;
        }
        budget -= seen;
        shown.append(text.substr(at, end - at));
        if (kept + 1 == lines) break;
        end = nextLineEnd(text, end);  // the rest of a long line never shows
        // Without a line end there is no next paragraph, and text[end] below would be out of
        // range.
        if (end == text.size()) break;
        std::size_t next = end + 1;
        // "\r\n" is one line end; taken as two it would use up a line for an empty paragraph.
        if (text[end] == '\r' && next < text.size() && text[next] == '\n') ++next;
        shown.append(text.substr(end, next - end));
        at = next;
    }
    return shown;
}

}  // namespace

TextLayout::TextLayout() = default;

TextLayout::~TextLayout() {
    if (layout_) g_object_unref(layout_);
}

void TextLayout::invalidate() {
    if (layout_) g_object_unref(layout_);
    // layout() and the destructor treat a non-null pointer as a live layout, so it must not
    // outlast the unref.
    layout_ = nullptr;
    sizeValid_ = false;
}

void TextLayout::setText(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    invalidate();
}
void TextLayout::setFont(const Font& font) {
    if (font == font_) return;
    font_ = font;
    invalidate();
}
void TextLayout::setWidth(double width) {
    if (width == width_) return;
    width_ = width;
    invalidate();
}
void TextLayout::setMaxLines(int lines) {
    if (lines == maxLines_) return;
    maxLines_ = std::max(0, lines);
    invalidate();
}
void TextLayout::setLineBreakMode(LineBreakMode mode) {
    if (mode == mode_) return;
    mode_ = mode;
    invalidate();
}
void TextLayout::setAlignment(TextAlignment alignment) {
    if (alignment == alignment_) return;
    alignment_ = alignment;
    invalidate();
}

std::string TextLayout::shownText() const { return shownPart(text_, font_, width_, maxLines_, mode_); }

std::string TextLayout::shownPart(std::string_view text, const Font& font, double width, int maxLines,
                                  LineBreakMode mode) {
    // The floor of 1 keeps the divisions below away from zero. At 10 points, width 100 and 2
    // lines, perLine is 100 / (10 * 0.1) = 100 and the cut falls after 200 characters. With no
    // line limit, lines is 820, and kMaxShownCharacters is the smaller bound.
    const double em = std::max(font.pointSize(), 1.0);
    const double lineWidth = width > 0 ? std::min(width, kMaxExtent) : kMaxExtent;
    const auto perLine = static_cast<std::size_t>(std::ceil(lineWidth / (em * kMinAdvanceEm)));
    const auto lines = static_cast<std::size_t>(maxLines > 0 ? maxLines : std::ceil(kMaxExtent / em));
    const bool wraps = width > 0 && mode != LineBreakMode::Clip;
    if (!wraps) return firstParagraphs(text, perLine, lines, kMaxShownCharacters);
    const std::size_t cut = prefixBytes(text, std::min(perLine * lines, kMaxShownCharacters));
    if (cut == text.size()) return std::string(text);
    std::string shown(text.substr(0, cut));
    switch (mode) {
        case LineBreakMode::TruncateTail: shown += kEllipsis; break;
        // These show the text's end on the last line: it follows what the lines hold, and
        // the ellipsis falls over the join.
        case LineBreakMode::TruncateHead:
        case LineBreakMode::TruncateMiddle:
            // The max keeps the tail from repeating characters before the cut: with 250 ASCII
            // characters, a cut at 200 and perLine 100, the tail would begin at 150, so it begins
            // at 200.
            shown += text.substr(std::max(cut, suffixStart(text, std::min(perLine, kMaxShownCharacters))));
            break;
        default: break;
    }
    return shown;
}

double TextLayout::oneLineWidth(std::string_view text, const Font& font, double limit) {
    // A line holds no more characters than fit `limit` at the narrowest advance; one more
    // decides whether the text runs past it.
    const double em = std::max(font.pointSize(), 1.0);
    // At 10 points a limit of 50 gives 50 + 1 = 51 characters to lay out, however long the text
    // is.
    const auto most = static_cast<std::size_t>(std::ceil(std::min(limit, kMaxExtent) / (em * kMinAdvanceEm))) + 1;
    return measure(std::string(text.substr(0, prefixBytes(text, most))), font).width;
}

PangoLayout* TextLayout::layout() {
    if (layout_) return layout_;
    layout_ = pango_layout_new(textContext());
    pango_layout_set_font_description(layout_, font_.description());
    laidOut_ = shownText();
    pango_layout_set_text(layout_, laidOut_.c_str(), int(laidOut_.size()));
    const bool wraps = width_ > 0 && mode_ != LineBreakMode::Clip;
    if (width_ > 0) {
        pango_layout_set_width(layout_, int(width_ * PANGO_SCALE));
        pango_layout_set_wrap(layout_, mode_ == LineBreakMode::CharWrap ? PANGO_WRAP_CHAR : PANGO_WRAP_WORD);
    }
    PangoEllipsizeMode ellipsize = PANGO_ELLIPSIZE_NONE;
    if (width_ > 0) {
        if (mode_ == LineBreakMode::TruncateHead) ellipsize = PANGO_ELLIPSIZE_START;
        if (mode_ == LineBreakMode::TruncateTail) ellipsize = PANGO_ELLIPSIZE_END;
        if (mode_ == LineBreakMode::TruncateMiddle) ellipsize = PANGO_ELLIPSIZE_MIDDLE;
    }
    pango_layout_set_ellipsize(layout_, ellipsize);
    // Pango reads a negative height as a number of lines per paragraph, so a limit of 2 is passed
    // as -2. Without a limit the count is set very high, because pango's default of -1 would
    // ellipsize each paragraph on its first line.
    if (ellipsize != PANGO_ELLIPSIZE_NONE)
        pango_layout_set_height(layout_, maxLines_ > 0 ? -maxLines_ : (wraps ? -1000000 : -1));
    else if (!wraps && width_ > 0)
        pango_layout_set_width(layout_, -1);  // a clipped line runs on past the width
    PangoAlignment align = alignment_ == TextAlignment::Center  ? PANGO_ALIGN_CENTER
                           : alignment_ == TextAlignment::Right ? PANGO_ALIGN_RIGHT
                                                                : PANGO_ALIGN_LEFT;
    pango_layout_set_alignment(layout_, align);
    return layout_;
}

int TextLayout::visibleLines() {
    int lines = pango_layout_get_line_count(layout());
    return maxLines_ > 0 ? std::min(lines, maxLines_) : lines;
}

Rect TextLayout::caretRect(std::size_t utf8Offset) {
    PangoRectangle strong;
    PangoLayout* l = layout();
    // layout() has to run first, as it fills laidOut_. The offset is held to the text laid out,
    // which can be shorter than text_.
    pango_layout_get_cursor_pos(l, int(std::min(utf8Offset, laidOut_.size())), &strong, nullptr);
    return {double(strong.x) / PANGO_SCALE, double(strong.y) / PANGO_SCALE, 0, double(strong.height) / PANGO_SCALE};
}

int TextLayout::missingGlyphCount() { return pango_layout_get_unknown_glyphs_count(layout()); }

// Pango gives even an empty text one line, so that case is answered here.
int TextLayout::lineCount() { return text_.empty() ? 0 : visibleLines(); }

Size TextLayout::size() {
    if (sizeValid_) return size_;
    PangoLayout* l = layout();
    size_ = {};
    if (!text_.empty()) {
        int lines = visibleLines();
        PangoRectangle logical;
        double width = 0;
        for (int i = 0; i < lines; ++i) {
            pango_layout_line_get_extents(pango_layout_get_line_readonly(l, i), nullptr, &logical);
            width = std::max(width, logical.width / double(PANGO_SCALE));
        }
        PangoLayoutIter* iter = pango_layout_get_iter(l);
        double bottom = 0;
        int index = 0;
        // The height is the lower edge of the last visible line. With 2 of 5 lines visible, the
        // loop reads two ranges and stops before moving to the third.
        do {
            int y0, y1;
            pango_layout_iter_get_line_yrange(iter, &y0, &y1);
            bottom = y1 / double(PANGO_SCALE);
        } while (++index < lines && pango_layout_iter_next_line(iter));
        pango_layout_iter_free(iter);
        // A single word wider than the box is not broken by PANGO_WRAP_WORD, so a line can be
        // wider than the set width.
        if (width_ > 0) width = std::min(width, width_);
        size_ = {width, bottom};
    }
    sizeValid_ = true;
    return size_;
}

void TextLayout::draw(cairo_t* cr, Point origin, const Color& color) {
    if (text_.empty() || color.alpha <= 0) return;
    PangoLayout* l = layout();
    cairo_save(cr);
    cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha);
    const bool cutLines = maxLines_ > 0 && pango_layout_get_line_count(l) > maxLines_;
    const bool cutWidth = mode_ == LineBreakMode::Clip && width_ > 0;
    if (cutLines || cutWidth) {
        // Lines beyond the limit of a wrapping, non-truncating text are not drawn, and a
        // clipped line ends at the width.
        Size s = size();
        // A side that is not being cut gets a far-off edge, so a line limit alone does not trim
        // glyphs that reach out sideways.
        double left = cutWidth ? origin.x : origin.x - 1e5, width = cutWidth ? width_ : 2e5;
        cairo_rectangle(cr, left, origin.y, width, cutLines ? s.height : 1e5);
        cairo_clip(cr);
    }
    if (pango_layout_get_width(l) < 0 && width_ > 0 && alignment_ != TextAlignment::Left) {
        // A clipped line is laid out without a width, so it is aligned here.
        double free = width_ - size().width;
        origin.x += alignment_ == TextAlignment::Center ? free / 2 : free;
    }
    cairo_move_to(cr, origin.x, origin.y);
    pango_cairo_show_layout(cr, l);
    cairo_restore(cr);
}

Size TextLayout::measure(const std::string& text, const Font& font, double width, int maxLines, LineBreakMode mode) {
    TextLayout layout;
    layout.setText(shownPart(text, font, width, maxLines, mode));  // never a copy of a huge text
    layout.setFont(font);
    layout.setWidth(width);
    layout.setMaxLines(maxLines);
    layout.setLineBreakMode(mode);
    return layout.size();
}

}  // namespace platform
