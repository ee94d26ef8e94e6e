#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/detail/DetailTexts.h"
#include "app/detail/EntainmentVideoCell.h"
#include "app/detail/SeriesVideoCell.h"
#include "app/detail/SingleVideoCell.h"
#include "app/detail/VideoRelatedView.h"
#include "app/playback/VQFullScreenRightPanelView.h"
#include "app/player/PlayListManager.h"
#include "app/player/VideoPlayer.h"
#include "app/services/Video.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/BundleImages.h"
#include "platform/services/ImageViewLoading.h"
#include "platform/services/RemoteImageLoader.h"
#include "server/Site.h"
#include "tests/app/services/StandInPeer.h"
#include "tests/support/RealTimeWait.h"
#include "tests/support/TransfersSettled.h"

namespace tavo::testing {
namespace {

using platform::Button;
using platform::ControlStateNormal;
using platform::Dictionary;
using platform::RunLoop;
using Videos = VideoRelatedView::Videos;

// Holds the page and its host, and offers shortcuts to the server's catalogue and request log. The
// list and the player are shared instances that outlive a test, so each test initialises the list
// afresh and the tear-down stops the player.
class RelatedPageTest : public StandInServerTest {
protected:
    void TearDown() override {
        // The player is stopped and the views are released while the server is still up; the base
        // class's tear-down comes last.
        VideoPlayer::sharedInstance()->stop();
        page_.reset();
        host_.reset();
        StandInServerTest::TearDown();
    }
    const server::Catalogue& catalogue() { return server_->site().catalogue(); }
    std::shared_ptr<Video> record(const std::string& flvid) {
        return Video::videoWithDictionary(catalogue().record(flvid).dictionary());
    }
    // The id must be in the catalogue: the series is looked up as a pointer, which is null for an
    // unknown id, and is used here without a check.
    std::vector<std::string> episodesOf(const std::string& operaId) {
        return server::Catalogue::ids(catalogue().series(operaId)->get("episodes"));
    }
    // The first series of the catalogue whose first episode has the kind.
    std::string seriesOfKind(const char* vtype, bool finished) {
        // Ids without a series are skipped. A series has no kind of its own here, so its first
        // episode's vtype stands for all of it.
        for (int id = 5001; id < 5100; ++id) {
            const Dictionary* series = catalogue().series(std::to_string(id));
            if (!series) continue;
            auto episodes = server::Catalogue::ids(series->get("episodes"));
            if (catalogue().video(episodes.front())->get("vtype").stringValue() == vtype &&
                (series->get("finished").stringValue() == "y") == finished) {
                return std::to_string(id);
            }
        }
        // Marks the test as failed without stopping it; a fatal assertion cannot be used in a
        // function that returns a value.
        ADD_FAILURE() << "no such series";
        return {};
    }
    // The page in a host of the given size, as the detail area's content view holds it.
    void showPage(double width, double height) {
        host_ = platform::make<platform::View>(platform::Rect{0, 0, width, height});
        page_ = platform::make<VideoRelatedView>(platform::Rect{0, 0, width, height});
        host_->addSubview(page_);
        page_->layoutMySelfView();
        // Starts the request, so the play list has to hold its start video by now. The page is
        // already in its host and laid out at this point.
        page_->reloadDataWithPlayingVideo();
    }
    // Waits for both the results and the hiding of the overlay, and gives false if the time limit
    // passes first. It cannot serve where an empty answer is expected, since the results then stay
    // empty.
    bool loaded() {
        return RunLoop::main().runUntil(
            [&] { return !page_->resultArray().empty() && page_->statusView()->isHidden(); }, kRealTimeFailSafe);
    }
    // Lays the table out first, so that its rows exist and match the current data. Gives null if
    // there is no row at that index or it is of another class. Call it again after a change
    // instead of keeping an earlier row's buttons.
    template <typename Cell>
    std::shared_ptr<Cell> rowAt(std::size_t row) {
        page_->videoTableView()->layoutSubviews();
        return std::dynamic_pointer_cast<Cell>(page_->videoTableView()->cellForRowAtIndexPath({0, row}));
    }
    static std::vector<std::shared_ptr<Button>> buttonsOf(const VideoRelatedCell& cell) {
        std::vector<std::shared_ptr<Button>> buttons;
        for (const auto& view : cell.contentView()->subviews())
            if (auto button = std::dynamic_pointer_cast<Button>(view)) buttons.push_back(button);
        return buttons;
    }
    // Counts the requests of one type that reached the server, which shows both that something was
    // asked for and that it was not asked for again.
    std::size_t asked(const char* type) { return server_->requestLog().entriesOfType(type).size(); }

