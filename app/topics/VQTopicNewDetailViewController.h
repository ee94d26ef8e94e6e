#pragma once
// The full screen of one topic, collect or discussion: its own title bar (back, title, a
// camera button for collect topics once the list has scrolled, share) over the topic
// detail table. It carries out what the rows ask (share a topic video, open a video's
// comment overlay), shares the topic itself, opens the camera to join a collect topic,
// and leaves through backToPreNav. Openers give it the topic and how it was reached (0
// from the topics tab, 1 by any other route) before it loads. Portrait only. Main thread
// only.

#include <memory>
#include <string>

#include "app/accounts/ShareViewManagerDelegate.h"
#include "app/detail/VQTopicCommentView.h"
#include "app/kit/VQBaseViewController.h"
#include "app/kit/VQNavgationBarView.h"
#include "app/records/VQTopicItem.h"
#include "app/topics/VQTopicDetailInfoTableView.h"
#include "platform/ui/Button.h"

namespace tavo {

class VQTopicNewDetailViewController : public VQBaseViewController,
                                       public TopicTableDelegate,
                                       public VQTopicCommentViewDelegate,
                                       public ShareViewManagerDelegate {
    TAVO_OBJECT(VQTopicNewDetailViewController, VQBaseViewController)
public:
    static constexpr double kBarHeight = 44;

    VQTopicNewDetailViewController() = default;
    ~VQTopicNewDetailViewController() override;

    // The camera screen for joining a collect topic, on the application's modal stack.
    static void presentCamera(const MaybeText& topicId);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // Back closes a share panel open over the screen first.
    bool handleBack() override;
    // Portrait only, as every screen by default.

    void initNavgationBarView();
    void initNavigatorRightItem();
    void initTopicDetailView();

    void didClickCameraBtn();
    void didClickScrollToTopBtn();
    void shareTopic();
    // Leaves the screen; also sent by the link handler.
    void backToPreNav(platform::View* sender = nullptr);

    // For the list.
    void setNavigationBarCameraButtonHidden(bool hidden);
    void setNavigationBarTitle(const std::string& title);
    void setNavigationBarTitleLabelFrame(const platform::Rect& frame);
    const std::shared_ptr<VQNavgationBarView>& navgationBar() const { return navgationBar_; }

    // TopicTableDelegate.
    void shareWithVideo(const std::shared_ptr<Video>& video) override;
    void commentWithVideo(const std::shared_ptr<Video>& video) override;
    // VQTopicCommentViewDelegate.
    void disappear() override;
    // ShareViewManagerDelegate.
    std::shared_ptr<Video> shareVideo() override { return shareVideoT_; }
    std::shared_ptr<VQTopicItem> currentTopicItem() override { return topicItem_; }
    void dismissView() override;

    const std::shared_ptr<VQTopicItem>& topicItem() const { return topicItem_; }
    void setTopicItem(std::shared_ptr<VQTopicItem> item) { topicItem_ = std::move(item); }
    int topicDetailType() const { return topicDetailType_; }
    void setTopicDetailType(int type) { topicDetailType_ = type; }
    const std::shared_ptr<platform::Button>& scrollTopBtn() const { return scrollTopBtn_; }
    const std::shared_ptr<platform::Button>& cameraBtn() const { return cameraBtn_; }
    const std::shared_ptr<VQTopicDetailInfoTableView>& topicView() const { return topicView_; }
    const std::shared_ptr<VQTopicCommentView>& commentV() const { return commentV_; }
    bool isPauseBeforeComment() const { return isPauseBeforeComment_; }

private:
    // Pauses a running engine before a share panel covers it, remembering whether to resume.
    void pauseForShare();

    std::shared_ptr<VQTopicItem> topicItem_;            // the topic shown; completed in place by the details
    int topicDetailType_ = 0;                           // never changes after creation
    std::shared_ptr<VQNavgationBarView> navgationBar_;  // owned by the view
    std::shared_ptr<platform::Button> scrollTopBtn_;    // on the bar
    std::shared_ptr<platform::Button> cameraBtn_;       // on the bar, hidden until the list scrolled
    std::shared_ptr<VQTopicDetailInfoTableView> topicView_;
    std::shared_ptr<Video> shareVideoT_;            // the topic video being shared
    std::shared_ptr<VQTopicCommentView> commentV_;  // the open comment overlay, or null
    bool isPauseBeforeComment_ = false;
};

}  // namespace tavo
