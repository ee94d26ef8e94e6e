#pragma once
// The page-failed card ("页面加载失败", "轻触屏幕刷新再试") laid over a view on a white
// control that retries on touch-down. The control, tagged kTag, is the only record:
// each show adds one, each dismiss removes one.

#include "app/kit/VQFailCard.h"

namespace tavo {

class VQLoadingFailView : public VQFailCard {
    TAVO_OBJECT(VQLoadingFailView, VQFailCard)
public:
    static constexpr int kTag = 12345678;

    VQLoadingFailView() = default;
    static std::shared_ptr<VQLoadingFailView> initWithFrame(const platform::Rect& frame);

    static std::shared_ptr<platform::Control> showForView(platform::View& view, platform::Control::Action action);
    // Over the part of `view` from `location` down, lowered by the status-bar offset.
    static std::shared_ptr<platform::Control> showForView(platform::View& view, platform::Control::Action action,
                                                          platform::Point location);
    static void dismissForView(platform::View& view);
};

}  // namespace tavo
