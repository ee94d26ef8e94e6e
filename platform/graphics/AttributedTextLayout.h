#pragma once
// An attributed text laid out by pango in a box: lines wrapped to the box's width, and only
// the lines that fit whole in its height (a box height of 0 or less has no limit). It
// answers where each line's baseline starts, where each run of a line lies (placeholders
// with their own box), which character is under a point, and draws the text; placeholders
// draw nothing. Coordinates are points from the box's top-left corner, y growing down.
// Main thread only (it uses the shared text context).

#include <cairo.h>

#include <cstddef>
#include <optional>
#include <vector>

#include "platform/graphics/AttributedText.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/TextLayout.h"

typedef struct _PangoLayout PangoLayout;

namespace platform {

class AttributedTextLayout {
public:
    struct RunBox {
        std::size_t location = 0;  // UTF-16 units
        std::size_t length = 0;
        Rect rect;  // the run's typographic box (a placeholder's own box)
        bool placeholder = false;
    };
    struct Line {
        Point origin;              // the start of the baseline
        std::size_t location = 0;  // UTF-16 units
        std::size_t length = 0;
        double top = 0, bottom = 0;
        std::vector<RunBox> runs;  // in visual order
    };

    AttributedTextLayout(const AttributedText& text, Size box, LineBreakMode mode = LineBreakMode::CharWrap);
    ~AttributedTextLayout();
    AttributedTextLayout(const AttributedTextLayout&) = delete;  // owns the pango layout
    AttributedTextLayout& operator=(const AttributedTextLayout&) = delete;

    // The lines that fit in the box.
    const std::vector<Line>& lines() const { return lines_; }
    // The UTF-16 range the fitting lines show: from 0 to the end of the last one.
    std::size_t visibleLength() const;
    // The width of the widest fitting line and the bottom of the last one.
    Size usedSize() const;
    // The character whose box holds the point, among the fitting lines.
    std::optional<std::size_t> characterIndexAt(Point point) const;
    // Draws the fitting lines with the box's top-left corner at `origin`.
    void draw(cairo_t* cr, Point origin) const;

    // The size a frame needs to show the whole text within `constraints` (a height of 0
    // or less has no limit), each dimension as floor(dimension + 1).
    static Size suggestedSize(const AttributedText& text, Size constraints,
                              LineBreakMode mode = LineBreakMode::CharWrap);

private:
    const AttributedText& text_;     // the caller's; outlives the layout
    PangoLayout* layout_ = nullptr;  // owned
    std::vector<Line> lines_;
    double width_ = 0;
};

}  // namespace platform
