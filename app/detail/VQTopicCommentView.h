#pragma once
// The comment overlay the topic detail screen lays over itself for one topic video: below
// the status bar, the video's comments 30 to a request page with pull-down refresh and
// pull-up load-more, and the composer bar always at its bottom edge. It holds the shared
// player while open (pauses a playing or paused video, stops one on its way) and plays it
// again on closing unless it was idle or paused; a right swipe slides it out in 0.3 s, the
// back button closes it at once, and either way the host hears `disappear` and removes
// it. A sent comment goes on top once the server accepted it; a refused one says so and
// keeps its text in the bar. Main thread only.
//
// The host: load the overlay from "VQTopicCommentView", add it, set `video` and
// `commentDelegate`, then `viewWillAppear`.

#include <memory>
#include <string>

#include "app/detail/CommentComposer.h"
#include "app/detail/CommentListHeaderView.h"
#include "app/detail/FacialView.h"
#include "app/services/ProtocolTools.h"
#include "app/detail/CommentPager.h"
#include "app/shell/VQRefreshTableFooterView.h"
#include "app/shell/VQRefreshTableHeaderView.h"
#include "app/shell/VQStatusView.h"
#include "platform/ui/Button.h"
#include "platform/ui/InterfaceOwner.h"
#include "platform/ui/Label.h"
#include "platform/ui/SwipeGestureRecognizer.h"
#include "platform/ui/TableView.h"

namespace tavo {

class Video;

class VQTopicCommentViewDelegate {
public:
    virtual ~VQTopicCommentViewDelegate() = default;
    // The overlay closed; the host takes it out of its view.
    virtual void disappear() = 0;
};

class VQTopicCommentView : public platform::View,
                           public platform::InterfaceOwner,
                           public ProtocolToolsDelegate,
                           public platform::TableViewDataSource,
                           public platform::TableViewDelegate,
                           public CommentListHeaderViewDelegate,
                           public platform::GrowingTextViewDelegate,
                           public platform::TextViewDelegate,
                           public FacialViewDelegate,
                           public CommentComposerDelegate {
    TAVO_OBJECT(VQTopicCommentView, platform::View)
public:
    static constexpr const char* kInterfaceFile = "VQTopicCommentView";
    static constexpr double kWidth = 320, kTallHeight = 548, kShortHeight = 460;
    static constexpr double kSlideDuration = 0.3;

    VQTopicCommentView();
    ~VQTopicCommentView() override;

    // The overlay of its interface file (a bare one when the file is missing).
    static std::shared_ptr<VQTopicCommentView> load();

    void viewWillAppear();
    void viewWillDisappear();
    void didSwipe(platform::SwipeGestureRecognizer& recognizer);
    void didClickBackBtn();
    void requestData(int page);
    void noContentNeedRefreshData();
    void clickCommentBtn();
    void clickTextViewBG();
    void clickbgBtn() override;
    void replyButtonPressed(platform::Button& sender);
    void clickFaceBtn();
    void sendButtonPressed();
    // False when nothing could go (no network).
    bool postComment(const platform::Value& replyCommentId);
    void stopLoading();

    void selectedFacialView(const std::string& code) override;
    void growingTextViewDidChange(platform::GrowingTextView& view) override;
    void growingTextViewDidEndEditing(platform::GrowingTextView& view) override;
    bool growingTextViewShouldBeginEditing(platform::GrowingTextView& view) override;
    void willChangeHeight(platform::GrowingTextView& view, double height) override;
    std::optional<bool> growingTextViewShouldReturn(platform::GrowingTextView& view) override;

    std::size_t numberOfRowsInSection(platform::TableView& table, std::size_t section) override;
    std::shared_ptr<platform::TableViewCell> cellForRowAtIndexPath(platform::TableView& table,
                                                                   platform::IndexPath path) override;
    double heightForRowAtIndexPath(platform::TableView& table, platform::IndexPath path) override;
    void scrollViewDidScroll(platform::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(platform::ScrollView& scrollView, bool willDecelerate) override;

    void protocolFinishWithResult(const platform::Dictionary& result, const platform::Dictionary& userInfo) override;
    void protocolErrorWithResult(const platform::Value& result, const platform::Dictionary& userInfo) override;

    void composerDidPost(const platform::Dictionary& record) override;
    void composerKeyboardWillHide() override { clickbgBtn(); }

    bool setOutlet(const std::string& name, const std::shared_ptr<platform::View>& view) override;
    platform::InterfaceAction actionNamed(std::string_view name) override;

    const std::shared_ptr<Video>& video() const { return video_; }
    void setVideo(std::shared_ptr<Video> video) { video_ = std::move(video); }
    std::shared_ptr<VQTopicCommentViewDelegate> commentDelegate() const { return commentDelegate_.lock(); }
    void setCommentDelegate(std::weak_ptr<VQTopicCommentViewDelegate> delegate) { commentDelegate_ = std::move(delegate); }
    bool isPauseBeforeComment() const { return isPauseBeforeComment_; }
    const std::shared_ptr<platform::TableView>& commentTV() const { return commentTV_; }
    const std::shared_ptr<platform::Label>& commentL() const { return commentL_; }
    const std::shared_ptr<CommentListHeaderView>& headerView() const { return headerView_; }
    const std::shared_ptr<VQStatusView>& statusView() const { return statusView_; }
    const std::shared_ptr<platform::Button>& textViewBG() const { return textViewBG_; }
    const platform::Array& listArray() const { return listArray_; }
    const platform::Value& replyCommentId() const { return composer_->replyCommentId(); }
    std::shared_ptr<VQRefreshTableFooterView> refreshTableFooterView() const {
        return pager_ ? pager_->refreshTableFooterView() : nullptr;
    }
    // The refresh views and the page number.
    const std::shared_ptr<CommentPager>& pager();

private:
    void initGesture();
    void initProtocols();
    void initStausView();
    void initData();
    void initCommentHeader();
    void showPage(const platform::Dictionary& result);
    void failPage(const platform::Value& result);
    void showComposer();
    void placeBarAtBottom();

    std::weak_ptr<VQTopicCommentViewDelegate> commentDelegate_;
    std::shared_ptr<platform::Button> textViewBG_;  // owned subview
    bool isPauseBeforeComment_ = false;
    std::shared_ptr<platform::TableView> commentTV_;  // from the interface file
    std::shared_ptr<VQStatusView> statusView_;        // inside the table
    std::shared_ptr<Video> video_;
    std::shared_ptr<platform::Label> commentL_;  // from the interface file
    std::shared_ptr<CommentListHeaderView> headerView_;
    platform::Array listArray_;
    std::shared_ptr<CommentPager> pager_;  // made with the table
    std::shared_ptr<ProtocolTools> protocols_;
    std::shared_ptr<CommentComposer> composer_ = platform::make<CommentComposer>();
    bool open_ = false;
    platform::OutletTable outlets_;
};

}  // namespace tavo
