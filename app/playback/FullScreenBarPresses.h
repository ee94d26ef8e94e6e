#pragma once
// A touch anywhere on a full-screen top or bottom bar, on its ground or on one of its
// controls, keeps the bars up by restarting the idle count that hides them. A control takes
// its touch for itself, so the bar never hears it as a view: the bar watches with a
// recogniser, which sees the touches of its view and subviews first. A user working the
// buttons (pause, then ♥) otherwise saw the bars go six seconds after they came, and a click
// made as they went fell on the gesture layer beneath, whose tap only brought them back.
// Main thread only.

namespace platform {
class View;
}  // namespace platform

namespace tavo {

class FullScreenBarPresses {
public:
    // From now on a touch on `bar` or on anything in it restarts the bars' idle count while
    // they show.
    static void keepBarsUp(platform::View& bar);
};

}  // namespace tavo
