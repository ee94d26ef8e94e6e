// The scripted run of the video comments page (docs/screenshots/comments/comments-run.txt)
// through the driver against the in-process stand-in server. At its "# ..." lines the test
// does what the run needs of the world: the playing video gets a discussion longer than one
// page, the viewer signs in, the server holds the next post until the one sent after it
// has landed, and it refuses the next post.
// TAVO_SCREENSHOT_DIR=docs/screenshots/comments refreshes the committed screenshots.
#include <gtest/gtest.h>

#include "app/detail/VideoCommentView.h"
#include "app/detail/VideoDetailView.h"
#include "app/player/PlayListManager.h"
#include "app/services/StorageTools.h"
#include "app/services/Video.h"
#include "server/Site.h"
#include "tests/app/shell/ShellLaunchWorld.h"

namespace tavo::testing {
namespace {

constexpr int kDiscussionLength = 35;
constexpr const char* kHeldComment = "先发出的评论后到";
constexpr const char* kLaterReply = "后发出的回复先到";

class CommentsScriptedRunTest : public ShellLaunchTest {
protected:
    void TearDown() override {
        if (server_) server_->site().commentApi().releaseHeldPost();
        if (!flvid_.empty())
            server_->site().commentApi().setThread(flvid_, server::CommentApi::sampleThread(flvid_, 3));
        ShellLaunchTest::TearDown();
    }
    std::function<void()> step(const std::string& line) {
        if (line == "# sign in") {
            return [this] {
                StorageTools::saveValueWithKey(
                    "user_hex", server_->site().accounts().userHexOf(server::StandInServer::demoAccount()));
                StorageTools::saveValueWithKey("nickname", "演示用户");
            };
        }
        if (line == "# a long discussion") {
            return [this] {
                auto video = PlayListManager::sharedInstance()->playingVideo();
                ASSERT_TRUE(video && video->flvid());
                flvid_ = *video->flvid();
                server_->site().commentApi().setThread(flvid_,
                                                       server::CommentApi::sampleThread(flvid_, kDiscussionLength));
            };
        }
        if (line == "# the server holds the next post") {
            return [this] { server_->site().commentApi().holdNextPost(kHeldComment); };
        }
        if (line == "# the reply lands, then the server lets the held post go") {
            return [this] {
                ASSERT_TRUE(waitFor([this] {
                    auto page = pageIn(delegate_->window());
                    return page && !page->listArray().empty() &&
                           page->listArray()[0].dictionary().get("content").stringValue().ends_with(kLaterReply);
                }));
                server_->site().commentApi().releaseHeldPost();
            };
        }
        if (line == "# the server refuses the next post") {
            return [this] { server_->site().commentApi().refuseNextPosts(1); };
        }
        return nullptr;
    }

    // The comments page on screen (the detail area under the player holds it).
    static std::shared_ptr<VideoCommentView> pageIn(const std::shared_ptr<platform::View>& view) {
        if (auto page = std::dynamic_pointer_cast<VideoCommentView>(view)) return page;
        for (const auto& child : view->subviews())
            if (auto page = pageIn(child)) return page;
        return nullptr;
    }

    std::string flvid_;
};

TEST_F(CommentsScriptedRunTest, ReadLoadMoreCommentSignedOutReplyPostsOutOfOrderAndAFailedPost) {
    // The server outlives the test: what earlier tests posted stays in its log.
    const std::size_t postedBefore = server_->site().commentApi().posts().size();
    launch();
    runDriverScript(
        readScript("comments", "comments-run.txt"), [this](const std::string& line) { return step(line); },
        "comments-failed.png");
    auto page = pageIn(delegate_->window());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->headerView()->hp_textView()->text(), "这条评论服务器不收");
    EXPECT_EQ(page->listArray().size(), static_cast<std::size_t>(kDiscussionLength) + 4);
    // The held comment landed last, on top; the reply answered before it right under it.
    EXPECT_EQ(page->listArray()[0].dictionary().get("content").stringValue(), kHeldComment);
    EXPECT_TRUE(page->listArray()[1].dictionary().get("content").stringValue().ends_with(kLaterReply));
    auto posts = server_->site().commentApi().posts();
    posts.erase(posts.begin(), posts.begin() + static_cast<std::ptrdiff_t>(postedBefore));
    ASSERT_EQ(posts.size(), 4u);
    EXPECT_EQ(posts[0].get("c_userid").stringValue(), "") << "the first comment went signed out";
    EXPECT_EQ(posts[1].get("a").stringValue(), "reply");
    EXPECT_TRUE(posts[2].get("content").stringValue().ends_with(kLaterReply)) << "the reply was taken first";
    EXPECT_EQ(posts[3].get("content").stringValue(), kHeldComment);
    EXPECT_EQ(posts[3].get("a").stringValue(), "insert");
}

}  // namespace
}  // namespace tavo::testing
