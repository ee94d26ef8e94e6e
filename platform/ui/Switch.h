#pragma once
// An on/off control: a tap flips it and sends value-changed. Drawn in code: a rounded
// track (the on tint when on) with a white knob at the side of its state.

#include "platform/ui/Control.h"

namespace platform {

class Switch : public Control {
    TAVO_OBJECT(Switch, Control)
public:
    static constexpr Size kSize{51, 31};

    Switch();
    explicit Switch(const Rect& frame);

    bool isOn() const { return on_; }
    // Sends nothing; animated slides the knob.
    void setOn(bool on, bool animated = false);
    const Color& onTintColor() const { return onTint_; }
    void setOnTintColor(const Color& color);

    Size sizeThatFits(Size) const override { return kSize; }
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void draw(GraphicsContext& context, const Rect& rect) override;

private:
    Color onTint_ = Color::rgb255(76, 217, 100);
    bool on_ = false;
};

}  // namespace platform
