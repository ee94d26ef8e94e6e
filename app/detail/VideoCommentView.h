#pragma once
// The comments of the playing video: the third page of the detail area (tag 1003). It
// lists them 30 to a request page with pull-down refresh and pull-up load-more, shows the
// page base's loading, empty and failed states, and lets the user write a comment or a
// reply in the composer bar with the emoticon keyboard (signed out, anonymously). The
// composer opens over a dimming layer on the video page, pausing a playing video and
// locking the page to portrait until it closes. A sent comment goes to the top of the
// list, with the comment tab's count one higher, once the server accepted it, even while
// the page is hidden; until then its text stays in the composer, and a failed post says
// so and keeps it there. Main thread only.

#include <memory>
#include <string>

#include "app/detail/CommentListBase.h"
#include "app/detail/VideoBaseView.h"
#include "platform/ui/InterfaceOwner.h"

namespace tavo {

class VideoCommentView : public VideoBaseView, public platform::InterfaceOwner, public CommentListBase {
    TAVO_OBJECT(VideoCommentView, VideoBaseView)
public:
    static constexpr const char* kGetCommentProtocol = "get_comment";
    static constexpr double kDimmingWidth = 320, kDimmingHeight = 480;
    static constexpr double kFailureSettle = 0.5;  // seconds before a failed page stops the indicators

    VideoCommentView();
    ~VideoCommentView() override;

    // The detail page base.
    void layoutMySelfView() override;
    void viewWillAppear() override;
    void viewWillDisappear() override;
    void reloadDataWithPlayingVideo() override;
    void noNetNeedRefreshData() override;
    void noContentNeedRefreshData() override;
    bool isContentEnoughBig(double height) const override;
    void onPlayingVideoChanged() override;

    void requestData(int page) override;
    // The composer: a new comment (the video page's comment button), a reply (a row's
    // reply buttons, tag = row), the dimming layer, the face button, send.
    void clickCommentBtn();
    void replyButtonPressed(platform::Button& sender) override;
    void clickTextViewBG();
    void clickFaceBtn(platform::Button& sender);
    void sendButtonPressed() override;
    void hiddenKeyBoard();
    void clickbgBtn() override;
    void postComment(const platform::Value& replyCommentId);

    // The growing field's rules; the header's plain text view keeps the default one.
    using platform::TextViewDelegate::shouldChangeTextInRange;
    std::optional<bool> shouldChangeTextInRange(platform::GrowingTextView& view, platform::TextRange range,
                                                const std::string& replacement) override;
    void growingTextViewDidChange(platform::GrowingTextView& view) override;
    void growingTextViewDidEndEditing(platform::GrowingTextView& view) override;
    void growingTextViewDidBeginEditing(platform::GrowingTextView& view) override;

    // The table's scrolling also moves the detail area.
    void scrollViewDidScroll(platform::ScrollView& scrollView) override;

    void protocolFinishWithResult(const platform::Dictionary& result, const platform::Dictionary& userInfo) override;
    void protocolErrorWithResult(const platform::Value& result, const platform::Dictionary& userInfo) override;

    // The composer's.
    void composerDidPost(const platform::Dictionary& record, const std::string& flvid) override;
    void composerKeyboardWillHide() override;
    void composerKeyboardWillRise() override;

    bool setOutlet(const std::string& name, const std::shared_ptr<platform::View>& view) override;
    platform::InterfaceAction actionNamed(std::string_view) override { return {}; }

    const std::string& replyNick() const { return composer_->replyNick(); }
    const std::string& replyText() const { return composer_->replyText(); }
    std::shared_ptr<VQRefreshTableHeaderView> refreshTableHeaderView() const {
        return pager_ ? pager_->refreshTableHeaderView() : nullptr;
    }
    const platform::Rect& keyboardRect() const { return composer_->keyboardRect(); }
    // Whether the composer is open (its bar shown).
    bool composerOpen() const;

protected:
    platform::View& listView() override { return *this; }

private:
    void initData();
    void initCommentHeader();
    void wireDelegates(bool on);
    void openComposer();
    void closeComposer();
    void showPage(const platform::Dictionary& result, int page);
    void failPage(const platform::Value& result, int page);
    std::shared_ptr<platform::View> dimmingHost() const;

    platform::OutletTable outlets_;
};

}  // namespace tavo
