#pragma once
// The interest-tag page's two-page tag manager: "我的兴趣点" (the user's tags, each
// deletable) and "推荐兴趣点" (recommended tags, each addable), side by side in a paging
// scroll view under a bar of two buttons. Both lists are dropped and asked afresh every
// time the page is about to show. Loading and no-network states show on both pages.
// Pulling the first page more than 40 points to the right runs the swipe block.

#include <functional>
#include <memory>

#include "app/discovery/tags/VQTagControlView.h"
#include "app/kit/VQStatusView.h"
#include "platform/ui/Button.h"

namespace tavo {

class VQSubscriptionMeView;
class VQSubscriptionRecommandView;

class VQSubscriptionControlView : public VQTagControlView {
    TAVO_OBJECT(VQSubscriptionControlView, VQTagControlView)
public:
    static constexpr int kMinePage = 1001;
    static constexpr int kRecommendPage = 1002;
    static constexpr double kBarHeight = 50;
    static constexpr double kSwipeDistance = 40;

    // A new manager on every call.
    static std::shared_ptr<VQSubscriptionControlView> sharedSubscriptionControlView();

    void layoutSubviewsWithFrame(const platform::Rect& frame) override;
    void viewWillAppear() override;
    void viewWillDisappear() override;
    void refreshCurrentPageControlIndex() override;
    // The whole list (asked for when absent).
    OptionalList getSubscriptionMeTagList();
    OptionalList getSubscriptionRecommandTagListWithTag(const TagPtr& tag) override;
    void addTag(const TagPtr& tag) override;
    void deleteTag(const TagPtr& tag) override;

    void pageControlIndexChange(platform::Button& button);
    void pageControlChangeToIndex(int page);
    void pageControlChangeWithScrollView(platform::ScrollView& scrollView);
    void pageControlEndDraggingWithScrollView(platform::ScrollView& scrollView);
    void scrollViewDidEndDecelerating(platform::ScrollView& scrollView) override {
        pageControlChangeWithScrollView(scrollView);
    }
    void scrollViewDidEndDragging(platform::ScrollView& scrollView, bool) override {
        pageControlEndDraggingWithScrollView(scrollView);
    }

    const std::function<void()>& swipeblock() const { return swipeblock_; }
    void setSwipeblock(std::function<void()> block) { swipeblock_ = std::move(block); }
    const std::shared_ptr<platform::Button>& mySubscriptionBtn() const { return mySubscriptionBtn_; }
    const std::shared_ptr<platform::Button>& recommandSubscriptionBtn() const { return recommandSubscriptionBtn_; }
    const std::shared_ptr<VQSubscriptionMeView>& subscriptMeView() const { return subscriptMeView_; }
    const std::shared_ptr<VQSubscriptionRecommandView>& subscriptRecommandView() const {
        return subscriptRecommandView_;
    }

protected:
    void setLoadingHidden(bool hidden) override;
    void showNoNetwork() override;
    void listArrived(const std::string& protocol, std::size_t count) override;
    void subscribeSucceeded(const TagPtr& tag) override;
    void unsubscribeSucceeded(const TagPtr& tag) override;
    void subscribeFailed(const TagPtr& tag) override;
    void unsubscribeFailed(const TagPtr& tag) override;
    void listFailed(const std::string& protocol, std::int64_t failureType) override;
    void anyFailure() override;

private:
    std::shared_ptr<platform::View> pageControlView_;  // owned by the tree
    std::shared_ptr<platform::Button> mySubscriptionBtn_;
    std::shared_ptr<platform::Button> recommandSubscriptionBtn_;
    std::shared_ptr<VQSubscriptionMeView> subscriptMeView_;
    std::shared_ptr<VQSubscriptionRecommandView> subscriptRecommandView_;
    std::shared_ptr<VQStatusView> statusView_;  // made once; shows nothing of the manager's own
    std::function<void()> swipeblock_;
};

}  // namespace tavo
