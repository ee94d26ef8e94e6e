// The on-demand page of the cloud-play screen: signed out it says the list is empty,
// signed in it shows the site's list, a failed first page shows the failure card.

#include <gtest/gtest.h>

#include "app/discovery/cloud/CloudVideoViewController.h"
#include "app/discovery/cloud/VODListViewController.h"
#include "app/kit/VQErrorView.h"
#include "app/kit/VQLoadingFailView.h"
#include "server/Fault.h"
#include "tests/app/discovery/cloud/CloudTest.h"

namespace tavo::testing {
namespace {

// Reaches the on-demand list the way a user does, by opening the cloud-play screen and switching
// to its tab, then drives the list page directly. Signing in and setting faults come before
// openOnDemand(), because the switch makes the page appear and that starts its first load.
class OnDemandListTest : public CloudTest {
protected:
    std::shared_ptr<VODListViewController> openOnDemand() {
        screen_ = show(platform::make<CloudVideoViewController>());
        // switchTag() takes the button itself, so it is looked up by its tag in the tab bar.
        auto tab = std::dynamic_pointer_cast<platform::Button>(
            screen_->selectionForMovieView()->viewWithTag(CloudVideoViewController::kOnDemandTabTag));
        screen_->switchTag(*tab);
        return screen_->vodListVC();
    }
    std::shared_ptr<CloudVideoViewController> screen_;
};

TEST_F(OnDemandListTest, SignedOutTheListIsEmpty) {
    auto page = openOnDemand();
    ASSERT_TRUE(page);
    // No wait is needed: signed out, the page sends no request and shows its message as soon as it
    // appears.
    EXPECT_TRUE(page->view()->viewWithTag(VQErrorView::kTag));
    EXPECT_EQ(requestsOf("get_play_list"), 0u);
    EXPECT_TRUE(analyticsEvent("demandPlaylistButtonPressed"));
}

TEST_F(OnDemandListTest, SignedInShowsTheSiteListAndReloadsOnEveryAppearance) {
    signIn();
    auto page = openOnDemand();
    ASSERT_TRUE(waitFor([&] { return page->videos().size() == 12; }));
    EXPECT_TRUE(page->isEnd() == false);
    page->loadMoreData();
    // Twelve videos are fewer than a full page, yet the list is not ended by that; only the empty
    // answer to the next request ends it.
    ASSERT_TRUE(waitFor([&] { return page->isEnd(); }));
    EXPECT_TRUE(toasted("没有更多内容了"));
    EXPECT_EQ(page->videos().size(), 12u);
    page->viewWillAppear(false);
    ASSERT_TRUE(waitFor([&] { return requestsOf("get_play_list") == 3 && page->videos().size() == 12; }));
    // The second start is 30, not 12: it goes by page size and not by the videos held. Appearing
    // again returns to 0 and replaces the list, so the count stays 12.
    EXPECT_EQ(startsOf("get_play_list"), (std::vector<std::string>{"0", "30", "0"}));
}

TEST_F(OnDemandListTest, AFailedFirstPageShowsTheFailureCardAndRetries) {
    signIn();
    // An answer carrying an error code, once only, so that the retry from the card succeeds.
    server_->faults().setForType("get_play_list", server::Fault::errorWithCode(7).times(1));
    auto page = openOnDemand();
    ASSERT_TRUE(waitFor([&] { return page->view()->viewWithTag(VQLoadingFailView::kTag) != nullptr; }));
    EXPECT_TRUE(toasted("加载失败，请重试"));
    page->touchRefreshData();
    ASSERT_TRUE(waitFor([&] { return page->videos().size() == 12; }));
    EXPECT_FALSE(page->view()->viewWithTag(VQLoadingFailView::kTag));
}

TEST_F(OnDemandListTest, LoadsWhenItAppearsNotOnEverySwitchToItsTab) {
    signIn();
    auto page = openOnDemand();
    ASSERT_TRUE(waitFor([&] { return page->videos().size() == 12; }));
    auto tab = [&](int tag) {
        return std::dynamic_pointer_cast<platform::Button>(screen_->selectionForMovieView()->viewWithTag(tag));
    };
    for (int round = 0; round < 2; ++round) {
        screen_->switchTag(*tab(CloudVideoViewController::kHistoryTabTag));
        screen_->switchTag(*tab(CloudVideoViewController::kOnDemandTabTag));
    }
    // Gives a request wrongly sent by the switches the chance to go out before the count is taken.
    platform::RunLoop::main().drain();
    EXPECT_EQ(requestsOf("get_play_list"), 1u) << "the switches only show it again";
    EXPECT_EQ(page->videos().size(), 12u);

    // The screen comes back from a page it opened: the list reloads from its first page.
    navigation_->pushViewController(platform::make<platform::ViewController>(), false);
    // Popping the covering page makes the screen appear again, which does reload the list, unlike
    // a tab switch.
    navigation_->popViewController(false);
    ASSERT_TRUE(waitFor([&] { return requestsOf("get_play_list") == 2 && page->videos().size() == 12; }));
    EXPECT_EQ(startsOf("get_play_list"), (std::vector<std::string>{"0", "0"}));
}

// A missing code differs from an error code: the answer is taken as a page with no videos, so it
// ends the list and shows the empty message instead of the failure card.
TEST_F(OnDemandListTest, AnAnswerWithoutACodeIsAnEmptyList) {
    signIn();
    server_->faults().setForType("get_play_list", server::Fault::of(server::Fault::Kind::MissingCode).times(1));
    auto page = openOnDemand();
    ASSERT_TRUE(
        waitFor([&] { return requestsOf("get_play_list") == 1 && page->view()->viewWithTag(VQErrorView::kTag); }));
    EXPECT_TRUE(page->videos().empty());
    EXPECT_TRUE(page->isEnd());
    EXPECT_FALSE(page->view()->viewWithTag(VQLoadingFailView::kTag)) << "no failure card";
    EXPECT_FALSE(toasted("加载失败，请重试"));
}

}  // namespace
}  // namespace tavo::testing
