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

#include "app/detail/CommentListBase.h"
#include "app/kit/VQStatusView.h"
#include "app/services/ProtocolTools.h"
#include "platform/ui/InterfaceOwner.h"
#include "platform/ui/Label.h"
#include "platform/ui/SwipeGestureRecognizer.h"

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
                           public CommentListBase {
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
    void requestData(int page) override;
    void noContentNeedRefreshData();
    void clickCommentBtn();
    void clickTextViewBG();
    void clickbgBtn() override;
    void replyButtonPressed(platform::Button& sender) override;
    void clickFaceBtn();
    void sendButtonPressed() override;
    // False when nothing could go (no network).
    bool postComment(const platform::Value& replyCommentId);

    void growingTextViewDidChange(platform::GrowingTextView& view) override;
    void growingTextViewDidEndEditing(platform::GrowingTextView& view) override;
    bool growingTextViewShouldBeginEditing(platform::GrowingTextView& view) override;

    void protocolFinishWithResult(const platform::Dictionary& result, const platform::Dictionary& userInfo) override;
    void protocolErrorWithResult(const platform::Value& result, const platform::Dictionary& userInfo) override;

    void composerDidPost(const platform::Dictionary& record, const std::string& flvid) override;
    void composerKeyboardWillHide() override { clickbgBtn(); }

    bool setOutlet(const std::string& name, const std::shared_ptr<platform::View>& view) override;
    platform::InterfaceAction actionNamed(std::string_view name) override;

    void setVideo(std::shared_ptr<Video> video) { video_ = std::move(video); }
    std::shared_ptr<VQTopicCommentViewDelegate> commentDelegate() const { return commentDelegate_.lock(); }
    void setCommentDelegate(std::weak_ptr<VQTopicCommentViewDelegate> delegate) {
        commentDelegate_ = std::move(delegate);
    }
    const std::shared_ptr<platform::Label>& commentL() const { return commentL_; }
    const std::shared_ptr<VQStatusView>& statusView() const { return statusView_; }

protected:
    platform::View& listView() override { return *this; }

private:
    void initGesture();
    void initProtocols();
    void initStausView();
    void initData();
    void initCommentHeader();
    void showPage(const platform::Dictionary& result, int page);
    void failPage(const platform::Value& result, int page);
    void showComposer();
    void placeBarAtBottom();

    std::weak_ptr<VQTopicCommentViewDelegate> commentDelegate_;
    std::shared_ptr<VQStatusView> statusView_;   // inside the table
    std::shared_ptr<platform::Label> commentL_;  // from the interface file
    std::shared_ptr<ProtocolTools> protocols_;
    bool open_ = false;
    platform::OutletTable outlets_;
};

}  // namespace tavo
