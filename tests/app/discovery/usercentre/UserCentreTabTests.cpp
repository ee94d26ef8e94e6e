// The user-centre tab against the stand-in server: the content state and the header for
// each kind of user, the counters and their cache, the failed-upload badge, the region,
// the subscription feed paged with failures, and the no-subscription cell.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/discovery/counters/UserCenterFreshManager.h"
#include "app/discovery/usercentre/UserCenterTexts.h"
#include "app/discovery/usercentre/VQUserCenterErrorrStateManager.h"
#include "app/kit/LoadingViewUtil.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Text.h"
#include "platform/services/RemoteImageLoader.h"
#include "platform/ui/Renderer.h"
#include "tests/app/discovery/usercentre/UserCentreTest.h"
#include "tests/support/Screenshots.h"

namespace tavo::testing {
namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;
using UI = UserCenterViewController;

// Looked up under its key, as a localised string, so the toast checks do not depend on the
// wording.
std::string noNetworkText() { return platform::Bundle::main()->localizedString(usercenter::kNoNetworkKey); }

// The request info that comes back with an answer. An empty `start` leaves the entry out
// altogether, as for the counters and the region, which are not paged.
Dictionary named(const std::string& protocol, const std::string& start = "") {
    Dictionary info{{"protocol", protocol}};
    if (!start.empty()) info.set("start", start);
    return info;
}

// A feed answer of `count` made-up videos from `first`, with the total `num`.
Dictionary feedPage(int first, int count, Value num) {
    // The picture address stays empty, so cells filled from these videos keep their placeholder
    // and nothing has to load.
    Array data;
    for (int i = first; i < first + count; ++i)
        data.push_back(
            Value(Dictionary{{"flvid", "v" + std::to_string(i)}, {"title", "视频" + std::to_string(i)}, {"mimg", ""}}));
    return Dictionary{{"error", Dictionary{{"code", 0}}}, {"data", std::move(data)}, {"num", std::move(num)}};
}

TEST_F(UserCentreTest, HeaderAndContentFollowWhoIsSignedInAndWhatTheySubscribed) {
    struct Case {
        const char* name;
        std::optional<std::string> userHex;  // nullopt: none stored; "": stored but empty
        int tags;
        int state;
        const char* headerName;
    };
    const std::string demoHex = server_->site().accounts().userHexOf(demo());
    // The signed-out rows cover both a missing and an empty `user_hex`; the signed-in ones differ
    // only in the number of tags, which alone decides between the no-subscription cell and the
    // feed.
    const std::vector<Case> cases = {
        {"nobody", std::nullopt, 0, UI::kSignedOut, usercenter::kSignedOutName},
        {"an empty user_hex", std::string(), 0, UI::kSignedOut, usercenter::kSignedOutName},
        {"no subscription", demoHex, 0, UI::kNoSubscription, "演示用户"},
        {"two tags", demoHex, 2, UI::kFeed, "演示用户"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The manager is one shared instance, so its mark outlives a case. Without setting it
        // again, a case could find nothing changed and skip asking for tags and feed.
        UserCenterFreshManager::sharedInstance()->setSubTagIsChange(true);
        clearSubscriptions();
        // Cleared before the tab opens, so the request counts below belong to this case alone.
        server_->requestLog().clear();
        StorageTools::removeValueForKey("user_hex");
        if (c.userHex) StorageTools::saveValueWithKey("user_hex", *c.userHex);
        // Stored for the signed-out cases too: the header has to choose its name by `user_hex`,
        // not by whether a nickname is there.
        StorageTools::saveValueWithKey("nickname", "演示用户");
        subscribeTags(c.tags);
        auto centre = open();
        EXPECT_EQ(centre->userCenterUIType(), c.state);
        EXPECT_EQ(centre->userCenterHeaderView()->userNameLabel()->text(), c.headerName);
        // The signed-out panel and the scrolling exclude each other: the table is locked exactly
        // while the panel shows.
        EXPECT_EQ(centre->unloginView()->isHidden(), c.state != UI::kSignedOut);
        EXPECT_EQ(centre->tableView()->isScrollEnabled(), c.state != UI::kSignedOut);
        if (c.state == UI::kSignedOut) {
            // Nobody's counts are asked: the site would refuse them all.
            EXPECT_EQ(requests("get_subscribe_tags"), 0u);
            EXPECT_EQ(requests("get_collect_videos"), 0u);
            EXPECT_EQ(centre->tableView()->numberOfRowsInSection(0), 0u);
        }
        if (c.state == UI::kNoSubscription) {
            // The single row is the no-subscription cell, which holds the six recommended tags as
            // chips.
            EXPECT_EQ(centre->tableView()->numberOfRowsInSection(0), 1u);
            const auto& chips = centre->unsubscriptionView()->tagViews();
            ASSERT_EQ(chips.size(), 6u);
            for (const auto& chip : chips) EXPECT_FALSE(chip->isHidden());
            EXPECT_EQ(chips[0]->tagNameLabel()->text(), "萌宠");
            EXPECT_EQ(starts("get_recommend_tags"), std::vector<std::string>{"0"});
        }
        if (c.state == UI::kFeed) {
            const auto total = centre->dataSource()->totalNum();
            // The total must exceed the first page of 30, or the footer checked below would have
            // no reason to be offered.
            EXPECT_GT(total, 30);
            EXPECT_EQ(centre->dataSource()->videoList().size(), 30u);
            // A row holds two videos, so 30 videos make 15 rows.
            EXPECT_EQ(centre->tableView()->numberOfRowsInSection(0), 15u);
            EXPECT_TRUE(centre->refreshTableFooterView());
            EXPECT_EQ(centre->userCenterSectionView()->subscriptionButton()->numberLabel()->text(), "2");
        }
        EXPECT_FALSE(centre->view()->viewWithTag(LoadingViewUtil::kTag)) << "the loading overlay is gone";
        // The window and the fixture both let go of the tab, so the next case opens a new one
        // instead of meeting the state of this one.
        window_->setRootViewController(nullptr);
        centre_.reset();
    }
}

TEST_F(UserCentreTest, FailedCountShowsTheErrorCellWithAToastOnlyWithoutNetworkAndATapRetries) {
    signInAs();
    subscribeTags(1);
    auto centre = open();
    ASSERT_EQ(centre->userCenterUIType(), UI::kFeed);
    // The list must not be empty here, since the point is that a failed count wins over videos
    // already on screen.
    ASSERT_FALSE(centre->dataSource()->videoList().empty());

    // A failed count while the feed shows videos still switches to the error state.
    server_->faults().setForType("get_subscribe_tags", server::Fault::htmlPage(502));
    // Without the mark `getData` would not ask for the tags again, and the fault set above would
    // never be met.
    UserCenterFreshManager::sharedInstance()->setSubTagIsChange(true);
    centre->getData();
    settle();
    EXPECT_EQ(centre->userCenterUIType(), UI::kNetworkError);
    EXPECT_EQ(centre->tableView()->numberOfRowsInSection(0), 1u);
    // Compared as the same cell object, not just as a cell of the same kind.
    EXPECT_EQ(centre->tableView()->cellForRowAtIndexPath({0, 0}), centre->netWorkErrorCell());
    EXPECT_FALSE(toasted(noNetworkText())) << "the network is there: only the site failed";

    server_->faults().clear();
    // A tap on the error row is the retry. The mark is not set again here, so the failed count
    // must have left the tab willing to ask once more.
    centre->didSelectRowAtIndexPath(*centre->tableView(), {0, 0});
    settle();
    EXPECT_EQ(centre->userCenterUIType(), UI::kFeed);

    // Reachability 0 stands for no network. The state is the same as after the site's failure;
    // only the toast differs.
    setReachability(0);
    UserCenterFreshManager::sharedInstance()->setSubTagIsChange(true);
    centre->getData();
    settle();
    EXPECT_EQ(centre->userCenterUIType(), UI::kNetworkError);
    EXPECT_TRUE(toasted(noNetworkText()));
}

TEST_F(UserCentreTest, CountersShowTheSiteCountsAndTheCachedOnesAtTheNextVisit) {
    signInAs();
    subscribeTags(3);
    auto& lists = server_->site().userLists();
    // Kept so that the demo user's collections can be put back at the end; the test needs a known
    // count of four.
    const auto kept = lists.collections(demo());
    lists.deleteCollections(demo(), kept);
    const auto& ids = server_->site().catalogue().videoIds();
    lists.addCollections(demo(), {ids[0], ids[1], ids[2], ids[3]});
    auto centre = open();
    auto counters = centre->userCenterSectionView();
    EXPECT_EQ(counters->subscriptionButton()->numberLabel()->text(), "3");
    EXPECT_EQ(counters->favButton()->numberLabel()->text(), "4");
    EXPECT_EQ(counters->unpublishedButton()->numberLabel()->text(), "0");
    EXPECT_EQ(UserCenterFreshManager::sharedInstance()->userCenterFavNumber(), 4);
    EXPECT_EQ(UserCenterFreshManager::sharedInstance()->userCenterSubTagNumber(), 3);
    // The mark falls once the counts have arrived, which is what lets the next visit below do
    // without the tags and the feed.
    EXPECT_FALSE(UserCenterFreshManager::sharedInstance()->subTagIsChange());

    // Leaving and coming back: the cached counts show before any answer, and with nothing
    // changed the feed is not asked again.
    server_->requestLog().clear();
    centre->viewWillDisappear(false);
    // A fifth video is collected on the site while the tab is away, so the cached count and the
    // real one differ: 4 must show before the answer and 5 after it.
    server_->site().userLists().addCollections(demo(), {ids[4]});
    centre->viewWillAppear(false);
    EXPECT_EQ(counters->favButton()->numberLabel()->text(), "4");
    EXPECT_EQ(counters->subscriptionButton()->numberLabel()->text(), "3");
    settle();
    EXPECT_EQ(counters->favButton()->numberLabel()->text(), "5");
    // Only the favourites were asked again. With the mark down, neither the tags nor the feed goes
    // out on a return.
    EXPECT_EQ(requests("get_subscribe_feed"), 0u);
    EXPECT_EQ(requests("get_subscribe_tags"), 0u);

    // Signed out, every count but the unpublished one reads 0.
    StorageTools::removeValueForKey("user_hex");
    // There is no wait after this call: a signed-out user's counters are reset within `getData`
    // itself, without any answer from the site.
    centre->getData();
    EXPECT_EQ(counters->favButton()->numberLabel()->text(), "0");
    EXPECT_EQ(counters->subscriptionButton()->numberLabel()->text(), "0");
    EXPECT_EQ(centre->userCenterUIType(), UI::kSignedOut);
    lists.deleteCollections(demo(), lists.collections(demo()));
    lists.addCollections(demo(), kept);
}

TEST_F(UserCentreTest, PublishedCountAndBadgeFollowTheUserVideoAnswers) {
    signInAs();
    auto centre = open();
    auto counters = centre->userCenterSectionView();
    const auto video = [](const char* id, int status) {
        return Value(Dictionary{{"flvid", id}, {"title", "t"}, {"video_status", status}});
    };
    struct Case {
        const char* name;
        Value num;
        Array data;
        const char* shown;
        bool badge;
    };
    // The cases run in order on the same counters. The second follows a lit badge and so shows
    // that it goes out again; the last gives no count after earlier ones did, and must read 0
    // rather than keep an old number.
    const std::vector<Case> cases = {
        {"a deleted video", Value("3"), Array{video("a", 42), video("b", 32), video("c", 0)}, "3", true},
        {"all fine again", Value(2), Array{video("a", 42), video("c", 0)}, "2", false},
        {"transcoding failed", Value("1"), Array{video("d", 30)}, "1", true},
        {"no list", Value("0"), Array{}, "0", false},
        {"no count", Value(), Array{}, "0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dictionary answer{{"error", Dictionary{{"code", 0}}}, {"data", c.data}};
        // An unset count is left out of the answer, so that case tests a missing entry and not an
        // empty one.
        if (!c.num.isNil()) answer.set("num", c.num);
        // Handed straight to the counters without a request, so the results can be read at once.
        counters->protocolFinishWithResult(answer, named(usercenter::kUserVideosProtocol));
        EXPECT_EQ(counters->myVideoButton()->numberLabel()->text(), c.shown);
        EXPECT_EQ(!counters->failedStatusImage()->isHidden(), c.badge);
        // Even an answer without a list or a count ends the request: the counters must not go on
        // waiting for it.
        EXPECT_TRUE(counters->isPublishFinish());
        // The state manager keeps the videos of the latest answer only; two after three leaves
        // two, and an empty list clears it.
        EXPECT_EQ(counters->stateManager()->videoList().size(), c.data.size());
    }
    // Signed out, the badge goes with the user.
    counters->protocolFinishWithResult(Dictionary{{"num", "1"}, {"data", Array{video("d", 32)}}},
                                       named(usercenter::kUserVideosProtocol));
    // The answer above carries a video with status 32, which lights the badge, so it is the
    // sign-out that has to hide it.
    StorageTools::removeValueForKey("user_hex");
    centre->getData();
    EXPECT_TRUE(counters->failedStatusImage()->isHidden());
}

TEST_F(UserCentreTest, ErrorStateManagerFindsFailedAndDeletedVideosOnly) {
    struct Case {
        Value data;
        bool error;
    };
    // Takes values rather than numbers, so a status can also be given as text.
    const auto list = [](std::vector<Value> statuses) {
        Array data;
        for (auto& status : statuses) data.push_back(Value(Dictionary{{"flvid", "x"}, {"video_status", status}}));
        return Value(std::move(data));
    };
    // Statuses 30 and 32 count as errors, as text too, while 31 and 41 beside them do not. Data
    // that is no list is never an error, even a dictionary that itself holds status 32.
    const std::vector<Case> cases = {
        {list({Value(0), Value(42)}), false},
        {list({Value(32)}), true},
        {list({Value("30")}), true},
        {list({Value(31), Value(41)}), false},
        {Value(), false},
        {Value("not a list"), false},
        {Value(Dictionary{{"video_status", 32}}), false},
    };
    auto manager = platform::make<VQUserCenterErrorrStateManager>();
    for (const Case& c : cases) EXPECT_EQ(manager->hasErrorState(c.data), c.error) << platform::json::write(c.data);
}

TEST_F(UserCentreTest, TheTimerAsksTheUserVideosTenSecondsAfterEachTickWhileOnScreen) {
    signInAs();
    auto centre = open();
    // Opening the tab makes requests of its own; they must not count as the timer's.
    server_->requestLog().clear();
    // The tick itself sends nothing. It only starts the recheck delay, and the request goes out
    // when that has passed as well.
    platform::RunLoop::main().advance(UI::kTimerInterval);
    settle();
    EXPECT_EQ(requests("get_user_videos"), 0u);
    platform::RunLoop::main().advance(UI::kVideoRecheckDelay);
    settle();
    EXPECT_EQ(requests("get_user_videos"), 1u);
    // Leaving the screen drops the timer. Three more intervals would leave room for further ticks
    // and their delayed requests, yet the count has to stay at 1.
    centre->viewWillDisappear(false);
    EXPECT_FALSE(centre->myTimer());
    platform::RunLoop::main().advance(3 * UI::kTimerInterval);
    settle();
    EXPECT_EQ(requests("get_user_videos"), 1u);
}

TEST_F(UserCentreTest, RegionAnswersShowTheNamedRegionAsTextOrWhyThereIsNone) {
    signInAs();
    auto centre = open();
    struct Case {
        Value data;
        const char* shown;
    };
    // An entry that names no region and missing data give different texts, as in the label's own
    // tests. The markup in the fifth case must appear as plain characters, not as formatting.
    const std::vector<Case> cases = {
        {Value(Dictionary{{"location", "北京"}}), "北京"},
        {Value(Dictionary{{"location", "unknowlocal"}}), usercenter::kUnknownRegionText},
        {Value(Dictionary{{"location", Value::null()}}), usercenter::kUnknownRegionText},
        {Value(Dictionary{{"location", Dictionary{{"x", 1}}}}), usercenter::kUnknownRegionText},
        {Value(Dictionary{{"location", "<b>上海</b>"}}), "<b>上海</b>"},
        {Value(Dictionary{}), usercenter::kLocateFailedText},
        {Value(), usercenter::kLocateFailedText},
    };
    auto header = centre->userCenterHeaderView();
    for (const Case& c : cases) {
        // Started anew for each case, so that the check for its absence proves this answer stopped
        // it.
        header->startButtonAnimation();
        centre->protocolFinishWithResult(Dictionary{{"data", c.data}}, named(usercenter::kLocationProtocol));
        EXPECT_EQ(header->userLocationLabel()->text(), c.shown);
        EXPECT_FALSE(header->startLocateButton()->layer()->animationForKey(usercenter::kLocationAnimationKey));
        // The button follows the text, 10 points to its right.
        const auto label = header->userLocationLabel()->frame();
        EXPECT_DOUBLE_EQ(header->startLocateButton()->frame().x(), label.x() + label.width() + 10);
        // A long region name must not widen the label beyond 90 points, or it would push the
        // button along with it.
        EXPECT_LE(label.width(), 90);
    }
    // A failed request arrives through the other callback but ends in the same text as an answer
    // without data.
    centre->protocolErrorWithResult(Dictionary{{"NetworkResultType", 2}}, named(usercenter::kLocationProtocol));
    EXPECT_EQ(header->userLocationLabel()->text(), usercenter::kLocateFailedText);
}

TEST_F(UserCentreTest, AFailedLoadMoreAsksTheSamePageAgainAndAddsItOnce) {
    signInAs();
    subscribeTags(3);
    auto centre = open();
    ASSERT_EQ(centre->userCenterUIType(), UI::kFeed);
    // More than 60 videos guarantee a full second page, so the list can grow from 30 to exactly 60
    // below.
    ASSERT_GT(centre->dataSource()->totalNum(), 60);
    ASSERT_TRUE(centre->refreshTableFooterView());
    server_->requestLog().clear();

    auto fault = server::Fault::htmlPage(502);
    // Only one request fails, so the second try succeeds without the fault being cleared.
    fault.remaining = 1;
    server_->faults().setForType("get_subscribe_feed", fault);
    centre->loadMoreData();
    // The flag is up before any answer. It has to come down after a failure too, not just when a
    // page was added.
    EXPECT_TRUE(centre->moreReloading());
    settle();
    EXPECT_FALSE(centre->moreReloading());
    EXPECT_EQ(centre->dataSource()->videoList().size(), 30u);
    EXPECT_EQ(centre->userCenterUIType(), UI::kFeed) << "videos on screen stay";
    EXPECT_TRUE(centre->refreshTableFooterView()) << "more can still be loaded";

    centre->loadMoreData();
    settle();
    // Both requests ask from 30. The start follows the videos held, and the failed page added
    // none, so nothing between 30 and 59 is skipped.
    EXPECT_EQ(starts("get_subscribe_feed"), (std::vector<std::string>{"30", "30"}));
    const auto ids = feedIds();
    // The length and the number of distinct ids are both 60: the page was added in full and
    // repeated nothing from the first.
    EXPECT_EQ(ids.size(), 60u);
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), 60u) << "no video twice";

    // A second answer to the same page (a retry the first answer overtook) adds nothing.
    centre->protocolFinishWithResult(feedPage(30, 30, Value(centre->dataSource()->totalNum())),
                                     named(usercenter::kFeedProtocol, "30"));
    // With 60 videos held, a page that starts at 30 does not follow the list and is dropped.
    EXPECT_EQ(centre->dataSource()->videoList().size(), 60u);
}

TEST_F(UserCentreTest, FeedAnswersDecideTheListAndTheFooter) {
    signInAs();
    subscribeTags(1);
    auto centre = open();
    ASSERT_EQ(centre->userCenterUIType(), UI::kFeed);
    const auto feed = [&](int first, int count, Value num, const std::string& start) {
        // Answers go directly to the tab, so each check reads the state right after its page, and
        // the site's own videos play no part.
        centre->protocolFinishWithResult(feedPage(first, count, std::move(num)),
                                         named(usercenter::kFeedProtocol, start));
    };
    feed(0, 30, Value("45"), "0");
    EXPECT_EQ(centre->dataSource()->videoList().size(), 30u);
    EXPECT_TRUE(centre->refreshTableFooterView()) << "30 of 45";
    feed(30, 15, Value(45), "30");
    EXPECT_EQ(centre->dataSource()->videoList().size(), 45u);
    EXPECT_FALSE(centre->refreshTableFooterView()) << "all 45 loaded";
    // The answer sets the total to 0 but leaves the 45 videos, so the footer goes by the total
    // while the rows stay.
    feed(0, 0, Value("0"), "0");
    EXPECT_EQ(centre->dataSource()->videoList().size(), 45u) << "a total of 0 keeps the list";
    EXPECT_FALSE(centre->refreshTableFooterView());
    // Three videos come with this total that is no number. The list staying at 45 shows that they
    // are not taken as a new first page.
    feed(0, 3, Value(Array{}), "0");
    EXPECT_EQ(centre->dataSource()->totalNum(), 0);
    EXPECT_EQ(centre->dataSource()->videoList().size(), 45u) << "a total that is no number counts as 0";
    feed(0, 30, Value(45), "0");
    EXPECT_EQ(centre->dataSource()->videoList().size(), 30u) << "a first page replaces the list";
    // This page would follow a list of 60, but the refresh left 30.
    feed(60, 15, Value(75), "60");
    EXPECT_EQ(centre->dataSource()->videoList().size(), 30u) << "a page that does not follow is dropped";
    // Fewer videos are held than the total, so by the numbers alone a footer would be due. The
    // error state must keep it away even when it is asked for directly.
    centre->showUI(UI::kNetworkError);
    centre->addTableFooterView();
    EXPECT_FALSE(centre->refreshTableFooterView()) << "only the feed state pages";
}

TEST_F(UserCentreTest, FeedRowsHoldTwoVideosAndADeletedOneStillPlays) {
    signInAs();
    subscribeTags(1);
    auto centre = open();
    // Records just the index: it shows which video of the list a tapped picture stands for.
    struct Played : UserSubScriptionViewDataSourceDelegate {
        std::vector<std::size_t> indexes;
        void goToPlayVCWithVideo(const std::shared_ptr<Video>&, std::size_t index) override {
            indexes.push_back(index);
        }
    };
    auto played = std::make_shared<Played>();
    auto source = platform::make<UserSubScriptionViewDataSource>();
    source->setDelegate(played);
    for (int i = 0; i < 7; ++i) {
        auto video = Video::videoWithDictionary(Dictionary{
            {"flvid", std::to_string(i)}, {"title", "视频" + std::to_string(i)}, {"mimg", "http://127.0.0.1:1/p.jpg"}});
        source->videoList().push_back(video);
    }
    // Index 2 is the first half of row 1. With an id but no title the video shows the deleted
    // text, and it has to keep its place so that the indexes after it do not shift.
    source->videoList()[2] = Video::videoWithDictionary(Dictionary{{"flvid", "gone"}});
    auto& table = *centre->tableView();
    // Seven videos need four rows, since an odd one takes a row of its own. Row 3 then holds video
    // 6 in its first half and hides its second.
    EXPECT_EQ(source->numberOfRowsInSection(table, 0), 4u);
    auto last = std::dynamic_pointer_cast<UserSubCell>(source->cellForRowAtIndexPath(table, {0, 3}));
    ASSERT_TRUE(last);
    EXPECT_EQ(last->firstLabel()->text(), "视频6");
    EXPECT_TRUE(last->secondView()->isHidden());
    auto second = std::dynamic_pointer_cast<UserSubCell>(source->cellForRowAtIndexPath(table, {0, 1}));
    ASSERT_TRUE(second);
    EXPECT_FALSE(second->secondView()->isHidden());
    EXPECT_EQ(second->firstLabel()->text(), usercenter::kDeletedVideoText);
    EXPECT_EQ(second->secondLabel()->text(), "视频3");
    // Row 1 covers indexes 2 and 3, twice the row and one more. The deleted video in the first
    // half must still report its tap.
    second->firstPicButton()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    second->secondPicButton()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    EXPECT_EQ(played->indexes, (std::vector<std::size_t>{2, 3}));
}

TEST_F(UserCentreTest, CountersPinnedOverTheScrolledFeedDrawAsTheyDoUnderTheHeader) {
    signInAs();
    subscribeTags(1);
    auto centre = open();
    ASSERT_EQ(centre->userCenterUIType(), UI::kFeed);
    // A fixed page replaces the site's videos. Its total equals its length, so no further page is
    // offered, and without pictures to load nothing changes between the two snapshots.
    centre->protocolFinishWithResult(feedPage(0, 30, Value(30)), named(usercenter::kFeedProtocol, "0"));
    // Fixed two-digit numbers give the comparison some text to find differences in.
    centre->userCenterSectionView()->favButton()->numberLabel()->setText("38");
    centre->userCenterSectionView()->subscriptionButton()->numberLabel()->setText("18");
    platform::Renderer renderer{platform::Size{320, 568}, 2};
    const auto counters = centre->userCenterSectionView();
    // Returns the counters' rectangle with the picture, because they sit at a different height in
    // each snapshot.
    const auto shoot = [&](double offset) {
        centre->tableView()->setContentOffset({0, offset});
        renderer.render();
        return std::make_pair(renderer.snapshot(), counters->convertRectToView(counters->bounds(), nullptr));
    };
    const auto [inPlace, placeRect] = shoot(0);
    // At 230 points the header has scrolled far enough for the counters to reach the top of the
    // table and stay there.
    const auto [pinned, pinnedRect] = shoot(230);
    ASSERT_EQ(pinnedRect.minY(), centre->tableView()->convertRectToView(centre->tableView()->bounds(), nullptr).minY())
        << "pinned at the top of the table";
    // Makes sure that the counters really moved. The difference of the two heights is the shift by
    // which the pictures are compared.
    ASSERT_GT(placeRect.minY(), pinnedRect.minY());
    // The settings and featured-apps titles went up with the header: nothing lies on the digits.
    EXPECT_EQ(pixelsChanged(*inPlace, *pinned, pinnedRect, placeRect.minY() - pinnedRect.minY()), 0);
    // Two blank areas would also match pixel for pixel, so the area must hold enough that is not
    // white.
    EXPECT_GT(pixelsUnlike(*pinned, pinnedRect, platform::Color::whiteColor()), 1000) << "the counters are drawn";
}

TEST_F(UserCentreTest, AFeedPictureFromTheNetworkFadesInOverThePlaceholder) {
    // The picture must not be cached: the test needs the time between placeholder and picture, and
    // a fade that belongs to an arrival from the network.
    const std::string url = uncachedPictureUrl(1);
    ASSERT_FALSE(url.empty());
    auto cell = UserSubCell::load();
    ASSERT_TRUE(cell);
    cell->setFrame({0, 100, 320, UserSubCell::kHeight});
    window_->addSubview(cell);
    platform::Renderer renderer{platform::Size{320, 568}, 2};
    const auto picture = cell->firstPicImage();
    cell->setFirstImageWithURL(url);
    // Read right after the request, while the placeholder is still up. The wait below ends when
    // the view holds a different image.
    const auto placeholder = picture->image();
    ASSERT_TRUE(placeholder);
    // A tile that came into view while the feed moved: its picture arrives before any frame
    // showed the placeholder.
    ASSERT_TRUE(waitFor([&] { return picture->image() && picture->image() != placeholder; }));
    ASSERT_TRUE(picture->layer()->animationForKey("fade")) << "a picture from the network fades in";
    // Drawn before the clock moves on, so this frame shows the very start of the fade.
    renderer.render();
    const auto fading = renderer.snapshot();
    // Two seconds let the fade run out, so the next frame shows the picture alone.
    platform::RunLoop::main().advance(2);
    renderer.render();
    const auto shown = renderer.snapshot();
    const auto rect = picture->convertRectToView(picture->bounds(), nullptr);
    // A second cell that never gets a picture shows what the placeholder looks like by itself, as
    // the reference for both earlier frames.
    auto loading = UserSubCell::load();
    ASSERT_TRUE(loading);
    loading->setFirstImageWithURL("");  // refused at once: the placeholder stays
    loading->setFrame(cell->frame());
    window_->addSubview(loading);
    // Both cells share one frame; with the first removed, only the waiting one is in the snapshot.
    cell->removeFromSuperview();
    renderer.render();
    const auto waiting = renderer.snapshot();

    // At scale 2 a square point is four pixels. A picture of 100 by 75 points, say, gives 30000
    // pixels: the first frame may differ from the placeholder in fewer than 1500, and the last
    // must differ in more than 15000.
    const int area = int(rect.width() * rect.height() * 4);
    EXPECT_LT(pixelsChanged(*waiting, *fading, rect, 0, 0.05), area / 20) << "the placeholder, not white";
    EXPECT_GT(pixelsChanged(*waiting, *shown, rect, 0, 0.05), area / 2) << "then the picture";
}

TEST_F(UserCentreTest, NoSubscriptionCellStartsAtZeroUntilTheListIsLongerThanSix) {
    // Repeated because a list of 20 allows a range of starts and a single call shows only one of
    // them.
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(UnSubScriptionView::startFor(0), "0");
        EXPECT_EQ(UnSubScriptionView::startFor(6), "0");
        const auto start = std::stoll(UnSubScriptionView::startFor(20));
        EXPECT_GE(start, 0);
        // Twenty tags less the six shown leave 14 starts, 0 to 13, so six tags remain from each.
        // For 7 the same rule leaves only 0.
        EXPECT_LE(start, 13);
        EXPECT_EQ(UnSubScriptionView::startFor(7), "0");
    }
}