    std::shared_ptr<platform::View> host_;
    // Owned by host_ as a subview after showPage; in the full-screen test it is the panel's page
    // instead, and host_ stays null.
    std::shared_ptr<VideoRelatedView> page_;
};

TEST_F(RelatedPageTest, SingleVideoShowsItsRelatedTilesAndAsksOnlyOnce) {
    std::string start = catalogue().channelVideos("1", "n").front();
    auto list = PlayListManager::sharedInstance();
    // The last two arguments are the episode count and the kind, both 0 for a single video. The
    // index -1 says that the start video is not an item of the list, and the empty list leaves the
    // page to ask for one.
    list->initPlayListManagerWithStartVideo(record(start), -1, Videos{}, 0, 0);
    showPage(320, 284);
    // The run loop has not turned yet, so no answer can have been handled and the overlay must
    // still be up.
    EXPECT_FALSE(page_->statusView()->isHidden()) << "loading while the list is asked for";
    ASSERT_TRUE(loaded());
    auto related = catalogue().relatedVideos(start);
    auto requests = server_->requestLog().entriesOfType("get_related_videos");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].query.get("vid").stringValue(), start);
    EXPECT_EQ(page_->resultArray().size(), related.size());
    // Two tiles a row, rounded up: seven related videos would need (7 + 1) / 2 = 4 rows.
    EXPECT_EQ(page_->videoTableView()->numberOfRowsInSection(0), (related.size() + 1) / 2);
    EXPECT_TRUE(page_->refreshTableHeaderView()) << "a single list pulls down to refresh";
    EXPECT_FALSE(page_->refreshTableFooterView()) << "the whole list is there";
    auto row = rowAt<SingleVideoCell>(0);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->textLabel2()->text(), list->playList()[1]->title());

    page_->reloadDataWithPlayingVideo();  // switching back to the tab
    // Lets any transfer that the second reload might have started finish first; without this the
    // count could be read before a repeated request was logged.
    settleTransfers();
    EXPECT_EQ(asked("get_related_videos"), 1u);
}

TEST_F(RelatedPageTest, TappingARelatedTileMakesItTheVideoAndAsksForItsRelatedList) {
    std::string start = catalogue().channelVideos("4", "n").front();
    auto list = PlayListManager::sharedInstance();
    list->initPlayListManagerWithStartVideo(record(start), -1, Videos{}, 0, 0);
    showPage(320, 284);
    ASSERT_TRUE(loaded());
    // Item 3 is the second tile of row 1, as 1 * 2 + 1 = 3. The pointer is kept because the list
    // is replaced after the tap.
    auto tapped = list->playList()[3];
    auto row = rowAt<SingleVideoCell>(1);
    ASSERT_TRUE(row);
    row->playWithButton(*row->imageBtn2());
    EXPECT_EQ(list->playingVideo(), tapped);
    // The tapped video becomes a start video in its own right, so it has no place in the list of
    // videos related to it.
    EXPECT_EQ(list->playingItemIndex(), -1);
    ASSERT_TRUE(RunLoop::main().runUntil(
        [&] {
            return !list->playList().empty() && list->playList().front() != tapped && page_->statusView()->isHidden();
        },
        10));
    auto requests = server_->requestLog().entriesOfType("get_related_videos");
    ASSERT_FALSE(requests.empty());
    // The latest request is the one to look at, since the log still holds the request made for the
    // first video.
    EXPECT_EQ(requests.back().query.get("vid").stringValue(), tapped->flvid());
    EXPECT_EQ(page_->video(), tapped);
    for (const auto& item : list->playList()) EXPECT_NE(item->flvid(), tapped->flvid()) << "not related to itself";
}

