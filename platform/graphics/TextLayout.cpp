#include "platform/graphics/TextLayout.h"

#include <pango/pangocairo.h>

#include <algorithm>

namespace platform {

TextLayout::TextLayout() = default;

TextLayout::~TextLayout() {
    if (layout_) g_object_unref(layout_);
}

void TextLayout::invalidate() {
    if (layout_) g_object_unref(layout_);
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

PangoLayout* TextLayout::layout() {
    if (layout_) return layout_;
    layout_ = pango_layout_new(textContext());
    pango_layout_set_font_description(layout_, font_.description());
    pango_layout_set_text(layout_, text_.c_str(), int(text_.size()));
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
    pango_layout_get_cursor_pos(layout(), int(std::min(utf8Offset, text_.size())), &strong, nullptr);
    return {double(strong.x) / PANGO_SCALE, double(strong.y) / PANGO_SCALE, 0, double(strong.height) / PANGO_SCALE};
}

int TextLayout::missingGlyphCount() { return pango_layout_get_unknown_glyphs_count(layout()); }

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
        do {
            int y0, y1;
            pango_layout_iter_get_line_yrange(iter, &y0, &y1);
            bottom = y1 / double(PANGO_SCALE);
        } while (++index < lines && pango_layout_iter_next_line(iter));
        pango_layout_iter_free(iter);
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
    layout.setText(text);
    layout.setFont(font);
    layout.setWidth(width);
    layout.setMaxLines(maxLines);
    layout.setLineBreakMode(mode);
    return layout.size();
}

}  // namespace platform
