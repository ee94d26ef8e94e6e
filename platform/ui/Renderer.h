#pragma once
// Draws layer trees into an ARGB32 frame at a scale (2 on the phone's screen): each layer's
// presentation (the model with its running animations at the clock's current time),
// background, contents picture, the view's draw hook, border, then its sublayers,
// clipped and faded as set. Layers outside the clip are skipped. A frame is worth
// drawing only when a layer changed since the last one or an animation is running
// (needsFrame()). Main thread only.

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/graphics/Image.h"
#include "platform/ui/FrameSurface.h"
#include "platform/ui/Layer.h"

namespace platform {

class Window;

class Renderer {
public:
    Renderer(Size points, double scale);
    ~Renderer();
    Renderer(const Renderer&) = delete;  // owns the frame surface
    Renderer& operator=(const Renderer&) = delete;

    // Lays out and draws the visible windows.
    void render();
    // Lays out and draws these windows, back to front.
    void render(const std::vector<std::shared_ptr<Window>>& windows);
    // Draws one layer tree onto the frame (no clear, no layout).
    void renderLayer(Layer& layer);

    bool needsFrame() const;
    bool isAnimating() const { return animating_; }

    // A copy of the last frame.
    std::shared_ptr<Image> snapshot() const;
    cairo_surface_t* surface() const { return frame_->surface(); }
    double scale() const { return scale_; }
    Size pointSize() const { return points_; }
    void resize(Size points, double scale);

    // A copy of a part of the newest frame of any renderer (null when none has drawn).
    static std::shared_ptr<Image> lastFramePixels(const Rect& pixels);
    // The number of the frame being drawn, or of the newest one; counts over all renderers.
    static std::uint64_t frameNumber();

private:
    void drawLayer(cairo_t* cr, Layer& layer, double now);
    void drawContents(cairo_t* cr, Layer& layer, const LayerState& state, double opacity, double now);
    void drawOldLook(cairo_t* cr, const Transition& transition, const Rect& place, double progress, bool before);
    void finishFrame();

    Size points_;
    double scale_;
    std::unique_ptr<FrameSurface> frame_;
    std::uint64_t renderedChange_ = 0;  // Layer::changeCount() at the last frame
    bool animating_ = false;            // an animation showed in the last frame
};

}  // namespace platform
