#pragma once
// The pull-down refresh view above a list's first row. The host places it directly above
// the content (its bottom edge on the content's top), forwards its scroll view's scroll
// and end-of-drag events, and calls a finishing operation when the load is over. A release
// at 51 points of pull or more loads; while loading, a 51-point top inset keeps it shown.

#include <memory>
#include <string_view>

#include "app/kit/VQRefreshArrowView.h"
#include "platform/ui/ScrollView.h"

namespace tavo {

class VQRefreshTableHeaderView : public VQRefreshArrowView {
    TAVO_OBJECT(VQRefreshTableHeaderView, VQRefreshArrowView)
public:
    static constexpr double kArrowGap = 9;  // between the arrow's bottom and the first row

    VQRefreshTableHeaderView() = default;
    static std::shared_ptr<VQRefreshTableHeaderView> initWithFrame(
        const platform::Rect& frame, std::string_view arrowImageName = "loading_pull_down.png");

    void setContentInsetTop(double top, platform::ScrollView& scrollView);
    void vqRefreshScrollViewDidScroll(platform::ScrollView& scrollView);
    void vqRefreshScrollViewDidEndDragging(platform::ScrollView& scrollView);
    void vqRefreshScrollViewDataSourceDidFinishedLoading(platform::ScrollView& scrollView, bool animated = true);
    // Starts a refresh from code; the delegate is not told.
    void vqRefreshLoading(platform::ScrollView& scrollView);
};

}  // namespace tavo
