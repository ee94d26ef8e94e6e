// The pulled list from the user's side: pulls, releases, the footer's load-more and the
// template calls of the list base.

#include "tests/app/kit/ShellTestWorld.h"

namespace tavo::testing {
namespace {

using namespace platform;

// Drives the pulled list with a simulated finger and checks when its header and footer flip, load
// and hold the insets open. Most tests show a counting list, move the finger until the content
// offset reaches a chosen value and lift it, so the scroll callbacks travel from the table through
// the list to the header or footer. The counters on the list tell which template calls came back.
// The insets are animated, so the run loop is moved on before their resting values are read. A
// list has to be shown before a finger can pull it, and a further pull or a release goes on with
// the finger already down.
class PulledListTests : public ShellTestWorld {};

TEST_F(PulledListTests, ReleaseRefreshesFromFiftyOnePointsOfPull) {
    struct Case {
        double pull;
        bool refreshes;
    };
    for (auto c : {Case{50, false}, Case{51, true}, Case{80, true}}) {
        SCOPED_TRACE(c.pull);
        showList();
        // The pull stops at the first offset at or beyond the target. Asked for 51, it ends a hair
        // past it and flips the arrow, while a pull of 50 overshoots far too little to get there.
        pullUntil(-c.pull);
        EXPECT_NEAR(list->tableView()->contentOffset().y, -c.pull, 0.06);
        EXPECT_EQ(list->refreshView()->state(), c.refreshes ? 0 : 1) << "the arrow flips only past 51";
        release();
        EXPECT_EQ(list->refreshCalls, c.refreshes ? 1 : 0);
        EXPECT_EQ(list->refreshReloading(), c.refreshes);
        EXPECT_EQ(list->refreshView()->state(), c.refreshes ? 2 : 1);
        settle();
        EXPECT_DOUBLE_EQ(list->tableView()->contentInset().top, c.refreshes ? 51 : 0);
        // Every round puts a new list into the same window, so the old one has to leave first.
        list->view()->removeFromSuperview();
    }
}

TEST_F(PulledListTests, FinishingARefreshHidesTheSpinnerAndGivesBackTheInset) {
    showList();
    pullUntil(-70);
    release();
    settle();
    // The spinner must be running here, or finding it stopped after the finish would prove
    // nothing.
    ASSERT_TRUE(list->refreshView()->activityView()->isAnimating());
    list->finishRefreshData();
    EXPECT_FALSE(list->refreshReloading());
    EXPECT_EQ(list->refreshView()->state(), 1);
    EXPECT_FALSE(list->refreshView()->activityView()->isAnimating());
    EXPECT_TRUE(list->refreshView()->activityView()->isHidden());
    // The flag, the state and the spinner change at once, but the inset closes over time and is
    // read only after this wait.
    settle(0.4);
    EXPECT_DOUBLE_EQ(list->tableView()->contentInset().top, 0);
    EXPECT_NEAR(list->tableView()->contentOffset().y, 0, 0.5);
}

TEST_F(PulledListTests, APullWhileRefreshingDoesNotRefreshAgain) {
    showList();
    pullUntil(-70);
    release();
    settle();
    // Nothing has finished the first refresh, so this pull goes past 51 with the list still
    // reloading.
    pullUntil(-90);
    release();
    settle();
    EXPECT_EQ(list->refreshCalls, 1);
    // Goes round the finger and the header: the count can stay at 1 only if the list itself turns
    // the trigger down.
    list->vqRefreshTableHeaderDidTriggerRefresh(*list->refreshView());
    EXPECT_EQ(list->refreshCalls, 1) << "a trigger while refreshing is ignored";
}

TEST_F(PulledListTests, WhileRefreshingTheTopInsetFollowsThePull) {
    showList();
    pullUntil(-70);
    release();
    settle();
    // While reloading, the inset is the negated offset kept between 0 and 51: 30 at -30, 51 at -70
    // and 0 at 20.
    pullUntil(-30, {160, 300});
    EXPECT_NEAR(list->tableView()->contentInset().top, 30, 0.06);
    keepPullingUntil(-70);
    EXPECT_DOUBLE_EQ(list->tableView()->contentInset().top, 51) << "never more than 51";
    keepPullingUntil(20);
    EXPECT_DOUBLE_EQ(list->tableView()->contentInset().top, 0) << "pushed up past the top";
    release();
}

TEST_F(PulledListTests, PullingUpPastTheEndLoadsTheNextPage) {
    showList(20);  // 880 points of rows under a 568-point screen
    list->hasMore = true;
    // The offset at which the last row meets the bottom edge: 880 - 568 = 312. The pull below goes
    // to 372, 60 past it and so over the 51 that loading needs.
    double end = list->tableView()->contentSize().height - 568;
    pullUntil(end + 60, {160, 500});
    ASSERT_TRUE(list->footerView());
    EXPECT_TRUE(list->footerView()->superview()) << "the footer enters the table on the scroll after its creation";
    EXPECT_EQ(list->footerView()->state(), 0);
    EXPECT_DOUBLE_EQ(list->footerView()->frame().y(), list->tableView()->contentSize().height);
    release();
    EXPECT_EQ(list->loadMoreCalls, 1);
    EXPECT_TRUE(list->moreReloading());
    settle();
    // The footer keeps its 51 points open below the rows until the load is finished.
    EXPECT_DOUBLE_EQ(list->tableView()->contentInset().bottom, 51);

    list->finishLoadMoreData();
    EXPECT_FALSE(list->moreReloading());
    EXPECT_EQ(list->footerView()->state(), 1);
    EXPECT_FALSE(list->footerView()->superview()) << "finishing takes the footer out until the next scroll";
    settle(0.4);
    EXPECT_DOUBLE_EQ(list->tableView()->contentInset().bottom, 0);
}

TEST_F(PulledListTests, AFooterReleasedExactlyFiftyOneBeyondTheEndDoesNotLoad) {
    showList(20);
    list->hasMore = true;
    double end = list->tableView()->contentSize().height - 568;
    // Far enough for the footer to be created, which the direct call below relies on, but short of
    // the point where it would load.
    pullUntil(end + 20, {160, 500});
    // Exactly at the threshold, set as the finger holds: only more than 51 loads.
    list->tableView()->setContentOffset({0, end + 51});
    // Told directly that the drag ended, because a finger moving in small steps would land
    // slightly past 51 and not on it.
    list->footerView()->vqRefreshScrollViewDidEndDragging(*list->tableView());
    EXPECT_EQ(list->loadMoreCalls, 0);
    release();
}

TEST_F(PulledListTests, WithoutMorePagesTheFooterIsNeverAsked) {
    showList(20);
    double end = list->tableView()->contentSize().height - 568;
    // hasMore keeps its default of false. With it true, 80 points past the end would be enough to
    // load.
    pullUntil(end + 80, {160, 500});
    release();
    EXPECT_EQ(list->loadMoreCalls, 0);
    EXPECT_FALSE(list->footerView());
}

TEST_F(PulledListTests, AShortListFooterSitsBelowTheVisibleArea) {
    showList(3);
    list->hasMore = true;
    pullUntil(10, {160, 300});
    ASSERT_TRUE(list->footerView());
    // Three rows make 3 * 44 = 132 points, less than the 568 of the view, so the footer starts at
    // the view's bottom edge and not right under the rows.
    EXPECT_DOUBLE_EQ(list->footerView()->frame().y(), 568);
    release();
}

TEST_F(PulledListTests, DelegateAnswersTellHeaderAndFooterApart) {
    showList();
    list->hasMore = true;
    // Creates the footer without a scroll, so that both views exist for the questions below.
    list->setFooterView();
    VQRefreshTableHeaderView& header = *list->refreshView();
    VQRefreshTableFooterView& footer = *list->footerView();
    View stranger;
    list->refreshData();
    EXPECT_TRUE(list->vqRefreshTableHeaderDataSourceIsLoading(header));
    EXPECT_FALSE(list->vqRefreshTableHeaderDataSourceIsLoading(footer));
    EXPECT_FALSE(list->vqRefreshTableHeaderDataSourceIsLoading(stranger));
    // One callback serves both views, and the view passed in decides: the footer leads to
    // loadMoreData, even with the refresh from above still running.
    list->vqRefreshTableHeaderDidTriggerRefresh(footer);
    EXPECT_EQ(list->loadMoreCalls, 1);
    EXPECT_TRUE(list->vqRefreshTableHeaderDataSourceIsLoading(footer));
}

TEST_F(PulledListTests, TheListFollowsTheUsableHeightWhateverTheKeyPath) {
    showList();
    Dictionary change;
    // The new height is read from the "new" entry of the change; the key path plays no part.
    change["new"] = Value(400.0);
    list->observeValueForKeyPath("anything", Value(change));
    EXPECT_DOUBLE_EQ(list->view()->frame().height(), 400);
    list->setViewHeight(300);
    EXPECT_DOUBLE_EQ(list->tableView()->frame().height(), 300);
}

TEST_F(PulledListTests, HeaderFromCodeLoadsWithoutTellingTheDelegate) {
    showList();
    // The header goes to its loading state and opens the inset by itself. The list's trigger is
    // not called, so refreshCalls stays 0.
    list->refreshView()->vqRefreshLoading(*list->tableView());
    EXPECT_EQ(list->refreshView()->state(), 2);
    EXPECT_EQ(list->refreshCalls, 0);
    settle(0.3);
    EXPECT_DOUBLE_EQ(list->tableView()->contentInset().top, 51);
}

TEST_F(PulledListTests, TheArrowTurnsHalfRoundOverASixthOfASecond) {
    showList();
    // Stops 0.1 short of the threshold, so that the next small pull alone turns the arrow.
    pullUntil(-50.9);
    renderer.render();
    auto& arrow = *list->refreshView()->arrowLayer();
    EXPECT_NEAR(arrow.model().transform.decompose().rotation, 0, 0.001);
    keepPullingUntil(-51.1);
    // The model takes the final angle at once, while the presentation below is still on its way.
    // The sign is dropped because a half turn either way ends in the same place.
    EXPECT_NEAR(std::abs(arrow.model().transform.decompose().rotation), 3.14159, 0.001);
    clock->advance(0.09);
    // 0.09 of about 0.167 seconds is a little over half the turn. The wide bounds only ask for an
    // angle clearly between the two ends, whatever the timing curve.
    double halfway = std::abs(arrow.presentation().transform.decompose().rotation);
    EXPECT_GT(halfway, 0.3);
    EXPECT_LT(halfway, 2.9);
    clock->advance(0.1);
    EXPECT_NEAR(std::abs(arrow.presentation().transform.decompose().rotation), 3.14159, 0.001);
    release();
}

}  // namespace
}  // namespace tavo::testing
