/*
 * Drives a comment from the first keystroke to the server's answer, around one bar that may be
 * absent. Starting a reply stores its target here and its prefix in the field; posting copies text
 * and target into a content object that travels with the request. When the answer comes,
 * finishPost compares that copy with what the field holds now to decide whether to clear the field
 * or restore the target. Keyboard notifications take a separate path, which moves the bar and
 * informs the delegate.
 */
#include "app/detail/CommentComposer.h"

#include "app/detail/CommentComposerRules.h"
#include "app/detail/CommentPost.h"
#include "app/detail/CommentRows.h"
#include "app/detail/DetailTexts.h"
#include "app/services/AccountTools.h"
#include "app/services/Tools.h"
#include "platform/foundation/Bundle.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Screen.h"

namespace tavo {

using namespace platform;

namespace {}  // namespace

std::string CommentComposer::text() const {
    return bar_ && bar_->hp_textView() ? bar_->hp_textView()->text() : std::string();
}

void CommentComposer::prepareField() {
    if (!bar_) return;
    auto field = bar_->hp_textView();
    field->resignFirstResponder();
    field->internalTextView()->setInputView(nullptr);
    field->internalTextView()->reloadInputViews();
    bar_->faceBtn()->setTag(CommentListHeaderView::kFaceKeyboard);
    bar_->containerView()->bringSubviewToFront(bar_->placeHolderView().get());
    field->setPlaceholder(detail::kCommentFieldPlaceholder);
}

void CommentComposer::beginComment() {
    replyCommentId_ = Value();
    if (bar_) bar_->hp_textView()->internalTextView()->becomeFirstResponder();
}

void CommentComposer::beginReply(const Dictionary& comment) {
    const std::string name = CommentRows::nameOf(comment);
    replyText_ = CommentComposerRules::replyPrefix(name);
    // The target is stored before the bar is looked at, so it is set even while there is no bar to
    // show the prefix in.
    replyCommentId_ = comment.get("id");
    replyNick_ = name;
    if (!bar_) return;
    auto field = bar_->hp_textView();
    // The prefix goes into the field twice: as its reply name, which prefix() reads back for
    // comparison with the text, and as the text the user continues.
    field->setPlayholderReplyName(replyText_);
    field->setText(replyText_);
    field->internalTextView()->becomeFirstResponder();
}

void CommentComposer::insertEmoticon(const std::string& code) {
    if (bar_) bar_->hp_textView()->internalTextView()->paste(code);
}

void CommentComposer::growField(const GrowingTextView& field, double height) {
    // Passes on only the difference from the field's present height: going from 36 to 54 adds 18,
    // and a smaller height gives a negative number.
    if (bar_) bar_->growBy(height - field.frame().height());
}

bool CommentComposer::capField(GrowingTextView& field) {
    // Exactly 500 characters pass. A cut text is back within the cap, so when the field reports
    // that change the second call returns false and the cycle ends.
    if (CommentComposerRules::characterCount(field.text()) <= CommentComposerRules::kMaxCharacters) return false;
    field.setText(CommentComposerRules::capped(field.text()));
    return true;
}

void CommentComposer::leaveField(GrowingTextView& field, bool emptied) {
    if (emptied && bar_) {
        bar_->hp_textView()->setPlayholderReplyName("");
        field.setText("");
    }
    // Decided after the clearing above, so a field that was just emptied shows its prompt.
    if (bar_) bar_->placeHolderView()->setHidden(!field.text().empty());
}

std::string CommentComposer::prefix() const {
    return bar_ && bar_->hp_textView() ? bar_->hp_textView()->playholderReplyName() : std::string();
}

// MARK: - Sending

bool CommentComposer::post(const std::shared_ptr<Video>& video, const Value& replyCommentId) {
    if (!Tools::isNetworkAvailable()) {
        Tools::showToastInWindow(Bundle::main()->localizedString("nonetwork"));
        return false;
    }
    // False is kept for the missing network; without a video nothing is sent, yet the answer is
    // true.
    if (!video) return true;
    // A nil, non-text or empty id makes this an ordinary comment, sent with a nil target.
    const bool reply = replyCommentId.isText() && !replyCommentId.text().empty();
    CommentPost::Content content{CommentComposerRules::capped(text()), reply ? replyCommentId : Value(), replyNick_,
                                 AccountTools::currentNickname()};
    CommentPost::send(
        *video, std::move(content), [weak = weakFromThis<CommentComposer>()](const CommentPost& post, bool accepted) {
            if (auto self = weak.lock())
                self->finishPost(post, accepted);
            else
                Tools::showToastInWindow(accepted ? detail::kCommentPosted
                                                  : detail::kCommentPostFailed);  // the list closed meanwhile
        });
    return true;
}

void CommentComposer::clearReplyTarget() {
    // The request carries its own copy of the target, so clearing it here while a post is under
    // way does not change that post; finishPost can still restore it from the copy.
    replyCommentId_ = Value();
    replyNick_.clear();
}

void CommentComposer::finishPost(const CommentPost& post, bool accepted) {
    const CommentPost::Content& sent = post.content();
    const bool textUnchanged = text() == sent.text;
    if (!accepted) {
        // The text is still in the field unless the user wrote something else since; then
        // the reply it belonged to is the composer's target again.
        if (textUnchanged && replyCommentId_.isNil()) {
            // The nil test above protects a reply the user has begun since: its target is not
            // overwritten by the refused one.
            replyCommentId_ = sent.replyCommentId;
            replyNick_ = sent.replyNick;
        }
        Tools::showToastInWindow(detail::kCommentPostFailed);
        return;
    }
    if (auto owner = delegate_.lock()) {
        // The video id comes from the post, not from what the owner shows now, so the owner can
        // tell an answer for an earlier video from one for its present list.
        owner->composerDidPost(CommentComposerRules::sentRecord(sent.text, sent.senderNickname), post.flvid());
    }
    // If the user typed something else while the request ran, the text differs from the sent copy
    // and stays in the field.
    if (textUnchanged && bar_) {
        auto field = bar_->hp_textView();
        field->setPlayholderReplyName("");
        field->setText("");
        // While the field still has the keyboard the prompt stays hidden; leaveField shows it
        // later if the field is still empty.
        bar_->placeHolderView()->setHidden(field->isFirstResponderNow());
    }
    Tools::showToastInWindow(detail::kCommentPosted);
}

// MARK: - Keyboard

void CommentComposer::followKeyboard() {
    // Dropping the old subscriptions first keeps a repeated call from handling each notification
    // twice.
    stopFollowingKeyboard();
    auto weak = weakFromThis<CommentComposer>();
    auto& center = NotificationCenter::defaultCenter();
    auto show = [weak](const Notification& n) {
        if (auto self = weak.lock()) self->keyboardWillShow(n);
    };
    // Both notifications may come for one rise of the keyboard. The handler computes the bar's
    // place afresh each time instead of shifting it, so a second run with the same frame leaves it
    // where it is.
    keyboard_ += center.addObserver(this, kKeyboardWillChangeFrameNotification, nullptr, show);
    keyboard_ += center.addObserver(this, kKeyboardWillShowNotification, nullptr, show);
    keyboard_ += center.addObserver(this, kKeyboardWillHideNotification, nullptr, [weak](const Notification&) {
        auto self = weak.lock();
        if (auto owner = self ? self->delegate_.lock() : nullptr) owner->composerKeyboardWillHide();
    });
}

void CommentComposer::stopFollowingKeyboard() { keyboard_.clear(); }

void CommentComposer::keyboardWillShow(const Notification& notification) {
    keyboardRect_ = rectFromValue(notification.userInfo.get(kKeyboardFrameEndKey));
    if (keyboardRect_.y() >= Screen::bounds().height()) return;  // the frame changes on its way down too
    // The delegate hears of the rise before the focus test, so also when another field has the
    // keyboard.
    if (auto owner = delegate_.lock()) owner->composerKeyboardWillRise();
    if (!bar_ || !bar_->hp_textView()->isFirstResponderNow()) return;
    auto host = bar_->superview();
    if (!host) return;
    const Rect bar = bar_->frame();
    // In a host 800 high, with a keyboard of 300 and a bar of 50, the bar's top goes to 450. This
    // meets the keyboard when the host ends at the screen's bottom edge.
    bar_->setFrame(
        {bar.x(), host->bounds().height() - keyboardRect_.height() - bar.height(), bar.width(), bar.height()});
}

}  // namespace tavo
