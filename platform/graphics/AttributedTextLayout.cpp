/*
 * Lays out styled text with pango and keeps the lines that fit the box, along with their runs, in
 * points and UTF-16 positions. The constructor does all the measuring: one walk collects lines, a
 * second fills in their runs. Pango's own layout still holds the whole text, so drawing and hit
 * testing cut it off at the bottom of the last kept line. Empty text, or a box too low for one
 * line, leaves no lines, and the queries then return empty results.
 */
#include "platform/graphics/AttributedTextLayout.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// Pango units per point; dividing by this double keeps fractions of a point.
constexpr double kScale = PANGO_SCALE;

// Clamps first, so values outside 0 to 1 cannot wrap in 16 bits; 0.5 becomes 32768.
guint16 channel(double value) { return guint16(std::lround(std::clamp(value, 0.0, 1.0) * 65535)); }

// Pango counts attribute ranges in UTF-8 bytes with the end exclusive, hence the byte fields and
// not the UTF-16 ones.
PangoAttribute* spanning(PangoAttribute* attribute, const AttributedText::Run& run) {
    attribute->start_index = guint(run.byteStart);
    attribute->end_index = guint(run.byteEnd);
    return attribute;
}

// The list takes ownership of each inserted attribute, and the caller has to unref the list.
PangoAttrList* attributesOf(const AttributedText& text) {
    PangoAttrList* list = pango_attr_list_new();
    for (const auto& run : text.runs()) {
        pango_attr_list_insert(list, spanning(pango_attr_font_desc_new(run.style.font.description()), run));
        const Color& c = run.style.color;
        pango_attr_list_insert(
            list, spanning(pango_attr_foreground_new(channel(c.red), channel(c.green), channel(c.blue)), run));
        // Pango reads an alpha of 0 as "unset" (opaque): a clear run gets the faintest one.
        pango_attr_list_insert(list,
                               spanning(pango_attr_foreground_alpha_new(std::max<guint16>(1, channel(c.alpha))), run));
        if (run.placeholder) {
            const InlinePlaceholder& box = *run.placeholder;
            // The rectangle's origin is on the baseline and y grows downwards, so the top is
            // negative: ascent 10 and descent 2 give y = -10 and height 12, times the scale.
            PangoRectangle logical{0, int(std::lround(-box.ascent * kScale)), int(std::lround(box.width * kScale)),
                                   int(std::lround((box.ascent + box.descent) * kScale))};
            pango_attr_list_insert(list, spanning(pango_attr_shape_new(&logical, &logical), run));
        }
    }
    return list;
}

}  // namespace