TEST_F(RelatedPageTest, TVPlayListsItsEpisodesAndMarksThePlayingOne) {
    std::string series = seriesOfKind("2", true);
    auto episodes = episodesOf(series);
    auto list = PlayListManager::sharedInstance();
    // Four from the end, so it is not the last episode, which would stay enabled while playing.
    // With 24 episodes this is item 20: row 20 / 6 = 3, button 20 % 6 = 2, number 21.
    std::size_t playing = episodes.size() - 4;
    // Passes 0 as the playing index although the video is further down. The real position has to
    // be found once the episodes arrive, which the check of playingItemIndex below relies on.
    list->initPlayListManagerWithStartVideo(record(episodes[playing]), 0, Videos{}, static_cast<int>(episodes.size()),
                                            2);
    showPage(320, 284);
    ASSERT_TRUE(loaded());
    ASSERT_EQ(page_->resultArray().size(), episodes.size());
    EXPECT_EQ(list->playingItemIndex(), static_cast<int>(playing));
    EXPECT_EQ(server_->requestLog().entriesOfType("get_video_list").back().params.get("mid").stringValue(), series);
    EXPECT_EQ(page_->videoTableView()->tableHeaderView()->frame().height(), VideoRelatedView::kSeriesHeaderHeight);
    EXPECT_FALSE(page_->refreshTableHeaderView()) << "no pull-down on an episode list";

    auto row = rowAt<SeriesVideoCell>(playing / 6);
    ASSERT_TRUE(row);
    auto marked = buttonsOf(*row)[playing % 6];
    EXPECT_EQ(marked->titleForState(ControlStateNormal), std::to_string(playing + 1));
    EXPECT_FALSE(marked->isEnabled());
    EXPECT_EQ(marked->backgroundImageForState(ControlStateNormal), platform::imageNamed("plot_tv_bg_pressed"));

    // A tap on another number plays it; the page marks it once the list says so.
    auto other = buttonsOf(*rowAt<SeriesVideoCell>(0))[1];
    // Sends the touch through the button itself, so the link between button and action is tested
    // too, which a direct playWithButton call would leave out.
    other->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    EXPECT_EQ(list->playingItemIndex(), 1);
    EXPECT_EQ(list->playingVideo()->flvid(), episodes[1]);
    // Fetched anew, because a refilled row builds new buttons and the earlier pointers would show
    // the old state.
    auto again = buttonsOf(*rowAt<SeriesVideoCell>(0));
    EXPECT_FALSE(again[1]->isEnabled());
    EXPECT_TRUE(again[0]->isEnabled());
}

TEST_F(RelatedPageTest, ReturningToPortraitCentresTheRowTheListAlwaysCentred) {
    std::string series = seriesOfKind("2", true);
    auto episodes = episodesOf(series);
    // Items 6 and 7 are both played below, so at least eight episodes are needed.
    ASSERT_GE(episodes.size(), 8u);
    auto list = PlayListManager::sharedInstance();
    list->initPlayListManagerWithStartVideo(record(episodes[6]), 0, Videos{}, static_cast<int>(episodes.size()), 2);
    showPage(320, 100);  // short, so that rows can be centred
    ASSERT_TRUE(loaded());
    ASSERT_EQ(list->playingItemIndex(), 6);
    auto table = page_->videoTableView();
    // Works out the expected offset independently of the page: the row's middle less half the
    // table's height, kept within the scrollable range. A row with its middle at 120 in a table
    // 100 high gives 120 - 50 = 70. The inner max keeps the upper bound from going negative when
    // the content is shorter than the table, as std::clamp needs its bounds in order.
    auto centredOffset = [&](std::size_t row) {
        platform::Rect rect = table->rectForRowAtIndexPath({0, row});
        double y = rect.midY() - table->bounds().height() / 2;
        return std::clamp(y, 0.0, std::max(0.0, table->contentSize().height - table->bounds().height()));
    };
    page_->willRotateToInterfaceOrientation(platform::InterfaceOrientation::Portrait);
    // Item 6 opens the second row of six; the row before it is the one centred.
    EXPECT_EQ(table->contentOffset().y, centredOffset(0));
    // Item 7 rounds up to two rows of six, and the row before that is row 1, so one step of the
    // playing index moves the centred row.
    list->setPlayingItemIndex(7);
    page_->willRotateToInterfaceOrientation(platform::InterfaceOrientation::Portrait);
    EXPECT_EQ(table->contentOffset().y, centredOffset(1));
    // Counts scrolls instead of comparing offsets, because scrolling to the place where the table
    // already is would leave the offset unchanged.
    int before = page_->scrollCount();
    page_->willRotateToInterfaceOrientation(platform::InterfaceOrientation::LandscapeLeft);
    EXPECT_EQ(page_->scrollCount(), before) << "only the way back to portrait scrolls";
}

TEST_F(RelatedPageTest, VarietyShowListsOneInstalmentARow) {
    std::string series = seriesOfKind("3", true);
    auto episodes = episodesOf(series);
    auto list = PlayListManager::sharedInstance();
    list->initPlayListManagerWithStartVideo(record(episodes[2]), 0, Videos{}, static_cast<int>(episodes.size()), 3);
    showPage(320, 284);
    ASSERT_TRUE(loaded());
    EXPECT_EQ(page_->videoTableView()->numberOfRowsInSection(0), episodes.size());
    // With one instalment a row, the row number is the episode's position. The list was again
    // started with index 0, so finding row 2 disabled shows that the position was looked up.
    auto playing = rowAt<EntainmentVideoCell>(2);
    ASSERT_TRUE(playing);
    EXPECT_FALSE(playing->cellBtn()->isEnabled());
    EXPECT_EQ(playing->cellBtn()->titleForState(ControlStateNormal), record(episodes[2])->title());
    auto next = rowAt<EntainmentVideoCell>(3);
    next->cellBtn()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    EXPECT_EQ(list->playingVideo()->flvid(), episodes[3]);
    // The mark has to move: the tapped row becomes disabled and the one that played before can be
    // tapped again.
    EXPECT_FALSE(rowAt<EntainmentVideoCell>(3)->cellBtn()->isEnabled());
    EXPECT_TRUE(rowAt<EntainmentVideoCell>(2)->cellBtn()->isEnabled());
}

