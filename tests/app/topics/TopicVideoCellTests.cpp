// The video row of a topic's screen: the bars of both topic kinds, counts and votes, the
// relative upload time, and a reused row that must show nothing of the row it held before.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/services/ToastPresenter.h"
#include "app/services/ServiceKeys.h"
#include "app/services/Video.h"
#include "app/topics/TopicsTexts.h"
#include "app/topics/VQTopicPlayer.h"
#include "app/topics/VQTopicVideoCell.h"
#include "platform/graphics/BundleImages.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/services/Analytics.h"
#include "platform/ui/TableView.h"
#include "tests/app/services/ServicesTestWorld.h"

namespace tavo::testing {
namespace {

using platform::Dictionary;
using platform::IndexPath;
using Videos = std::vector<std::shared_ptr<Video>>;

// Keeps what the cell hands to its delegate, in the order it came, so a test can check how often
// an action was passed on and with which object or vote id.
struct CellActions : TopicCellDelegate {
    void shareWithVideo(const std::shared_ptr<Video>& video) override { shared.push_back(video); }
    void commentWithVideo(const std::shared_ptr<Video>& video) override { commented.push_back(video); }
    void voteTopicVideoWithVoteid(const std::string& voteId) override { votes.push_back(voteId); }
    Videos shared, commented;
    std::vector<std::string> votes;
};

// Both ids are written over whatever the fields hold, while the title is filled in only when the
// fields carry no text one. So video("1") has flvid "1", vote_vid "v1" and title "视频1", and the
// differing ids show which of the two a vote is sent with.
std::shared_ptr<Video> video(const std::string& id, Dictionary fields = {}) {
    fields.set("flvid", id);
    fields.set("vote_vid", "v" + id);
    if (!fields.get("title").isText()) fields.set("title", "视频" + id);
    return Video::videoWithDictionary(fields);
}

// Kind "1" is the topic whose row shows bottomView, kind "2" the one whose row shows bottomView2.
std::shared_ptr<VQTopicItem> topicOfKind(const std::string& kind) {
    return VQTopicItem::topicItemWithOnlyIdAndType({{"topic_id", "401"}, {"topic_type", kind}});
}

class TopicVideoCellTest : public ServicesTest {
protected:
    // The base world must be up before reachability is set. Status 2 lets the buttons act, whereas
    // status 0 makes them answer with a toast. The cell starts with a topic of kind "1", which the
    // tests keep unless they build their own cell.
    void SetUp() override {
        ServicesTest::SetUp();
        setReachability(2);
        // The sink captures this fixture, so TearDown has to remove it before the fixture is
        // destroyed.
        ToastPresenter::setSink([this](const Toast& toast) { toasts.push_back(toast.text); });
        table = platform::make<platform::TableView>(platform::Rect{0, 0, 320, 480});
        cell = VQTopicVideoCell::topicVideoCellWithTableView(*table);
        // A fatal failure here makes the test framework skip the test body, so no test runs on a
        // null cell.
        ASSERT_TRUE(cell);
        actions = std::make_shared<CellActions>();
        cell->setTopicDelegate(actions);
        cell->setTopicItem(topicOfKind("1"));
    }
    void TearDown() override {
        ToastPresenter::setSink(nullptr);
        ServicesTest::TearDown();
    }
    // The row is a table row, not an index into the videos: with hasLocal set, the list starts at
    // row 1.
    void show(const Videos& videos, std::size_t row, bool hasLocal = false) {
        cell->reloadCellWithVideos(videos, IndexPath{0, row}, hasLocal, table.get());
    }
    std::size_t eventCount(const std::string& name) const {
        std::size_t count = 0;
        // The comparison adds 1 for an event of that name and 0 for another.
        for (const auto& event : platform::Analytics::sharedInstance()->events()) count += event.name == name;
        return count;
    }

