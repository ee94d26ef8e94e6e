#pragma once
// The pull-up load-more view below a list's last row. The host places it directly below
// the content and forwards its scroll view's events; a release more than 51 points beyond
// the end loads, and while loading a 51-point bottom inset keeps it shown. It has no way
// to start loading from code.

#include <memory>
#include <string_view>

#include "app/kit/VQRefreshArrowView.h"
#include "platform/ui/ScrollView.h"

namespace tavo {

class VQRefreshTableFooterView : public VQRefreshArrowView {
    TAVO_OBJECT(VQRefreshTableFooterView, VQRefreshArrowView)
public:
    static constexpr double kArrowGap = 9;  // between the last row and the arrow's top

    VQRefreshTableFooterView() = default;
    static std::shared_ptr<VQRefreshTableFooterView> initWithFrame(
        const platform::Rect& frame, std::string_view arrowImageName = "loading_pull_up.png");

    void setContentInsetBottom(double bottom, platform::ScrollView& scrollView);
    void vqRefreshScrollViewDidScroll(platform::ScrollView& scrollView);
    void vqRefreshScrollViewDidEndDragging(platform::ScrollView& scrollView);
    // Arrow first, then the bottom inset goes back to 0 (over 0.3 s when animated).
    void vqRefreshScrollViewDataSourceDidFinishedLoading(platform::ScrollView& scrollView, bool animated = true);
    // For a list without more pages that keeps room under its last row.
    void vqRefreshScrollViewDataSourceDidFinishedLoading(platform::ScrollView& scrollView, float bottomInset);
};

}  // namespace tavo
