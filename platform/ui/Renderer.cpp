/*
 * Draws trees of layers into one frame surface with cairo. render() lays out the windows, decodes
 * their pictures, notes the layer change count and then walks each tree: drawLayer() works out a
 * layer's state, place and transition, drawContents() paints it and calls drawLayer() again for
 * its sublayers. needsFrame() compares the noted count with the current one, or asks again while a
 * drawn layer is animating. The renderer that finished the newest frame is remembered for all, so
 * lastFramePixels() can copy from it without being given one.
 */
#include "platform/ui/Renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/Clock.h"
#include "platform/ui/FramePictures.h"
#include "platform/ui/Window.h"

namespace platform {
namespace {
void roundedRect(cairo_t* cr, const Rect& r, double radius) { GraphicsContext(cr).addRoundedRect(r, radius); }
}  // namespace

Renderer::Renderer(Size points, double scale) { resize(points, scale); }

namespace {
const Renderer* newest = nullptr;  // the renderer that drew the newest frame; main thread
std::uint64_t framesBegun = 0;     // by any renderer; main thread
}  // namespace

std::uint64_t Renderer::frameNumber() { return framesBegun; }

Renderer::~Renderer() {
    // lastFramePixels() reads through this pointer, so it must not outlive the renderer.
    if (newest == this) newest = nullptr;
}

void Renderer::finishFrame() {
    // Completes pending drawing, so that code reading the surface's pixels directly sees the whole
    // frame.
    cairo_surface_flush(surface());
    newest = this;
}

std::shared_ptr<Image> Renderer::lastFramePixels(const Rect& pixels) {
    if (!newest || pixels.isEmpty()) return nullptr;
    // Pixels outside the frame come out clear.
    cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(pixels.width()), int(pixels.height()));
    cairo_t* cr = cairo_create(copy);
    // The negative offset brings the wanted corner to the origin: for a rect at (10, 20), frame
    // pixel (10, 20) lands on (0, 0). The SOURCE operator then copies alpha as it is instead of
    // blending.
    cairo_set_source_surface(cr, newest->surface(), -pixels.x(), -pixels.y());
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    auto image = Image::fromSurface(copy, 1);
    cairo_surface_destroy(copy);
    return image;
}

void Renderer::resize(Size points, double scale) {
    points_ = points;
    scale_ = scale;
    frame_.reset();  // before its successor is made: a resized window's old frame goes first
    frame_ =
        std::make_unique<FrameSurface>(int(std::lround(points.width * scale)), int(std::lround(points.height * scale)));
    // Forgets what was drawn, as the new surface holds none of it; needsFrame() is then true for
    // any change count but 0.
    renderedChange_ = 0;
}

bool Renderer::needsFrame() const { return animating_ || Layer::changeCount() != renderedChange_; }

void Renderer::render() { render(Window::visibleWindows()); }

void Renderer::render(const std::vector<std::shared_ptr<Window>>& windows) {
    for (auto& w : windows) w->layoutIfNeeded();
    FramePictures::decodeShown(windows);
    // Layout may have changed layers; the frame shows everything up to here.
    renderedChange_ = Layer::changeCount();
    // Cleared before the walk; drawLayer() sets it again if it meets an animating layer.
    animating_ = false;
    ++framesBegun;
    cairo_t* cr = cairo_create(surface());
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    cairo_scale(cr, scale_, scale_);
    // Read once, so that all windows show their animations at the same moment.
    double now = Clock::current().monotonic();
    for (auto& w : windows) drawLayer(cr, *w->layer(), now);
    cairo_destroy(cr);
    finishFrame();
}

void Renderer::renderLayer(Layer& layer) {
    // Unlike render(), there is no layout pass and no black fill: the layer is drawn over what the
    // surface already holds.
    renderedChange_ = Layer::changeCount();
    animating_ = false;
    ++framesBegun;
    cairo_t* cr = cairo_create(surface());
    cairo_scale(cr, scale_, scale_);
    drawLayer(cr, layer, Clock::current().monotonic());
    cairo_destroy(cr);
    finishFrame();
}

namespace {
// The way the old look leaves for a transition from `direction` (unit steps).
Point leaving(TransitionDirection direction) {
    switch (direction) {
        case TransitionDirection::FromRight: return {-1, 0};
        case TransitionDirection::FromLeft: return {1, 0};
        case TransitionDirection::FromTop: return {0, 1};
        case TransitionDirection::FromBottom: return {0, -1};
    }
    return {};
}

// Whole pixels, so a copy of them lines up with where they were.
Rect wholePixels(const Rect& box) {
    // Rounds outwards, so no touched pixel is lost: 10.3 to 20.6 becomes 10 to 21, a width of 11.
    double x0 = std::floor(box.minX()), y0 = std::floor(box.minY());
    return {x0, y0, std::ceil(box.maxX()) - x0, std::ceil(box.maxY()) - y0};
}

Rect devicePixels(cairo_t* cr, const Rect& r) {
    // All four corners are needed, since under a rotation any of them can be the outermost.
    Point corners[4] = {{r.minX(), r.minY()}, {r.maxX(), r.minY()}, {r.minX(), r.maxY()}, {r.maxX(), r.maxY()}};
    for (auto& c : corners) cairo_user_to_device(cr, &c.x, &c.y);
    return wholePixels(Rect::bounding(corners));
}

// The clip's box in frame pixels.
Rect deviceClip(cairo_t* cr) {
    cairo_save(cr);
    // Without a transform, cairo reports the clip in frame pixels instead of the layer's
    // coordinates.
    cairo_identity_matrix(cr);
    double x1, y1, x2, y2;
    cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
    cairo_restore(cr);
    return wholePixels({x1, y1, x2 - x1, y2 - y1});
}
}  // namespace

