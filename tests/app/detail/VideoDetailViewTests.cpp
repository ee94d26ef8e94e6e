/*
 * Exercises the detail area: a tab strip, a side-scrolling view holding three pages, and the
 * points that show while the strip is slid away. The area fixture puts one area into a window and
 * records its refresh and rotation events as words in a list. Tests drive the area through its own
 * calls, let the run loop settle, then read frames, titles and flags. Tests on the other fixture
 * build pages without an area, to check what a page does alone and how pages share the single play
 * list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/detail/VideoCommentView.h"
#include "app/detail/VideoDetailView.h"
#include "app/detail/VideoInformationView.h"
#include "app/detail/VideoRelatedView.h"
#include "app/player/PlayListManager.h"
#include "platform/foundation/NotificationCenter.h"
#include "tests/platform/ui/UiTestWorld.h"

namespace tavo {
namespace {

using platform::Point;
using platform::Value;

class DetailAreaTest : public platform::testing::UiTestWorld {
protected:
    void SetUp() override {
        UiTestWorld::SetUp();
        area_ = VideoDetailView::sharedVideoDetailView();
        window->addSubview(area_);
        area_->layoutSubviewsWithFrame({0, 200, 320, 324});
        area_->addTarget(
            this, [this](const Value&) { calls_.push_back("refresh"); }, VideoDetailView::kRefresh);
        // The flag arrives as a Value: true is recorded as "free", false as "lock", so the order
        // of reports can be compared as one list.
        area_->addTarget(
            this, [this](const Value& flag) { calls_.push_back(flag.boolValue() ? "free" : "lock"); },
            VideoDetailView::kRotationLock);
    }
    void TearDown() override {
        area_.reset();
        UiTestWorld::TearDown();
    }
    // Moves the main run loop on by 2 so that position and alpha changes have reached their end
    // values. Frames read before this may still be on their way.
    void settle() { platform::RunLoop::main().advance(2); }

    std::shared_ptr<VideoDetailView> area_;
    std::vector<std::string> calls_;
};

class DetailPageBase : public platform::testing::UiTestWorld {};

// The title stops at 99+ but the stored number does not: from 150 one post gives 151, though both
// titles read 99+. A post at 99 is the step that switches the title. Negative counts are shown as
// they are.
TEST_F(DetailAreaTest, CommentTitleCountsUpToNinetyNine) {
    struct Case {
        int count;
        const char* title;
        int afterPost;
        const char* titleAfterPost;
    } cases[] = {
        {0, "评论(0)", 1, "评论(1)"},         {99, "评论(99)", 100, "评论(99+)"}, {100, "评论(99+)", 101, "评论(99+)"},
        {150, "评论(99+)", 151, "评论(99+)"}, {-3, "评论(-3)", -2, "评论(-2)"},
    };
    for (const auto& c : cases) {
        area_->setCommentTitleWithNumber(c.count);
        EXPECT_EQ(area_->commentBtn()->titleForState(0), c.title) << c.count;
        area_->updateCommentCountWithAddCommentAction();
        EXPECT_EQ(area_->commentBtn()->titleForState(0), c.titleAfterPost) << c.count;
        EXPECT_EQ(area_->lastCommentNumber(), c.afterPost);
    }
}

// The page is the offset divided by the width of 320, rounded down, so 319 is still the first page
// and 959 still the third. Offsets outside the three pages, such as -1 or 960, give the middle
// page 1002.
TEST_F(DetailAreaTest, CurrentPageFollowsTheContentOffset) {
    struct Case {
        double x;
        int page;
    } cases[] = {{0, 1001}, {319, 1001}, {320, 1002}, {640, 1003}, {959, 1003}, {960, 1002}, {-1, 1002}};
    for (const auto& c : cases) {
        area_->contentScrollView()->setContentOffset({c.x, 0});
        EXPECT_EQ(area_->getCurrentPageControlTag(), c.page) << c.x;
    }
}

// The strip takes 40 of the area's 324 points and leaves 284 for the content. Each tab is a third
// of 320, which is no whole number, hence the tolerance.
TEST_F(DetailAreaTest, PagesSitSideBySideWithTheirTags) {
    EXPECT_EQ(area_->videoRelatedView()->frame().x(), 0);
    EXPECT_EQ(area_->videoInformationView()->frame().x(), 320);
    EXPECT_EQ(area_->videoCommentView()->frame().x(), 640);
    EXPECT_EQ(area_->videoInformationView()->tag(), 1002);
    EXPECT_EQ(area_->contentScrollView()->frame(), (platform::Rect{0, 40, 320, 284}));
    EXPECT_NEAR(area_->detailBtn()->frame().x(), 320.0 / 3, 1e-9);
    EXPECT_NEAR(area_->detailBtn()->frame().width(), 320.0 / 3, 1e-9);
}

// Starts from page 1001 so that the touch is a real change. One touch must move five things
// together: both selections, the offset, the point index (1 for tag 1002) and the play list's
// delegate, which becomes the page now showing.
TEST_F(DetailAreaTest, TabTouchChangesPageOnceAndScrollsThere) {
    area_->setPageControlTag(1001);
    settle();
    area_->pageControlIndexChange(*area_->detailBtn());
    settle();
    EXPECT_TRUE(area_->detailBtn()->isSelected());
    EXPECT_FALSE(area_->relatedBtn()->isSelected());
    EXPECT_EQ(area_->contentScrollView()->contentOffset().x, 320);
    EXPECT_EQ(area_->threePointView()->selectedPoint(), 1);
    EXPECT_EQ(PlayListManager::sharedInstance()->delegate(), area_->videoInformationView());
}

TEST_F(DetailAreaTest, UpwardScrollOnTallContentSlidesTheStripAwayAndDownBringsItBack) {
    area_->setPageControlTag(1002);
    settle();
    // Tall content: the information page expanded past the content view's height.
    auto page = area_->videoInformationView();
    page->detailScrollView()->setContentSize({320, 2000});
    area_->scrollViewPanGesterTranslationPoint({0, -30}, {0, 0});
    EXPECT_FALSE(area_->isShowPointOrTab());  // no offset yet
    // Same movement as before, but now the content has left its top, and that is what lets the
    // strip go.
    area_->scrollViewPanGesterTranslationPoint({0, -30}, {0, 12});
    settle();
    EXPECT_TRUE(area_->isShowPointOrTab());
    // The strip leaves by its full height of 40, while the content rises only from 40 to 25.
    EXPECT_EQ(area_->tabButtonBackView()->frame().y(), -40);
    EXPECT_EQ(area_->contentScrollView()->frame().y(), 25);
    EXPECT_EQ(area_->threePointView()->alpha(), 1);
    area_->scrollViewPanGesterTranslationPoint({0, 30}, {0, 12});
    settle();
    EXPECT_FALSE(area_->isShowPointOrTab());
    EXPECT_EQ(area_->tabButtonBackView()->frame().y(), 0);
    EXPECT_EQ(area_->contentScrollView()->frame().y(), 40);
    EXPECT_EQ(area_->threePointView()->alpha(), 0);
}

// The counterpart of the tall page: the content size is left alone here, so even an offset of 50
// with an upward pan must not hide the strip.
TEST_F(DetailAreaTest, ContentThatFitsNeverHidesTheStrip) {
    area_->setPageControlTag(1002);
    settle();
    area_->scrollViewPanGesterTranslationPoint({0, -30}, {0, 50});
    EXPECT_FALSE(area_->isShowPointOrTab());
}

TEST_F(DetailAreaTest, FullScreenNotificationShowsTheStripOnlyAfterTheFirstAppearance) {
    area_->setPageControlTag(1002);
    settle();
    area_->videoInformationView()->detailScrollView()->setContentSize({320, 2000});
    area_->scrollViewPanGesterTranslationPoint({0, -30}, {0, 12});
    settle();
    // Posted before viewWillAppear has run, so the area must ignore it and the strip stays hidden.
    platform::NotificationCenter::defaultCenter().post(kFullScreenPlayerVideoChange);
    EXPECT_TRUE(area_->isShowPointOrTab());
    area_->viewWillAppear();
    settle();
    // Pans again so that the strip is away whatever the appearance did to it; otherwise the last
    // check could pass without the notification.
    area_->scrollViewPanGesterTranslationPoint({0, -30}, {0, 12});
    settle();
    platform::NotificationCenter::defaultCenter().post(kFullScreenPlayerVideoChange);
    EXPECT_FALSE(area_->isShowPointOrTab());
}

TEST_F(DetailAreaTest, PagesReportThroughTheirArea) {
    auto page = area_->videoInformationView();
    page->setVideoDetailVCRotateWithFlag(false);
    page->setVideoDetailVCRotateWithFlag(true);
    page->setCommentNumber(7);
    EXPECT_EQ(calls_, (std::vector<std::string>{"lock", "free"}));
    EXPECT_EQ(area_->commentBtn()->titleForState(0), "评论(7)");
}

TEST_F(DetailPageBase, PageOutsideAnAreaDropsItsReports) {
    auto panel = platform::make<platform::View>(platform::Rect{0, 0, 295, 320});
    auto page = platform::make<VideoInformationView>(platform::Rect{0, 0, 295, 320});
    panel->addSubview(page);
    page->layoutMySelfView();
    EXPECT_FALSE(page->container());
    page->setVideoDetailVCRotateWithFlag(false);  // nowhere to go: nothing happens
    page->setCommentNumber(3);
    // The qualified name calls the base class version directly, past any override. Without an area
    // to pass the request to, the page shows its own status view.
    page->VideoBaseView::noContentNeedRefreshData();
    EXPECT_FALSE(page->statusView()->isHidden());
}

// The page that claimed the play list last is its delegate. A page being destroyed may clear the
// delegate only if it is that page itself; otherwise closing an old page would cut off the current
// one.
TEST_F(DetailPageBase, DestroyingAPageKeepsAnotherPagesClaimOnThePlayList) {
    auto list = PlayListManager::sharedInstance();
    auto first = platform::make<VideoRelatedView>();
    auto second = platform::make<VideoCommentView>();
    first->VideoBaseView::reloadDataWithPlayingVideo();
    second->VideoBaseView::reloadDataWithPlayingVideo();
    ASSERT_EQ(list->delegate(), second);
    first.reset();
    EXPECT_EQ(list->delegate(), second);
    // The test's pointer is the last thing holding the page, so the play list must not own its
    // delegate.
    second.reset();
    EXPECT_FALSE(list->delegate());
}

TEST_F(DetailPageBase, RelatedTitleFollowsTheList) {
    auto list = PlayListManager::sharedInstance();
    list->setVideoType(2);
    EXPECT_EQ(VideoBaseView::relatedTitleWithVideo(), "剧集");
    // Ends on 0 because the play list is a shared instance and keeps its value after the test.
    list->setVideoType(0);
    EXPECT_EQ(VideoBaseView::relatedTitleWithVideo(), "相关视频");
}

}  // namespace
}  // namespace tavo
