#pragma once
// The search screen's tag panel. In tag mode it shows the user's tags in pages of six
// (with page dots) above the recommended tags; from the first switch to hot-word mode on
// it shows the hot search words as buttons instead, and a tapped word goes to the search
// target. Its lists live as long as the search screen; my tags are asked for again after a
// sign-in. Main thread only.

#include <functional>
#include <memory>
#include <string>

#include "app/discovery/tags/VQTagControlView.h"
#include "app/kit/CustomPageControl.h"
#include "app/kit/VQStatusView.h"
#include "platform/foundation/Subscription.h"
#include "platform/ui/Button.h"

namespace tavo {

class VQSubscriptionMeView;
class VQSubscriptionRecommandView;

class VQAllTagsControlView : public VQTagControlView {
    TAVO_OBJECT(VQAllTagsControlView, VQTagControlView)
public:
    static constexpr double kMyTagsHeight = 204;
    static constexpr double kPageControlY = 178;
    static constexpr double kHotWordMargin = 15;
    static constexpr double kHotWordGap = 10;

    static std::shared_ptr<VQAllTagsControlView> sharedSubscriptionControlView();

    void layoutSubviewsWithFrame(const platform::Rect& frame) override;
    // Observes "LoginSuccess".
    void viewDidLoad();
    // Answers reach the panel again (my tags asked after a sign-in on another screen among
    // them), and the my-tags area follows the sign-in state.
    void viewWillAppear() override;
    void viewWillDisappear() override;
    void refreshCurrentPageControlIndex() override;
    // One page of my tags: six from `tag` (the first six without one), never wrapping.
    OptionalList getSubscriptionMeTagListWithTag(const TagPtr& tag);
    void addTag(const TagPtr& tag) override;
    void deleteTag(const TagPtr& tag) override;

    // The object that hears a tapped hot word (not owned).
    void addSearchTarget(std::weak_ptr<void> target, std::function<void(const std::string&)> selector);
    void setNoSearchResultViewHidden(bool hidden);
    void reloadHotWords();
    // The hot words may come in after "nothing found" is already on screen; they show then.
    void setHotwords(platform::Array words);
    void searchText(platform::Button& button);
    void changePageCount(int count, int index);
    void layoutPageControlWithPageCount(int count, int index);
    void changePageControlToIndex(int index);
    void loginSuccess() { getMyTags(); }
    void layoutSubviewsWhenLogin();
    void reloadSubscriptionMe();
    void layoutSubscriptionMe();
    // Kept for callers to come; nothing in the app calls it yet.
    void changeMyTagCount(std::int64_t count) { myTagCount_ = count; }
    // Creates the three overlays; the layout does not run it (see the docs).
    void initStausView();
    void scrollViewDidEndDecelerating(platform::ScrollView& scrollView) override;

    const platform::Array& hotwords() const { return hotwords_; }
    std::int64_t myTagCount() const { return myTagCount_; }
    // The paging bookkeeping, kept in the scroll view's user info ("PageCount", "PageIndex").
    int pageCount() const;
    int pageIndex() const;
    bool isHotWordMode() const { return hotWordMode_; }
    const std::shared_ptr<platform::View>& hotwordsView() const { return hotwordsView_; }
    const std::shared_ptr<platform::View>& contentBtnsView() const { return contentBtnsView_; }
    const std::shared_ptr<platform::View>& tagContentView() const { return tagContentView_; }
    const std::shared_ptr<CustomPageControl>& pageControl() const { return pageControl_; }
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

private:
    void buildAreas();
    // The scroll view's user info, made with "PageCount" 0 on first use.
    platform::Dictionary pageBook() const;
    std::shared_ptr<VQSubscriptionMeView> addMyTagsPage(const platform::Rect& frame);

    platform::Array hotwords_;                        // {"keyword"} dictionaries, filled by the search screen
    std::shared_ptr<platform::View> tagContentView_;  // owned by the tree
    std::shared_ptr<platform::View> contentMyTagView_;
    std::shared_ptr<platform::View> contentRecommendTagView_;
    std::shared_ptr<platform::View> hotwordsView_;
    std::shared_ptr<platform::View> contentBtnsView_;
    std::shared_ptr<CustomPageControl> pageControl_;
    std::shared_ptr<VQSubscriptionRecommandView> subscriptRecommandView_;
    std::shared_ptr<VQStatusView> myTagStatusView_;
    std::shared_ptr<VQStatusView> recommandStatusView_;
    std::shared_ptr<VQStatusView> fullScreenStatusView_;
    std::weak_ptr<void> searchTarget_;
    std::function<void(const std::string&)> searchAction_;
    std::int64_t myTagCount_ = 0;
    bool hotWordMode_ = false;
    platform::Subscription loginWatch_;
};

}  // namespace tavo
