// The video comments page under the player against the in-process stand-in server: its
// pages of 30 with load-more, and the send rules with the server accepting and refusing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/detail/Emoticons.h"
#include "app/detail/VideoCommentView.h"
#include "app/detail/VideoDetailView.h"
#include "app/player/PlayListManager.h"
#include "app/services/StorageTools.h"
#include "app/services/ToastPresenter.h"
#include "app/services/Video.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "server/Site.h"
#include "tests/app/detail/CommentListTest.h"

namespace tavo::testing {
namespace {

using platform::Dictionary;
using platform::Value;

class CommentPageTest : public CommentListTest {
protected:
    CommentPageTest() : CommentListTest(Pick::First) {}
    void SetUp() override {
        CommentListTest::SetUp();
        auto videoPage = platform::make<platform::View>(platform::Rect{0, 0, 320, 568});
        window_->addSubview(videoPage);
        area_ = VideoDetailView::sharedVideoDetailView();
        videoPage->addSubview(area_);
        area_->layoutSubviewsWithFrame({0, 244, 320, 324});
    }
    void TearDown() override {
        area_.reset();
        CommentListTest::TearDown();
    }
    // The comments page of a video with `count` comments, page 1 shown.
    std::shared_ptr<VideoCommentView> open(int count) {
        setThread(count);
        PlayListManager::sharedInstance()->setStartVideo(Video::videoWithDictionary({{"flvid", flvid_}}), 0);
        area_->setPageControlTag(VideoDetailView::kCommentPage);
        auto page = area_->videoCommentView();
        EXPECT_TRUE(waitFor([&] { return !page->listArray().empty(); }));
        return page;
    }
    static void write(VideoCommentView& page, const std::string& text) { page.headerView()->hp_textView()->setText(text); }
    static std::string composerText(const VideoCommentView& page) { return page.headerView()->hp_textView()->text(); }
    std::size_t postsWith(const std::string& content) const {
        std::size_t count = 0;
        for (const auto& post : server_->site().commentApi().posts()) count += post.get("content").stringValue() == content;
        return count;
    }

