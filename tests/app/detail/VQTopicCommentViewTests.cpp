// The topic video comment overlay over a test host screen, against the in-process
// stand-in server: the player it holds, its count, its swipe, and its send rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/detail/VQTopicCommentView.h"
#include "app/player/VideoPlayer.h"
#include "app/services/StorageTools.h"
#include "app/services/ToastPresenter.h"
#include "app/services/Video.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "server/Site.h"
#include "tests/app/detail/CommentListTest.h"
#include "tests/support/TransfersSettled.h"

namespace tavo::testing {
namespace {

using platform::Dictionary;
using platform::Value;

// The topic detail screen's part: it lays the overlay over itself and removes it when told.
class HostScreen : public platform::View, public VQTopicCommentViewDelegate {
    TAVO_OBJECT(HostScreen, platform::View)
public:
    using View::View;
    // Calling this again first takes the previous overlay off the screen, so a test can open
    // several in a row. The video and the delegate are set before viewWillAppear, so both are in
    // place when the overlay starts its work. The delegate pointer comes from sharedFromThis, so
    // the host must itself be held by a shared pointer, as platform::make gives it.
    std::shared_ptr<VQTopicCommentView> open(std::shared_ptr<Video> video) {
        if (overlay) overlay->removeFromSuperview();
        overlay = VQTopicCommentView::load();
        addSubview(overlay);
        overlay->setVideo(std::move(video));
        overlay->setCommentDelegate(std::static_pointer_cast<VQTopicCommentViewDelegate>(sharedFromThis<HostScreen>()));
        overlay->viewWillAppear();
        return overlay;
    }
    // Takes the overlay off the screen but keeps the pointer, so a test can still call a closed
    // overlay. The counter shows how often the overlay reported its closing.
    void disappear() override {
        ++disappearances;
        overlay->removeFromSuperview();
    }
    std::shared_ptr<VQTopicCommentView> overlay;
    int disappearances = 0;
};

// Puts a host screen in the test window and opens the overlay through it over a thread of a chosen
// length. The tests then act as the user would, on the composer, the back button or the load-more
// view, and read the results from the overlay's list, the collected toasts and the server's log of
// posts.
class TopicCommentOverlayTest : public CommentListTest {
protected:
    TopicCommentOverlayTest() : CommentListTest(Pick::Last) {}
    void SetUp() override {
        CommentListTest::SetUp();
        host_ = platform::make<HostScreen>(platform::Rect{0, 0, 320, 568});
        window_->addSubview(host_);
    }
    // The player is a shared instance, so it is stopped here; otherwise a playing or paused state
    // would carry over into the next test.
    void TearDown() override {
        VideoPlayer::sharedInstance()->stop();
        host_.reset();
        CommentListTest::TearDown();
    }
    // The thread length and the video's own comment field are independent: count decides what the
    // server lists, commentField what the video claims. The thread must be set before the overlay
    // opens, because opening asks for the first page. With rows expected, the wait ends when the
    // list fills; an empty list looks the same before and after its answer, so count 0 waits for
    // the transfers instead.
    std::shared_ptr<VQTopicCommentView> open(int count, const std::string& commentField = "3") {
        setThread(count);
        auto overlay = host_->open(Video::videoWithDictionary({{"flvid", flvid_}, {"comment", commentField}}));
        if (count > 0) {
            EXPECT_TRUE(waitFor([&] { return !overlay->listArray().empty(); }));
        } else {
            EXPECT_TRUE(settleTransfers());  // the empty page arrives
        }
        return overlay;
    }
    static std::string barText(const VQTopicCommentView& overlay) {
        return overlay.headerView()->hp_textView()->text();
    }