TEST_F(UserCentreTest, SubscribingFromTheNoSubscriptionCellReloadsIntoTheFeed) {
    signInAs();
    auto centre = open();
    ASSERT_EQ(centre->userCenterUIType(), UI::kNoSubscription);
    auto cell = centre->unsubscriptionView();
    ASSERT_EQ(cell->tagList().size(), 6u);
    // More tags exist than the six on screen, so the cell shows a part of the site's list.
    EXPECT_GT(cell->totalNumber(), 6);
    // Read before the tap, as the tab moves on to the feed afterwards. The second tag is used so
    // that a button wired to the first one would be noticed.
    const std::string id = cell->tagList()[1]["id"].stringValue();
    cell->tagViews()[1]->addButton()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    // One wait covers the whole chain: the subscription, the reload it causes and the feed's first
    // page.
    settle();
    EXPECT_EQ(subscribedOnServer(), std::vector<std::string>{id});
    EXPECT_TRUE(toasted(usercenter::kSubscribedToast));
    EXPECT_EQ(centre->userCenterUIType(), UI::kFeed);
    EXPECT_FALSE(centre->dataSource()->videoList().empty());
    EXPECT_EQ(centre->userCenterSectionView()->subscriptionButton()->numberLabel()->text(), "1");
}

TEST_F(UserCentreTest, RecommendedTagFailureShowsTheErrorCellOnlyWhenNoTagIsHeld) {
    signInAs();
    // Set before the tab opens, so its first request for tags already fails and the cell has none
    // to fall back on.
    server_->faults().setForType("get_recommend_tags", server::Fault::htmlPage(502));
    auto centre = open();
    EXPECT_EQ(centre->userCenterUIType(), UI::kNetworkError);
    // The error cell alone reports this failure. The toast belongs to the last part, where the
    // cell with its tags stays on screen.
    EXPECT_FALSE(toasted(noNetworkText()));

    server_->faults().clear();
    // The fault is gone, so the tap on the error row brings the six tags.
    centre->didSelectRowAtIndexPath(*centre->tableView(), {0, 0});
    settle();
    ASSERT_EQ(centre->userCenterUIType(), UI::kNoSubscription);
    ASSERT_EQ(centre->unsubscriptionView()->tagList().size(), 6u);

    // Tags held: a failed refresh keeps them and says why.
    server_->faults().setForType("get_recommend_tags", server::Fault::htmlPage(502));
    centre->refreshData();
    settle();
    EXPECT_EQ(centre->userCenterUIType(), UI::kNoSubscription);
    EXPECT_EQ(centre->unsubscriptionView()->tagList().size(), 6u);
    // Here the site's failure does show the no-network text, unlike a failed count, which does so
    // only without a network.
    EXPECT_TRUE(toasted(noNetworkText()));
    // A failed refresh must end the pull-down state as well.
    EXPECT_FALSE(centre->refreshReloading());
}