AttributedTextLayout::AttributedTextLayout(const AttributedText& text, Size box, LineBreakMode mode) : text_(text) {
    layout_ = pango_layout_new(textContext());
    pango_layout_set_text(layout_, text.text().data(), int(text.text().size()));
    PangoAttrList* attributes = attributesOf(text);
    pango_layout_set_attributes(layout_, attributes);
    pango_attr_list_unref(attributes);
    if (!text.runs().empty()) pango_layout_set_font_description(layout_, text.runs().front().style.font.description());
    // A width of 0 or less leaves lines unwrapped, broken only where the text itself breaks. Word
    // wrap still splits a word that is wider than the box.
    if (box.width > 0) {
        pango_layout_set_width(layout_, int(box.width * kScale));
        pango_layout_set_wrap(layout_, mode == LineBreakMode::WordWrap ? PANGO_WRAP_WORD_CHAR : PANGO_WRAP_CHAR);
    }
    if (text.isEmpty()) return;

    PangoLayoutIter* iter = pango_layout_get_iter(layout_);
    do {
        int y0, y1;
        pango_layout_iter_get_line_yrange(iter, &y0, &y1);
        // The small tolerance keeps a line whose bottom equals the box height but for rounding. A
        // height of 0 or less means no limit.
        if (box.height > 0 && y1 / kScale > box.height + 1e-6) break;  // only whole lines show
        PangoLayoutLine* pangoLine = pango_layout_iter_get_line_readonly(iter);
        PangoRectangle lineLogical;
        pango_layout_iter_get_line_extents(iter, nullptr, &lineLogical);
        Line line;
        line.origin = {lineLogical.x / kScale, pango_layout_iter_get_baseline(iter) / kScale};
        line.top = y0 / kScale;
        line.bottom = y1 / kScale;
        line.location = text.utf16Index(std::size_t(pangoLine->start_index));
        // Both ends are converted and then subtracted, because a byte count is not a UTF-16 count:
        // "é" is 2 bytes but 1 unit.
        line.length = text.utf16Index(std::size_t(pangoLine->start_index + pangoLine->length)) - line.location;
        width_ = std::max(width_, lineLogical.width / kScale);
        lines_.push_back(std::move(line));
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);

    // The runs, walked once more line by line (the iterator's runs follow its lines).
    iter = pango_layout_get_iter(layout_);
    std::size_t lineIndex = 0;
    do {
        // Pango returns a null run at the end of each line, which is what moves lineIndex on.
        PangoLayoutRun* run = pango_layout_iter_get_run_readonly(iter);
        if (!run) {  // the end of a line
            // Stops at the first line the box cut off, so lines_ is never indexed past its end.
            // The continue below still advances the iterator, as it jumps to the loop's condition.
            if (++lineIndex >= lines_.size()) break;
            continue;
        }
        PangoRectangle logical;
        pango_layout_iter_get_run_extents(iter, nullptr, &logical);
        auto start = std::size_t(run->item->offset), end = start + std::size_t(run->item->length);
        RunBox box;
        box.location = text.utf16Index(start);
        box.length = text.utf16Index(end) - box.location;
        box.rect = {logical.x / kScale, logical.y / kScale, logical.width / kScale, logical.height / kScale};
        // A shape attribute can only come from a placeholder in attributesOf, so finding one
        // identifies the run.
        for (GSList* extra = run->item->analysis.extra_attrs; extra; extra = extra->next)
            if (static_cast<PangoAttribute*>(extra->data)->klass->type == PANGO_ATTR_SHAPE) box.placeholder = true;
        lines_[lineIndex].runs.push_back(box);
    } while (pango_layout_iter_next_run(iter));
    pango_layout_iter_free(iter);
}

AttributedTextLayout::~AttributedTextLayout() {
    if (layout_) g_object_unref(layout_);
}

std::size_t AttributedTextLayout::visibleLength() const {
    // The end of the last kept line, counted from the start of the text, so a caller can tell
    // where the rest begins.
    return lines_.empty() ? 0 : lines_.back().location + lines_.back().length;
}

Size AttributedTextLayout::usedSize() const { return lines_.empty() ? Size{} : Size{width_, lines_.back().bottom}; }

std::optional<std::size_t> AttributedTextLayout::characterIndexAt(Point point) const {
    // Pango would also find characters in lines that were cut off, so points below the last kept
    // line are refused first.
    if (lines_.empty() || point.y < 0 || point.y >= lines_.back().bottom) return std::nullopt;
    int index = 0, trailing = 0;
    if (!pango_layout_xy_to_index(layout_, int(point.x * kScale), int(point.y * kScale), &index, &trailing))
        return std::nullopt;
    // The index is the start byte of the character hit. The trailing value is ignored, so either
    // half of a glyph gives the same character.
    return text_.utf16Index(std::size_t(index));
}

void AttributedTextLayout::draw(cairo_t* cr, Point origin) const {
    if (lines_.empty()) return;
    // Save and restore confine the clip and the current point to this call.
    cairo_save(cr);
    // Lines past the box do not show; glyphs may still reach left and right of it.
    cairo_rectangle(cr, origin.x - 1e4, origin.y, 2e4, lines_.back().bottom);
    cairo_clip(cr);
    cairo_move_to(cr, origin.x, origin.y);
    pango_cairo_show_layout(cr, layout_);
    cairo_restore(cr);
}

Size AttributedTextLayout::suggestedSize(const AttributedText& text, Size constraints, LineBreakMode mode) {
    if (text.isEmpty()) return {};
    AttributedTextLayout layout(text, constraints, mode);
    Size used = layout.usedSize();
    // Rounds up to whole points and always leaves some slack: 10.2 and 10.0 both become 11. Laying
    // the text out again at this size then does not wrap or drop a line over a rounding
    // difference.
    return {std::floor(used.width + 1), std::floor(used.height + 1)};
}

}  // namespace platform