    std::shared_ptr<VideoDetailView> area_;
};

TEST_F(CommentPageTest, PagesOfThirtyLoadMoreUntilAPageBringsNothing) {
    auto page = open(61);
    EXPECT_EQ(page->listArray().size(), 30u);
    EXPECT_EQ(area_->lastCommentNumber(), 61);
    for (std::size_t expected : {60u, 61u}) {
        ASSERT_TRUE(page->refreshTableFooterView()) << expected;
        page->pager()->vqRefreshTableHeaderDidTriggerRefresh(*page->refreshTableFooterView());
        ASSERT_TRUE(waitFor([&] { return page->listArray().size() == expected; }));
    }
    ASSERT_TRUE(page->refreshTableFooterView());
    page->pager()->vqRefreshTableHeaderDidTriggerRefresh(*page->refreshTableFooterView());
    ASSERT_TRUE(waitFor([&] { return toasted("没有更多数据"); }));
    EXPECT_FALSE(page->refreshTableFooterView());
    EXPECT_EQ(page->listArray().size(), 61u);
}

TEST_F(CommentPageTest, ThirtyCommentsGetNoLoadMore) {
    auto page = open(30);
    EXPECT_EQ(page->listArray().size(), 30u);
    EXPECT_FALSE(page->refreshTableFooterView());
}

TEST_F(CommentPageTest, AnAcceptedCommentGoesOnTopWithOneSuccessToast) {
    auto page = open(5);
    signIn();
    const std::string text = "好看" + Emoticons::codeFor("awesome") + Emoticons::codeFor("kiss");
    write(*page, text);
    page->sendButtonPressed();
    EXPECT_EQ(composerText(*page), text) << "the text waits for the server's answer";
    ASSERT_TRUE(waitFor([&] { return !toasts_.empty(); }));
    EXPECT_EQ(toasts_, std::vector<std::string>{"评论发布成功"});
    EXPECT_EQ(page->listArray().front().dictionary().get("content").stringValue(), text);
    EXPECT_EQ(area_->lastCommentNumber(), 6);
    EXPECT_EQ(composerText(*page), "");
    EXPECT_EQ(postsWith(text), 1u);
}

TEST_F(CommentPageTest, ARefusedPostSaysSoAndKeepsTheText) {
    auto page = open(5);
    signIn();
    server_->site().commentApi().refuseNextPosts(1);
    write(*page, "这条发不出去");
    page->sendButtonPressed();
    ASSERT_TRUE(waitFor([&] { return !toasts_.empty(); }));
    EXPECT_EQ(toasts_, std::vector<std::string>{"评论发布失败，再试一次吧"});
    EXPECT_EQ(composerText(*page), "这条发不出去");
    EXPECT_EQ(page->listArray().size(), 5u);
    EXPECT_EQ(area_->lastCommentNumber(), 5);
    EXPECT_EQ(postsWith("这条发不出去"), 0u);
}

TEST_F(CommentPageTest, ADroppedConnectionIsAFailedPost) {
    auto page = open(5);
    signIn();
    server_->faults().setForType("add_comment", server::Fault::of(server::Fault::Kind::DropConnection));
    write(*page, "连接断了");
    page->sendButtonPressed();
    ASSERT_TRUE(waitFor([&] { return !toasts_.empty(); }));
    EXPECT_EQ(toasts_, std::vector<std::string>{"评论发布失败，再试一次吧"});
    EXPECT_EQ(composerText(*page), "连接断了");
}

TEST_F(CommentPageTest, SendsThatNeverLeaveKeepTheText) {
    struct Case {
        const char* name;
        std::string text;
        bool signedIn;
        int reachability;
        const char* toast;
    } cases[] = {
        {"one character after trimming", " a ", true, 2, "内容过短，不得少于2个字符"},
        {"no network", "没有网也不丢", true, 0, "网络连接失败，请检查网络"},
        {"not signed in", "先登录再说", false, 2, nullptr},
    };
    auto page = open(5);
    for (const auto& c : cases) {
        toasts_.clear();
        StorageTools::removeValueForKey("user_hex");
        if (c.signedIn) signIn();
        setReachability(c.reachability);
        write(*page, c.text);
        page->sendButtonPressed();
        platform::RunLoop::main().runUntil([] { return false; }, 0.2);
        EXPECT_EQ(composerText(*page), c.text) << c.name;
        EXPECT_EQ(postsWith(c.text), 0u) << c.name;
        if (c.toast) {
            EXPECT_EQ(toasts_, std::vector<std::string>{c.toast}) << c.name;
        }
        setReachability(2);
    }
}

TEST_F(CommentPageTest, AnAnswerNeverWipesTextTypedAfterSending) {
    auto page = open(5);
    signIn();
    write(*page, "第一条");
    page->sendButtonPressed();
    write(*page, "又写了一条");
    ASSERT_TRUE(waitFor([&] { return !toasts_.empty(); }));
    EXPECT_EQ(composerText(*page), "又写了一条");
    EXPECT_EQ(page->listArray().front().dictionary().get("content").stringValue(), "第一条");
}

TEST_F(CommentPageTest, AReplyNamesTheCommentItAnswers) {
    auto page = open(5);
    signIn();
    const Dictionary replied = page->listArray().front().dictionary();
    auto button = platform::make<platform::Button>();
    button->setTag(0);
    page->replyButtonPressed(*button);
    const std::string prefix = "回复 " + replied.get("nickname").stringValue() + " ：";
    EXPECT_EQ(composerText(*page), prefix);
    write(*page, prefix + "同意");
    page->sendButtonPressed();
    ASSERT_TRUE(waitFor([&] { return !toasts_.empty(); }));
    auto posts = server_->site().commentApi().posts();
    ASSERT_FALSE(posts.empty());
    EXPECT_EQ(posts.back().get("a").stringValue(), "reply");
    EXPECT_EQ(posts.back().get("cmt_id").stringValue(), replied.get("id").stringValue());
    EXPECT_EQ(posts.back().get("content").stringValue(), prefix + "同意");
    EXPECT_TRUE(page->replyCommentId().isNil());
}

TEST_F(CommentPageTest, BackspaceOnTheBarePrefixEmptiesTheField) {
    auto page = open(5);
    auto button = platform::make<platform::Button>();
    button->setTag(1);
    page->replyButtonPressed(*button);
    auto field = page->headerView()->hp_textView();
    ASSERT_FALSE(field->text().empty());
    field->internalTextView()->becomeFirstResponder();
    field->internalTextView()->deleteBackward();
    EXPECT_EQ(field->text(), "");
    field->setPlayholderReplyName("回复 x：");
    field->setText("回复 x：好的");
    field->internalTextView()->deleteBackward();
    EXPECT_EQ(field->text(), "回复 x：好");
}

}  // namespace
}  // namespace tavo::testing
