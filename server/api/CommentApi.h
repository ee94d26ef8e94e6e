#pragma once
// The comment thread of every video: "get_comment" pages it (newest first, "page" from 1,
// "num" a page) and "add_comment" adds a comment ("a" "insert") or a reply ("a" "reply"
// with the "cmt_id" of a comment of the same video) on top of it. A thread starts as the
// catalogue's comments of the video; what is posted lives as long as the server. The
// video page's first comments ("get_video_comments") read the same threads, so its count
// grows with every post. Tests give a video a long thread with setThread and read what
// was posted with posts(). refuseNextPosts makes posts fail as the site's do when it
// cannot take a comment: an error answer, and nothing added (an "error-code" fault of the
// FaultInjector changes only the answer, after the comment was added). holdNextPost and
// releaseHeldPost make answers arrive out of order without leaning on timing: the test lets
// the held post go once the later one's answer has arrived. Shared by worker threads.

#include <condition_variable>
#include <cstdint>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "server/api/ApiRouter.h"
#include "server/catalogue/Catalogue.h"
#include "server/passport/AccountStore.h"

namespace server {

class CommentApi {
public:
    static constexpr std::int64_t kDefaultPageSize = 30;
    static constexpr std::size_t kMaxCharacters = 500;

    CommentApi(const Catalogue& catalogue, const AccountStore& accounts) : catalogue_(catalogue), accounts_(accounts) {}
    void addTo(ApiRouter& router);

    // The video's comments as the client reads them, newest first.
    platform::Array thread(const std::string& flvid) const;
    // Replaces a video's thread (records as the client reads them, newest first).
    void setThread(const std::string& flvid, platform::Array comments);
    // `count` numbered comments of the stand-in's sample texts, newest first.
    static platform::Array sampleThread(const std::string& flvid, int count);
    // The next `count` posts are answered with an error and not added.
    void refuseNextPosts(int count);
    // The next post of exactly `content` waits, before it is taken, until releaseHeldPost()
    // (at most kHoldLimit, so a test that never lets it go does not keep a worker forever).
    void holdNextPost(std::string content);
    // Lets the held post go; one not yet arrived is no longer held.
    void releaseHeldPost();
    static constexpr std::chrono::seconds kHoldLimit{10};
    // The parameters of every accepted post, oldest first.
    std::vector<platform::Dictionary> posts() const;

private:
    platform::Value page(const ApiRequest& request) const;
    platform::Value add(const ApiRequest& request);
    platform::Array& threadLocked(const std::string& flvid) const;
    platform::Dictionary recordFor(const ApiRequest& request);

    const Catalogue& catalogue_;
    const AccountStore& accounts_;
    mutable std::mutex mutex_;                                // guards the members below; worker threads and tests
    mutable std::map<std::string, platform::Array> threads_;  // filled from the catalogue on first use
    std::vector<platform::Dictionary> posts_;
    std::int64_t nextId_ = 1;
    int refusals_ = 0;
    std::string heldContent_;
    bool heldReleased_ = false;
    std::condition_variable heldReleasedChanged_;
};

}  // namespace server
