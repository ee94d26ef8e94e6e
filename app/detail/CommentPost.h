#pragma once
// One comment on its way to the server. Each post sends through a request object of its
// own, so its answer can be told from every other post's and from the list's pages
// whatever order they arrive in. It keeps itself alive from `send` until that answer
// (the request ends exactly once: an answer, a failure or its time-out), so a list that
// goes away mid-post (a tab switch, the topic overlay closing) neither cancels a comment
// the server may already have nor loses what the server said about it. Main thread only.

#include <functional>
#include <memory>
#include <string>

#include "app/services/ProtocolToolsDelegate.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

namespace tavo {

class ProtocolTools;
class Video;

class CommentPost : public platform::Object, public ProtocolToolsDelegate {
    TAVO_OBJECT(CommentPost, platform::Object)
public:
    struct Content {
        std::string text;                // as sent
        platform::Value replyCommentId;  // nil for a new comment
        std::string replyNick;
        // The signed-in user's nickname when it was sent (nil signed out): the row it
        // becomes names who sent it, whoever is signed in when the answer comes.
        platform::Value senderNickname;
    };
    // Told once, with the server's verdict: accepted only for an answer whose "error"."code" is 0.
    using Finished = std::function<void(const CommentPost& post, bool accepted)>;

    CommentPost() = default;
    CommentPost(const CommentPost&) = delete;  // its request answers to this very object
    CommentPost& operator=(const CommentPost&) = delete;

    // Posts `content` as a comment on `video`.
    static std::shared_ptr<CommentPost> send(const Video& video, Content content, Finished finished);

    const Content& content() const { return content_; }
    // The video the comment was posted on.
    const std::string& flvid() const { return flvid_; }

    void protocolFinishWithResult(const platform::Dictionary& result, const platform::Dictionary& userInfo) override;
    void protocolErrorWithResult(const platform::Value& result, const platform::Dictionary& userInfo) override;

private:
    void finish(bool accepted);

    Content content_;
    std::string flvid_;
    Finished finished_;
    std::shared_ptr<ProtocolTools> protocols_;  // owned; this post's request only
    std::shared_ptr<CommentPost> self_;         // held from `send` until the answer
};

}  // namespace tavo
