#pragma once
// One finger (or the mouse) on the screen, from touch-down to lift-off, and the event
// that carries the touches of one moment. Locations are kept in window coordinates and
// converted on request.

#include <memory>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/graphics/Geometry.h"

namespace platform {

class View;
class Window;
class GestureRecognizer;

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

class Touch final : public Object {
    TAVO_OBJECT(Touch, Object)
public:
    TouchPhase phase() const { return phase_; }
    double timestamp() const { return timestamp_; }
    int tapCount() const { return tapCount_; }
    std::shared_ptr<View> view() const { return view_.lock(); }
    std::shared_ptr<Window> window() const { return window_.lock(); }

    // In `view`'s coordinates; window coordinates for a null view.
    Point locationInView(const View* view) const;
    Point previousLocationInView(const View* view) const;
    Point windowLocation() const { return location_; }

private:
    friend class Window;
    TouchPhase phase_ = TouchPhase::Began;
    double timestamp_ = 0;
    int tapCount_ = 1;
    Point location_;          // window coordinates
    Point previousLocation_;  // window coordinates
    std::weak_ptr<View> view_;
    std::weak_ptr<Window> window_;
    std::vector<std::shared_ptr<GestureRecognizer>> recognizers_;  // those that see this touch
    bool deliveredToView_ = true;                                  // false once a recognizer cancelled it for the view
};

using TouchSet = std::vector<std::shared_ptr<Touch>>;

struct Event {
    double timestamp = 0;
    TouchSet allTouches;
};

}  // namespace platform
