#pragma once
// Recognises a drag: it begins once the finger has moved 10 points, reports Changed on
// every move and Ended on lift. The translation runs from the touch-down point (or from
// the last setTranslation); the velocity is measured over the last 0.1 s of movement.

#include <deque>
#include <utility>

#include "platform/ui/GestureRecognizer.h"

namespace platform {

class PanGestureRecognizer : public GestureRecognizer {
    TAVO_OBJECT(PanGestureRecognizer, GestureRecognizer)
public:
    using GestureRecognizer::GestureRecognizer;

    std::size_t minimumNumberOfTouches = 1;
    std::size_t maximumNumberOfTouches = 10;

    // In `view`'s coordinates (window coordinates for null).
    Point translationInView(const View* view) const;
    void setTranslation(Point translation, const View* view);
    // Points per second.
    Point velocityInView(const View* view) const;

protected:
    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void reset() override;

private:
    void sample();

    Point start_;                                   // window coordinates the translation is measured from
    Point current_;                                 // window coordinates of the centroid now
    std::deque<std::pair<double, Point>> samples_;  // recent (time, window point)
};

}  // namespace platform
