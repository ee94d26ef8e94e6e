#pragma once
// The tip under the nearby page's camera button on the first visit: "我也拍一段" with a
// close button that removes it.

#include <memory>

#include "platform/ui/View.h"

namespace tavo {

class NearByFirstInTipView : public platform::View {
    TAVO_OBJECT(NearByFirstInTipView, platform::View)
public:
    static constexpr int kTag = 5783;

    NearByFirstInTipView() = default;
    static std::shared_ptr<NearByFirstInTipView> initWithFrame(const platform::Rect& frame);
};

}  // namespace tavo
