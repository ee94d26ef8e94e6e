#pragma once
// How a detail page tells the area it sits in about its user's gestures, so the area can
// slide its tab strip away or bring it back.

#include "platform/graphics/Geometry.h"

namespace tavo {

class VideoBaseViewDelegate {
public:
    virtual ~VideoBaseViewDelegate() = default;
    // The page's list scrolled: the pan's translation in the scrolled view and its offset.
    virtual void scrollViewPanGesterTranslationPoint(platform::Point translation, platform::Point contentOffset) = 0;
    // A downward swipe on a page whose content fits.
    virtual void contentViewEnoughBigStateDownGesture() = 0;
};

}  // namespace tavo