TEST_F(UserCentreTest, SignedInFromThePanelTheCentreReloadsWhenTheLoginScreenCloses) {
    struct Case {
        const char* name;
        // A pointer to the button's method lets signing in and registering run through the same
        // steps.
        void (UserCenterViewController::*button)();
    };
    for (const Case& c :
         {Case{"登录", &UserCenterViewController::loginIn}, Case{"注册", &UserCenterViewController::registerAction}}) {
        // The previous round ended signed in, so the account has to go before the tab opens again.
        StorageTools::removeValueForKey("user_hex");
        auto centre = open();
        ASSERT_EQ(centre->userCenterUIType(), UI::kSignedOut) << c.name;
        (centre.get()->*c.button)();
        // Takes the place of the login screen: the account is stored first, then the notice is
        // posted, and the tab finds both when it appears again.
        signInAs();
        platform::NotificationCenter::defaultCenter().post("LoginSuccess");
        // The tab container passes on only the did-appear of its tab when a screen it
        // presented goes away.
        centre->viewDidAppear(false);
        settle();
        EXPECT_NE(centre->userCenterUIType(), UI::kSignedOut) << c.name;
        // The name shows that the header was reloaded too, not just the content state.
        EXPECT_EQ(centre->userCenterHeaderView()->userNameLabel()->text(), "演示用户") << c.name;
        EXPECT_TRUE(centre->unloginView()->isHidden()) << c.name;
    }
}

