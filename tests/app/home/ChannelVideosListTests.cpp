// A channel's video list against the stand-in server: the stored first page then the
// network's, load-more to the end, the movie channel's switch, answers that come too late,
// failures with their retry, and a channel with nothing in it.

#include "app/home/ChannelsVideosDataSource.h"
#include "app/home/ChannelsVideosViewController.h"
#include "app/home/HomeKeys.h"
#include "app/kit/LoadingViewUtil.h"
#include "app/kit/ShellKeys.h"
#include "app/kit/VQErrorView.h"
#include "app/kit/VQLoadingFailView.h"
#include "app/kit/tiles/VideoCell.h"
#include "app/kit/tiles/VideoItemView.h"
#include "app/services/CacheTools.h"
#include "app/services/Channel.h"
#include "server/Fault.h"
#include "tests/app/home/TilesTestWorld.h"
#include "tests/support/TransfersSettled.h"

namespace tavo::testing {
namespace {

using namespace platform;
using server::Fault;

// Depth-first search that counts the root itself, compares the whole text exactly and stops at the
// first match.
bool showsText(const View& view, const std::string& text) {
    if (!view.isHidden() && view.displayedText() == text) return true;
    for (const auto& subview : view.subviews())
        if (showsText(*subview, text)) return true;
    return false;
}

// Each test drives one real controller in the test window. open() builds it and sends the first
// request, the wait helpers run until a reload flag drops, and the checks then read the
// controller's data source, its overlays and the server's request log. Faults have to be set
// before the call that sends the request they should hit.
class ChannelVideosListTest : public TilesTest {
protected:
    // The screen leaves the window first, while the base fixture is still up.
    void TearDown() override {
        closeScreen();
        TilesTest::TearDown();
    }

    // The list of a channel on screen; its first request has gone out.
    std::shared_ptr<ChannelsVideosViewController> open(const std::string& cid, const std::string& portrait = "1") {
        // A second open() in the same test replaces the first screen, which is how a test looks at
        // a channel again with its page already stored.
        closeScreen();
        screen = make<ChannelsVideosViewController>();
        // The channel is set before view() is first asked for. Portrait "2" is what the movie
        // channel tests pass; the default "1" gives landscape tiles, two to a row.
        screen->setChannel(Channel::channelWithDictionary(
            {{"cid", cid}, {"cname", "频道" + cid}, {"ctype", "1"}, {"is_img_portrait", portrait}}));
        window->addSubview(screen->view());
        return screen;
    }
    // Does nothing when no screen is open, so open() and TearDown() can both call it freely.
    void closeScreen() {
        if (!screen) return;
        screen->view()->removeFromSuperview();
        screen.reset();
    }
    // The flag drops after a failure as well, so a true result says only that the refresh is over.
    // Tests check the list or the overlays to learn how it ended.
    bool waitForRefresh() {
        return waitFor([&] { return !screen->refreshReloading(); });
    }
    // Also returns true when the page was empty, failed or was dropped because a refresh overtook
    // it.
    bool waitForMore() {
        return waitFor([&] { return !screen->moreReloading(); });
    }
    // Counts videos, not table rows: 26 videos fill 13 rows.
    std::size_t listed() const { return screen->source()->dataArray().size(); }
    // A video without a title gives an empty string, so the result keeps one entry for each listed
    // video. Every item must be a Video, because the cast is used unchecked.
    std::vector<std::string> titles() const {
        std::vector<std::string> found;
        for (const Value& item : screen->source()->dataArray())
            found.push_back(item.objectAs<Video>()->title().value_or(""));
        return found;
    }
    // One parameter's value from every list request in the server's log, in log order. The size of
    // the result therefore also tells how many requests went out.
    std::vector<std::string> requested(const std::string& key) const {
        std::vector<std::string> values;
        for (const auto& entry : server_->requestLog().entriesOfType("get_channel_videos"))
            values.push_back(entry.params.get(key).stringValue());
        return values;
    }
    // Serves as the cache key of a page, so it has to match the parameters the screen sends. start
    // is an offset in videos, not a page number: the second page has start 30.
    Dictionary pageParams(const std::string& cid, int start, const std::string& isPre = "n") const {
        return {{"type", "get_channel_videos"},
                {"product_type", "Davuroviz_ovivuv"},
                {"cid", cid},
                {"start", std::to_string(start)},
                {"num", "30"},
                {"is_pre", isPre}};
    }
    // Asks only whether a view with the tag is in the tree, not whether it is visible.
    bool showsOverlay(int tag) const { return screen->view()->viewWithTag(tag) != nullptr; }
    // A point of the screen's view in window coordinates.
    Point onScreen(Point point) const { return screen->view()->convertPointToView(point, nullptr); }

