#pragma once
// A rectangle of the screen: geometry, look, subviews, touches and gesture recognisers.
//
// A view owns its layer and its subviews; a subview's layer is a sublayer of its
// superview's layer, so the renderer draws the layer tree and the view tree is the
// responder and layout tree over it. Geometry and look (frame, bounds, center, transform,
// alpha, hidden, background, clipping, corners, border) live in the layer; what the view
// adds is tag, interaction, autoresizing, layout, gesture recognisers and the draw hook.
//
// Animation: inside View::animate(...) a change of frame, bounds, center, transform,
// alpha or background colour sets the model value at once and shows the change over the
// duration; the completion runs on the run loop after delay + duration, with finished =
// false when one of the block's animations was replaced or removed before its end.
//
// Widget subclasses (controls, lists, text views) override draw, layoutSubviews, sizeThatFits, the
// touch operations (Responder), hitTest/pointInside and displayedText. Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Responder.h"

namespace platform {

class GestureRecognizer;
class Window;

enum Autoresizing : unsigned {
    AutoresizingNone = 0,
    AutoresizingFlexibleLeftMargin = 1 << 0,
    AutoresizingFlexibleWidth = 1 << 1,
    AutoresizingFlexibleRightMargin = 1 << 2,
    AutoresizingFlexibleTopMargin = 1 << 3,
    AutoresizingFlexibleHeight = 1 << 4,
    AutoresizingFlexibleBottomMargin = 1 << 5,
};

enum class ContentMode {
    ScaleToFill,
    ScaleAspectFit,
    ScaleAspectFill,
    Redraw,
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

enum class AnimationCurve { EaseInOut, EaseIn, EaseOut, Linear };

struct AnimationOptions {
    AnimationCurve curve = AnimationCurve::EaseInOut;
    bool allowUserInteraction = false;  // kept for callers; touches are never blocked here
};

class View : public Responder, public LayerDelegate {
    TAVO_OBJECT(View, Responder)
public:
    View();
    explicit View(const Rect& frame);
    ~View() override;

    // Geometry (model values).
    Rect frame() const { return layer_->frame(); }
    virtual void setFrame(const Rect& frame);
    const Rect& bounds() const { return layer_->bounds(); }
    virtual void setBounds(const Rect& bounds);
    Point center() const { return layer_->position(); }
    void setCenter(Point center) { layer_->setPosition(center); }
    const AffineTransform& transform() const { return layer_->transform(); }
    void setTransform(const AffineTransform& transform) { layer_->setTransform(transform); }

    // Look.
    double alpha() const { return layer_->opacity(); }
    void setAlpha(double alpha) { layer_->setOpacity(alpha); }
    bool isHidden() const { return layer_->isHidden(); }
    void setHidden(bool hidden) { layer_->setHidden(hidden); }
    const Color& backgroundColor() const { return layer_->backgroundColor(); }
    void setBackgroundColor(const Color& color) { layer_->setBackgroundColor(color); }
    bool clipsToBounds() const { return layer_->masksToBounds(); }
    void setClipsToBounds(bool clips) { layer_->setMasksToBounds(clips); }
    double cornerRadius() const { return layer_->cornerRadius(); }
    void setCornerRadius(double radius) { layer_->setCornerRadius(radius); }
    double borderWidth() const { return layer_->borderWidth(); }
    void setBorderWidth(double width) { layer_->setBorderWidth(width); }
    const Color& borderColor() const { return layer_->borderColor(); }
    void setBorderColor(const Color& color) { layer_->setBorderColor(color); }
    ContentMode contentMode() const { return contentMode_; }
    virtual void setContentMode(ContentMode mode);
    const std::shared_ptr<Layer>& layer() const { return layer_; }

    // Identity and data.
    int tag() const { return tag_; }
    virtual void setTag(int tag) { tag_ = tag; }
    // This view when its tag matches, else the first match among its subviews, depth first.
    std::shared_ptr<View> viewWithTag(int tag);
    const Value& userInfo() const { return userInfo_; }
    void setUserInfo(Value value) { userInfo_ = std::move(value); }

    // Hierarchy.
    const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
    std::shared_ptr<View> superview() const { return superview_.lock(); }
    std::shared_ptr<Window> window() const;
    void addSubview(std::shared_ptr<View> view);
    void insertSubview(std::shared_ptr<View> view, std::size_t index);
    void insertSubviewAbove(std::shared_ptr<View> view, const View* sibling);
    void insertSubviewBelow(std::shared_ptr<View> view, const View* sibling);
    void bringSubviewToFront(const View* view);
    void sendSubviewToBack(const View* view);
    // A view leaves its superview's list looking from the end, so the last subview goes at
    // a constant cost and the first at the cost of the list's length.
    void removeFromSuperview();
    // Takes away every subview `which` picks (all of them without it), last first: linear
    // in their number, where taking them away first to last is quadratic.
    void removeSubviews(const std::function<bool(const View&)>& which = {});
    bool isDescendantOf(const View* view) const;

