#pragma once
// A spinner: twelve spokes fading round, drawn in code and turned by a repeating layer
// animation (one turn a second). Stopped, it hides when hidesWhenStopped (the default).
// When the platform drops every animation (the app went to the background) a running
// spinner adds its animation again.

#include "platform/foundation/Subscription.h"
#include "platform/ui/View.h"

namespace platform {

enum class ActivityIndicatorViewStyle { WhiteLarge, White, Gray };

class ActivityIndicatorView : public View {
    TAVO_OBJECT(ActivityIndicatorView, View)
public:
    ActivityIndicatorView();
    explicit ActivityIndicatorView(ActivityIndicatorViewStyle style);
    explicit ActivityIndicatorView(const Rect& frame);

    ActivityIndicatorViewStyle style() const { return style_; }
    void setActivityIndicatorViewStyle(ActivityIndicatorViewStyle style);
    const Color& color() const { return color_; }
    void setColor(const Color& color);
    bool hidesWhenStopped() const { return hidesWhenStopped_; }
    void setHidesWhenStopped(bool hides);

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return animating_; }

    Size sizeThatFits(Size) const override;
    void draw(GraphicsContext& context, const Rect& rect) override;

private:
    void spin();

    ActivityIndicatorViewStyle style_ = ActivityIndicatorViewStyle::White;
    Color color_ = Color::whiteColor();
    Subscription restart_;  // while animating: re-adds the turn after animations were dropped
    bool hidesWhenStopped_ = true;
    bool animating_ = false;
};

}  // namespace platform
