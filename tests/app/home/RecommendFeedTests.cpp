// The recommend feed against the stand-in server: first fill, refreshes, the three-hour
// automatic refresh and the foreground rules, on the manual clock.

#include <gtest/gtest.h>

#include "HomeFeedWorld.h"
#include "app/home/HomeKeys.h"
#include "app/home/SectionHearderView.h"
#include "app/home/TopRecommendView.h"
#include "app/kit/VQRefreshTableHeaderView.h"
#include "app/kit/tiles/VideoCell.h"
#include "app/kit/tiles/VideoItemView.h"
#include "app/services/Video.h"
#include "platform/foundation/NotificationCenter.h"
#include "server/Fault.h"
#include "tests/support/TransfersSettled.h"

namespace tavo {
namespace {

using server::Fault;
using testing::HomeFeedTest;
namespace feeds = testing::feeds;
using platform::Value;

constexpr int kLoading = VQRefreshTableHeaderView::kStateLoading;

// The server's feed begins with the originals section.
constexpr const char* kFirstServerSection = "Tavo出品";

TEST_F(HomeFeedTest, TheStoredFeedShowsAtOnceWithTheHeaderLoadingThenTheAnswersReplaceIt) {
    feeds::storeOld();
    showFeed();
    EXPECT_TRUE(showsOldFeed());
    ASSERT_EQ(feed->topRecommend().size(), 1u);
    EXPECT_EQ(feed->refreshView()->state(), kLoading);
    EXPECT_EQ(feed->tableView()->contentOffset().y, RecommendViewController::kHeaderLoadingOffset);
    EXPECT_FALSE(hasOverlay(LoadingViewUtil::kTag));
    EXPECT_TRUE(feed->tableView()->isScrollEnabled());

    // The two answers come in either order.
    ASSERT_TRUE(waitFor([&] { return !feed->refreshReloading() && feed->topRecommend().size() > 1; }));
    ASSERT_FALSE(sectionNames().empty());
    EXPECT_EQ(sectionNames().front(), kFirstServerSection);
    EXPECT_NE(feed->refreshView()->state(), kLoading);
    EXPECT_EQ(RecommendViewController::lastRefreshDataTime(), clock_->wallTime());
    // Each refresh asks for the channel list too, alongside: on a loaded machine it may reach
    // the server after the feed's answers are in.
    ASSERT_TRUE(waitFor([&] { return requestsOf("get_channels") > 0; }));
    EXPECT_EQ(requestsOf("get_channels"), 1u);
    // The next refresh comes by itself three hours later.
    ASSERT_TRUE(feed->timer());
    EXPECT_DOUBLE_EQ(feed->timer()->fireTime(), clock_->monotonic() + RecommendViewController::kAutoRefreshInterval);
}

TEST_F(HomeFeedTest, WithNothingStoredAndNoNetworkTheFailureOverlayOffersARetry) {
    setReachability(0);
    showFeed();
    EXPECT_TRUE(toasted("网络连接失败，请检查网络"));
    EXPECT_TRUE(hasOverlay(VQLoadingFailView::kTag));
    EXPECT_EQ(requestsOf("get_recommend_videos"), 0u);

    setReachability(2);
    // Held back a moment, so the answers cannot arrive while the tap is handled.
    server_->faults().setForType("get_recommend_videos", Fault::delay(0.5).times(1));
    server_->faults().setForType("get_top_recommend", Fault::delay(0.5).times(1));
    platform::Window::sendScreenTouch(1, platform::TouchPhase::Began, {160, 300});
    platform::Window::sendScreenTouch(1, platform::TouchPhase::Ended, {160, 300});
    platform::RunLoop::main().drain();
    EXPECT_FALSE(hasOverlay(VQLoadingFailView::kTag));
    EXPECT_TRUE(hasOverlay(LoadingViewUtil::kTag));
    EXPECT_FALSE(feed->tableView()->isScrollEnabled());
    ASSERT_TRUE(waitFor([&] { return !sectionNames().empty(); }));
    EXPECT_FALSE(hasOverlay(LoadingViewUtil::kTag));
    EXPECT_TRUE(feed->tableView()->isScrollEnabled());
}

TEST_F(HomeFeedTest, NothingStoredWithANetworkLoadsBehindTheOverlay) {
    showFeed();
    EXPECT_TRUE(hasOverlay(LoadingViewUtil::kTag));
    EXPECT_FALSE(feed->tableView()->isScrollEnabled());
    ASSERT_TRUE(waitFor([&] { return !sectionNames().empty() && !feed->topRecommend().empty(); }));
    EXPECT_FALSE(hasOverlay(LoadingViewUtil::kTag));
}

TEST_F(HomeFeedTest, AFailedSectionAnswerKeepsTheListAndSaysSo) {
    feeds::storeOld();
    server_->faults().setForType("get_recommend_videos", Fault::of(Fault::Kind::HtmlPage));
    showFeed();
    ASSERT_TRUE(waitFor([&] { return !feed->refreshReloading(); }));
    EXPECT_TRUE(showsOldFeed());
    EXPECT_TRUE(toasted("加载失败，请重试"));
    EXPECT_FALSE(hasOverlay(VQLoadingFailView::kTag));  // the banner still shows something
    EXPECT_EQ(RecommendViewController::lastRefreshDataTime(), 0);
}

TEST_F(HomeFeedTest, WithNothingToShowAFailedAnswerOffersTheRetry) {
    server_->faults().setForType("get_recommend_videos", Fault::of(Fault::Kind::HtmlPage));
    server_->faults().setForType("get_top_recommend", Fault::of(Fault::Kind::HtmlPage));
    showFeed();
    ASSERT_TRUE(waitFor([&] { return !feed->refreshReloading(); }));
    EXPECT_TRUE(hasOverlay(VQLoadingFailView::kTag));
    EXPECT_FALSE(hasOverlay(LoadingViewUtil::kTag));
}

TEST_F(HomeFeedTest, SectionsThatFailUnderABannerStillShowTheFailure) {
    struct Case {
        const char* what;
        Fault fault;
        const char* toast;
    } cases[] = {
        {"an error code", Fault::errorWithCode(7), "服务器繁忙，请稍后再试"},
        {"an error page", Fault::of(Fault::Kind::HtmlPage), "加载失败，请重试"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server_->faults().setForType("get_recommend_videos", c.fault);
        showFeed();
        ASSERT_TRUE(waitFor([&] { return !feed->refreshReloading() && !feed->topRecommend().empty(); }));
        EXPECT_TRUE(sectionNames().empty());
        EXPECT_TRUE(hasOverlay(VQLoadingFailView::kTag));
        EXPECT_TRUE(toasted(c.toast));
        EXPECT_EQ(RecommendViewController::lastRefreshDataTime(), 0);

        // A pull says so again.
        toasts.clear();
        feed->refreshData();
        ASSERT_TRUE(waitFor([&] { return !feed->refreshReloading(); }));
        EXPECT_TRUE(toasted(c.toast));
        feed->view()->removeFromSuperview();
        toasts.clear();
    }
}

TEST_F(HomeFeedTest, AnAutomaticRefreshLeavesTheWatchedListUntilTheFeedIsShownAgain) {
    feeds::storeOld();
    // The refresh at creation brings nothing new, so the old feed stays in view.
    server_->faults().setForType("get_recommend_videos", Fault::errorWithCode(7).times(1));
    server_->faults().setForType("get_top_recommend", Fault::errorWithCode(7).times(1));
    showFeed();
    ASSERT_TRUE(waitFor([&] { return !feed->refreshReloading(); }));
    ASSERT_TRUE(showsOldFeed());
    ASSERT_EQ(feed->topRecommend().size(), 1u);
    double manualAnswer = RecommendViewController::lastRefreshDataTime();

    const auto asked = server_->requestLog().entriesOfType("get_recommend_videos").size();
    platform::RunLoop::main().advance(RecommendViewController::kAutoRefreshInterval);
    // The automatic refresh asks (its answer may already be in on a fast machine).
    ASSERT_TRUE(waitFor([&] { return server_->requestLog().entriesOfType("get_recommend_videos").size() > asked; }));
    EXPECT_NE(feed->refreshView()->state(), kLoading);  // no indicator for it
    ASSERT_TRUE(waitFor([&] { return !feed->isAutoRefresh(); }));
    ASSERT_TRUE(waitFor([&] { return feed->topRecommend().size() > 1; }));  // the banner at once
    EXPECT_TRUE(showsOldFeed());
    EXPECT_TRUE(feed->needsReload());
    EXPECT_EQ(RecommendViewController::lastRefreshDataTime(), manualAnswer);  // automatic answers do not count

    feed->messageOfViewIsShow(false);
    EXPECT_TRUE(showsOldFeed());
    feed->messageOfViewIsShow(true);
    ASSERT_FALSE(sectionNames().empty());
    EXPECT_EQ(sectionNames().front(), kFirstServerSection);
    EXPECT_FALSE(feed->needsReload());
    // The timer was started again for the next three hours.
    EXPECT_DOUBLE_EQ(feed->timer()->fireTime(), clock_->monotonic() + RecommendViewController::kAutoRefreshInterval);
}

TEST_F(HomeFeedTest, AnAutomaticRefreshWhileTheFeedIsHiddenReplacesTheListAtOnce) {
    feeds::storeOld();
    server_->faults().setForType("get_recommend_videos", Fault::errorWithCode(7).times(1));
    showFeed();
    ASSERT_TRUE(waitFor([&] { return !feed->refreshReloading(); }));
    feed->messageOfViewIsShow(false);

    platform::RunLoop::main().advance(RecommendViewController::kAutoRefreshInterval);
    ASSERT_TRUE(waitFor([&] { return !feed->isAutoRefresh(); }));
    ASSERT_FALSE(sectionNames().empty());
    EXPECT_EQ(sectionNames().front(), kFirstServerSection);
    EXPECT_FALSE(feed->needsReload());
}

TEST_F(HomeFeedTest, AnAutomaticRefreshWithoutANetworkOnlyWaitsForTheNextOne) {
    feeds::storeOld();
    showFeed();
    ASSERT_TRUE(waitFor([&] { return !feed->refreshReloading(); }));
    std::size_t sent = requestsOf("get_recommend_videos");
    setReachability(0);
    toasts.clear();
    platform::RunLoop::main().advance(RecommendViewController::kAutoRefreshInterval);
    EXPECT_FALSE(feed->isAutoRefresh());
    EXPECT_TRUE(toasts.empty());  // checked quietly
    EXPECT_EQ(requestsOf("get_recommend_videos"), sent);
    EXPECT_DOUBLE_EQ(feed->timer()->fireTime(), clock_->monotonic() + RecommendViewController::kAutoRefreshInterval);
}

TEST_F(HomeFeedTest, ComingBackFromTheBackgroundRefreshesAfterALongAbsenceOrAnOldRefresh) {
    struct Case {
        double away, sinceRefresh;
        bool refreshes;
    } cases[] = {
        {600, 2 * 3600, true},   // ten minutes away
        {300, 2 * 3600, false},  // five minutes, refreshed two hours ago: only the timer
        {300, 4 * 3600, true},   // five minutes, refreshed four hours ago
        {599, 3 * 3600, false},  // exactly three hours is not more than three hours
    };
    feeds::storeOld();
    showFeed();
    ASSERT_TRUE(waitFor([&] { return !feed->refreshReloading(); }));
    auto& application = platform::Application::shared();
    application.becomeActive();
    for (const auto& c : cases) {
        std::size_t sent = requestsOf("get_recommend_videos");
        application.enterBackground();
        EXPECT_FALSE(feed->timer()) << c.away;  // nothing refreshes in the background
        clock_->advance(c.away);
        RecommendViewController::setLastRefreshDataTime(clock_->wallTime() - c.sinceRefresh);
        application.becomeActive();
        EXPECT_EQ(feed->refreshReloading(), c.refreshes) << c.away << " " << c.sinceRefresh;
        EXPECT_EQ(feed->refreshView()->state() == kLoading, c.refreshes) << c.away;
        ASSERT_TRUE(feed->timer());
        EXPECT_DOUBLE_EQ(feed->timer()->fireTime(),
                         clock_->monotonic() + RecommendViewController::kAutoRefreshInterval);
        if (c.refreshes) {
            ASSERT_TRUE(waitFor([&] { return !feed->refreshReloading(); }));
            EXPECT_EQ(requestsOf("get_recommend_videos"), sent + 1);
        }
    }
}

TEST_F(HomeFeedTest, SignInSignOutAndNewInterestTagsRefreshTheFeed) {
    feeds::storeOld();
    showFeed();
    ASSERT_TRUE(waitFor([&] { return !feed->refreshReloading(); }));
    for (const char* name : {"LoginSuccess", "LoginOut", "SubTagIsChangeNotification"}) {
        std::size_t sent = requestsOf("get_recommend_videos");
        platform::NotificationCenter::defaultCenter().post(name);
        EXPECT_TRUE(feed->refreshReloading()) << name;
        ASSERT_TRUE(waitFor([&] { return !feed->refreshReloading(); })) << name;
        EXPECT_EQ(requestsOf("get_recommend_videos"), sent + 1) << name;
    }
}

TEST_F(HomeFeedTest, LongDatedUpdateNotesLoseTheirCentury) {
    struct Case {
        const char* note;
        const char* shown;
    } cases[] = {
        {"更新至2014-06-15期", "更新至14-06-15期"},
        {"更新至20130527期", "更新至130527期"},
        {"更新至2014-06期", "更新至2014-06期"},  // 11 characters: kept
        {"更新至第16集", "更新至第16集"},
        {"本期更新至2014-06-15期", "本期更新至2014-06-15期"},  // not an update note
        {"更新至2014-06-15期，2015-01-01完结", "更新至14-06-15期，2015-01-01完结"},
    };
    platform::Array videos;
    for (const auto& c : cases) {
        EXPECT_EQ(RecommendViewController::shortenedUpdateNote(c.note), c.shown);
        videos.push_back(feeds::video("9" + std::to_string(videos.size()), "剧集", c.note));
    }
    feeds::store(feeds::answer({}), feeds::answer({feeds::section("45", "综艺", std::move(videos))}));
    setReachability(0);
    showFeed();
    const auto& shown = feed->source()->dataArray().at(0).array();
    ASSERT_EQ(shown.size(), std::size(cases));
    for (std::size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(shown[i].objectAs<Video>()->update_info(), std::string(cases[i].shown));
}

TEST_F(HomeFeedTest, AnAnswerWithoutSectionsEmptiesTheListAndItsHeaders) {
    feeds::storeOld();
    setReachability(0);
    showFeed();
    auto& table = *feed->tableView();
    EXPECT_EQ(feed->heightForHeaderInSection(table, 0), RecommendViewController::kSectionHeaderHeight);
    auto header = std::dynamic_pointer_cast<SectionHearderView>(feed->viewForHeaderInSection(table, 0));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->titleLabel()->text(), "旧的栏目");
    EXPECT_FALSE(feed->viewForHeaderInSection(table, 1));

    feed->handleRecommendVideosResult(feeds::answer({}));
    EXPECT_TRUE(sectionNames().empty());
    EXPECT_TRUE(feed->source()->dataArray().empty());
    EXPECT_EQ(feed->heightForHeaderInSection(table, 0), 0);
    EXPECT_FALSE(feed->viewForHeaderInSection(table, 0));
    // Answers that failed change nothing.
    feed->handleRecommendVideosResult(feeds::answer({feeds::section("1", "娱乐", {})}, 3));
    feed->handleRecommendVideosResult(Value());
    EXPECT_TRUE(sectionNames().empty());
}

// Successful answers of another shape than the feed's once left the feed white, with no
// tile and no word. One whose "data" is no list replaces nothing (as a failed one); one
// that leaves not a single video shows the failure overlay with its retry, which loads the
// feed once the server answers as it should.
TEST_F(HomeFeedTest, AnAnswerThatLeavesNothingToShowOffersTheRetry) {
    struct Case {
        const char* what;
        const char* data;   // both answers' "data", as the server writes it
        const char* toast;  // nullptr: none
    } cases[] = {
        {"a dictionary", R"({"a":1})", "加载失败，请重试"},
        {"a text", R"("sections")", "加载失败，请重试"},
        {"null", "null", "加载失败，请重试"},
        {"no sections", "[]", nullptr},
        {"sections that are not dictionaries", "[1,2]", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        toasts.clear();
        feeds::store(feeds::answer({}, 1), feeds::answer({}, 1));  // over the feed the last case's retry stored
        server_->faults().setForType("get_recommend_videos", Fault::setField("data", c.data));
        server_->faults().setForType("get_top_recommend", Fault::setField("data", c.data));
        showFeed();
        // Both answers, in either order: a banner answer still on its way when the faults
        // go would bring the server's videos into the retry below, or into the next case.
        ASSERT_TRUE(waitFor([&] { return !feed->refreshReloading(); }));
        ASSERT_TRUE(testing::settleTransfers());
        EXPECT_TRUE(hasOverlay(VQLoadingFailView::kTag));
        EXPECT_FALSE(hasOverlay(LoadingViewUtil::kTag));
        EXPECT_TRUE(feed->topRecommend().empty());
        EXPECT_EQ(toasted("加载失败，请重试"), c.toast != nullptr);

        server_->faults().clear();
        platform::Window::sendScreenTouch(1, platform::TouchPhase::Began, {160, 300});
        platform::Window::sendScreenTouch(1, platform::TouchPhase::Ended, {160, 300});
        ASSERT_TRUE(waitFor([&] { return !sectionNames().empty() && !feed->topRecommend().empty(); }));
        ASSERT_TRUE(testing::settleTransfers());
        EXPECT_FALSE(hasOverlay(VQLoadingFailView::kTag));
        feed->view()->removeFromSuperview();
    }
}

// A wrong-shaped answer over a stored feed keeps it, banner and sections, and says the
// load failed.
TEST_F(HomeFeedTest, AnAnswerOfAnotherShapeKeepsTheStoredFeed) {
    feeds::storeOld();
    server_->faults().setForType("get_recommend_videos", Fault::setField("data", R"({"a":1})"));
    server_->faults().setForType("get_top_recommend", Fault::setField("data", R"("banner")"));
    showFeed();
    ASSERT_TRUE(waitFor([&] { return !feed->refreshReloading(); }));
    ASSERT_TRUE(testing::settleTransfers());
    EXPECT_TRUE(showsOldFeed());
    EXPECT_EQ(feed->topRecommend().size(), 1u);
    EXPECT_TRUE(toasted("加载失败，请重试"));
    EXPECT_FALSE(hasOverlay(VQLoadingFailView::kTag));
    EXPECT_EQ(RecommendViewController::lastRefreshDataTime(), 0);
}

// A banner answer of 100,000 items once built a page button for each (minutes of the main
// thread and gigabytes), and a 10 MB title froze a tile's two-line label for most of a
// minute (docs/screenshots/home/hostile-feed-run.txt runs those sizes). The feed shows a
// handful of banner pages and two lines of the title.
TEST_F(HomeFeedTest, AHostileFeedShowsAHandfulOfBannerPagesAndTwoLinesOfAHugeTitle) {
    constexpr std::size_t kHugeTitle = 2'000'000;
    server_->faults().setForType("get_top_recommend", Fault::manyItems(5'000));
    server_->faults().setForType("get_recommend_videos", Fault::longText("title", kHugeTitle));
    showFeed();
    ASSERT_TRUE(waitFor([&] { return !sectionNames().empty() && !feed->topRecommend().empty(); }));
    EXPECT_EQ(feed->topRecommend().size(), TopRecommendView::kMaxPages);
    std::size_t pages = 0;
    for (const auto& view : feed->topRecommendView()->scrollView()->subviews())
        if (platform::objectCast<platform::Button>(view)) ++pages;
    EXPECT_EQ(pages, TopRecommendView::kMaxPages + 2) << "the pages and the two wrap copies";

    renderer.render();
    std::shared_ptr<VideoItemView> tile;
    for (const auto& cell : feed->tableView()->visibleCells())
        if (auto row = std::dynamic_pointer_cast<VideoCell>(cell))
            for (std::uint32_t i = 0; i < 3 && !tile; ++i)
                if (auto item = row->tileAt(i); item && item->titleLabel()->text().size() == kHugeTitle) tile = item;
    ASSERT_TRUE(tile) << "the tile of the long title is on screen";
    EXPECT_EQ(tile->titleLabel()->numberOfLines(), 2);
    EXPECT_EQ(tile->titleLabel()->frame().height(), 30);
}

TEST_F(HomeFeedTest, ASectionsMoreButtonChoosesItsChannel) {
    feeds::store(feeds::answer({}),
                 feeds::answer({feeds::section("Tavo", "Tavo出品", {}), feeds::section("4", "搞笑", {})}));
    setReachability(0);
    showFeed();
    std::vector<std::string> chosen;
    auto observation = platform::NotificationCenter::defaultCenter().addObserver(
        this, home::kSelectChannelNotification, nullptr, [&](const platform::Notification& n) {
            chosen.push_back(platform::objectCast<Channel>(n.object)->cid().value_or(""));
        });
    for (std::size_t s = 0; s < 2; ++s) {
        auto header =
            std::dynamic_pointer_cast<SectionHearderView>(feed->viewForHeaderInSection(*feed->tableView(), s));
        header->bgBtn()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    }
    // A channel named by a word is a channel, not the interests section.
    EXPECT_EQ(chosen, (std::vector<std::string>{"Tavo", "4"}));
}

}  // namespace
}  // namespace tavo
