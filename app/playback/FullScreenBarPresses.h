#pragma once
// A press on a control of the full-screen top or bottom bar is a touch on the bar: it keeps
// the bars up, as a touch on the bar's ground does, by restarting the idle count that hides
// them. The control takes the touch for itself, so the bar never hears it; a user working
// the buttons (pause, then ♥) otherwise saw the bars go six seconds after they came, and a
// click made as they went fell on the gesture layer beneath, whose tap only brought them
// back. Main thread only.

namespace platform {
class Control;
}  // namespace platform

namespace tavo {

class FullScreenBarPresses {
public:
    // From now on a press on `control` restarts the bars' idle count while they show.
    static void keepBarsUp(platform::Control& control);
};

}  // namespace tavo
