#pragma once
// The render tree. A layer has a model (what the code set) and shows a presentation (the
// model with its running animations applied at the clock's current time); the renderer
// draws presentations, everything else reads the model.
//
// Geometry: `bounds` is the layer's own coordinate space (its origin scrolls the
// sublayers), `position` is where its anchor point (the centre by default) sits in the
// superlayer, and `transform` turns and scales it about the anchor point.
//
// A change to an animatable property (bounds, position, transform, opacity, background
// colour) asks for an action: a view-backed layer asks its view (which animates only
// inside a view animation block); a standalone layer that has been on screen animates
// implicitly over the transaction's duration unless actions are disabled.
//
// Every change marks the screen dirty (changeCount()), so the backend draws a frame only
// when something changed or an animation runs. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Animation.h"

namespace platform {

class Layer;

// The animatable part of a layer.
struct LayerState {
    Rect bounds;
    Point position;
    Point anchorPoint{0.5, 0.5};
    AffineTransform transform;
    double opacity = 1;
    Color backgroundColor;

    Rect frame() const;
    std::optional<AnimatableValue> value(std::string_view keyPath) const;
    void setValue(std::string_view keyPath, const AnimatableValue& value);
};

enum class ContentsGravity {
    Resize,
    ResizeAspect,
    ResizeAspectFill,
    Center,
    Top,
    Bottom,
    Left,
    Right,
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight,
};

// How an animatable change animates.
struct LayerAction {
    double duration = 0.25;
    double delay = 0;
    TimingCurve curve = TimingCurve::standard();
    std::function<void(bool finished)> onStop;
};

class LayerDelegate {
public:
    virtual ~LayerDelegate() = default;
    virtual void drawLayer(Layer& layer, GraphicsContext& context) {}
    // The pictures drawLayer will draw, so a frame can decode them before it draws.
    virtual void addPicturesToDraw(std::vector<std::shared_ptr<Image>>& out) const {}
    virtual std::optional<LayerAction> actionForLayer(Layer& layer, std::string_view key) { return std::nullopt; }
};

class Layer : public Object {
    TAVO_OBJECT(Layer, Object)
public:
    Layer() = default;
    ~Layer() override;

    // Model values.
    Rect frame() const { return model_.frame(); }
    void setFrame(const Rect& frame);
    const Rect& bounds() const { return model_.bounds; }
    void setBounds(const Rect& bounds);
    Point position() const { return model_.position; }
    void setPosition(Point position);
    Point anchorPoint() const { return model_.anchorPoint; }
    void setAnchorPoint(Point anchor);
    const AffineTransform& transform() const { return model_.transform; }
    void setTransform(const AffineTransform& transform);
    double opacity() const { return model_.opacity; }
    void setOpacity(double opacity);
    const Color& backgroundColor() const { return model_.backgroundColor; }
    void setBackgroundColor(const Color& color);
    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden);
    bool masksToBounds() const { return masksToBounds_; }
    void setMasksToBounds(bool masks);
    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double radius);
    double borderWidth() const { return borderWidth_; }
    void setBorderWidth(double width);
    const Color& borderColor() const { return borderColor_; }
    void setBorderColor(const Color& color);

    // A picture drawn into the bounds by the gravity. Video frames from the media layer
    // arrive here (main thread), one picture per frame.
    const std::shared_ptr<Image>& contents() const { return contents_; }
    void setContents(std::shared_ptr<Image> contents);
    ContentsGravity contentsGravity() const { return contentsGravity_; }
    void setContentsGravity(ContentsGravity gravity);
    // Where the gravity puts a picture of `size` in `bounds`.
    static Rect contentsRect(Size size, const Rect& bounds, ContentsGravity gravity);

    const LayerState& model() const { return model_; }
    LayerState presentation() const;  // at Clock::current().monotonic()
    LayerState presentationAt(double now) const;

    // Tree.
    const std::vector<std::shared_ptr<Layer>>& sublayers() const { return sublayers_; }
    std::shared_ptr<Layer> superlayer() const { return superlayer_.lock(); }
    void addSublayer(std::shared_ptr<Layer> layer);
    void insertSublayer(std::shared_ptr<Layer> layer, std::size_t index);
    void insertSublayerAbove(std::shared_ptr<Layer> layer, const Layer* sibling);
    void insertSublayerBelow(std::shared_ptr<Layer> layer, const Layer* sibling);
    void removeFromSuperlayer();

    // Animations.
    void addAnimation(std::shared_ptr<Animation> animation, const std::string& key);
    std::shared_ptr<Animation> animationForKey(std::string_view key) const;
    std::vector<std::string> animationKeys() const;
    void removeAnimation(std::string_view key);
    void removeAllAnimations();
    // This layer and every layer below it (the platform does this on entering the background).
    void removeAllAnimationsInTree();
    const std::vector<std::pair<std::string, std::shared_ptr<Animation>>>& animations() const { return animations_; }
    // True while an animation on it has not reached its end (a finished one that stays,
    // not removed on completion, shows a still picture).
    bool isAnimating() const;
    // The running transition and its progress, for the renderer.
    std::pair<const Transition*, double> transitionAt(double now) const;

    // Drawing.
    LayerDelegate* delegate() const { return delegate_; }
    void setDelegate(LayerDelegate* delegate) { delegate_ = delegate; }
    void setNeedsDisplay() { markChanged(); }
    void drawInContext(GraphicsContext& context);
    // Set by the renderer for each frame that draws it: implicit animations start only
    // once a layer has been seen, and a transition starts from the pixels the newest frame
    // showed of it (`shownPixels`, the part of `framePixels` inside its clip) when the
    // change it shows is the first of its contents or background since that frame.
    void setRendered(const Rect& framePixels, const Rect& shownPixels);
    const Rect& renderedPixels() const { return renderedPixels_; }

    static std::uint64_t changeCount();
    static void markChanged();

private:
    void changeState(std::string_view key, const std::function<void(LayerState&)>& change);
    void finish(const std::shared_ptr<Animation>& animation);
    void stopRemoved(std::vector<std::shared_ptr<Animation>> removed);

    LayerState model_;
    bool hidden_ = false;
    bool masksToBounds_ = false;
    double cornerRadius_ = 0;
    double borderWidth_ = 0;
    Color borderColor_ = Color::black();
    std::shared_ptr<Image> contents_;
    ContentsGravity contentsGravity_ = ContentsGravity::Resize;
    std::vector<std::shared_ptr<Layer>> sublayers_;  // owned, back to front
    std::weak_ptr<Layer> superlayer_;
    std::vector<std::pair<std::string, std::shared_ptr<Animation>>> animations_;  // in adding order
    LayerDelegate* delegate_ = nullptr;  // the owning view; cleared by its destructor
    bool wasRendered_ = false;
    Rect renderedPixels_;              // where the last frame that drew it put it
    Rect shownPixels_;                 // the part of that inside its clip
    std::uint64_t renderedFrame_ = 0;  // which frame that was (Renderer::frameNumber())
    // Changes of the contents or the background since that frame. After two, that frame
    // shows a look the layer has left already (a reused row's last picture, gone for the
    // placeholder): a transition then starts from nothing.
    int lookChangesSinceRendered_ = 0;
};

}  // namespace platform
