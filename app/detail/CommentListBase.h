#pragma once
// What both comment lists (the video page's comments and the topic video overlay) are
// alike: a table of comment rows from `listArray`, paged by a `CommentPager`, and a
// composer bar whose field and emoticon keyboard they answer the same way. Each list keeps
// what differs: where the bar lives and when it shows, how a page lands, and the player
// it holds while writing. A mixin beside a View: the owner is the view it names in
// `listView`. Main thread only.

#include <memory>
#include <optional>

#include "app/detail/CommentComposer.h"
#include "app/detail/CommentListHeaderView.h"
#include "app/detail/CommentPager.h"
#include "app/detail/FacialView.h"
#include "platform/ui/Button.h"
#include "platform/ui/GrowingTextView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextView.h"

namespace tavo {

class Video;

class CommentListBase : public platform::TableViewDataSource,
                        public platform::TableViewDelegate,
                        public CommentListHeaderViewDelegate,
                        public platform::GrowingTextViewDelegate,
                        public platform::TextViewDelegate,
                        public FacialViewDelegate,
                        public CommentComposerDelegate {
public:
    ~CommentListBase() override = default;

    // Asks page `page` of the comments.
    virtual void requestData(int page) = 0;
    // Sends what the bar holds (the send button, the field's return).
    virtual void sendButtonPressed() = 0;
    // A row's reply buttons (tag = row).
    virtual void replyButtonPressed(platform::Button& sender) = 0;

    void stopLoading();

    // FacialViewDelegate: the code goes in at the caret.
    void selectedFacialView(const std::string& code) override;
    void willChangeHeight(platform::GrowingTextView& view, double height) override;
    std::optional<bool> growingTextViewShouldReturn(platform::GrowingTextView& view) override;

    std::size_t numberOfRowsInSection(platform::TableView& table, std::size_t section) override;
    std::shared_ptr<platform::TableViewCell> cellForRowAtIndexPath(platform::TableView& table,
                                                                   platform::IndexPath path) override;
    double heightForRowAtIndexPath(platform::TableView& table, platform::IndexPath path) override;
    void scrollViewDidScroll(platform::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(platform::ScrollView& scrollView, bool willDecelerate) override;

    const platform::Value& replyCommentId() const { return composer_->replyCommentId(); }
    bool isPauseBeforeComment() const { return isPauseBeforeComment_; }
    const std::shared_ptr<Video>& video() const { return video_; }
    const std::shared_ptr<CommentListHeaderView>& headerView() const { return headerView_; }
    const platform::Array& listArray() const { return listArray_; }
    const std::shared_ptr<platform::TableView>& commentTV() const { return commentTV_; }
    const std::shared_ptr<platform::Button>& textViewBG() const { return textViewBG_; }
    std::shared_ptr<VQRefreshTableFooterView> refreshTableFooterView() const {
        return pager_ ? pager_->refreshTableFooterView() : nullptr;
    }
    // The refresh views and the page number.
    const std::shared_ptr<CommentPager>& pager();

protected:
    // The id of the video the list is of; empty without one.
    std::string videoFlvid() const;
    // The view this list is: rows are as wide as it, and callbacks hold it weakly.
    virtual platform::View& listView() = 0;
    // The table's delegate while `on`, none after; the composer's from the first `on`.
    void wireList(bool on);
    // The bar's, its plain text view's and its growing field's delegate while `on`.
    void wireBar(bool on);

    bool isPauseBeforeComment_ = false;
    std::shared_ptr<Video> video_;
    std::shared_ptr<platform::TableView> commentTV_;  // from the interface file
    std::shared_ptr<CommentListHeaderView> headerView_;
    std::shared_ptr<platform::Button> textViewBG_;  // the dimming layer behind the bar
    platform::Array listArray_;
    std::shared_ptr<CommentPager> pager_;  // made with the table
    std::shared_ptr<CommentComposer> composer_ = platform::make<CommentComposer>();

private:
    std::shared_ptr<CommentListBase> sharedList();
};

}  // namespace tavo
