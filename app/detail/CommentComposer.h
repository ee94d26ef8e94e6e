#pragma once
// What both comment lists do alike with their composer bar: the reply target, emoticon
// codes put in at the caret, the field growing upward inside its bar, the bar riding on
// the keyboard, and sending. Every post is matched to its own answer, whatever the order
// answers come in, and gets exactly one toast ("评论发布成功" or "评论发布失败，再试一次吧");
// the field keeps its text (and a refused post its reply target) until the server
// accepted it, so nothing typed is lost. A post outlives its list: its answer is applied
// when it comes, to a hidden list too, and only its toast remains when the list is gone.
// The owner keeps what differs: where the bar lives, when it shows, and what an accepted
// comment does to its list. Built with make. Main thread only.

#include <memory>
#include <string>

#include "app/detail/CommentListHeaderView.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Subscription.h"
#include "platform/foundation/Value.h"
#include "platform/graphics/Geometry.h"

namespace tavo {

class CommentPost;
class Video;

class CommentComposerDelegate {
public:
    virtual ~CommentComposerDelegate() = default;
    // The server accepted a post on the video `flvid`: the row it becomes goes on top of
    // the owner's list when the list is that video's.
    virtual void composerDidPost(const platform::Dictionary& record, const std::string& flvid) = 0;
    // The keyboard is going down.
    virtual void composerKeyboardWillHide() = 0;
    // The keyboard is coming up (or changing its frame while up).
    virtual void composerKeyboardWillRise() {}
};

class CommentComposer : public platform::Object {
    TAVO_OBJECT(CommentComposer, platform::Object)
public:
    CommentComposer() = default;
    void setDelegate(std::weak_ptr<CommentComposerDelegate> delegate) { delegate_ = std::move(delegate); }

    // The bar the owner loaded (or loaded again); null while there is none.
    const std::shared_ptr<CommentListHeaderView>& bar() const { return bar_; }
    void setBar(std::shared_ptr<CommentListHeaderView> bar) { bar_ = std::move(bar); }
    // The field's text (empty without a bar).
    std::string text() const;

    // Readies a shown bar for writing: the ordinary keyboard (not the emoticons) and the
    // prompt in front of the field.
    void prepareField();
    // A new comment: no reply target, the field takes the keyboard.
    void beginComment();
    // A reply to a comment row: "回复 name：" in the field as its removable prefix.
    void beginReply(const platform::Dictionary& comment);
    // An emoticon code from the keyboard, at the caret.
    void insertEmoticon(const std::string& code);
    // The field grows (or shrinks) to `height`: the bar and the field's rounded picture
    // grow upward with it.
    void growField(const platform::GrowingTextView& field, double height);
    // Cuts a text past the cap; true when it did (the field then reports the change again).
    bool capField(platform::GrowingTextView& field);
    // The field lost the keyboard; `emptied`: what it holds is only the reply prefix, which
    // goes with the prefix. The prompt shows over an empty field.
    void leaveField(platform::GrowingTextView& field, bool emptied);
    // The field's reply prefix ("回复 name：", empty for a new comment).
    std::string prefix() const;

    // Sends the field's text as a comment on `video` (a reply when `replyCommentId` names
    // one). Without a network only the no-network toast shows and false comes back; the
    // text and the reply target stay.
    bool post(const std::shared_ptr<Video>& video, const platform::Value& replyCommentId);
    void clearReplyTarget();

    // Moves the shown bar onto the keyboard while the field has it; tells the delegate.
    void followKeyboard();
    void stopFollowingKeyboard();
    const platform::Rect& keyboardRect() const { return keyboardRect_; }

    const platform::Value& replyCommentId() const { return replyCommentId_; }
    const std::string& replyNick() const { return replyNick_; }
    const std::string& replyText() const { return replyText_; }

private:
    // The server's verdict on `post`, one of this composer's.
    void finishPost(const CommentPost& post, bool accepted);
    void keyboardWillShow(const platform::Notification& notification);

    std::weak_ptr<CommentComposerDelegate> delegate_;
    std::shared_ptr<CommentListHeaderView> bar_;
    platform::Value replyCommentId_;
    std::string replyNick_, replyText_;
    platform::Rect keyboardRect_;
    platform::Subscriptions keyboard_;
};

}  // namespace tavo
