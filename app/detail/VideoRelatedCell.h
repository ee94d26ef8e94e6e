#pragma once
// Interim form until the video detail area lands: only the width rule that the list
// status overlay relies on.

#include <functional>

namespace tavo {

class VideoRelatedCell {
public:
    // Layout code 0 portrait (the width of the main screen), 1 the 3.5-inch landscape
    // panel (narrower), 2 the 4-inch one (wider). Runs `layoutBlock` with the code, then
    // the block of that layout; a missing block is skipped.
    static void whichLayoutWithWidth(double width, const std::function<void()>& protraitLayoutBlock,
                                     const std::function<void()>& landscapeThreeInchBlock,
                                     const std::function<void()>& landscapeFourInchBlock,
                                     const std::function<void(int layout)>& layoutBlock);
};

}  // namespace tavo