TEST_F(RelatedPageTest, FullScreenPanelShowsNineNumbersARowOnItsDarkLook) {
    std::string series = seriesOfKind("2", true);
    auto episodes = episodesOf(series);
    auto list = PlayListManager::sharedInstance();
    list->initPlayListManagerWithStartVideo(record(episodes[0]), 0, Videos{}, static_cast<int>(episodes.size()), 2);
    auto panel = platform::make<VQFullScreenRightPanelView>(platform::Rect{0, 0, 568, 320});
    panel->showView(VQFullScreenRightPanelView::kRelated);
    // The panel builds its own page, so showPage is not used. Putting that page in page_ lets
    // loaded and rowAt work on it, while the local panel keeps the surrounding views alive.
    page_ = panel->fullScreenRelateView()->videoRelatedView();
    ASSERT_TRUE(loaded());
    EXPECT_EQ(page_->frame().width(), 473);
    auto row = rowAt<SeriesVideoCell>(0);
    ASSERT_TRUE(row);
    auto buttons = buttonsOf(*row);
    EXPECT_EQ(buttons.size(), std::min<std::size_t>(9, episodes.size()));
    // Episode 0 is playing, so button 1 is the first with the ordinary look.
    EXPECT_EQ(buttons[1]->backgroundImageForState(ControlStateNormal), platform::imageNamed("right_plot_tv_bg_normal"));
    EXPECT_EQ(buttons[1]->titleColorForState(ControlStateNormal), platform::Color::rgb255(170, 170, 183));
    EXPECT_TRUE(row->backgroundView()) << "the panel's background behind the row";
}

TEST_F(RelatedPageTest, AVideoWithoutRelatedVideosKeepsAnOverlayToRetryFrom) {
    auto list = PlayListManager::sharedInstance();
    list->initPlayListManagerWithStartVideo(Video::videoWithDictionary({{"flvid", "no-such-video"}}), -1, Videos{}, 0,
                                            0);
    showPage(320, 284);
    // The wait is for the request, since with no results to come loaded would run into its time
    // limit. Settling the transfers then gives the page the chance to handle the answer before the
    // overlay is examined.
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return asked("get_related_videos") == 1; }, kRealTimeFailSafe));
    settleTransfers();
    EXPECT_TRUE(page_->resultArray().empty());
    EXPECT_FALSE(page_->statusView()->isHidden());
    EXPECT_EQ(page_->videoTableView()->numberOfRowsInSection(0), 0u);
    // The server has none: the empty state, not the failure that an answer of items would cure.
    ASSERT_TRUE(page_->statusView()->noContentView());
    EXPECT_TRUE(page_->statusView()->noContentView()->superview());
    auto failure = page_->statusView()->loadingView();
    // The loading view may be missing or merely detached; either way it is not on show.
    EXPECT_FALSE(failure && failure->superview());
}

// A row reused for a deleted video while the picture of the video it held is still on its
// way: that picture must never land on the tile.
TEST_F(RelatedPageTest, ReusedTileNeverShowsThePictureOfTheRowItHeld) {
    auto first = record(catalogue().channelVideos("2", "n").front());
    std::string address = server_->baseUrl() + "/pic/v/" + *first->flvid() + "_m.jpg";
    first->setMimg(address);
    auto table = platform::make<platform::TableView>(platform::Rect{0, 0, 320, 284});
    auto cell = std::dynamic_pointer_cast<SingleVideoCell>(VideoRelatedCell::cellForTableView(*table, 0));
    ASSERT_TRUE(cell);
    cell->reloadCellWithVideos({first}, {0, 0}, *table);
    // Follows without a turn of the run loop, so the first picture is still outstanding when the
    // row changes to the deleted video.
    cell->reloadCellWithVideos({Video::videoWithDictionary({{"flvid", "gone"}})}, {0, 0}, *table);
    // The same picture, asked for by someone else, arrives: the tile's load would have too.
    auto witness = platform::make<platform::ImageView>();
    platform::ImageViewLoading::setImageWithURL(witness, address);
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return witness->image() != nullptr; }, kRealTimeFailSafe));
    // The witness having its picture does not prove that the tile's own load is over; settling
    // lets that one end as well before the tile is checked.
    settleTransfers();
    EXPECT_EQ(cell->imageBtn1()->backgroundImageForState(ControlStateNormal), platform::imageNamed("smallpic_del@2x"));
    EXPECT_EQ(cell->textLabel1()->text(), detail::kDeletedVideoTitle);
}

}  // namespace
}  // namespace tavo::testing
