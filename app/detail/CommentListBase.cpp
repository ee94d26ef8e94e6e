/*
 * Connects a comment table, its pager, the composer bar and the shared composer, with the list
 * itself as delegate of them. Table and scroll callbacks go to the row helpers and the pager,
 * field callbacks to the composer. wireList and wireBar attach or detach the list by handing out
 * either its shared pointer or null.
 */
#include "app/detail/CommentListBase.h"

#include "app/detail/CommentRows.h"
#include "app/services/Video.h"

namespace tavo {

using namespace platform;

std::shared_ptr<CommentListBase> CommentListBase::sharedList() {
    // The pointer shares ownership with the view behind the list; the cast gives null if that
    // object is not a CommentListBase.
    return std::dynamic_pointer_cast<CommentListBase>(listView().sharedFromThis<Object>());
}

const std::shared_ptr<CommentPager>& CommentListBase::pager() {
    // Made on first use, because it needs the table and a shared pointer to this list; it gets the
    // list weakly, so it does not keep it alive.
    if (!pager_) pager_ = CommentPager::askingThrough(commentTV_, std::weak_ptr<CommentListBase>(sharedList()));
    return pager_;
}

std::string CommentListBase::videoFlvid() const { return video_ && video_->flvid() ? *video_->flvid() : std::string(); }

void CommentListBase::stopLoading() { pager()->stopLoading(); }

void CommentListBase::wireList(bool on) {
    // Switching off turns this into null, which detaches the table's delegate and data source but
    // leaves the composer's delegate in place.
    auto self = on ? sharedList() : nullptr;
    if (commentTV_) {
        commentTV_->setDelegate(std::static_pointer_cast<TableViewDelegate>(self));
        commentTV_->setDataSource(std::static_pointer_cast<TableViewDataSource>(self));
    }
    // The composer's posts land in the list while it lives, shown or not.
    if (on) composer_->setDelegate(std::static_pointer_cast<CommentComposerDelegate>(self));
}

void CommentListBase::wireBar(bool on) {
    if (!headerView_) return;
    auto self = on ? sharedList() : nullptr;
    headerView_->setCommentListHeaderViewDelegate(std::static_pointer_cast<CommentListHeaderViewDelegate>(self));
    headerView_->textView()->setDelegate(std::static_pointer_cast<TextViewDelegate>(self));
    if (auto field = headerView_->hp_textView())
        field->setDelegate(std::static_pointer_cast<GrowingTextViewDelegate>(self));
}

// MARK: - Rows

std::size_t CommentListBase::numberOfRowsInSection(TableView&, std::size_t) { return listArray_.size(); }

std::shared_ptr<TableViewCell> CommentListBase::cellForRowAtIndexPath(TableView& table, IndexPath path) {
    auto reply = [weak = std::weak_ptr<CommentListBase>(sharedList())](Button& sender) {
        // A press that arrives after the list is gone does nothing.
        if (auto self = weak.lock()) self->replyButtonPressed(sender);
    };
    // A row past the end throws here, whereas the height method below answers 0 for it.
    return CommentRows::cellForRow(table, listArray_.at(path.row), static_cast<long>(path.row),
                                   listView().bounds().width(), reply);
}

double CommentListBase::heightForRowAtIndexPath(TableView&, IndexPath path) {
    return path.row < listArray_.size() ? CommentRows::heightForRow(listArray_[path.row]) : 0;
}

void CommentListBase::scrollViewDidScroll(ScrollView& scrollView) { pager()->didScroll(scrollView); }

void CommentListBase::scrollViewDidEndDragging(ScrollView& scrollView, bool) { pager()->didEndDragging(scrollView); }

// MARK: - The field

void CommentListBase::selectedFacialView(const std::string& code) { composer_->insertEmoticon(code); }

void CommentListBase::willChangeHeight(GrowingTextView& view, double height) { composer_->growField(view, height); }

std::optional<bool> CommentListBase::growingTextViewShouldReturn(GrowingTextView&) {
    // The Return key takes the same path as the send button, so it does not insert a line break by
    // itself here.
    sendButtonPressed();
    return true;
}

}  // namespace tavo