    // Null until open() is called. The wait, list and overlay helpers use it unchecked.
    std::shared_ptr<ChannelsVideosViewController> screen;
};

// The first opening finds an empty cache and fills it; the second depends on what the first one
// stored.
TEST_F(ChannelVideosListTest, TheStoredFirstPageShowsAtOnceThenTheNetworksOne) {
    open("1");
    EXPECT_TRUE(showsOverlay(LoadingViewUtil::kTag)) << "nothing stored yet: the loading overlay";
    EXPECT_FALSE(screen->tableView()->isScrollEnabled());
    ASSERT_TRUE(waitForRefresh());
    // 26 is less than the 30 asked for, so this channel fits in a single page and the total below
    // is the same number.
    EXPECT_EQ(listed(), 26u);
    EXPECT_FALSE(showsOverlay(LoadingViewUtil::kTag));
    EXPECT_TRUE(screen->tableView()->isScrollEnabled());
    // Pages count from 1, although the first page's start is 0.
    EXPECT_EQ(screen->currentPage(), 1);
    EXPECT_EQ(screen->totalCount(), 26);
    // The answer was stored under its own request parameters, which the second opening below
    // relies on.
    EXPECT_TRUE(CacheTools::sharedCacheTools()->getResultFromProtocolPramas(pageParams("1", 0)));
    auto first = requested("start");
    // Comparing whole vectors also proves that exactly one request was sent.
    EXPECT_EQ(first, (std::vector<std::string>{"0"}));
    EXPECT_EQ(requested("num"), (std::vector<std::string>{"30"}));
    EXPECT_EQ(requested("is_pre"), (std::vector<std::string>{"n"}));
    EXPECT_EQ(requested("cid"), (std::vector<std::string>{"1"}));

    // Emptied so that the later check sees the second screen's request alone.
    server_->requestLog().clear();
    open("1");
    // Read with no wait after open(), so these rows can only come from the cache.
    EXPECT_EQ(listed(), 26u) << "the stored page, before any answer";
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 13u);
    EXPECT_FALSE(showsOverlay(LoadingViewUtil::kTag));
    EXPECT_EQ(screen->refreshView()->state(), 2) << "the header shows the refresh";
    // A negative offset holds the content 51 points down, leaving room for the header above the
    // first row.
    EXPECT_DOUBLE_EQ(screen->tableView()->contentOffset().y, -51);
    ASSERT_TRUE(waitForRefresh());
    EXPECT_EQ(requested("start"), (std::vector<std::string>{"0"})) << "the first page was asked again";
    // The fresh page replaces the stored one; appending it would give 52.
    EXPECT_EQ(listed(), 26u);
    EXPECT_EQ(screen->currentPage(), 1);
}

TEST_F(ChannelVideosListTest, LoadMoreRunsPageByPageToTheEnd) {
    open("57");
    ASSERT_TRUE(waitForRefresh());
    ASSERT_EQ(listed(), 30u);
    std::int32_t total = screen->totalCount();
    // More than 60 videos at 30 a page means at least three filled pages, so starts[1] and
    // starts[2] below exist.
    ASSERT_GT(total, 60);
    EXPECT_TRUE(screen->shouldLoadMore());
    // open() has already loaded the first page.
    int pages = 1;
    // The cap of 20 keeps the test from looping forever should the end never be reported.
    while (screen->shouldLoadMore() && pages < 20) {
        // Taken before the load, because the check below measures how far the list moved.
        double offset = screen->tableView()->contentOffset().y;
        screen->loadMoreData();
        ASSERT_TRUE(waitForMore());
        // The empty page that ends the list does not raise the page number, so pages counts only
        // those that brought videos.
        if (!screen->isEnd()) {
            ++pages;
            EXPECT_EQ(screen->currentPage(), pages);
            EXPECT_EQ(screen->totalCount(), total) << "the answer's num";
            // Each filled page scrolls the list on by 51 points, which brings the start of the new
            // rows into view.
            EXPECT_DOUBLE_EQ(screen->tableView()->contentOffset().y, offset + 51);
        }
    }
    EXPECT_TRUE(screen->isEnd());
    // Equality with the server's total shows that no video was lost or doubled where pages join.
    EXPECT_EQ(listed(), static_cast<std::size_t>(total));
    EXPECT_EQ(screen->totalCount(), total);
    // Reaching the end of a filled list gives a toast; the error card is kept for a channel with
    // nothing in it.
    EXPECT_TRUE(toasted(home::kNoMoreContent));
    EXPECT_FALSE(showsOverlay(VQErrorView::kTag));
    auto starts = requested("start");
    ASSERT_GE(starts.size(), 3u);
    EXPECT_EQ(starts[1], "30");
    EXPECT_EQ(starts[2], "60");
    // With a total of 75, for example, three pages bring videos and a fourth request comes back
    // empty: pages is 3 and starts has 4 entries.
    EXPECT_EQ(starts.size(), static_cast<std::size_t>(pages) + 1) << "one empty page ends the list";
    EXPECT_FALSE(CacheTools::sharedCacheTools()->getResultFromProtocolPramas(pageParams("57", 30)))
        << "later pages are not stored";
    // Two tiles share a row and an odd last video gets its own, so 75 videos would need (75 + 1) /
    // 2 = 38 rows.
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), static_cast<std::size_t>((total + 1) / 2));
}

