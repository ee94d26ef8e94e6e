// The home tab in the launched client: the bar's slide by drag and button, the cover, the
// channel switch, the newer channel list, the tab button and the feed's ways out.

#include <gtest/gtest.h>

#include "HomeFeedFixtures.h"
#include "HomeTabWorld.h"
#include "app/home/ChannelItemView.h"
#include "app/home/ChannelListManager.h"
#include "app/home/ChannelView.h"
#include "app/home/ChannelsVideosViewController.h"
#include "app/home/HomeKeys.h"
#include "app/home/SectionHearderView.h"
#include "app/kit/CustomNavigationBar.h"
#include "app/playback/VideoDetailViewController.h"
#include "app/player/PlayListManager.h"
#include "app/services/StorageTools.h"
#include "app/services/Video.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "server/Fault.h"

namespace tavo {
namespace {

using platform::Point;
using platform::TouchPhase;
using platform::Window;
using testing::HomeTabTest;
namespace feeds = testing::feeds;

// The home tab's button on the tab bar, under the overlay the home tab lays on it.
constexpr Point kHomeTabButton{25, 546};

// Moves one finger over the bar a frame at a time and keeps what was seen after the steps, so a
// test can check the way as well as the end. Within a drag touchableDuringDrag can only fall from
// true to false, so a test that reads it after several drags has to set it back before each.
class HomeTabDragTest : public HomeTabTest {
protected:
    // One finger on the bar, moved in steps of a frame; the bar's y after every step.
    std::vector<double> drag(Point from, double dy, int steps, int restingFrames = 0) {
        std::vector<double> seen;
        Window::sendScreenTouch(1, TouchPhase::Began, from);
        Point at = from;
        for (int i = 0; i < steps; ++i) {
            at.y += dy / steps;
            // Time passes before each move, which gives the finger a speed: 100 points in 12 steps
            // is about 8.3 points a frame, or 500 a second.
            driver_->advance(1.0 / 60);
            Window::sendScreenTouch(1, TouchPhase::Moved, at);
            seen.push_back(barY());
            touchableDuringDrag = touchableDuringDrag && windowTouchable();
        }
        // The finger stays in place while the clock runs on, so it has no speed left when it
        // lifts. These frames are not added to the returned positions.
        for (int i = 0; i < restingFrames; ++i) {
            driver_->advance(1.0 / 60);
            Window::sendScreenTouch(1, TouchPhase::Moved, at);
        }
        Window::sendScreenTouch(1, TouchPhase::Ended, at);
        return seen;
    }
    bool windowTouchable() const {
        auto window = Window::keyWindow();
        // The flag read is that of the window's first subview, not of the window itself, so the
        // window must have at least one subview.
        return window->subviews().front()->isUserInteractionEnabled();
    }
    bool touchableDuringDrag = true;
};

TEST_F(HomeTabDragTest, TheBarsDragClampsAndSettlesAtAnEnd) {
    struct Case {
        const char* what;
        bool startOpen;
        double dy;
        double endY;
        bool slides;  // an animation and a "naviGesture" event
    } cases[] = {
        {"a short pull down opens fully", false, 100, kOpen, true},
        {"a short push up closes fully", true, -60, kClosed, true},
        {"pushed up while closed: already at rest", false, -80, kClosed, false},
        {"pulled far down while open: already at rest", true, 400, kOpen, false},
    };
    ASSERT_TRUE(launchToHome());
    for (const auto& c : cases) {
        // The cases share one launch and start where the one before ended, so the button is
        // pressed only when that is the wrong end. Here only the fourth case needs it: the third
        // leaves the bar closed and the fourth wants it open.
        if (c.startOpen != home->isNavigatorOpen()) {
            tapNavigatorButton();
            settle();
        }
        // Events of earlier cases are still in the count, so the check below compares with this
        // number instead of zero.
        std::size_t gestures = eventCount(home::kNaviGestureEvent);
        // Half of the bar's 44 points puts the finger on its middle, wherever the bar stands.
        double from = barY() + 22;
        touchableDuringDrag = true;
        auto seen = drag({200, from}, c.dy, 12);
        for (double y : seen) {
            EXPECT_GE(y, kClosed) << c.what;
            EXPECT_LE(y, kOpen) << c.what;
        }
        // Touches must have been off at some step of the drag and be on again as soon as the
        // finger lifts, before any slide has run out.
        EXPECT_FALSE(touchableDuringDrag) << c.what;
        EXPECT_TRUE(windowTouchable()) << c.what;
        EXPECT_EQ(barY(), c.endY) << c.what;
        // A drag that leaves the bar at an end has nothing left to slide, so it must not count as
        // a gesture. Pushing up by 80 from the closed position is such a case: the clamp holds the
        // bar still at every step.
        EXPECT_EQ(eventCount(home::kNaviGestureEvent), gestures + (c.slides ? 1 : 0)) << c.what;
        // The cover and the status bar's background are compared after the slide, while the bar's
        // y above was already final before it.
        settle();
        EXPECT_EQ(coverShown(), c.endY == kOpen) << c.what;
        EXPECT_EQ(home->statusBarBG()->isHidden(), c.endY == kClosed) << c.what;
        // The content follows the bar.
        EXPECT_EQ(home->containerView()->frame().y(), c.endY + 44) << c.what;
        // The height shrinks by as much as the top moves down, so the content's lower edge stays
        // at the bottom of the home view in both positions.
        EXPECT_EQ(home->containerView()->frame().height(), home->view()->bounds().height() - c.endY - 44) << c.what;
    }
}

TEST_F(HomeTabDragTest, AReleaseAtRestOpensOrClosesByTheLastDirection) {
    ASSERT_TRUE(launchToHome());
    // The pull takes 10 frames and is followed by 20 without movement. With no speed to go by, the
    // last direction, down, decides.
    drag({200, 42}, 120, 10, 20);  // held still before lifting: no speed, so it opens
    EXPECT_EQ(barY(), kOpen);
    settle();
    drag({200, kOpen + 22}, -100, 10);  // still moving up when lifted
    EXPECT_EQ(barY(), kClosed);
}

TEST_F(HomeTabTest, TheNavigatorButtonSlidesTheBarAndTheCoverClosesIt) {
    ASSERT_TRUE(launchToHome());
    EXPECT_EQ(barY(), kClosed);
    EXPECT_TRUE(home->statusBarBG()->isHidden());
    tapNavigatorButton();
    EXPECT_EQ(barY(), kOpen);  // the model moves at once, the slide shows over 0.4 s
    EXPECT_FALSE(home->statusBarBG()->isHidden());
    // The cover comes only once the slide has ended, so it is looked for both before and after
    // settle().
    EXPECT_FALSE(coverShown());
    settle();
    EXPECT_TRUE(coverShown());
    EXPECT_EQ(eventCount(home::kNaviButtonEvent), 1u);
    // The title takes no touches while the navigator is open.
    EXPECT_FALSE(home->navBar()->titleView()->isUserInteractionEnabled());

    driver_->tap({160, 500});  // on the cover
    // Closing works like opening: the bar's y is final at once, and the cover is gone after the
    // slide.
    EXPECT_EQ(barY(), kClosed);
    settle();
    EXPECT_FALSE(coverShown());
    EXPECT_TRUE(home->statusBarBG()->isHidden());
    EXPECT_TRUE(home->navBar()->titleView()->isUserInteractionEnabled());
}

TEST_F(HomeTabTest, ChoosingAChannelSlidesItsListInFromTheRight) {
    ASSERT_TRUE(launchToHome());
    tapNavigatorButton();
    settle();
    ASSERT_TRUE(driver_->tapText("搞笑"));
    auto list = home->channelsVideosVC();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->channel()->cid(), std::string("4"));
    EXPECT_EQ(home->selectedVC(), list);
    EXPECT_EQ(home->selectedChannelCid(), std::string("4"));
    // The feed is told that it is hidden and its view leaves the view tree, but the home screen
    // keeps the controller for the way back.
    EXPECT_FALSE(home->recommendVC()->viewIsShow());
    EXPECT_FALSE(home->recommendVC()->view()->superview());
    EXPECT_EQ(barY(), kClosed);  // choosing closes the navigator
    driver_->advance(HomeViewController::kSwitchDuration / 2);
    // The presentation layer gives the place shown at this moment. Half way through the switch it
    // must lie strictly between 0 and the window's width of 320, so a missing animation fails, and
    // so does one that comes from the left.
    double x = list->view()->layer()->presentation().frame().x();
    EXPECT_GT(x, 0);
    EXPECT_LT(x, 320);
    settle();
    EXPECT_EQ(list->view()->layer()->presentation().frame().x(), 0);
    auto title = std::dynamic_pointer_cast<platform::Button>(home->navBar()->titleView());
    ASSERT_TRUE(title);
    EXPECT_EQ(title->displayedText(), "搞笑");
    EXPECT_EQ(eventCount(home::kChannelIconEvent, "4"), 1u);
    // The expected index is looked up by cid, since a channel's place depends on the list in use.
    EXPECT_EQ(home->channelView()->seletedIndex(), home->channelViewSeletedIndexWith(std::string("4")));
}

TEST_F(HomeTabTest, ChoosingThePopularChannelCountsAsAPopularClick) {
    ASSERT_TRUE(launchToHome());
    // The popular channel is not built in: it came with the server's list.
    std::uint32_t popular = home->channelViewSeletedIndexWith(std::string(home::kPopularChannelId));
    // Stops the test when the channel is not in the list, as kNoSelection must not be passed on as
    // an index.
    ASSERT_NE(popular, HomeViewController::kNoSelection);
    tapNavigatorButton();
    settle();
    // Calling the grid's delegate method directly spares the test from having to bring the entry
    // into sight first.
    home->selectedAtIndex(*home->channelView(), popular);
    // One choice is counted twice, as a popular click and as an ordinary icon click under the
    // channel's cid.
    EXPECT_EQ(eventCount(home::kPopularChannelEvent), 1u);
    EXPECT_EQ(eventCount(home::kChannelIconEvent, "57"), 1u);
    EXPECT_EQ(home->selectedChannelCid(), std::string("57"));
    EXPECT_EQ(barY(), kClosed);
}

TEST_F(HomeTabTest, ChoosingTheShownEntryOnlyClosesTheNavigator) {
    ASSERT_TRUE(launchToHome());
    auto feedView = home->recommendVC()->view();
    // Whatever the launch has sent is counted here, so the comparison at the end sees only a
    // request caused by the choice itself.
    std::size_t sent = requestsOf("get_recommend_videos");
    tapNavigatorButton();
    settle();
    ASSERT_TRUE(driver_->tapText("首页"));
    settle();
    EXPECT_EQ(barY(), kClosed);
    EXPECT_EQ(home->selectedVC(), home->recommendVC());
    EXPECT_EQ(home->recommendVC()->view(), feedView);
    EXPECT_FALSE(home->recommendVC()->refreshReloading());
    EXPECT_EQ(requestsOf("get_recommend_videos"), sent);
    EXPECT_TRUE(home->navBar()->titleView());
}

// A newer channel list arrives: a new channel "77" before all the built-in ones, and
// "搞笑" (cid 4) with tiles in the other orientation.
void storeNewerChannelList() {
    // Putting "77" first moves the built-in channels one place on from their default order, so an
    // index kept from another list can point at the wrong channel. Only a lookup by cid still
    // finds the right one.
    platform::Array channels{
        platform::Dictionary{{"cid", "77"}, {"cname", "新频道"}, {"ctype", "1"}, {"is_img_portrait", "1"}}};
    for (const auto& channel : ChannelListManager::defaultChannelList()) {
        // The changed flag on cid 4 lets a test tell which list a channel object was filled from.
        std::string portrait = channel->hasId("4") ? "2" : channel->isImgPortrait().value_or("");
        channels.push_back(platform::Dictionary{{"cid", channel->cid().value_or("")},
                                                {"cname", channel->cname().value_or("")},
                                                {"ctype", ""},
                                                {"is_img_portrait", portrait}});
    }
    platform::Dictionary stored{{"error", platform::Dictionary{{"code", "0"}, {"msg", ""}}}, {"version_code", "99"}};
    stored.set("data", std::move(channels));
    // The list is saved before the notification goes out. The notification carries no object, so a
    // listener has to fetch the list itself and would find the old one if the order were turned
    // round.
    StorageTools::saveValueWithKey(home::kChannelListKey, std::move(stored));
    platform::NotificationCenter::defaultCenter().post(home::kChannelListUpdatedNotification);
}

TEST_F(HomeTabTest, ANewerChannelListWaitsForTheNextOpeningAndKeepsTheChosenChannel) {
    ASSERT_TRUE(launchToHome());
    tapNavigatorButton();
    settle();
    ASSERT_TRUE(driver_->tapText("搞笑"));
    settle();
    tapNavigatorButton();
    settle();
    auto grid = home->channelView();

    storeNewerChannelList();
    // While the navigator is open, an update only raises needUpdateChannelView. The grid on show
    // stays, and closing does not replace it either: the flag is kept until the next opening,
    // which builds the new grid and clears it.
    EXPECT_TRUE(grid->superview());
    EXPECT_TRUE(home->needUpdateChannelView());
    EXPECT_FALSE(driver_->findText("新频道"));

    tapNavigatorButton();  // closes
    settle();
    EXPECT_TRUE(grid->superview());
    EXPECT_TRUE(home->needUpdateChannelView());
    tapNavigatorButton();  // opens again: the new grid
    settle();
    EXPECT_NE(home->channelView(), grid);
    EXPECT_FALSE(home->needUpdateChannelView());
    EXPECT_FALSE(grid->superview());
    EXPECT_TRUE(driver_->findText("新频道"));
    // Index 0 belongs to the home entry, so the first channel of the stored list stands at 1.
    ASSERT_EQ(home->channelList().at(1)->cid(), std::string("77"));
    // The choice is carried over by cid and not by index, so it still means the same channel in
    // the new order.
    EXPECT_EQ(home->channelView()->seletedIndex(), home->channelViewSeletedIndexWith(std::string("4")));
    EXPECT_EQ(home->channelList().at(home->channelView()->seletedIndex())->cname(), std::string("搞笑"));
}

TEST_F(HomeTabTest, AMoreTapAfterANewerListCameWhileTheNavigatorWasOpenChoosesThatChannel) {
    feeds::store(feeds::answer({}),
                 feeds::answer({feeds::section("4", "搞笑", {feeds::video("900003", "好笑的视频")})}));
    // With the request failing, the stored answer stays on screen, so section 0 is known to be the
    // one with cid 4.
    server_->faults().setForType("get_recommend_videos", server::Fault::errorWithCode(7));
    ASSERT_TRUE(launchToHome());
    tapNavigatorButton();
    settle();
    storeNewerChannelList();
    tapNavigatorButton();  // closes; the newer grid waits
    settle();
    // This is the state the test is about: the newer list is stored, but the grid has not been
    // replaced yet.
    ASSERT_TRUE(home->needUpdateChannelView());

    // The section's "更多" picture lies at the header's right end.
    auto table = home->recommendVC()->tableView();
    platform::Rect header = table->rectForHeaderInSection(0);
    // The header's place is known in the table's coordinates, while the tap needs a point on the
    // screen, hence the conversion with a null target.
    driver_->tap(table->convertPointToView({header.maxX() - 30, header.midY()}, nullptr));
    ASSERT_TRUE(home->channelsVideosVC());
    EXPECT_EQ(home->channelsVideosVC()->channel()->cid(), std::string("4"));
    const std::uint32_t index = home->channelView()->seletedIndex();
    // The selected index and the channel list must come from the same version of the list. An
    // index of one used in the other could name a neighbour or lie past the end, so the range is
    // checked before at() is called.
    ASSERT_LT(index, home->channelList().size());
    EXPECT_EQ(home->channelList().at(index)->cname(), std::string("搞笑"));
    // The newer list gives cid 4 the flag "2", so this shows that the channel was looked up there
    // and not in the list the old grid was made from.
    EXPECT_EQ(home->channelsVideosVC()->channel()->isImgPortrait(), std::string("2"));
}

TEST_F(HomeTabTest, TheMovieChannelsFirstVisitShowsItsFirstRowRightUnderTheSwitch) {
    ASSERT_TRUE(launchToHome());
    tapNavigatorButton();
    settle();
    ASSERT_TRUE(driver_->tapText("电影"));
    settle();
    auto screen = home->channelsVideosVC();
    ASSERT_TRUE(screen);
    // The end of loading alone would also hold for an empty table, and the rectangle asked for
    // below needs row 0 to exist.
    ASSERT_TRUE(
        waitFor([&] { return !screen->refreshReloading() && screen->tableView()->numberOfRowsInSection(0) > 0; }));
    settle();
    auto strip = screen->selectionForMovieView();
    ASSERT_TRUE(strip);
    auto table = screen->tableView();
    // The strip and the row are measured in different views, so both edges are converted to a
    // common system before they are compared.
    const double switchBottom = strip->convertPointToView({0, strip->bounds().height()}, nullptr).y;
    const platform::Rect firstRow = table->rectForRowAtIndexPath({0, 0});
    const double rowTop = table->convertPointToView({0, firstRow.minY()}, nullptr).y;
    // Equality leaves room for rounding only: a gap, an overlap or a leftover scroll offset would
    // fail.
    EXPECT_DOUBLE_EQ(rowTop, switchBottom);
}

TEST_F(HomeTabTest, AnUpdateWhileClosedRebuildsTheGridAtOnce) {
    ASSERT_TRUE(launchToHome());
    // Keeping the old grid alive also keeps its address in use, so the new one cannot compare
    // equal by chance.
    auto grid = home->channelView();
    // Nothing new has been stored, so the notification alone is enough to have the grid rebuilt.
    platform::NotificationCenter::defaultCenter().post(home::kChannelListUpdatedNotification);
    EXPECT_NE(home->channelView(), grid);
    EXPECT_FALSE(home->needUpdateChannelView());
    EXPECT_EQ(home->channelView()->seletedIndex(), 0u);  // the home entry stays chosen
}

TEST_F(HomeTabTest, TheHomeTabButtonReturnsFromAChannelToTheFeedAndRefreshesIt) {
    ASSERT_TRUE(launchToHome());
    tapNavigatorButton();
    settle();
    ASSERT_TRUE(driver_->tapText("搞笑"));
    settle();
    // Taken after the channel was chosen, so the two presses below must bring the count to exactly
    // one and two more.
    std::size_t sent = requestsOf("get_recommend_videos");

    driver_->tap(kHomeTabButton);
    EXPECT_EQ(home->selectedVC(), home->recommendVC());
    // The channel's list screen is given up, not just hidden; choosing the channel again has to
    // make a new one.
    EXPECT_FALSE(home->channelsVideosVC());
    EXPECT_EQ(home->channelView()->seletedIndex(), 0u);
    EXPECT_TRUE(home->recommendVC()->viewIsShow());
    driver_->advance(HomeViewController::kSwitchDuration / 2);
    // The feed, too, comes in from the right: half way through, its shown x is still above 0.
    double x = home->recommendVC()->view()->layer()->presentation().frame().x();
    EXPECT_GT(x, 0);
    EXPECT_LT(x, 320);
    // The answer may already be in by now: the tap let the run loop turn.
    auto refreshed = [&](std::size_t count) {
        // The count must match exactly, so a press that sends two requests makes the wait fail.
        // Waiting for the end of the refresh keeps the next press from falling into one that is
        // still running.
        return requestsOf("get_recommend_videos") == count && !home->recommendVC()->refreshReloading();
    };
    EXPECT_TRUE(waitFor([&] { return refreshed(sent + 1); }));

    // Pressed again on the feed: it only refreshes.
    settle();
    driver_->tap(kHomeTabButton);
    EXPECT_EQ(home->selectedVC(), home->recommendVC());
    EXPECT_TRUE(waitFor([&] { return refreshed(sent + 2); }));
}

TEST_F(HomeTabTest, LeavingTheHomeTabHidesTheFeedAndComingBackShowsIt) {
    ASSERT_TRUE(launchToHome());
    EXPECT_TRUE(home->recommendVC()->viewIsShow());
    mainScreen()->setSelectedIndex(MainViewController::kTopicTab);
    EXPECT_FALSE(home->recommendVC()->viewIsShow());
    // The overlay lies on the tab bar only while the home tab is selected, so it must go and come
    // back with the tab.
    EXPECT_FALSE(mainScreen()->tabBar()->viewWithTag(MainViewController::kTabBarOverViewTag));
    mainScreen()->setSelectedIndex(MainViewController::kHomeTab);
    EXPECT_TRUE(home->recommendVC()->viewIsShow());
    EXPECT_TRUE(mainScreen()->tabBar()->viewWithTag(MainViewController::kTabBarOverViewTag));
}

TEST_F(HomeTabTest, TheInterestsHeaderOpensTheUserCentreTab) {
    feeds::store(feeds::answer({}),
                 feeds::answer({feeds::section("0", "我的兴趣点", {feeds::video("900002", "感兴趣的视频")}),
                                feeds::section("4", "搞笑", {feeds::video("900003", "好笑的视频")})}));
    // The server has nothing newer, so the stored sections stay.
    server_->faults().setForType("get_recommend_videos", server::Fault::errorWithCode(7));
    ASSERT_TRUE(launchToHome());
    auto feed = home->recommendVC();
    // The header is asked for in the way the table asks its delegate, and its button is pressed
    // directly, so no screen position has to be worked out.
    auto header = std::dynamic_pointer_cast<SectionHearderView>(feed->viewForHeaderInSection(*feed->tableView(), 0));
    ASSERT_TRUE(header);
    header->bgBtn()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    EXPECT_EQ(mainScreen()->selectedIndex(), 3u);
    // The interests section is counted under its name, whereas the ordinary section below is
    // counted under its cid, "4".
    EXPECT_EQ(eventCount(home::kChannelMoreEvent, "我的兴趣点"), 1u);
    EXPECT_EQ(home->selectedVC(), feed);  // no channel list

    // The first header led to another tab, so the home tab is selected again before the second
    // header is tried.
    mainScreen()->setSelectedIndex(MainViewController::kHomeTab);
    header = std::dynamic_pointer_cast<SectionHearderView>(feed->viewForHeaderInSection(*feed->tableView(), 1));
    header->bgBtn()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    ASSERT_TRUE(home->channelsVideosVC());
    EXPECT_EQ(home->channelsVideosVC()->channel()->cid(), std::string("4"));
    // The picture style comes from the navigator's entry of the channel.
    EXPECT_EQ(home->channelsVideosVC()->channel()->isImgPortrait(),
              home->channelList().at(home->channelViewSeletedIndexWith(std::string("4")))->isImgPortrait());
    EXPECT_EQ(eventCount(home::kChannelMoreEvent, "4"), 1u);
    EXPECT_EQ(barY(), kClosed);
}

TEST_F(HomeTabTest, ATileOpensTheVideoPageWithThePlayListSetUp) {
    ASSERT_TRUE(launchToHome());
    // The tile's picture takes the tap; its title lies below it.
    auto title = driver_->findText("Tavo样片二");
    ASSERT_TRUE(title);
    auto tile = title->superview();
    driver_->tap(tile->convertPointToView({tile->bounds().width() / 2, 40}, nullptr));
    settle();
    auto navigation = delegate_->rootNavigationController();
    EXPECT_TRUE(std::dynamic_pointer_cast<VideoDetailViewController>(navigation->topViewController()));
    auto start = PlayListManager::sharedInstance()->startVideo();
    ASSERT_TRUE(start);
    // The play list holds the video's full title, of which the text looked up on the tile is just
    // the beginning.
    EXPECT_EQ(start->title(), std::string("Tavo样片二 城市的早晨"));
}

TEST_F(HomeTabTest, TheCloudAndSearchButtonsOpenTheirScreens) {
    ASSERT_TRUE(launchToHome());
    auto navigation = delegate_->rootNavigationController();
    home->otherBtnButtonAction();
    settle();
    // Comparing the class name spares the test from including the headers of the two screens.
    EXPECT_EQ(navigation->topViewController()->className(), "CloudVideoViewController");
    EXPECT_EQ(eventCount(home::kCloudPlayEvent), 1u);
    // Popping without animation brings the home screen back at once, so the second button starts
    // from the same place as the first.
    navigation->popViewController(false);
    home->rightButtonAction();
    settle();
    EXPECT_EQ(navigation->topViewController()->className(), "VQSearchViewController");
}

TEST_F(HomeTabTest, AChannelNotInTheNavigatorIsStillShownWithoutASelection) {
    ASSERT_TRUE(launchToHome());
    auto channel = platform::make<Channel>();
    channel->setCid(std::string("999"));
    channel->setCname(std::string("外来频道"));
    channel->setIsImgPortrait(std::string("2"));
    // The channel travels as the notification's object. Its cid is in no list, so the lookup in
    // the navigator must miss without keeping the list screen from opening.
    platform::NotificationCenter::defaultCenter().post(home::kSelectChannelNotification, channel);
    ASSERT_TRUE(home->channelsVideosVC());
    // After such a miss the selected index is kNoSelection, so code that reads it must check it
    // before using it as an index into channelList().
    EXPECT_EQ(home->channelView()->seletedIndex(), HomeViewController::kNoSelection);
    // Its own picture flag is not used: two tiles a row.
    EXPECT_FALSE(home->channelsVideosVC()->channel()->isImgPortrait());
}

TEST_F(HomeTabTest, AHundredThousandChannelsMakeOnlyTheIconsNearWhatTheNavigatorShows) {
    server_->faults().setForType("get_channels", server::Fault::manyItems(100'000));
    ASSERT_TRUE(launchToHome());
    auto grid = home->channelView();
    ASSERT_EQ(grid->channelCount(), 100'001u);  // the home entry first
    auto icons = grid->scrollView();
    // Four to a row, 100,001 entries fill 25,000 rows and leave one over for a last row of its
    // own.
    constexpr double kRows = 25'001;
    EXPECT_EQ(icons->contentSize().height, kRows * ChannelView::kRowStep + ChannelView::kFirstY);
    // The grid shows four rows; with its height above and below, about twelve rows of icons.
    constexpr std::size_t kNearby = ChannelView::kColumns * 14;
    // Counts icons only, as the scroll view may have other subviews. The limit of 14 rows, or 56
    // icons, leaves two rows to spare over the expected twelve.
    const auto iconCount = [&] {
        return static_cast<std::size_t>(
            std::count_if(icons->subviews().begin(), icons->subviews().end(),
                          [](const auto& view) { return platform::objectCast<ChannelItemView>(view) != nullptr; }));
    };
    EXPECT_LE(iconCount(), kNearby);
    tapNavigatorButton();
    settle();
    EXPECT_TRUE(driver_->findText("搞笑"));

    // At the end: the last channel at its place, the first ones gone.
    icons->setContentOffset({0, icons->contentSize().height - icons->bounds().height()});
    // An icon's tag is its index plus one, so the last entry, index 100,000, has tag 100,001. As
    // 100,000 divides evenly by four, it stands in the first column of row 25,000, counted from 0.
    auto last = icons->viewWithTag(100'001);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->frame(),
              (platform::Rect{ChannelView::kFirstX, ChannelView::kFirstY + ChannelView::kRowStep * 25'000,
                              ChannelView::kItemWidth, ChannelView::kItemHeight}));
    EXPECT_FALSE(icons->viewWithTag(1));
    EXPECT_LE(iconCount(), kNearby);

    // A choice made there is still shown when its icon is made again.
    grid->setSeletedIndex(100'000);
    // Going to the top and back makes the grid drop the last icon and build it again. The mark
    // must therefore come from the index kept by the grid, since the state of the old icon is
    // lost.
    icons->setContentOffset({0, 0});
    icons->setContentOffset({0, icons->contentSize().height - icons->bounds().height()});
    auto chosen = platform::objectCast<ChannelItemView>(icons->viewWithTag(100'001));
    ASSERT_TRUE(chosen);
    EXPECT_TRUE(chosen->isSeleted());
}

// "4" and "04" differ as texts but agree as the number 4, and a missing id agrees with "0". A text
// that is no number does not count as 0: "Tavo" matches neither "0" nor a missing id, only the
// same text.
TEST(HomeChannelIdTest, IdsNameOneChannelWhenTheirTextsOrNumbersAgree) {
    struct Case {
        std::optional<std::string> a, b;
        bool same;
    } cases[] = {
        {"4", "4", true},
        {"4", "04", true},
        {"-1", "-1", true},
        {std::nullopt, "0", true},
        {"Tavo", "Tavo", true},
        {"Tavo", "0", false},
        {"Tavo", std::nullopt, false},
        {"4", "57", false},
        {"-1", "1", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Channel::isSameId(c.a, c.b), c.same) << c.a.value_or("∅") << " " << c.b.value_or("∅");
        // The comparison must give the same answer with its arguments swapped, so callers may pass
        // the two ids in either order.
        EXPECT_EQ(Channel::isSameId(c.b, c.a), c.same);
    }
}

}  // namespace
}  // namespace tavo
