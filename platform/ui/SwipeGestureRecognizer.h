#pragma once
// Recognises a quick stroke in one of the allowed directions: at least 30 points along it
// within 0.5 s, with the sideways drift under half the stroke.

#include "platform/ui/GestureRecognizer.h"

namespace platform {

enum SwipeDirection : unsigned {
    SwipeDirectionRight = 1 << 0,
    SwipeDirectionLeft = 1 << 1,
    SwipeDirectionUp = 1 << 2,
    SwipeDirectionDown = 1 << 3,
};

class SwipeGestureRecognizer : public GestureRecognizer {
    TAVO_OBJECT(SwipeGestureRecognizer, GestureRecognizer)
public:
    using GestureRecognizer::GestureRecognizer;

    unsigned direction = SwipeDirectionRight;  // any combination
    std::size_t numberOfTouchesRequired = 1;

protected:
    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;

private:
    Point start_;  // window coordinates
    double startTime_ = 0;
};

}  // namespace platform