TEST_F(ChannelVideosListTest, AnswersThatNoLongerFitTheListAreDropped) {
    open("57");
    ASSERT_TRUE(waitForRefresh());
    // A load-more overtaken by a refresh: its page followed the list the refresh replaced.
    server_->faults().setForType("get_channel_videos", Fault::delay(0.3).times(1));
    // The delay is used up by one request, so it slows this load-more and not the refresh right
    // behind it.
    screen->loadMoreData();
    screen->refreshData();
    ASSERT_TRUE(waitForRefresh());
    // The load-more flag drops even though its answer is not used.
    ASSERT_TRUE(waitForMore());
    // The slow page is answered after the refresh landed, and reaches the app meanwhile.
    waitFor([&] { return requested("start").size() >= 3u; });
    // Without this the checks could pass merely because the slow answer had not arrived yet.
    ASSERT_TRUE(testing::settleTransfers());
    EXPECT_EQ(requested("start").size(), 3u);
    // Appending the late page would have made 60.
    EXPECT_EQ(listed(), 30u);
    EXPECT_EQ(screen->currentPage(), 1);
    EXPECT_FALSE(screen->isEnd());

    // A refresh overtaken by a later refresh: only the later one lands.
    server_->faults().setForType("get_channel_videos", Fault::delay(0.3).times(1));
    // This refresh takes the delay; the one after it is answered at normal speed and lands first.
    screen->refreshData();
    screen->refreshData();
    ASSERT_TRUE(waitForRefresh());
    // A second page makes a late refresh visible: if it were applied, the list would fall from 60
    // back to 30 and the page number to 1.
    screen->loadMoreData();
    ASSERT_TRUE(waitForMore());
    EXPECT_EQ(listed(), 60u);
    ASSERT_TRUE(testing::settleTransfers());
    EXPECT_EQ(listed(), 60u) << "the slow first refresh did not empty the list again";
    EXPECT_EQ(screen->currentPage(), 2);
}

TEST_F(ChannelVideosListTest, TheMovieSwitchDropsTheAnswerOfTheOtherPosition) {
    // Set before open(), which sends the films' request at once.
    server_->faults().setForType("get_channel_videos", Fault::delay(0.3).times(1));
    open("25", "2");
    auto strip = screen->selectionForMovieView();
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->frame(), (Rect{0, 0, 320, 49}));
    // The table starts where the 49-point strip ends.
    EXPECT_EQ(screen->tableView()->frame().y(), 49);
    auto films = std::dynamic_pointer_cast<Button>(strip->viewWithTag(101));
    auto trailers = std::dynamic_pointer_cast<Button>(strip->viewWithTag(102));
    // Either cast gives null for a missing or different view, so both are checked before use.
    ASSERT_TRUE(films && trailers);
    EXPECT_EQ(films->currentTitle(), home::kFeatureFilms);
    EXPECT_EQ(trailers->currentTitle(), home::kTrailers);
    EXPECT_TRUE(films->isSelected());

    // The point (212, 24) lies on the trailers button; (108, 24), used further down, lies on the
    // films button.
    tap(onScreen({165 + 47, 12 + 12}));  // while the films' first page is on its way
    EXPECT_TRUE(trailers->isSelected());
    EXPECT_FALSE(films->isSelected());
    // isPre is the is_pre value sent to the server: "y" for trailers, "n" for films.
    EXPECT_EQ(screen->isPre(), "y");
    ASSERT_TRUE(waitForRefresh());
    ASSERT_TRUE(testing::settleTransfers());  // the films' answer comes back meanwhile
    auto positions = requested("is_pre");
    // Sorted because the slowed films' request need not be logged first.
    std::sort(positions.begin(), positions.end());
    EXPECT_EQ(positions, (std::vector<std::string>{"n", "y"}));
    // With an empty list the loop over the titles would check nothing.
    ASSERT_GT(listed(), 0u);
    // Trailer titles carry the button's own word, so a title without it would mean that the films'
    // late answer had landed here.
    for (const std::string& title : titles()) EXPECT_NE(title.find(home::kTrailers), std::string::npos) << title;

    tap(onScreen({165 + 47, 12 + 12}));
    EXPECT_EQ(screen->isPre(), "y") << "a selected button does nothing";
    tap(onScreen({61 + 47, 12 + 12}));
    EXPECT_EQ(screen->isPre(), "n");
    // The only films request so far is the one whose answer the list dropped, so that answer was
    // stored all the same.
    EXPECT_GT(listed(), 0u) << "the films' stored page at once";
    ASSERT_TRUE(waitForRefresh());
    for (const std::string& title : titles()) EXPECT_EQ(title.find(home::kTrailers), std::string::npos) << title;

    auto titleView = std::dynamic_pointer_cast<Button>(screen->customNavigationBarTitleView());
    ASSERT_TRUE(titleView);
    EXPECT_EQ(titleView->currentTitle(), "频道25");
    EXPECT_EQ(titleView->frame().size, (Size{150, 44}));
}

