#pragma once
// The lower half of the portrait video page: a 40-point tab strip (related or episodes,
// details, comments) over a paging content view with the three pages side by side. It
// shows the comment count in its tab, slides the strip away when a page's content is
// scrolled up (three page dots take its place) and brings it back, and hands its pages'
// requests to the page by target-action: refresh playback (event 2) and lock or free the
// rotation (event 4, argument a bool: false locks the page to portrait). Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "app/detail/VideoBaseViewDelegate.h"
#include "app/detail/VideoDetailThreePointsView.h"
#include "app/services/ProtocolTools.h"
#include "platform/foundation/Subscription.h"
#include "platform/ui/Button.h"
#include "platform/ui/InterfaceOrientation.h"
#include "platform/ui/ScrollView.h"

namespace tavo {

class VideoBaseView;
class VideoCommentView;
class VideoInformationView;
class VideoRelatedView;

class VideoDetailView : public platform::View,
                        public platform::InterfaceOwner,
                        public platform::ScrollViewDelegate,
                        public ProtocolToolsDelegate,
                        public VideoBaseViewDelegate {
    TAVO_OBJECT(VideoDetailView, platform::View)
public:
    // Page tags, also of the tabs: page n lies at (n - 1001) widths.
    enum Page { kRelatedPage = 1001, kDetailPage = 1002, kCommentPage = 1003 };
    // 1 leave the page (kept, never sent), 2 refresh, 4 rotation lock.
    enum Event { kLeave = 1, kRefresh = 2, kRotationLock = 4 };
    using Action = std::function<void(const platform::Value& argument)>;
    static constexpr double kTabStripHeight = 40;

    VideoDetailView();
    ~VideoDetailView() override;
    // A new area from the interface file "VideoDetailView" on every call.
    static std::shared_ptr<VideoDetailView> sharedVideoDetailView();

    void viewWillAppear();
    void viewWillDisappear();
    void willRotateToInterfaceOrientation(platform::InterfaceOrientation orientation);
    void layoutSubviewsWithFrame(const platform::Rect& frame);
    void setVideoDetailVCRotateWithFlag(bool flag);
    void setCommentTitleWithNumber(std::int32_t number);
    // Events other than 1, 2 and 4 are ignored; a new registration replaces the old one.
    void addTarget(const void* target, Action action, int event);
    void observePlayingVideoChange();
    void reloadDataWithPlayingVideo();
    void refreshDataWithPlayingVideo();
    // Asks the comment count again when the last request for it failed.
    void askMissingCommentCount();
    void gotoCommentViewAndShowInputField();
    void updateCommentCountWithAddCommentAction();
    // Runs the page change, also for the page already shown.
    void setPageControlTag(int tag);
    int getCurrentPageControlTag() const;
    void pageControlIndexChange(platform::Button& tab);
    void showTabViewAnimation(bool animated);

    void protocolFinishWithResult(const platform::Dictionary& result, const platform::Dictionary& userInfo) override;
    void protocolErrorWithResult(const platform::Value& result, const platform::Dictionary& userInfo) override;
    void scrollViewDidEndDragging(platform::ScrollView& scrollView, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(platform::ScrollView& scrollView) override;
    void scrollViewPanGesterTranslationPoint(platform::Point translation, platform::Point contentOffset) override;
    void contentViewEnoughBigStateDownGesture() override;

    bool setOutlet(const std::string& name, const std::shared_ptr<platform::View>& view) override {
        return outlets_.set(name, view);
    }
    platform::InterfaceAction actionNamed(std::string_view name) override { return outlets_.action(name); }

    const std::shared_ptr<VideoRelatedView>& videoRelatedView() const { return videoRelatedView_; }
    const std::shared_ptr<VideoInformationView>& videoInformationView() const { return videoInformationView_; }
    const std::shared_ptr<VideoCommentView>& videoCommentView() const { return videoCommentView_; }
    const std::shared_ptr<platform::ScrollView>& pageControlView() const { return pageControlView_; }
    const std::shared_ptr<platform::ScrollView>& contentScrollView() const { return contentScrollView_; }
    const std::shared_ptr<platform::Button>& relatedBtn() const { return relatedBtn_; }
    const std::shared_ptr<platform::Button>& detailBtn() const { return detailBtn_; }
    const std::shared_ptr<platform::Button>& commentBtn() const { return commentBtn_; }
    const std::shared_ptr<platform::View>& tabButtonBackView() const { return tabButtonBackView_; }
    const std::shared_ptr<VideoDetailThreePointsView>& threePointView() const { return threePointView_; }
    const std::shared_ptr<ProtocolTools>& protocols() const { return protocols_; }
    bool isShowPointOrTab() const { return isShowPointOrTab_; }
    std::int32_t lastCommentNumber() const { return lastCommentNumber_; }

private:
    void layoutPageControlView();
    void layoutContentScrollView();
    void layoutSubviewsWithReloadData();
    void pageControlChangeToIndex(int tag);
    void pageControlChangeWithScrollView(platform::ScrollView& scrollView);
    void hideTabViewAnimation();
    void contentScrollViewLayoutMySelfView();
    void initProtocols();
    void requestCommentCount();
    void perform(int event, const platform::Value& argument);
    std::shared_ptr<VideoBaseView> page(int tag) const;
    std::shared_ptr<platform::Button> tab(int tag) const;

    platform::OutletTable outlets_;
    std::shared_ptr<VideoRelatedView> videoRelatedView_;  // pages, owned
    std::shared_ptr<VideoInformationView> videoInformationView_;
    std::shared_ptr<VideoCommentView> videoCommentView_;
    std::shared_ptr<platform::ScrollView> pageControlView_;  // outlets, owned through the tree
    std::shared_ptr<platform::ScrollView> contentScrollView_;
    std::shared_ptr<platform::Button> relatedBtn_;
    std::shared_ptr<platform::Button> commentBtn_;
    std::shared_ptr<platform::Button> detailBtn_;
    std::shared_ptr<platform::View> tabButtonBackView_;
    std::map<int, Action> actions_;  // by event; the page's own actions hold it weakly
    std::shared_ptr<ProtocolTools> protocols_;
    bool isShowPointOrTab_ = false;
    std::shared_ptr<VideoDetailThreePointsView> threePointView_;
    std::int32_t lastCommentNumber_ = 0;
    // The shown count came from no answer (its request failed): the next reload or refresh
    // of the area asks again, so the count follows once the site answers.
    bool commentCountMissing_ = false;
    platform::Subscription fullScreenChange_;  // from the first appearance on
};

}  // namespace tavo
