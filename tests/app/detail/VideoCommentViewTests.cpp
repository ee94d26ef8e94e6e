// The video comments page under the player against the in-process stand-in server: its
// pages of 30 with load-more, and the send rules with the server accepting and refusing.
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "app/detail/Emoticons.h"
#include "app/detail/VideoCommentView.h"
#include "app/detail/VideoDetailView.h"
#include "app/detail/VideoRelatedView.h"
#include "app/player/PlayListManager.h"
#include "app/services/StorageTools.h"
#include "app/services/ToastPresenter.h"
#include "app/services/Video.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "server/Fault.h"
#include "server/Site.h"
#include "tests/app/detail/CommentListTest.h"
#include "tests/support/TransfersSettled.h"

namespace tavo::testing {
namespace {

using platform::Dictionary;
using platform::Value;

// Runs the comments page inside the shared video detail view, with a playing video whose thread
// has a chosen length. A test opens the page, pulls for more or writes and sends, then waits until
// the answer shows in the list or the toasts. It compares four places that must agree: the rows,
// the tab's comment count, the composer's text and the server's log of posts. Faults on the server
// delay, hold or break single answers, which lets a test change the tab, the video or the user
// while an answer is still outstanding.
class CommentPageTest : public CommentListTest {
protected:
    CommentPageTest() : CommentListTest(Pick::First) {}
    void SetUp() override {
        CommentListTest::SetUp();
        auto videoPage = platform::make<platform::View>(platform::Rect{0, 0, 320, 568});
        window_->addSubview(videoPage);
        area_ = VideoDetailView::sharedVideoDetailView();
        videoPage->addSubview(area_);
        // The detail view takes the part of the 568-high page below 244, which leaves 324.
        area_->layoutSubviewsWithFrame({0, 244, 320, 324});
        // The server outlives the test: what earlier tests posted stays in its log.
        postedBefore_ = server_->site().commentApi().posts().size();
    }
    void TearDown() override {
        area_.reset();
        CommentListTest::TearDown();
    }
    // The comments page of a video with `count` comments, page 1 shown.
    std::shared_ptr<VideoCommentView> open(int count) {
        // The thread and the playing video are set before the comments tab is chosen, so the first
        // page asked for is the right one. The count must be above 0, because the wait ends only
        // when a row appears.
        setThread(count);
        PlayListManager::sharedInstance()->setStartVideo(Video::videoWithDictionary({{"flvid", flvid_}}), 0);
        area_->setPageControlTag(VideoDetailView::kCommentPage);
        auto page = area_->videoCommentView();
        EXPECT_TRUE(waitFor([&] { return !page->listArray().empty(); }));
        return page;
    }
    // A pull on the load-more view under the rows.
    static void pullUp(VideoCommentView& page) {
        // A failing ASSERT leaves only this helper, not the test that called it, so callers still
        // check the list afterwards. The pull goes straight to the pager, without any scrolling.
        ASSERT_TRUE(page.refreshTableFooterView());
        page.pager()->vqRefreshTableHeaderDidTriggerRefresh(*page.refreshTableFooterView());
    }
    // Waits until the server has taken `count` faults in all.
    bool faultsTaken(std::size_t count) {
        // The server's number is a running total, so a caller reads it before setting its fault
        // and waits for that value plus one.
        return waitFor([&] { return server_->faults().takenCount() >= count; });
    }
    static std::string contentAt(const VideoCommentView& page, std::size_t row) {
        return page.listArray().at(row).dictionary().get("content").stringValue();
    }
    static void write(VideoCommentView& page, const std::string& text) {
        page.headerView()->hp_textView()->setText(text);
    }
    static std::string composerText(const VideoCommentView& page) { return page.headerView()->hp_textView()->text(); }
    // Posts of this test with exactly `content`.
    std::size_t postsWith(const std::string& content) const {
        // Counting starts behind the posts logged by earlier tests: with 4 of them, the first one
        // looked at is index 4. The same text sent by another test therefore does not count.
        const auto posts = server_->site().commentApi().posts();
        return static_cast<std::size_t>(
            std::count_if(posts.begin() + static_cast<std::ptrdiff_t>(postedBefore_), posts.end(),
                          [&](const Dictionary& post) { return post.get("content").stringValue() == content; }));
    }