TEST_F(ChannelVideosListTest, AFailedFirstPageShowsTheFailureCardAndRetriesOnTap) {
    server_->faults().setForType("get_channel_videos", Fault::of(Fault::Kind::HtmlPage).times(1));
    open("1");
    ASSERT_TRUE(waitForRefresh());
    EXPECT_EQ(listed(), 0u);
    EXPECT_TRUE(showsOverlay(VQLoadingFailView::kTag));
    EXPECT_FALSE(showsOverlay(LoadingViewUtil::kTag));
    EXPECT_FALSE(screen->tableView()->isScrollEnabled());
    ASSERT_TRUE(toasted(shell::kLoadFailedRetry));
    // The assertion above guarantees that toasts has an entry, which back() needs.
    EXPECT_EQ(toasts.back().yOffset, -17);

    // The fault was used up by the first request, so the retry gets a real answer. The overlays
    // are checked before any wait: the swap happens within the tap.
    tap(onScreen({160, 200}));
    EXPECT_FALSE(showsOverlay(VQLoadingFailView::kTag));
    EXPECT_TRUE(showsOverlay(LoadingViewUtil::kTag));
    ASSERT_TRUE(waitForRefresh());
    EXPECT_EQ(listed(), 26u);
    EXPECT_FALSE(showsOverlay(LoadingViewUtil::kTag));
    EXPECT_TRUE(screen->tableView()->isScrollEnabled());
    // The failed request and the tapped one; nothing was retried by itself.
    EXPECT_EQ(requested("start").size(), 2u);
}

TEST_F(ChannelVideosListTest, TheMovieSwitchStaysUsableOverAFailedFirstPage) {
    server_->faults().setForType("get_channel_videos", Fault::of(Fault::Kind::HtmlPage).times(1));
    open("25", "2");
    ASSERT_TRUE(waitForRefresh());
    ASSERT_TRUE(showsOverlay(VQLoadingFailView::kTag));
    // The last subview is on top, so a tap on the strip reaches its buttons and not the card that
    // covers the list.
    EXPECT_EQ(screen->view()->subviews().back(), screen->selectionForMovieView()) << "in front of the card";
    screen->setViewHeight(400);
    auto card = screen->view()->viewWithTag(VQLoadingFailView::kTag);
    // Half of 320 by 400. While the list is empty the table also takes the full height, starting
    // at 0 behind the strip.
    EXPECT_EQ(card->center(), (Point{160, 200})) << "an empty list centres its overlays";
    EXPECT_EQ(screen->tableView()->frame(), (Rect{0, 0, 320, 400}));

    tap(onScreen({165 + 47, 12 + 12}));
    EXPECT_FALSE(showsOverlay(VQLoadingFailView::kTag));
    ASSERT_TRUE(waitForRefresh());
    ASSERT_GT(listed(), 0u);
    screen->setViewHeight(450);
    EXPECT_EQ(screen->view()->frame().height(), 450);
    // 450 less the strip's 49 leaves 401.
    EXPECT_EQ(screen->tableView()->frame(), (Rect{0, 49, 320, 401})) << "a filled list sits under the switch";
}

