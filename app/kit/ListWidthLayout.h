#pragma once
// The layout a list of videos takes from its width alone: the portrait screen's full width,
// narrower (the landscape side panel of the 3.5-inch screen) or wider (that of the 4-inch
// one). The related rows size themselves by it, and the status overlay over such a list
// picks its background by it.

namespace tavo {

class ListWidthLayout {
public:
    static constexpr int kPortrait = 0, kThreeInch = 1, kFourInch = 2;

    // Compared with the screen's width as it is now.
    static int ofWidth(double width);
};

}  // namespace tavo