    std::shared_ptr<HostScreen> host_;
};

TEST_F(TopicCommentOverlayTest, HoldsThePlayerWhileOpen) {
    // Each row gives the player's state before opening, the flag the overlay should record, and
    // the states while open and after closing. Only a playing player changes: it goes to paused
    // and back to playing. One that was idle or paused records true and is left as it was, so
    // closing never starts a video the user had not been playing.
    struct Case {
        std::int32_t atOpening;
        bool pausedBefore;
        std::int32_t whileOpen;
        std::int32_t afterClosing;
    } cases[] = {
        {VideoPlayer::kIdle, true, VideoPlayer::kIdle, VideoPlayer::kIdle},
        {VideoPlayer::kPlaying, false, VideoPlayer::kPaused, VideoPlayer::kPlaying},
        {VideoPlayer::kPaused, true, VideoPlayer::kPaused, VideoPlayer::kPaused},
    };
    auto player = VideoPlayer::sharedInstance();
    for (const auto& c : cases) {
        // The state has to be set before open, since the overlay notes it while opening.
        if (c.atOpening == VideoPlayer::kPlaying)
            player->enterPlayState();
        else if (c.atOpening == VideoPlayer::kPaused)
            player->enterPauseState();
        else
            player->stop();
        auto overlay = open(3);
        EXPECT_EQ(overlay->isPauseBeforeComment(), c.pausedBefore) << c.atOpening;
        EXPECT_EQ(player->state(), c.whileOpen) << c.atOpening;
        overlay->didClickBackBtn();
        EXPECT_EQ(player->state(), c.afterClosing) << c.atOpening;
    }
}

// The field sits inside its rounded picture, with the same margin above and below, at one
// line and at every height it grows (and shrinks) to, and the bar keeps its bottom edge.
TEST_F(TopicCommentOverlayTest, TheFieldStaysInsideItsPictureAtEveryHeight) {
    auto overlay = open(3);
    auto bar = overlay->headerView();
    auto field = bar->hp_textView();
    const double barBottom = bar->frame().maxY();
    // Line counts run 0, 1, 2, 3, 4, 6 and then back to 1, so the last entry checks shrinking
    // after the tallest text.
    const char* texts[] = {
        "", "一行", "两行\n两行", "三行\n三行\n三行", "四行\n四\n四\n四", "太多\n行\n行\n行\n行\n行", "一行"};
    double tallest = 0;
    for (const char* text : texts) {
        field->setText(text);
        platform::RunLoop::main().advance(0.5);  // the field's own growth
        // The field's frame is in its superview's coordinates, so it is converted into the
        // picture's before the margins are measured against the picture's bounds.
        const platform::Rect inPicture =
            bar->containerView()->convertRectFromView(field->frame(), field->superview().get());
        const platform::Rect picture = bar->containerView()->bounds();
        const double above = inPicture.y() - picture.y(), below = picture.maxY() - inPicture.maxY();
        EXPECT_GT(above, 0) << text;
        EXPECT_NEAR(below, above, 0.5) << text;
        EXPECT_NEAR(bar->frame().maxY(), barBottom, 0.5) << text;
        EXPECT_LE(bar->containerView()->frame().maxY(), bar->bounds().height()) << text;
        tallest = std::max(tallest, inPicture.height());
    }
    // Without this check a field that never grew would pass every margin test above.
    EXPECT_GT(tallest, 3 * field->internalTextView()->font().lineHeight()) << "it grew";
}

TEST_F(TopicCommentOverlayTest, CountLabelComesFromTheVideo) {
    // Both videos have a thread of 3, so the label is shown to follow the video's field: "0" gives
    // no text, "12" gives the number in full-width brackets.
    EXPECT_EQ(open(3, "0")->commentL()->text(), "");
    EXPECT_EQ(open(3, "12")->commentL()->text(), "（12）");
}

TEST_F(TopicCommentOverlayTest, ARightSwipeSlidesItOutAndTheHostRemovesIt) {
    auto overlay = open(3);
    platform::SwipeGestureRecognizer left([](platform::GestureRecognizer&) {});
    left.direction = platform::SwipeDirectionLeft;
    overlay->didSwipe(left);
    // Half a second is longer than the whole slide checked below, so a left swipe that wrongly
    // closed the overlay would have shown by now.
    platform::RunLoop::main().advance(0.5);
    EXPECT_EQ(host_->disappearances, 0);
    EXPECT_TRUE(overlay->superview());

    platform::SwipeGestureRecognizer right([](platform::GestureRecognizer&) {});
    right.direction = platform::SwipeDirectionRight;
    overlay->didSwipe(right);
    platform::RunLoop::main().advance(0.2);
    EXPECT_EQ(host_->disappearances, 0) << "still sliding";
    // The host is told only when the slide ends: not yet at 0.2 s, done by 0.4 s in all.
    platform::RunLoop::main().advance(0.2);
    EXPECT_EQ(host_->disappearances, 1);
    EXPECT_FALSE(overlay->superview());
    overlay->didClickBackBtn();
    EXPECT_EQ(host_->disappearances, 1) << "closes once";
}

TEST_F(TopicCommentOverlayTest, AnEmptyFirstPageShowsTheEmptyStateAndDoesNotScroll) {
    auto overlay = open(0);
    EXPECT_TRUE(overlay->listArray().empty());
    EXPECT_FALSE(overlay->commentTV()->isScrollEnabled());
}

TEST_F(TopicCommentOverlayTest, OneSendGetsOneToastAndARefusalKeepsTheText) {
    // One comment more than a page of 30, so the load-more view is present.
    auto overlay = open(31);
    EXPECT_TRUE(overlay->refreshTableFooterView());
    signIn();
    auto field = overlay->headerView()->hp_textView();

    field->setText("a");
    overlay->sendButtonPressed();
    settleTransfers();
    EXPECT_TRUE(toasts_.empty()) << "one character does nothing";

    field->setText("话题视频真棒");
    overlay->sendButtonPressed();
    // Replaces the text before the run loop can deliver the answer to the first send.
    field->setText("接着写的");
    ASSERT_TRUE(waitFor([&] { return !toasts_.empty(); }));
    EXPECT_EQ(toasts_, std::vector<std::string>{"评论发布成功"});
    EXPECT_EQ(barText(*overlay), "接着写的") << "the answer never wipes later text";
    EXPECT_EQ(overlay->listArray().front().dictionary().get("content").stringValue(), "话题视频真棒");

    toasts_.clear();
    server_->site().commentApi().refuseNextPosts(1);
    field->setText("这条不收");
    overlay->sendButtonPressed();
    ASSERT_TRUE(waitFor([&] { return !toasts_.empty(); }));
    // Lets everything finish after the first toast, so a second toast for the same send would be
    // caught.
    settleTransfers();
    EXPECT_EQ(toasts_, std::vector<std::string>{"评论发布失败，再试一次吧"});
    EXPECT_EQ(barText(*overlay), "这条不收");
    EXPECT_EQ(overlay->listArray().size(), 31u) << "30 of page 1 and the accepted one";

    toasts_.clear();
    setReachability(0);
    field->setText("没有网络");
    overlay->sendButtonPressed();
    // Checked without waiting: with no network the toast comes from the send call itself.
    EXPECT_EQ(toasts_, std::vector<std::string>{"网络连接失败，请检查网络"});
    EXPECT_EQ(barText(*overlay), "没有网络");
    setReachability(2);
}

TEST_F(TopicCommentOverlayTest, ASignedOutUserCommentsAnonymously) {
    auto overlay = open(3);
    overlay->headerView()->hp_textView()->setText("不登录也评论");
    overlay->sendButtonPressed();
    ASSERT_TRUE(waitFor([&] { return !toasts_.empty(); }));
    EXPECT_EQ(toasts_, std::vector<std::string>{"评论发布成功"});
    EXPECT_EQ(overlay->listArray().front().dictionary().get("area").stringValue(), "Tavo手机");
    const auto posts = server_->site().commentApi().posts();
    ASSERT_FALSE(posts.empty());
    EXPECT_EQ(posts.back().get("content").stringValue(), "不登录也评论");
    // The post is stored with an empty user id, which is how a signed-out sender appears in the
    // log.
    EXPECT_EQ(posts.back().get("c_userid").stringValue(), "");
}

TEST_F(TopicCommentOverlayTest, APostOnItsWayWhenTheOverlayClosesStillSaysHowItEnded) {
    auto overlay = open(3);
    server_->faults().setForType("add_comment", server::Fault::delay(0.3).times(1));
    overlay->headerView()->hp_textView()->setText("关掉了也发出去");
    overlay->sendButtonPressed();
    overlay->didClickBackBtn();
    // Both pointers the test holds, this one and the host's, are dropped before the delayed answer
    // comes, so the toast cannot depend on the test keeping the overlay alive.
    overlay.reset();
    host_->overlay.reset();
    ASSERT_TRUE(waitFor([&] { return !toasts_.empty(); }));
    EXPECT_EQ(toasts_, std::vector<std::string>{"评论发布成功"});
    const auto posts = server_->site().commentApi().posts();
    ASSERT_FALSE(posts.empty());
    EXPECT_EQ(posts.back().get("content").stringValue(), "关掉了也发出去");
}

TEST_F(TopicCommentOverlayTest, ALoadMoreAnswerArrivingTwiceAddsItsRowsOnce) {
    auto overlay = open(31);
    auto footer = overlay->refreshTableFooterView();
    ASSERT_TRUE(footer);
    // Two pulls before the first answer (the second from a load-more view put back meanwhile).
    const std::size_t taken = server_->faults().takenCount();
    server_->faults().setForType("get_comment", server::Fault::delay(0.2).times(1));
    overlay->pager()->vqRefreshTableHeaderDidTriggerRefresh(*footer);
    // The second pull must come while the first request is waiting at the server; the taken count
    // rising shows that the delay has caught that request.
    ASSERT_TRUE(waitFor([&] { return server_->faults().takenCount() > taken; }));
    overlay->pager()->vqRefreshTableHeaderDidTriggerRefresh(*footer);
    ASSERT_TRUE(settleTransfers());
    // 30 rows of page 1 and the single row of page 2; adding that page twice would give 32.
    EXPECT_EQ(overlay->listArray().size(), 31u);
}

}  // namespace
}  // namespace tavo::testing
