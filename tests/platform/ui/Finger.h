#pragma once
// One synthetic finger on the screen, moved in even steps of 1/60 s on the manual clock
// (the pace of a real drag's touch events), for tests of tracking and scrolling.

#include "platform/foundation/Clock.h"
#include "platform/ui/Window.h"

namespace platform::testing {

class Finger {
public:
    explicit Finger(ManualClock& clock, int id = 1) : clock_(clock), id_(id) {}

    void down(Point p) { Window::sendScreenTouch(id_, TouchPhase::Began, p); }
    void up(Point p) { Window::sendScreenTouch(id_, TouchPhase::Ended, p); }
    // `steps` moves from one point to the other, the last one at `to`.
    void move(Point from, Point to, int steps) {
        for (int i = 1; i <= steps; ++i) {
            clock_.advance(1.0 / 60);
            Window::sendScreenTouch(id_, TouchPhase::Moved,
                                    {from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps});
        }
    }
    // Stays at `at` for a while (so the release carries no speed).
    void hold(Point at, double seconds) {
        clock_.advance(seconds);
        Window::sendScreenTouch(id_, TouchPhase::Moved, at);
    }
    // Down, moves, an optional hold, up.
    void drag(Point from, Point to, int steps = 12, double holdSeconds = 0) {
        down(from);
        move(from, to, steps);
        if (holdSeconds > 0) hold(to, holdSeconds);
        up(to);
    }

private:
    ManualClock& clock_;
    int id_;
};

}  // namespace platform::testing
