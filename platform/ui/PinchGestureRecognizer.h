#pragma once
// Recognises two fingers moving apart or together: Began once their distance changed by
// 5 points, then Changed; scale is the distance now over the distance at touch-down
// (settable, so a handler can take the change step by step); velocity in scale per second.

#include "platform/ui/GestureRecognizer.h"

namespace platform {

class PinchGestureRecognizer : public GestureRecognizer {
    TAVO_OBJECT(PinchGestureRecognizer, GestureRecognizer)
public:
    using GestureRecognizer::GestureRecognizer;

    double scale() const { return scale_; }
    void setScale(double scale);
    double velocity() const { return velocity_; }

protected:
    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void reset() override;

private:
    double spread() const;  // distance between the first two touches

    double startSpread_ = 0;
    double scale_ = 1;
    double velocity_ = 0;
    double lastTime_ = 0;
};

}  // namespace platform
