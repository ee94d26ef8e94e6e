#pragma once
// Recognises a finger held still: Began after minimumPressDuration (0.5 s on the run
// loop's clock) unless it moved more than allowableMovement first; then Changed on moves
// and Ended on lift.

#include "platform/ui/GestureRecognizer.h"

namespace platform {

class LongPressGestureRecognizer : public GestureRecognizer {
    TAVO_OBJECT(LongPressGestureRecognizer, GestureRecognizer)
public:
    using GestureRecognizer::GestureRecognizer;

    double minimumPressDuration = 0.5;
    double allowableMovement = 10;
    std::size_t numberOfTouchesRequired = 1;

protected:
    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;

private:
    Point start_;  // window coordinates
};

}  // namespace platform
