#pragma once
// What the refresh header and footer share: an arrow picture on a layer of its own that
// turns half round (0.18 s) when a release would load, and the spinner shown in its place
// while loading. States: 0 pulling (a release now loads), 1 normal, 2 loading.

#include <memory>

#include "app/kit/VQLoadingView.h"
#include "app/kit/VQRefreshTableDelegate.h"
#include "platform/ui/View.h"

namespace tavo {

class VQRefreshArrowView : public platform::View {
    TAVO_OBJECT(VQRefreshArrowView, platform::View)
public:
    static constexpr int kStatePulling = 0;
    static constexpr int kStateNormal = 1;
    static constexpr int kStateLoading = 2;
    // Pull beyond the edge that loads, and the inset kept while loading.
    static constexpr double kThreshold = 51;
    // How long the inset that keeps the spinner in view takes to open and to close.
    static constexpr double kInsetShowDuration = 0.2;
    static constexpr double kInsetHideDuration = 0.3;

    VQRefreshArrowView() = default;
    ~VQRefreshArrowView() override;

    void setState(int state);
    int state() const { return state_; }
    void setDelegate(std::weak_ptr<VQRefreshTableDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<VQRefreshTableDelegate> delegate() const { return delegate_.lock(); }

    const std::shared_ptr<platform::Layer>& arrowLayer() const { return arrowImage_; }
    const std::shared_ptr<VQLoadingView>& activityView() const { return activityView_; }

protected:
    // Puts the arrow picture with its top-left corner at `origin` and the spinner at the
    // same point.
    void assemble(std::shared_ptr<platform::Image> arrow, platform::Point origin);
    bool isDelegateLoading();
    void notifyTriggered();

private:
    std::weak_ptr<VQRefreshTableDelegate> delegate_;  // the host list
    std::shared_ptr<platform::Layer> arrowImage_;     // owned sublayer of this view's layer
    std::shared_ptr<VQLoadingView> activityView_;     // owned subview
    int state_ = kStateNormal;
};

}  // namespace tavo
