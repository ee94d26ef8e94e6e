#include "platform/ui/Renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/Clock.h"
#include "platform/ui/Window.h"

namespace platform {
namespace {
void roundedRect(cairo_t* cr, const Rect& r, double radius) {
    GraphicsContext(cr).addRoundedRect(r, radius);
}
}  // namespace

Renderer::Renderer(Size points, double scale) { resize(points, scale); }

Renderer::~Renderer() {
    if (surface_) cairo_surface_destroy(surface_);
}

void Renderer::resize(Size points, double scale) {
    if (surface_) cairo_surface_destroy(surface_);
    points_ = points;
    scale_ = scale;
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(std::lround(points.width * scale)),
                                          int(std::lround(points.height * scale)));
    renderedChange_ = 0;
}

bool Renderer::needsFrame() const { return animating_ || Layer::changeCount() != renderedChange_; }

void Renderer::render() { render(Window::visibleWindows()); }

void Renderer::render(const std::vector<std::shared_ptr<Window>>& windows) {
    for (auto& w : windows) w->layoutIfNeeded();
    // Layout may have changed layers; the frame shows everything up to here.
    renderedChange_ = Layer::changeCount();
    animating_ = false;
    cairo_t* cr = cairo_create(surface_);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    cairo_scale(cr, scale_, scale_);
    double now = Clock::current().monotonic();
    for (auto& w : windows) drawLayer(cr, *w->layer(), now);
    cairo_destroy(cr);
    cairo_surface_flush(surface_);
}

void Renderer::renderLayer(Layer& layer) {
    renderedChange_ = Layer::changeCount();
    animating_ = false;
    cairo_t* cr = cairo_create(surface_);
    cairo_scale(cr, scale_, scale_);
    drawLayer(cr, layer, Clock::current().monotonic());
    cairo_destroy(cr);
    cairo_surface_flush(surface_);
}

void Renderer::drawLayer(cairo_t* cr, Layer& layer, double now) {
    if (layer.isHidden()) return;
    layer.setWasRendered();
    if (!layer.animations().empty()) animating_ = true;
    LayerState s = layer.presentationAt(now);
    auto [transition, progress] = layer.transitionAt(now);
    double opacity = s.opacity;
    if (transition && transition->type == TransitionType::Fade) opacity *= progress;
    if (opacity < 0.004) return;

    const Rect& b = s.bounds;
    cairo_save(cr);
    cairo_translate(cr, s.position.x, s.position.y);
    if (!s.transform.isIdentity()) {
        cairo_matrix_t m{s.transform.a, s.transform.b, s.transform.c, s.transform.d, s.transform.tx, s.transform.ty};
        cairo_transform(cr, &m);
    }
    cairo_translate(cr, -b.width() * s.anchorPoint.x, -b.height() * s.anchorPoint.y);
    if (transition && transition->type != TransitionType::Fade) {
        double rest = 1 - progress;
        switch (transition->direction) {
            case TransitionDirection::FromRight: cairo_translate(cr, b.width() * rest, 0); break;
            case TransitionDirection::FromLeft: cairo_translate(cr, -b.width() * rest, 0); break;
            case TransitionDirection::FromTop: cairo_translate(cr, 0, -b.height() * rest); break;
            case TransitionDirection::FromBottom: cairo_translate(cr, 0, b.height() * rest); break;
        }
    }
    cairo_translate(cr, -b.x(), -b.y());

    // Nothing of a clipped or childless layer shows outside the clip: skip it.
    if (layer.masksToBounds() || layer.sublayers().empty()) {
        double x1, y1, x2, y2;
        cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
        if (!b.intersects(Rect{x1, y1, x2 - x1, y2 - y1})) {
            cairo_restore(cr);
            return;
        }
    }
    const bool group = opacity < 1;
    if (group) cairo_push_group(cr);
    if (layer.masksToBounds()) {
        roundedRect(cr, b, layer.cornerRadius());
        cairo_clip(cr);
    }
    if (!s.backgroundColor.isClear()) {
        const Color& c = s.backgroundColor;
        cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha);
        roundedRect(cr, b, layer.cornerRadius());
        cairo_fill(cr);
    }
    if (auto& contents = layer.contents(); contents && !contents->isEmpty())
        contents->draw(cr, Layer::contentsRect(contents->size(), b, layer.contentsGravity()));
    if (layer.delegate()) {
        cairo_save(cr);
        GraphicsContext context(cr);
        layer.drawInContext(context);
        cairo_restore(cr);
    }
    if (layer.borderWidth() > 0 && !layer.borderColor().isClear()) {
        const Color& c = layer.borderColor();
        cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha);
        cairo_set_line_width(cr, layer.borderWidth());
        double inset = layer.borderWidth() / 2;
        roundedRect(cr, b.insetBy(inset, inset), std::max(0.0, layer.cornerRadius() - inset));
        cairo_stroke(cr);
    }
    auto sublayers = layer.sublayers();  // a draw hook must not change the tree, but be safe
    for (auto& sub : sublayers) drawLayer(cr, *sub, now);
    if (group) {
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, opacity);
    }
    cairo_restore(cr);
}

std::shared_ptr<Image> Renderer::snapshot() const {
    int w = cairo_image_surface_get_width(surface_), h = cairo_image_surface_get_height(surface_);
    cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(copy);
    cairo_set_source_surface(cr, surface_, 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    auto image = Image::fromSurface(copy, scale_);
    cairo_surface_destroy(copy);
    return image;
}

}  // namespace platform
