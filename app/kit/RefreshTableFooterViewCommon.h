#pragma once
// A load-more footer with text: a status line ("上拉加载数据..." and the like), the time
// of the last load, an arrow and the platform's grey activity indicator. Its thresholds
// compare the content offset plus 250 points (less 80 on the shorter screen) with the
// content height, and it keeps a 60-point bottom inset while loading.

#include <memory>
#include <optional>
#include <string_view>

#include "platform/foundation/Date.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

namespace tavo {

class RefreshTableCommonDelegate {
public:
    virtual ~RefreshTableCommonDelegate() = default;
    // Position 2: the bottom of the list.
    virtual void refreshTableDidTriggerRefresh(int position) {}
    virtual bool refreshTableDataSourceIsLoading(platform::View& view) { return false; }
    // Nothing: the host keeps no time of the last load.
    virtual std::optional<platform::Date> refreshTableDataSourceLastUpdated(platform::View& view) {
        return std::nullopt;
    }
};

class RefreshTableFooterViewCommon : public platform::View {
    TAVO_OBJECT(RefreshTableFooterViewCommon, platform::View)
public:
    static constexpr double kLoadingInset = 60;
    static constexpr const char* kLastUpdatedKey = "RefreshTableFooterViewCommon_LastRefresh";

    RefreshTableFooterViewCommon() = default;
    static std::shared_ptr<RefreshTableFooterViewCommon> initWithFrame(const platform::Rect& frame,
                                                                       std::string_view arrowImageName,
                                                                       const platform::Color& textColor);
    static std::shared_ptr<RefreshTableFooterViewCommon> initWithFrame(const platform::Rect& frame);

    void refreshLastUpdatedDate();
    void setState(int state);
    int state() const { return state_; }
    // Kept for callers to come; nothing in the app calls these yet.
    void refreshScrollViewDidScroll(platform::ScrollView& scrollView);
    void refreshScrollViewDidEndDragging(platform::ScrollView& scrollView);
    void refreshScrollViewDataSourceDidFinishedLoading(platform::ScrollView& scrollView);

    void setDelegate(std::weak_ptr<RefreshTableCommonDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<platform::Label>& statusLabel() const { return statusLabel_; }
    const std::shared_ptr<platform::Label>& lastUpdatedLabel() const { return lastUpdatedLabel_; }

private:
    bool isDelegateLoading();
    // How far the view's threshold point reaches: offset + 250, less the short-screen margin.
    static double reach(const platform::ScrollView& scrollView);

    std::weak_ptr<RefreshTableCommonDelegate> delegate_;             // the host list
    std::shared_ptr<platform::Label> lastUpdatedLabel_;              // owned subview
    std::shared_ptr<platform::Label> statusLabel_;                   // owned subview
    std::shared_ptr<platform::Layer> arrowImage_;                    // owned sublayer
    std::shared_ptr<platform::ActivityIndicatorView> activityView_;  // owned subview
    int state_ = 1;
};

}  // namespace tavo
