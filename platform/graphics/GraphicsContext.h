#pragma once
// What a view's draw hook draws into: a cairo context whose user space is the view's
// bounds in points (the renderer has applied the screen scale and the view's place).

#include <cairo.h>

#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/TextLayout.h"

namespace platform {

class GraphicsContext {
public:
    explicit GraphicsContext(cairo_t* cr) : cr_(cr) {}

    cairo_t* cairo() const { return cr_; }

    void save() { cairo_save(cr_); }
    void restore() { cairo_restore(cr_); }
    void clipTo(const Rect& rect);
    void fillRect(const Rect& rect, const Color& color);
    void strokeRect(const Rect& rect, const Color& color, double lineWidth);
    // Adds a rounded rectangle to the current path (a plain one for radius 0).
    void addRoundedRect(const Rect& rect, double radius);
    void setColor(const Color& color) { cairo_set_source_rgba(cr_, color.red, color.green, color.blue, color.alpha); }
    void drawImage(const Image& image, const Rect& rect, double alpha = 1) { image.draw(cr_, rect, alpha); }
    void drawText(TextLayout& text, Point origin, const Color& color) { text.draw(cr_, origin, color); }

private:
    cairo_t* cr_;  // not owned
};

}  // namespace platform