    std::shared_ptr<platform::TableView> table;
    std::shared_ptr<VQTopicVideoCell> cell;
    std::shared_ptr<CellActions> actions;
    std::vector<std::string> toasts;
};

TEST_F(TopicVideoCellTest, ShowsTheBarOfTheTopicsKind) {
    struct Case {
        const char* kind;
        bool collectBar;
        const char* voteText;
        const char* commentText;
        const char* comment2Text;
    };
    // Each kind fills only the labels of its own bar: the comment count 3 lands in commentTimesL
    // for "1" and in commentTimesL2 for "2", which shows no votes at all.
    const Case cases[] = {
        {"1", true, "7", "3", ""},
        {"2", false, "", "", "3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // A new cell for each kind makes the expected empty texts those of a row that never showed
        // the other kind.
        cell = VQTopicVideoCell::topicVideoCellWithTableView(*table);
        cell->setTopicItem(topicOfKind(c.kind));
        show({video("1", {{"votes", "7"}, {"comment", "3"}, {"times", "12345"}})}, 0);
        EXPECT_EQ(cell->bottomView()->isHidden(), !c.collectBar);
        EXPECT_EQ(cell->bottomView2()->isHidden(), c.collectBar);
        EXPECT_EQ(cell->voteTimesL()->text(), c.voteText);
        EXPECT_EQ(cell->commentTimesL()->text(), c.commentText);
        EXPECT_EQ(cell->commentTimesL2()->text(), c.comment2Text);
        EXPECT_EQ(cell->playTimesL()->text(), "12345次播放");
        EXPECT_EQ(cell->videoTitleLabel()->text(), "视频1");
    }
}

TEST_F(TopicVideoCellTest, AbsentCountsReadAndAreStoredAsZero) {
    auto bare = video("1");
    show({bare}, 0);
    EXPECT_EQ(cell->playTimesL()->text(), "0次播放");
    EXPECT_EQ(cell->voteTimesL()->text(), "0");
    // The zeros are written back into the video itself, not only shown: this is the same object
    // that was passed to the row.
    EXPECT_EQ(bare->praise_times(), "0");
    EXPECT_EQ(bare->comment(), "0");
    EXPECT_EQ(bare->times(), "0");
}

TEST_F(TopicVideoCellTest, AVoteCountsAtOnceAndIsHandedOnOnce) {
    // The "0" in voted leaves the button enabled, so the press takes effect: 7 becomes 8 both in
    // the label and in the video.
    auto voted = video("1", {{"votes", "7"}, {"voted", "0"}});
    show({voted}, 0);
    EXPECT_EQ(cell->ivVote()->image(), platform::imageNamed(VQTopicVideoCell::kVoteIcon));
    cell->btnVote()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);

    EXPECT_EQ(cell->voteTimesL()->text(), "8");
    EXPECT_FALSE(cell->btnVote()->isEnabled());
    EXPECT_EQ(cell->ivVote()->image(), platform::imageNamed(VQTopicVideoCell::kVotedIcon));
    EXPECT_EQ(voted->praise_times(), "8");
    EXPECT_EQ(voted->voted(), "1");
    // The delegate receives vote_vid, "v1", and not the video's id "1".
    EXPECT_EQ(actions->votes, std::vector<std::string>{"v1"});
    EXPECT_EQ(eventCount("praiseButtonPressed"), 1u);
}

TEST_F(TopicVideoCellTest, WithoutANetworkTheBarOnlySaysSo) {
    auto shown = video("1", {{"votes", "7"}});
    show({shown}, 0);
    // The network goes only after the row is filled, so the presses alone meet the missing
    // connection.
    setReachability(0);
    for (const auto& button :
         {cell->btnVote(), cell->btnComment(), cell->btnShare(), cell->btnComment2(), cell->btnShare2()})
        button->sendActionsForControlEvents(platform::ControlEventTouchUpInside);

    // Five presses must give exactly five toasts, all with the same text.
    EXPECT_EQ(toasts, std::vector<std::string>(5, std::string(keys::kNoNetworkToast)));
    EXPECT_EQ(cell->voteTimesL()->text(), "7");
    EXPECT_TRUE(cell->btnVote()->isEnabled());
    EXPECT_EQ(shown->praise_times(), "7");
    EXPECT_TRUE(actions->votes.empty());
    EXPECT_TRUE(actions->commented.empty());
    EXPECT_TRUE(actions->shared.empty());
    // The press is recorded even though the vote is refused, so this event counts presses and not
    // votes.
    EXPECT_EQ(eventCount("praiseButtonPressed"), 1u);
}

TEST_F(TopicVideoCellTest, ANumberlessVoteCountMakesTheFirstVoteOne) {
    // A text that is no number counts as 0, and the vote makes it 1.
    show({video("1", {{"votes", "many"}})}, 0);
    cell->btnVote()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    EXPECT_EQ(cell->voteTimesL()->text(), "1");
}

TEST_F(TopicVideoCellTest, TableRowsIndexTheListWithTheOwnVideosRowInFront) {
    const Videos videos{video("1"), video("2"), video("3")};
    struct Case {
        std::size_t row;
        bool hasLocal;
        const char* title;
    };
    // With the own video's row in front, row 1 is videos[0] and row 3 is videos[2]. Without it,
    // row 3 lies past the last index, 2, and the row shows the last video.
    const Case cases[] = {{0, false, "视频1"}, {1, true, "视频1"}, {3, true, "视频3"}, {3, false, "视频3"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        show(videos, c.row, c.hasLocal);
        EXPECT_EQ(cell->videoTitleLabel()->text(), c.title);
        // The tags carry the table row, not the list index, so they stay one ahead of the list
        // when hasLocal is set.
        EXPECT_EQ(cell->btnComment()->tag(), static_cast<int>(c.row));
        EXPECT_EQ(cell->btnShare2()->tag(), static_cast<int>(c.row));
    }
    // Row 1 must act on videos[0]; using the tag as a list index would hand over videos[1].
    show(videos, 1, true);
    cell->btnComment()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    cell->btnShare2()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    ASSERT_EQ(actions->commented.size(), 1u);
    EXPECT_EQ(actions->commented[0], videos[0]);
    ASSERT_EQ(actions->shared.size(), 1u);
    EXPECT_EQ(actions->shared[0], videos[0]);
}

TEST_F(TopicVideoCellTest, AnEmptyListLeavesTheRowAsItWas) {
    show({video("1")}, 0);
    // With no video to pick, the reload must neither index the list nor clear the title.
    show({}, 0);
    EXPECT_EQ(cell->videoTitleLabel()->text(), "视频1");
}

TEST_F(TopicVideoCellTest, UploadTimesReadRelativeToTheServer) {
    // A fixed server time keeps the result independent of the machine's clock.
    const double server = 1'800'000'000;
    // The pairs sit on both sides of each change of unit, and parts of a unit are dropped: 3599 /
    // 60 gives 59 minutes, 86399 / 3600 gives 23 hours. One full day reads as yesterday, two as
    // the day before.
    const std::pair<double, const char*> cases[] = {
        {59, "59秒前"},      {60, "1分钟前"}, {3599, "59分钟前"}, {3600, "1小时前"},
        {86399, "23小时前"}, {86400, "昨天"}, {172800, "前天"},
    };
    for (const auto& [ago, text] : cases) EXPECT_EQ(VQTopicVideoCell::formateTime(server - ago, server), text) << ago;
    // Three days, 259200 seconds, is where a date takes over; only its month and day signs are
    // checked, not the numbers.
    const std::string date = VQTopicVideoCell::formateTime(server - 259200, server);
    EXPECT_NE(date.find("月"), std::string::npos);
    EXPECT_NE(date.find("日"), std::string::npos);
}

TEST_F(TopicVideoCellTest, AReusedRowShowsNothingOfTheVideoBefore) {
    // The first video is already voted, which disables the button; the second is not, so an
    // enabled button later proves the reset.
    show({video("1", {{"voted", "1"}}), video("2")}, 0);
    // These steps leave behind what a played row would: a picture, a visible error view and a
    // player among the subviews.
    cell->playerView()->setImage(platform::imageNamed("bigpic_default"));
    cell->playErrorV()->setHidden(false);
    auto player = VQTopicPlayer::topicPlayer();
    ASSERT_TRUE(player);
    cell->addSubview(player);
    ASSERT_FALSE(cell->btnVote()->isEnabled());

    // The same video again (a page arrived): the player stays where it plays.
    cell->reloadCellWithVideos({cell->videolist()[0], cell->videolist()[1]}, IndexPath{0, 0}, false, table.get());
    EXPECT_EQ(player->superview(), cell);

    // Row 1 holds another video, so now the player must leave the cell and the leftovers must go.
    show({cell->videolist()[0], cell->videolist()[1]}, 1);
    EXPECT_EQ(cell->playerView()->image(), nullptr);
    EXPECT_TRUE(cell->playErrorV()->isHidden());
    EXPECT_EQ(player->superview(), nullptr);
    EXPECT_TRUE(cell->btnVote()->isEnabled());
    EXPECT_FALSE(cell->playBtn()->isHidden());
    EXPECT_TRUE(cell->loadingV()->isHidden());
}

TEST_F(TopicVideoCellTest, TheBufferIconStopsWhenTheScreenGoes) {
    show({video("1")}, 0);
    auto icon = cell->loadingV();
    icon->setHidden(false);
    icon->startAnimating();
    EXPECT_TRUE(icon->isAnimating());
    // The notification is posted without touching the cell, so the icon has to be listening for it
    // by itself.
    platform::NotificationCenter::defaultCenter().post(VQTopicLoadingView::kStopNotification);
    EXPECT_FALSE(icon->isAnimating());
    EXPECT_TRUE(icon->isHidden());
    // A stop is not final: the same icon can be shown and started again, with its animation back
    // on the image view's layer.
    icon->setHidden(false);
    icon->startAnimating();
    EXPECT_TRUE(icon->isAnimating());
    EXPECT_NE(icon->imageView()->layer()->animationForKey(VQTopicLoadingView::kAnimationKey), nullptr);
}

}  // namespace
}  // namespace tavo::testing