TEST_F(ChannelVideosListTest, AnErrorCodeIsAFailureAndTheServersWordsAreShown) {
    server_->faults().setForType("get_channel_videos", Fault::errorWithCode(7).times(1));
    open("1");
    ASSERT_TRUE(waitForRefresh());
    EXPECT_EQ(listed(), 0u);
    EXPECT_FALSE(showsOverlay(VQErrorView::kTag)) << "nothing failed to exist: the server failed";
    EXPECT_TRUE(showsOverlay(VQLoadingFailView::kTag));
    // The text comes from the server's answer, unlike the app's own retry text after an unreadable
    // one.
    EXPECT_TRUE(toasted("服务器繁忙，请稍后再试"));
    EXPECT_FALSE(screen->isEnd());

    tap(onScreen({160, 200}));
    ASSERT_TRUE(waitForRefresh());
    EXPECT_EQ(listed(), 26u);

    // A later page that fails the same way keeps the list and says so.
    toasts.clear();
    server_->faults().setForType("get_channel_videos", Fault::errorWithCode(7).times(1));
    screen->loadMoreData();
    ASSERT_TRUE(waitForMore());
    EXPECT_EQ(listed(), 26u);
    // The toasts were emptied before the load-more, so this match cannot be left over from the
    // failed first page.
    EXPECT_TRUE(toasted("服务器繁忙，请稍后再试"));
    EXPECT_FALSE(toasted(home::kNoMoreContent));
    EXPECT_FALSE(screen->isEnd());
}

TEST_F(ChannelVideosListTest, AFailedLaterPageOnlyToasts) {
    open("57");
    ASSERT_TRUE(waitForRefresh());
    server_->faults().setForType("get_channel_videos", Fault::of(Fault::Kind::HtmlPage).times(1));
    screen->loadMoreData();
    ASSERT_TRUE(waitForMore());
    EXPECT_EQ(listed(), 30u);
    // The page number stays at 1, so the next load-more asks for start 30 again and no videos are
    // skipped.
    EXPECT_EQ(screen->currentPage(), 1);
    EXPECT_TRUE(toasted(shell::kLoadFailedRetry));
    EXPECT_FALSE(showsOverlay(VQLoadingFailView::kTag));
    screen->loadMoreData();
    ASSERT_TRUE(waitForMore());
    EXPECT_EQ(listed(), 60u) << "the same page again";
}

TEST_F(ChannelVideosListTest, NoDataOnTheFirstPageEmptiesTheListAndSaysSo) {
    // A stored page the channel no longer has.
    Dictionary stored{{"error", Dictionary{{"code", 0}, {"msg", ""}}},
                      {"data", Array{Value(Dictionary{{"flvid", "9"}, {"title", "旧视频"}})}},
                      {"num", 1}};
    // Stored under the very parameters the screen will ask with, and before open(), which reads
    // the cache.
    CacheTools::sharedCacheTools()->storeWithProtocolParams(pageParams("99", 0), stored);
    open("99");
    // Checked with no wait, so the old video is seen before the server's empty answer removes it.
    EXPECT_EQ(titles(), (std::vector<std::string>{"旧视频"}));
    ASSERT_TRUE(waitForRefresh());
    EXPECT_EQ(listed(), 0u);
    EXPECT_TRUE(screen->isEnd());
    EXPECT_EQ(screen->totalCount(), 0);
    auto card = screen->view()->viewWithTag(VQErrorView::kTag);
    // The card is dereferenced on the next line, so a missing one has to stop the test here.
    ASSERT_TRUE(card);
    EXPECT_TRUE(showsText(*card, home::kNoVideos));
    EXPECT_FALSE(toasted(home::kNoMoreContent));
}

TEST_F(ChannelVideosListTest, WithoutANetworkAndNothingStoredTheFailureCardWaitsForATap) {
    setReachability(0);
    open("1");
    EXPECT_TRUE(showsOverlay(VQLoadingFailView::kTag));
    // Without a network the screen does not even try: no request reaches the server.
    EXPECT_TRUE(requested("start").empty());
    EXPECT_FALSE(toasts.empty()) << "the no-network toast";
    tap(onScreen({160, 200}));
    // The tap did retry, but it ended at once in the same card, still there for the next tap.
    EXPECT_TRUE(showsOverlay(VQLoadingFailView::kTag)) << "still no network";
    setReachability(2);
    tap(onScreen({160, 200}));
    ASSERT_TRUE(waitForRefresh());
    EXPECT_EQ(listed(), 26u);
}

}  // namespace
}  // namespace tavo::testing
