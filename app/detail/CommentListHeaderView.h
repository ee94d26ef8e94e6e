#pragma once
// The comment composer bar: a field that grows from one to four lines, a face button that
// switches between the keyboard and the emoticon keyboard, a send button and a background
// button that closes the composer. The video comments page loads it from
// "CommentListHeaderView", the topic comment overlay from "CommentListHeaderView_Topic";
// the bar holds the controls and their set-up, and its owner (the delegate of the bar, of
// its field and of every emoticon keyboard) carries out the input rules. The text is
// plain: an emoticon shows as its code. Main thread only.

#include <memory>
#include <string>
#include <string_view>

#include "app/detail/FacialView.h"
#include "platform/ui/Button.h"
#include "platform/ui/GrowingTextView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/InterfaceOwner.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextView.h"

namespace tavo {

class CommentListHeaderViewDelegate {
public:
    virtual ~CommentListHeaderViewDelegate() = default;
    // The background button closed the composer.
    virtual void clickbgBtn() = 0;
};

// The composer's field: while the whole text is the reply prefix ("回复 name："), one
// backspace removes all of it.
class CommentGrowingTextView : public platform::GrowingTextView {
    TAVO_OBJECT(CommentGrowingTextView, platform::GrowingTextView)
public:
    using GrowingTextView::GrowingTextView;
    const std::string& playholderReplyName() const { return playholderReplyName_; }
    void setPlayholderReplyName(std::string prefix) { playholderReplyName_ = std::move(prefix); }
    bool shouldChangeText(platform::TextRange range, const std::string& replacement) override;

private:
    std::string playholderReplyName_;
};

class CommentListHeaderView : public platform::View, public platform::InterfaceOwner {
    TAVO_OBJECT(CommentListHeaderView, platform::View)
public:
    static constexpr const char* kVideoPageFile = "CommentListHeaderView";
    static constexpr const char* kTopicFile = "CommentListHeaderView_Topic";
    static constexpr int kMinLines = 1, kMaxLines = 4;
    static constexpr int kFaceKeyboard = 0, kFaceEmoticons = 1;  // the face button's tag

    CommentListHeaderView();

    // The bar of an interface file (null when the file is missing or lacks a part).
    static std::shared_ptr<CommentListHeaderView> load(std::string_view fileName);
    // Once, after the owner wired the buttons: the growing field and its background.
    void initUI();
    // Ends editing, then tells the delegate.
    void clickBackgroundBtn();
    // The face button's switch: its tag flips between the keyboard (0) and a new emoticon
    // keyboard (1) that reports to `emoticons`; the text and the caret stay.
    void switchKeyboard(std::weak_ptr<FacialViewDelegate> emoticons);
    // The field grows by `change` points (shrinks when negative): the bar and the field's
    // rounded picture grow upward with it, the bottom edge stays.
    void growBy(double change);

    std::shared_ptr<CommentListHeaderViewDelegate> commentListHeaderViewDelegate() const { return delegate_.lock(); }
    void setCommentListHeaderViewDelegate(std::weak_ptr<CommentListHeaderViewDelegate> delegate) {
        delegate_ = std::move(delegate);
    }
    const std::shared_ptr<platform::ImageView>& photoView() const { return photoView_; }
    const std::shared_ptr<platform::Button>& faceBtn() const { return faceBtn_; }
    const std::shared_ptr<platform::TextView>& textView() const { return textView_; }
    const std::shared_ptr<platform::Button>& backgroundBtn() const { return backgroundBtn_; }
    const std::shared_ptr<platform::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<platform::Label>& countLabel() const { return countLabel_; }
    const std::shared_ptr<platform::Button>& replyButton() const { return replyButton_; }
    const std::shared_ptr<platform::Label>& placeHolderView() const { return placeHolderView_; }
    const std::shared_ptr<platform::ImageView>& textViewBgView() const { return textViewBgView_; }
    const std::shared_ptr<platform::View>& containerView() const { return containerView_; }
    const std::shared_ptr<CommentGrowingTextView>& hp_textView() const { return hp_textView_; }

    bool setOutlet(const std::string& name, const std::shared_ptr<platform::View>& view) override;
    platform::InterfaceAction actionNamed(std::string_view) override { return {}; }

private:
    std::weak_ptr<CommentListHeaderViewDelegate> delegate_;
    std::shared_ptr<platform::ImageView> photoView_;
    std::shared_ptr<platform::Button> faceBtn_;
    std::shared_ptr<platform::TextView> textView_;
    std::shared_ptr<platform::Button> backgroundBtn_;
    std::shared_ptr<platform::Label> titleLabel_, countLabel_;
    std::shared_ptr<platform::Button> replyButton_;
    std::shared_ptr<platform::Label> placeHolderView_;
    std::shared_ptr<platform::ImageView> textViewBgView_;
    std::shared_ptr<platform::View> containerView_;
    std::shared_ptr<CommentGrowingTextView> hp_textView_;  // owned (a subview of the container)
    platform::OutletTable outlets_;
};

}  // namespace tavo
