#pragma once
// Recognises a number of taps (1 by default) with a number of fingers. A finger that moves
// more than 10 points fails it; the next tap must start within 0.35 s of the last lift.

#include "platform/ui/GestureRecognizer.h"

namespace platform {

class TapGestureRecognizer : public GestureRecognizer {
    TAVO_OBJECT(TapGestureRecognizer, GestureRecognizer)
public:
    using GestureRecognizer::GestureRecognizer;

    int numberOfTapsRequired = 1;
    int numberOfTouchesRequired = 1;

protected:
    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void reset() override;

private:
    int taps_ = 0;
    std::size_t mostTouches_ = 0;
    Point start_;  // window coordinates of the current touch-down
};

}  // namespace platform