TEST_F(UserCentreTest, EveryRegionAskSendsItsOwnRequest) {
    signInAs();
    auto centre = open();
    // An ask still waiting from the opening runs out here, before the log is cleared, so it cannot
    // add to the count below.
    platform::RunLoop::main().advance(UI::kLocationDelay);
    settle();
    server_->requestLog().clear();
    centre->startGetLocation();
    // Half the delay leaves the first ask waiting when the second is made. They fall due after 1
    // and 1.5 delays, and the clock then stands at 1.5, so both must have been sent: neither
    // replaces the other.
    platform::RunLoop::main().advance(UI::kLocationDelay / 2);
    centre->startGetLocation();  // a pull-down while the first ask waits
    platform::RunLoop::main().advance(UI::kLocationDelay);
    settle();
    EXPECT_EQ(requests("get_location"), 2u);
    EXPECT_FALSE(centre->userCenterHeaderView()->userLocationLabel()->text().empty());
}

TEST_F(UserCentreTest, AnswersAndTimersAfterTheTabWentAwayReachNobody) {
    signInAs();
    subscribeTags(1);
    auto centre = open();
    // Watches the tab without keeping it alive, to show that no timer or request holds it.
    std::weak_ptr<UserCenterViewController> gone = centre;
    // With the mark set, `getData` asks for the feed again; otherwise one of the three requests
    // awaited below would not come.
    UserCenterFreshManager::sharedInstance()->setSubTagIsChange(true);
    // The server holds what the tab asks before it goes, so that those requests are in its
    // log before the count below starts, however late a loaded machine would serve them.
    const std::size_t feedBefore = requests("get_subscribe_feed");
    const std::size_t videosBefore = requests("get_user_videos");
    // Held requests get no answer until the faults are cleared, so the tab can go while all of
    // them are open.
    for (const char* type : {"get_subscribe_feed", "get_user_videos"})
        server_->faults().setForType(type, server::Fault::hold());
    // This asks for the feed and the counters' videos, and the next call for one more page. The
    // region ask waits for its delay first, so it is not among the three held.
    centre->getData();
    centre->loadMoreData();
    centre->startGetLocation();
    // The feed refreshed and a page more, and the counters' own videos.
    ASSERT_TRUE(waitFor([&] { return server_->faults().heldCount() == 3; }));
    // The window, this test and the fixture each hold the tab. Once all three let go it must be
    // gone at once, in spite of the open requests and running timers.
    window_->setRootViewController(nullptr);
    centre.reset();
    centre_.reset();
    EXPECT_TRUE(gone.expired());
    // Releases the held requests, whose answers now arrive with no tab to take them. The two feed
    // pages and one videos request are awaited, so they cannot slip into the log after it is
    // cleared.
    server_->faults().clear();
    ASSERT_TRUE(waitFor([&] {
        return requests("get_subscribe_feed") == feedBefore + 2 && requests("get_user_videos") == videosBefore + 1;
    }));
    settle();
    server_->requestLog().clear();
    // Long enough for the region ask left waiting, for two ticks and for the recheck after them.
    // Anything still scheduled by the tab would show up as a request.
    platform::RunLoop::main().advance(UI::kLocationDelay + 2 * UI::kTimerInterval + UI::kVideoRecheckDelay);
    settle();
    EXPECT_EQ(requests("get_location"), 0u);
    EXPECT_EQ(requests("get_user_videos"), 0u);
}

}  // namespace
}  // namespace tavo::testing
