#pragma once
// The panel over the nearby list when the site cannot tell the region: a picture and three
// lines suggesting to locate again or to record a clip of one's own surroundings.

#include <memory>

#include "platform/ui/View.h"

namespace tavo {

class NearByUnknowRegionView : public platform::View {
    TAVO_OBJECT(NearByUnknowRegionView, platform::View)
public:
    NearByUnknowRegionView() = default;
    static std::shared_ptr<NearByUnknowRegionView> initWithFrame(const platform::Rect& frame);
};

}  // namespace tavo
