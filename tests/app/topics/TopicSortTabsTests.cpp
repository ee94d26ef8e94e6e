// The sort tabs above a collect topic's videos and the loading row of the topic detail
// table, on their own: what each reports, and when.

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "app/topics/VQTopicLoadingCell.h"
#include "app/topics/VQTopicTypeSectionView.h"
#include "tests/platform/ui/UiTestWorld.h"

namespace tavo::testing {
namespace {

using platform::testing::UiTestWorld;

// Checks what two parts of the topic table report, without the table: the sort tabs call a block
// with a sort and a refresh flag, and the loading row asks its delegate for the videos again. The
// tabs keep the selected button apart from the sort they were given, so a touch moves the
// selection while the stored sort waits for setVideoSortType. The loading row's test needs no tabs
// and runs on the base fixture.
class SortTabsTest : public UiTestWorld {
protected:
    void SetUp() override {
        UiTestWorld::SetUp();
        tabs = VQTopicTypeSectionView::topicTypeSectionView();
        // The sort is set before the block, so this first selection cannot reach reports; in the
        // other order the setter could add an entry before a test begins.
        tabs->setVideoSortType(VQTopicTypeSectionView::kSortLatest);
        tabs->setSortTypeChangeBlock([this](unsigned sort, bool refresh) { reports.emplace_back(sort, refresh); });
    }
    std::shared_ptr<VQTopicTypeSectionView> tabs;
    std::vector<std::pair<unsigned, bool>> reports;
};

TEST_F(SortTabsTest, TheFileGivesTwoTabsLaidOutOnceAndTheLatestSelectedWithoutAReport) {
    EXPECT_EQ(tabs->frame().height(), VQTopicTypeSectionView::getSectionViewHeight());
    // The tabs meet without a gap: 9 + 151 = 160, where the second starts, and it ends at 311.
    EXPECT_EQ(tabs->latestBtn()->frame(), (platform::Rect{9, 0, 151, 39}));
    EXPECT_EQ(tabs->mostCommentBtn()->frame(), (platform::Rect{160, 0, 151, 39}));
    EXPECT_TRUE(tabs->latestBtn()->isSelected());
    EXPECT_FALSE(tabs->mostCommentBtn()->isSelected());
    EXPECT_TRUE(reports.empty());
}

TEST_F(SortTabsTest, TouchingTheOtherTabSelectsItAtOnceAndTouchingItAgainAsksForARefresh) {
    tabs->mostCommentBtn()->sendActionsForControlEvents(platform::ControlEventTouchDown);
    EXPECT_TRUE(tabs->mostCommentBtn()->isSelected());
    EXPECT_FALSE(tabs->latestBtn()->isSelected());
    tabs->mostCommentBtn()->sendActionsForControlEvents(platform::ControlEventTouchDown);
    // The refresh reports the sort the table set, which the tabs never change themselves.
    using Report = std::pair<unsigned, bool>;
    // The first touch passes the touched tab's sort with false. The second passes true with
    // kSortLatest, the sort from SetUp, although the other tab is selected by then.
    EXPECT_EQ(reports, (std::vector<Report>{{VQTopicTypeSectionView::kSortMostComment, false},
                                            {VQTopicTypeSectionView::kSortLatest, true}}));
}

TEST_F(SortTabsTest, SettingTheSortAgainKeepsTheLayoutAndReportsTheNewSort) {
    tabs->setVideoSortType(VQTopicTypeSectionView::kSortMostComment);
    EXPECT_EQ(tabs->mostCommentBtn()->frame(), (platform::Rect{160, 0, 151, 39}));
    EXPECT_TRUE(tabs->mostCommentBtn()->isSelected());
    // Unlike the call in SetUp, this one finds the block installed, so the setter reports, once
    // and without a refresh.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], (std::pair<unsigned, bool>{VQTopicTypeSectionView::kSortMostComment, false}));
}

class RetryCounter : public VQTopicLoadingCellDelegate {
public:
    void noContentRefreshData() override { ++retries; }
    int retries = 0;
};

TEST_F(UiTestWorld, ATapOnTheLoadingRowsFailedStateAsksOnceForTheVideosAgain) {
    auto cell =
        VQTopicLoadingCell::initWithStyle(platform::TableViewCellStyle::Default, VQTopicLoadingCell::kIdentifier);
    EXPECT_EQ(cell->statusView()->frame(), (platform::Rect{9, 0, 302, 465}));
    cell->statusView()->setNoNetworkViewHidden(false);
    cell->statusView()->noContentNeedRefreshData();
    // Running the loop before a delegate is set lets work deferred by the first request finish, so
    // it cannot be counted later.
    platform::RunLoop::main().advance(0.1);  // without a delegate nothing happens

    auto counter = std::make_shared<RetryCounter>();
    cell->setDelegate(counter);
    cell->statusView()->noContentNeedRefreshData();
    platform::RunLoop::main().advance(0.1);
    // The one retry comes from the second request; the first is not kept for a delegate that is
    // set later.
    EXPECT_EQ(counter->retries, 1);
    EXPECT_TRUE(cell->statusView()->loadingView() && cell->statusView()->loadingView()->superview())
        << "the loading state shows again";
}

}  // namespace
}  // namespace tavo::testing
