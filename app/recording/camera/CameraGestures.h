#pragma once
// The camera's recognisers on its gesture view: the press and hold that records a short clip,
// the tap that focuses and the pinch that zooms a long one, and the two swipes between the
// modes. Each mode turns on only its own. Main thread only.

#include <functional>
#include <memory>

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/PinchGestureRecognizer.h"
#include "platform/ui/SwipeGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/View.h"

namespace tavo {

class CameraGestures {
public:
    static constexpr double kFirstPress = 0.5;   // the first press of a clip
    static constexpr double kLaterPress = 0.05;  // continuing a paused clip reacts at once
    static constexpr double kPressMovement = 10;

    using Action = std::function<void(platform::GestureRecognizer&)>;
    using Delegate = std::weak_ptr<platform::GestureRecognizerDelegate>;

    // The recognisers added below go on `view`, with `delegate`.
    void attach(std::shared_ptr<platform::View> view, Delegate delegate);
    // Each calling `action`.
    void addLongPress(Action action);
    void addFocusTap(Action action);
    void addSwipes(const Action& action);
    void addPinch(Action action);

    void enableFor(int captureMode);
    // The first press of a clip waits; once it is paused, a press continues it at once.
    void waitForFirstPress(bool first);
    // A touch on a button (or inside one) is the button's, not the gestures'.
    static bool isOnControl(const std::shared_ptr<platform::View>& view);
    bool isSwipeLeft(const platform::GestureRecognizer& recognizer) const { return &recognizer == swipeLeft_.get(); }

    const std::shared_ptr<platform::LongPressGestureRecognizer>& longPress() const { return longPress_; }
    const std::shared_ptr<platform::TapGestureRecognizer>& focusTap() const { return focusTap_; }
    const std::shared_ptr<platform::PinchGestureRecognizer>& pinch() const { return pinch_; }

private:
    template <class Recognizer>
    std::shared_ptr<Recognizer> added(Action action);

    std::shared_ptr<platform::View> view_;  // the screen's gesture view
    Delegate delegate_;
    std::shared_ptr<platform::LongPressGestureRecognizer> longPress_;  // owned by the gesture view, as the rest
    std::shared_ptr<platform::TapGestureRecognizer> focusTap_;
    std::shared_ptr<platform::PinchGestureRecognizer> pinch_;
    std::shared_ptr<platform::SwipeGestureRecognizer> swipeLeft_;
    std::shared_ptr<platform::SwipeGestureRecognizer> swipeRight_;
};

}  // namespace tavo
