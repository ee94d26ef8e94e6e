#include "app/detail/VideoRelatedCell.h"

#include "platform/ui/Screen.h"

namespace tavo {

void VideoRelatedCell::whichLayoutWithWidth(double width, const std::function<void()>& protraitLayoutBlock,
                                            const std::function<void()>& landscapeThreeInchBlock,
                                            const std::function<void()>& landscapeFourInchBlock,
                                            const std::function<void(int layout)>& layoutBlock) {
    double screenWidth = platform::Screen::bounds().width();
    int layout = width == screenWidth ? 0 : (width < screenWidth ? 1 : 2);
    if (layoutBlock)
        layoutBlock(layout);
    const auto& block = layout == 0 ? protraitLayoutBlock : (layout == 1 ? landscapeThreeInchBlock : landscapeFourInchBlock);
    if (block)
        block();
}

}  // namespace tavo