    std::shared_ptr<VideoDetailView> area_;
    std::size_t postedBefore_ = 0;
};

TEST_F(CommentPageTest, PagesOfThirtyLoadMoreUntilAPageBringsNothing) {
    auto page = open(61);
    EXPECT_EQ(page->listArray().size(), 30u);
    // The tab shows the size of the whole thread, not the 30 rows loaded so far.
    EXPECT_EQ(area_->lastCommentNumber(), 61);
    // Page 2 brings 30 rows and page 3 the last one, giving 60 and then 61. The load-more view is
    // still there after that short third page; only the empty fourth page removes it, with a
    // toast.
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

TEST_F(CommentPageTest, AnAnswerOfTwentyThousandCommentsAddsOnlyItsPageOfThirty) {
    // No times() limit here, so the oversized answer is given for the pull below as well as for
    // page 1.
    server_->faults().setForType("get_comment", server::Fault::manyItems(20'000));
    auto page = open(61);
    EXPECT_EQ(page->listArray().size(), 30u);
    EXPECT_EQ(page->commentTV()->numberOfRowsInSection(0), 30u);
    EXPECT_EQ(area_->lastCommentNumber(), 61);
    pullUp(*page);
    // Waits for any change, not for 60, so a wrong size fails in the next check, which prints the
    // number.
    ASSERT_TRUE(waitFor([&] { return page->listArray().size() != 30; }));
    EXPECT_EQ(page->listArray().size(), 60u);
    EXPECT_EQ(page->commentTV()->numberOfRowsInSection(0), 60u);
}

TEST_F(CommentPageTest, ThirtyCommentsGetNoLoadMore) {
    // The boundary case: a thread that fills page 1 exactly has nothing after it, so no load-more
    // view is offered.
    auto page = open(30);
    EXPECT_EQ(page->listArray().size(), 30u);
    EXPECT_FALSE(page->refreshTableFooterView());
}

TEST_F(CommentPageTest, AnAcceptedCommentGoesOnTopWithOneSuccessToast) {
    auto page = open(5);
    signIn();
    // The emoticons travel as their text codes, and both the row and the server's log must carry
    // the same string.
    const std::string text = "好看" + Emoticons::codeFor("awesome") + Emoticons::codeFor("kiss");
    write(*page, text);
    page->sendButtonPressed();
    // The run loop has not turned since the send, so no answer can have been handled yet.
    EXPECT_EQ(composerText(*page), text) << "the text waits for the server's answer";
    ASSERT_TRUE(waitFor([&] { return !toasts_.empty(); }));
    EXPECT_EQ(toasts_, std::vector<std::string>{"评论发布成功"});
    EXPECT_EQ(page->listArray().front().dictionary().get("content").stringValue(), text);
    // The count goes from 5 to 6 with the accepted comment, without the page being loaded again.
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
    // A refused post does not enter the server's log, so none is found, and neither the rows nor
    // the count of 5 move.
    EXPECT_EQ(postsWith("这条发不出去"), 0u);
}

TEST_F(CommentPageTest, ADroppedConnectionIsAFailedPost) {
    auto page = open(5);
    signIn();
    // Here no answer arrives at all, and the user still gets the same toast as for a refusal and
    // keeps the text.
    server_->faults().setForType("add_comment", server::Fault::of(server::Fault::Kind::DropConnection));
    write(*page, "连接断了");
    page->sendButtonPressed();
    ASSERT_TRUE(waitFor([&] { return !toasts_.empty(); }));
    EXPECT_EQ(toasts_, std::vector<std::string>{"评论发布失败，再试一次吧"});
    EXPECT_EQ(composerText(*page), "连接断了");
}

// Each case is stopped before anything reaches the server, and each gives exactly one toast.
// Unlike the topic overlay, which ignores a single character silently, this page says the text is
// too short: " a " is one character once trimmed, below the minimum of 2. The composer keeps the
// text as typed, spaces included.
TEST_F(CommentPageTest, SendsThatNeverLeaveKeepTheText) {
    struct Case {
        const char* name;
        std::string text;
        bool signedIn;
        int reachability;
        std::string toast;
    } cases[] = {
        {"one character after trimming", " a ", true, 2, "内容过短，不得少于2个字符"},
        {"no network", "没有网也不丢", true, 0, "网络连接失败，请检查网络"},
        {"no network, signed out", "没登录也没网", false, 0, "网络连接失败，请检查网络"},
    };
    auto page = open(5);
    for (const auto& c : cases) {
        toasts_.clear();
        // Signs out first, so a signed-in case does not carry over into the one after it.
        StorageTools::removeValueForKey("user_hex");
        if (c.signedIn) signIn();
        setReachability(c.reachability);
        write(*page, c.text);
        page->sendButtonPressed();
        // Gives a post sent by mistake the time to arrive, since otherwise finding none in the log
        // would prove little.
        settleTransfers();
        EXPECT_EQ(composerText(*page), c.text) << c.name;
        EXPECT_EQ(postsWith(c.text), 0u) << c.name;
        EXPECT_EQ(toasts_, std::vector<std::string>{c.toast}) << c.name;
        setReachability(2);
    }
}

TEST_F(CommentPageTest, AnAnswerNeverWipesTextTypedAfterSending) {
    auto page = open(5);
    signIn();
    write(*page, "第一条");
    page->sendButtonPressed();
    // The field no longer holds what was sent. An accepted answer empties the composer when the
    // sent text is still there, as the earlier test shows, but must leave a newer text alone.
    write(*page, "又写了一条");
    ASSERT_TRUE(waitFor([&] { return !toasts_.empty(); }));
    EXPECT_EQ(composerText(*page), "又写了一条");
    EXPECT_EQ(page->listArray().front().dictionary().get("content").stringValue(), "第一条");
}

TEST_F(CommentPageTest, AReplyNamesTheCommentItAnswers) {
    auto page = open(5);
    signIn();
    // Taken before the send, because the accepted reply goes on top and row 0 is then another
    // comment.
    const Dictionary replied = page->listArray().front().dictionary();
    auto button = platform::make<platform::Button>();
    // The button's tag is the row it belongs to, here the top comment.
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
    // The reply target is cleared once the reply is accepted, so the next comment is not sent as
    // an answer to the same one.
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
    // With nothing typed after the prefix, one backspace removes the whole prefix, not just its
    // last character.
    field->internalTextView()->deleteBackward();
    EXPECT_EQ(field->text(), "");
    // The opposite case: with text after the prefix, backspace takes one character and the prefix
    // stays.
    field->setPlayholderReplyName("回复 x：");
    field->setText("回复 x：好的");
    field->internalTextView()->deleteBackward();
    EXPECT_EQ(field->text(), "回复 x：好");
}

TEST_F(CommentPageTest, TheCommentCountFollowsOnceTheSiteIsBack) {
    setThread(7);
    PlayListManager::sharedInstance()->setStartVideo(Video::videoWithDictionary({{"flvid", flvid_}}), 0);
    // Starts the title at 5, so the 0 seen while the site is down must come from the failed
    // request and not from an earlier state.
    area_->setCommentTitleWithNumber(5);
    server_->faults().setDown(true);
    area_->viewWillAppear();
    ASSERT_TRUE(settleTransfers());
    EXPECT_EQ(area_->commentBtn()->titleForState(0), "评论(0)");
    server_->faults().setDown(false);
    area_->reloadDataWithPlayingVideo();  // what the player's retry does
    // Waits only for the title to leave 0; the exact value is checked next, so a wrong count is
    // reported as such.
    ASSERT_TRUE(waitFor([&] { return area_->commentBtn()->titleForState(0) != "评论(0)"; }));
    EXPECT_EQ(area_->commentBtn()->titleForState(0), "评论(7)");
    EXPECT_EQ(area_->lastCommentNumber(), 7);
}

TEST_F(CommentPageTest, ASignedOutUserCommentsAnonymously) {
    auto page = open(5);
    write(*page, "没登录也能说");
    page->sendButtonPressed();
    ASSERT_TRUE(waitFor([&] { return !toasts_.empty(); }));
    EXPECT_EQ(toasts_, std::vector<std::string>{"评论发布成功"});
    const Dictionary row = page->listArray().front().dictionary();
    EXPECT_EQ(row.get("content").stringValue(), "没登录也能说");
    EXPECT_EQ(row.get("area").stringValue(), "Tavo手机");
    // This must hold before back() is used below: it proves the log has an entry, and that it is
    // this test's post.
    ASSERT_EQ(postsWith("没登录也能说"), 1u);
    EXPECT_EQ(server_->site().commentApi().posts().back().get("c_userid").stringValue(), "");
}

TEST_F(CommentPageTest, PostsAnsweredOutOfOrderEachGetTheirOwnVerdict) {
    auto page = open(5);
    signIn();
    // The first post waits at the server until the second was answered, and refused.
    server_->faults().setForType("add_comment", server::Fault::hold().times(1));
    write(*page, "先发的这条会被收下");
    page->sendButtonPressed();
    // The first post must already be held before the refusal is set up and the second is sent;
    // otherwise the two faults could fall on the wrong posts.
    ASSERT_TRUE(waitFor([&] { return server_->faults().heldCount() == 1; }));
    server_->site().commentApi().refuseNextPosts(1);
    write(*page, "后发的这条被拒绝");
    page->sendButtonPressed();
    ASSERT_TRUE(waitFor([&] { return toasts_.size() == 1; }));
    server_->faults().releaseHeld();
    ASSERT_TRUE(waitFor([&] { return toasts_.size() == 2; }));
    EXPECT_EQ(toasts_, (std::vector<std::string>{"评论发布失败，再试一次吧", "评论发布成功"}));
    EXPECT_EQ(contentAt(*page, 0), "先发的这条会被收下");
    EXPECT_EQ(page->listArray().size(), 6u);
    EXPECT_EQ(area_->lastCommentNumber(), 6);
    // The field holds the second text when both answers come. The refusal keeps it, and the late
    // success of the first post must not clear it, since that text is not the one accepted.
    EXPECT_EQ(composerText(*page), "后发的这条被拒绝") << "the refused text stays to be sent again";
    EXPECT_EQ(postsWith("先发的这条会被收下"), 1u);
    EXPECT_EQ(postsWith("后发的这条被拒绝"), 0u);
}

TEST_F(CommentPageTest, APostAnsweredAfterThePageWasLeftStillLands) {
    auto page = open(5);
    server_->faults().setForType("add_comment", server::Fault::delay(0.3).times(1));
    write(*page, "切走了也要发出去");
    page->sendButtonPressed();
    // Hides the comments page while its post is still delayed at the server. The answer must reach
    // the hidden page all the same: its row, the tab's count and the emptied composer are all
    // checked before the tab is shown again.
    area_->setPageControlTag(VideoDetailView::kRelatedPage);
    ASSERT_TRUE(waitFor([&] { return !toasts_.empty(); }));
    EXPECT_EQ(toasts_, std::vector<std::string>{"评论发布成功"});
    EXPECT_EQ(contentAt(*page, 0), "切走了也要发出去");
    EXPECT_EQ(area_->lastCommentNumber(), 6);
    EXPECT_EQ(composerText(*page), "") << "nothing is left to send twice";
    area_->setPageControlTag(VideoDetailView::kCommentPage);
    EXPECT_EQ(contentAt(*page, 0), "切走了也要发出去");
    EXPECT_EQ(postsWith("切走了也要发出去"), 1u);
}

// A post answered while the comments page was hidden and another video had started once
// raised the new video's count: the page still shows the old video's list, but the tab's
// count is the playing video's.
TEST_F(CommentPageTest, APostAnsweredAfterTheVideoChangedLeavesTheNewVideosCount) {
    auto page = open(5);
    const auto& cid = server_->site().catalogue().channels().front().dictionary().get("cid").stringValue();
    const std::string next = server_->site().catalogue().channelVideos(cid, "n").at(1);
    // With the same video twice, the checks below would prove nothing about a change of video.
    ASSERT_NE(next, flvid_);
    // Nine differs from the old video's 5 and from the 6 it would have after the post, so the
    // count tells which video it belongs to.
    server_->site().commentApi().setThread(next, server::CommentApi::sampleThread(next, 9));
    server_->faults().setForType("add_comment", server::Fault::hold().times(1));
    write(*page, "换了视频才收到回答");
    page->sendButtonPressed();
    ASSERT_TRUE(waitFor([&] { return server_->faults().heldCount() == 1; }));
    // The comments page is hidden before the video changes, so it keeps the old video's list while
    // the related page takes the news.
    area_->setPageControlTag(VideoDetailView::kRelatedPage);
    PlayListManager::sharedInstance()->setStartVideo(Video::videoWithDictionary({{"flvid", next}}), 0);
    area_->videoRelatedView()->onPlayingVideoChanged();
    // The new count has to be in place before the held answer is released; otherwise it could
    // arrive later and cover a wrongly raised one.
    ASSERT_TRUE(waitFor([&] { return area_->lastCommentNumber() == 9; }));
    server_->faults().releaseHeld();
    ASSERT_TRUE(waitFor([&] { return !toasts_.empty(); }));
    EXPECT_EQ(toasts_, std::vector<std::string>{"评论发布成功"});
    EXPECT_EQ(area_->lastCommentNumber(), 9) << "the new video's count stays";
    EXPECT_EQ(contentAt(*page, 0), "换了视频才收到回答") << "the row joins the list of its own video";
    EXPECT_EQ(postsWith("换了视频才收到回答"), 1u);
    // The server outlives this test, so the second video's thread is cut back to 3 comments for
    // the tests after it.
    server_->site().commentApi().setThread(next, server::CommentApi::sampleThread(next, 3));
}

// A comment sent signed out and answered after the user signed in once showed the new
// user's name: the row names who sent it, as it was when sent.
TEST_F(CommentPageTest, ARowShowsWhoSentTheCommentNotWhoIsSignedInWhenTheAnswerComes) {
    auto page = open(5);
    server_->faults().setForType("add_comment", server::Fault::hold().times(1));
    write(*page, "没登录时发的");
    page->sendButtonPressed();
    // The post is at the server, sent while signed out, before the sign-in below changes who the
    // current user is.
    ASSERT_TRUE(waitFor([&] { return server_->faults().heldCount() == 1; }));
    signIn();
    StorageTools::saveValueWithKey("nickname", Value("后来登录的人"));
    server_->faults().releaseHeld();
    ASSERT_TRUE(waitFor([&] { return !toasts_.empty(); }));
    const Dictionary row = page->listArray().front().dictionary();
    EXPECT_EQ(row.get("content").stringValue(), "没登录时发的");
    EXPECT_EQ(row.get("area").stringValue(), "Tavo手机");
    // No name was stored with the row; one built from the current user would show the nickname
    // saved above.
    EXPECT_TRUE(row.get("nickname").isNil());
    StorageTools::removeValueForKey("nickname");
}

TEST_F(CommentPageTest, BackFromAnotherTabThePullAsksThePageAfterTheLastShown) {
    auto page = open(61);
    pullUp(*page);
    ASSERT_TRUE(waitFor([&] { return page->listArray().size() == 60; }));
    area_->setPageControlTag(VideoDetailView::kRelatedPage);
    area_->setPageControlTag(VideoDetailView::kCommentPage);
    // Going to another tab and back neither reloads the list nor drops its second page.
    EXPECT_EQ(page->listArray().size(), 60u);
    pullUp(*page);
    ASSERT_TRUE(waitFor([&] { return page->listArray().size() != 60; }));
    EXPECT_EQ(page->listArray().size(), 61u);
    const auto thread = server_->site().commentApi().thread(flvid_);
    // Row 60 is the thread's 61st comment, so the pull asked for page 3 and did not start again
    // from an earlier page.
    EXPECT_EQ(contentAt(*page, 60), thread.at(60).dictionary().get("content").stringValue());
}

TEST_F(CommentPageTest, AFailedPageIsAskedAgainByTheNextPull) {
    auto page = open(61);
    server_->faults().setForType("get_comment", server::Fault::htmlPage(502).times(1));
    pullUp(*page);
    ASSERT_TRUE(waitFor([&] { return toasted("网络连接失败，请检查网络"); }));
    // Lets the page's own settling time after a failure pass before the next pull.
    platform::RunLoop::main().advance(VideoCommentView::kFailureSettle);
    EXPECT_EQ(page->listArray().size(), 30u);
    pullUp(*page);
    ASSERT_TRUE(waitFor([&] { return page->listArray().size() != 30; }));
    // A page number moved on by the failed request would fetch page 3, whose single row gives 31
    // in place of 60.
    EXPECT_EQ(page->listArray().size(), 60u) << "page 2, not page 3";
    const auto thread = server_->site().commentApi().thread(flvid_);
    EXPECT_EQ(contentAt(*page, 30), thread.at(30).dictionary().get("content").stringValue());
}

TEST_F(CommentPageTest, ALatePageOfTheVideoBeforeNeverJoinsTheNewList) {
    auto page = open(61);
    const auto& cid = server_->site().catalogue().channels().front().dictionary().get("cid").stringValue();
    const std::string next = server_->site().catalogue().channelVideos(cid, "n").at(1);
    ASSERT_NE(next, flvid_);
    const std::size_t taken = server_->faults().takenCount();
    server_->faults().setForType("get_comment", server::Fault::delay(0.3).times(1));
    pullUp(*page);
    // The pull for the old video must have reached the server before the video changes, so that
    // its delayed answer comes after the switch.
    ASSERT_TRUE(faultsTaken(taken + 1));
    PlayListManager::sharedInstance()->setStartVideo(Video::videoWithDictionary({{"flvid", next}}), 0);
    page->onPlayingVideoChanged();
    // Waits for both the late page and the new video's first page, so a row of the old video would
    // already be in the list.
    ASSERT_TRUE(settleTransfers());
    const auto thread = server_->site().commentApi().thread(next);
    // The list can match the whole thread only because that thread fits in one page of 30; nothing
    // here pulls for more.
    ASSERT_EQ(page->listArray().size(), thread.size());
    for (std::size_t row = 0; row < thread.size(); ++row)
        EXPECT_EQ(contentAt(*page, row), thread.at(row).dictionary().get("content").stringValue()) << row;
}

}  // namespace
}  // namespace tavo::testing
