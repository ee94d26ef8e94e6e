#include "app/detail/CommentPost.h"

#include "app/services/ProtocolTools.h"
#include "app/services/Video.h"
#include "platform/foundation/RunLoop.h"

namespace tavo {

using namespace platform;

std::shared_ptr<CommentPost> CommentPost::send(const Video& video, Content content, Finished finished) {
    auto post = make<CommentPost>();
    post->content_ = std::move(content);
    post->flvid_ = video.flvid().value_or("");
    post->finished_ = std::move(finished);
    post->self_ = post;
    post->protocols_ = ProtocolTools::sharedProtocolTools();
    post->protocols_->setDelegate(std::static_pointer_cast<ProtocolToolsDelegate>(post));
    post->protocols_->addCommentWithVideo(video, post->content_.replyCommentId, Value(post->content_.text),
                                          Value(post->content_.replyNick), {});
    return post;
}

void CommentPost::protocolFinishWithResult(const Dictionary& result, const Dictionary&) {
    // A refused post comes back as an answer whose error code is not 0.
    finish(ProtocolTools::isSuccessAnswer(Value(result)));
}

void CommentPost::protocolErrorWithResult(const Value&, const Dictionary&) { finish(false); }

void CommentPost::finish(bool accepted) {
    if (!self_) return;
    auto keep = std::move(self_);  // this post lives until the end of this call
    if (finished_) finished_(*this, accepted);
    finished_ = nullptr;
    // Its request object goes on a later turn: this answer is still being delivered by it.
    RunLoop::main().post([protocols = std::move(protocols_)] {});
}

}  // namespace tavo