    // Hooks around hierarchy changes.
    virtual void willMoveToSuperview(const std::shared_ptr<View>& superview) {}
    virtual void didMoveToSuperview() {}
    // When the window above it changes (it reaches one or leaves one), for it and every
    // view below it.
    virtual void didMoveToWindow() {}
    virtual void didAddSubview(const std::shared_ptr<View>& view) {}
    virtual void willRemoveSubview(const std::shared_ptr<View>& view) {}

    // Touches.
    bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
    void setUserInteractionEnabled(bool enabled) { userInteractionEnabled_ = enabled; }
    bool isExclusiveTouch() const { return exclusiveTouch_; }
    void setExclusiveTouch(bool exclusive) { exclusiveTouch_ = exclusive; }
    bool isMultipleTouchEnabled() const { return multipleTouchEnabled_; }
    void setMultipleTouchEnabled(bool enabled) { multipleTouchEnabled_ = enabled; }
    // The deepest visible, interactive view under `point` (in this view's coordinates).
    virtual std::shared_ptr<View> hitTest(Point point, const Event* event);
    virtual bool pointInside(Point point, const Event* event) const;
    std::shared_ptr<Responder> nextResponder() const override;
    // A controller puts itself between a view and its superview in the chain.
    void setNextResponderOverride(std::weak_ptr<Responder> responder) { nextResponderOverride_ = std::move(responder); }

    void addGestureRecognizer(std::shared_ptr<GestureRecognizer> recognizer);
    void removeGestureRecognizer(const GestureRecognizer* recognizer);
    const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const { return recognizers_; }

    // Coordinates.
    Point convertPointToView(Point point, const View* view) const;  // null view: the window
    Point convertPointFromView(Point point, const View* view) const;
    Rect convertRectToView(const Rect& rect, const View* view) const;
    Rect convertRectFromView(const Rect& rect, const View* view) const;
    Point convertToSuperview(Point point) const;
    Point convertFromSuperview(Point point) const;

    // Layout.
    unsigned autoresizingMask() const { return autoresizingMask_; }
    void setAutoresizingMask(unsigned mask) { autoresizingMask_ = mask; }
    bool autoresizesSubviews() const { return autoresizesSubviews_; }
    void setAutoresizesSubviews(bool resizes) { autoresizesSubviews_ = resizes; }
    void setNeedsLayout();
    void layoutIfNeeded();
    virtual void layoutSubviews() {}
    virtual Size sizeThatFits(Size size) const { return bounds().size; }
    void sizeToFit();

    // Drawing.
    virtual void draw(GraphicsContext& context, const Rect& rect) {}
    void setNeedsDisplay() { layer_->setNeedsDisplay(); }

    // The text a user reads on this view (a label's text, a button's title), for the
    // driver's searches. Empty for views that show none.
    virtual std::string displayedText() const { return {}; }

    // Animation.
    static void animate(double duration, const std::function<void()>& animations,
                        std::function<void(bool finished)> completion = nullptr);
    static void animate(double duration, double delay, AnimationOptions options,
                        const std::function<void()>& animations,
                        std::function<void(bool finished)> completion = nullptr);
    static void performWithoutAnimation(const std::function<void()>& changes);
    static void setAnimationsEnabled(bool enabled);
    static bool areAnimationsEnabled();

    // LayerDelegate.
    void drawLayer(Layer& layer, GraphicsContext& context) override;
    std::optional<LayerAction> actionForLayer(Layer& layer, std::string_view key) override;

protected:
    // Views made of parts (a button's label, a scroll view's pan recogniser) add them
    // here, since a constructor cannot: the view is not yet shared. It runs once, when the
    // view first gets a subview or a superview, is hit-tested or laid out.
    virtual void assembleSubviews() {}
    void assembleIfNeeded();

private:
    friend class Window;
    void resizeSubviews(Size oldSize);
    void applyAutoresizing(Size oldSuperSize, Size newSuperSize);
    void notifyMovedToWindow();
    void detachFromSuperview(bool notify);

    std::shared_ptr<Layer> layer_;                 // owned; its delegate is this view
    std::vector<std::shared_ptr<View>> subviews_;  // owned, back to front
    std::weak_ptr<View> superview_;
    std::weak_ptr<Responder> nextResponderOverride_;
    std::vector<std::shared_ptr<GestureRecognizer>> recognizers_;  // owned
    Value userInfo_;
    int tag_ = 0;
    unsigned autoresizingMask_ = AutoresizingNone;
    ContentMode contentMode_ = ContentMode::ScaleToFill;
    bool autoresizesSubviews_ = true;
    bool userInteractionEnabled_ = true;
    bool exclusiveTouch_ = false;
    bool multipleTouchEnabled_ = false;
    bool needsLayout_ = true;
    bool assembled_ = false;
};

}  // namespace platform