void Renderer::drawOldLook(cairo_t* cr, const Transition& t, const Rect& place, double progress, bool before) {
    bool leaves = t.type == TransitionType::Push || t.type == TransitionType::Reveal;
    // Called both before and after the new look is painted, and draws in one of the two: a
    // Reveal's old look lies on top and uncovers the new one, the others lie underneath.
    if (!t.oldLook() || (t.type == TransitionType::Reveal) == before) return;
    Rect r = t.oldLookRectAt(place);
    Point step = leaving(t.direction);
    // For a Push from the right across 320 pixels, at progress 0.25 the old look has moved 80 to
    // the left, and drawLayer() puts the new one 240 to the right, so their edges meet.
    if (leaves) r = r.offsetBy(step.x * place.width() * progress, step.y * place.height() * progress);
    cairo_save(cr);
    cairo_identity_matrix(cr);
    t.oldLook()->draw(cr, r);
    cairo_restore(cr);
}

void Renderer::drawLayer(cairo_t* cr, Layer& layer, double now) {
    if (layer.isHidden()) return;
    // Comes before the opacity test: a fade-in that starts at 0 draws nothing yet but still needs
    // the next frame.
    if (layer.isAnimating()) animating_ = true;
    LayerState s = layer.presentationAt(now);
    auto [transition, progress] = layer.transitionAt(now);
    bool oldLook = transition && transition->oldLook();
    double opacity = s.opacity;
    if (transition && transition->type == TransitionType::Fade) opacity *= progress;
    // Nearly transparent layers are skipped with all their sublayers, except when an old look must
    // show, as at the start of a Fade, where progress 0 makes the new look's opacity 0.
    if (opacity < 0.004 && !oldLook) {
        layer.setRendered({}, {});
        return;
    }

    const Rect& b = s.bounds;
    cairo_save(cr);
    cairo_translate(cr, s.position.x, s.position.y);
    if (!s.transform.isIdentity()) {
        cairo_matrix_t m{s.transform.a, s.transform.b, s.transform.c, s.transform.d, s.transform.tx, s.transform.ty};
        cairo_transform(cr, &m);
    }
    // The position is where the anchor point lands, and the transform turns around it. Bounds of
    // 100 x 50 with anchor (0.5, 0.5) at (200, 100) have their top left corner at (150, 75).
    cairo_translate(cr, -b.width() * s.anchorPoint.x, -b.height() * s.anchorPoint.y);
    Rect place = devicePixels(cr, Rect{0, 0, b.width(), b.height()});
    // Recorded before the transition shifts anything, so it is the layer's resting place and the
    // part of it inside the clip.
    layer.setRendered(place, place.intersection(deviceClip(cr)));
    if (oldLook) drawOldLook(cr, *transition, place, progress, true);
    if (transition && (transition->type == TransitionType::MoveIn || transition->type == TransitionType::Push)) {
        Point step = leaving(transition->direction);
        double rest = 1 - progress;
        cairo_translate(cr, -step.x * b.width() * rest, -step.y * b.height() * rest);
    }
    // Moves the bounds' origin to the corner, which is how scrolling works: an origin of (0, 30)
    // shifts contents and sublayers up by 30.
    cairo_translate(cr, -b.x(), -b.y());

    // Nothing of a clipped or childless layer shows outside the clip: skip it.
    bool culled = false;
    if (layer.masksToBounds() || layer.sublayers().empty()) {
        double x1, y1, x2, y2;
        cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
        culled = !b.intersects(Rect{x1, y1, x2 - x1, y2 - y1});
    }
    if (!culled && opacity >= 0.004) drawContents(cr, layer, s, opacity, now);
    if (oldLook) drawOldLook(cr, *transition, place, progress, false);
    cairo_restore(cr);
}

void Renderer::drawContents(cairo_t* cr, Layer& layer, const LayerState& s, double opacity, double now) {
    const Rect& b = s.bounds;
    const bool group = opacity < 1;
    // The layer and its sublayers are painted opaque into a group and blended once; with the
    // opacity applied to each, overlapping parts would show through one another.
    if (group) cairo_push_group(cr);
    if (layer.masksToBounds()) {
        roundedRect(cr, b, layer.cornerRadius());
        // Holds for everything painted below, sublayers included, until the group is popped or
        // drawLayer() restores the context.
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
        // Whatever the draw hook changes in the context must not reach the border and the
        // sublayers.
        cairo_save(cr);
        GraphicsContext context(cr);
        layer.drawInContext(context);
        cairo_restore(cr);
    }
    if (layer.borderWidth() > 0 && !layer.borderColor().isClear()) {
        const Color& c = layer.borderColor();
        cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha);
        cairo_set_line_width(cr, layer.borderWidth());
        // A stroke is centred on its path, so the path goes in by half the width: a border of 2
        // with radius 10 is stroked 1 inside with radius 9, and its outer edge meets the bounds.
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
}

std::shared_ptr<Image> Renderer::snapshot() const {
    cairo_surface_t* frame = surface();
    int w = cairo_image_surface_get_width(frame), h = cairo_image_surface_get_height(frame);
    cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(copy);
    cairo_set_source_surface(cr, frame, 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    // The copy keeps the frame's scale, so its size in points matches the window's, whereas
    // lastFramePixels() hands out its copy at scale 1.
    auto image = Image::fromSurface(copy, scale_);
    cairo_surface_destroy(copy);
    return image;
}

}  // namespace platform
