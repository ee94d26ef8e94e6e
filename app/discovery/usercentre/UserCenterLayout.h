#pragma once
// Where the user centre's parts go for the screen it runs on: the interface file of the
// screen height, the signed-out panel under the counters (full height on the 568-point
// screen) and the height at which the loading overlay centres.

#include "platform/graphics/Geometry.h"

namespace tavo {

class UserCenterLayout {
public:
    // The 568-point-tall screen, which has an interface file of its own.
    static bool isTallScreen();
    static const char* interfaceName();
    // The signed-out panel, `deltas` being the status-bar offset and `width` the screen's.
    static platform::Rect signedOutPanelFrame(float deltas, double width);
    // The overlay centres in what is left under the counters of a `height`-point view once
    // the table scrolled by `tableOffset`, counted up to the header's height.
    static float loadingCentre(double height, double tableOffset);
};

}  // namespace tavo
