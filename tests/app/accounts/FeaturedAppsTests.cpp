// The featured-apps page over the app-promotion list, against the in-process stand-in
// server's promotion service.

#include <gtest/gtest.h>

#include "SettingsWorld.h"
#include "app/accounts/AccountKeys.h"
#include "app/accounts/UMViewController.h"
#include "app/shell/VQAppDelegate.h"
#include "platform/services/Analytics.h"
#include "platform/services/UrlOpener.h"
#include "server/Site.h"

namespace tavo {
namespace {

using platform::Array;
using platform::Dictionary;

// Opens the page in a launched app. The promotion service is reset on both sides of each test,
// because a promoter list or a pending failure set by one test would otherwise change the next
// one's first page.
class FeaturedAppsTest : public testing::SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        // This comes before the launch, so the app starts against the default promoter list.
        server_->site().promotion().reset();
        launchToMain();
    }
    void TearDown() override {
        // The reset uses server_, so it runs before the base class takes its world down.
        server_->site().promotion().reset();
        SettingsTest::TearDown();
    }
    std::shared_ptr<UMViewController> open() {
        auto page = push(platform::make<UMViewController>());
        waitForLoad(*page);
        return page;
    }
    // A load ends with isLoading() false whether it succeeded or failed, so callers check the
    // outcome themselves. The answer comes in real time, and then half a second passes on the
    // app's own clock. Call it after the load has been triggered, since it does not wait for one
    // to begin.
    void waitForLoad(UMViewController& page) {
        EXPECT_TRUE(waitFor([&] { return !page.umTV()->isLoading(); }));
        driver_->advance(0.5);
    }
    // Makes promoters with distinct identifiers: promoters(3) gives 800000000 to 800000002, apart
    // from the 700000000 range that the tests expect from the service's default list.
    static Array promoters(int count) {
        Array list;
        for (int i = 0; i < count; ++i)
            list.push_back(Dictionary{{"title", "应用" + std::to_string(i)},
                                      {"ad_words", "好用"},
                                      {"icon", "{base}/pic/promotion/700000101.png"},
                                      {"app_id", std::to_string(800000000 + i)}});
        return list;
    }
    // The cover counts as shown while it sits in a view tree; a hidden flag would not be noticed
    // here.
    bool coverShown(UMViewController& page) const { return page.loadingMaskView()->superview() != nullptr; }
};

TEST_F(FeaturedAppsTest, TheFirstPageShowsItsRowsUnderTheBannerWithAFooterForMore) {
    auto page = open();
    EXPECT_FALSE(coverShown(*page));
    EXPECT_EQ(page->umTV()->promoterDatas().size(), PromotionList::kPageSize);
    EXPECT_EQ(page->numberOfRowsInSection(*page->umTV(), 0), PromotionList::kPageSize);
    // The path is section 0, row 1, so this is the second promoter.
    auto cell = page->cellForRowAtIndexPath(*page->umTV(), {0, 1});
    EXPECT_EQ(cell->textLabel()->text(), "轻听音乐");
    EXPECT_EQ(cell->detailTextLabel()->text(), "海量正版曲库，无损音质随心听");
    EXPECT_TRUE(page->refreshTableHeaderView());
    EXPECT_TRUE(page->refreshTableFooterView());
    // The table has to start exactly where the banner ends, with neither a gap nor an overlap.
    EXPECT_DOUBLE_EQ(page->umTV()->frame().y(), page->recommandImageView()->frame().maxY());
}

TEST_F(FeaturedAppsTest, PagesFollowUntilAllAreLoadedAndTheFooterGoes) {
    auto page = open();
    for (int more = 0; more < 2; ++more) {
        // Header and footer report through the same method, and the view passed in decides what
        // happens: the footer asks for the next page, the header starts again from the first. With
        // five rows to a page, two footer loads take the list from 5 to 10 to 12.
        page->vqRefreshTableHeaderDidTriggerRefresh(*page->refreshTableFooterView());
        waitForLoad(*page);
    }
    EXPECT_EQ(page->umTV()->promoterDatas().size(), 12u);
    EXPECT_TRUE(page->umTV()->isAllLoaded());
    EXPECT_FALSE(page->refreshTableFooterView());
    // A refresh replaces the rows instead of adding to them, so the count falls from 12 back to
    // one page.
    page->vqRefreshTableHeaderDidTriggerRefresh(*page->refreshTableHeaderView());
    waitForLoad(*page);
    EXPECT_EQ(page->umTV()->promoterDatas().size(), PromotionList::kPageSize);
}

TEST_F(FeaturedAppsTest, AFirstPageWithoutPromotersShowsTheFailure) {
    // An empty list is a well-formed answer, yet on the first page it has to look like a failure
    // and not like an empty table.
    server_->site().promotion().setPromoters({});
    auto page = open();
    EXPECT_TRUE(coverShown(*page));
    EXPECT_EQ(page->loadingLabel()->text(), accounts::kPromotionFailedText);
    ASSERT_TRUE(page->noNetworkImageView());
    EXPECT_EQ(page->noNetworkImageView()->superview(), page->loadingMaskView());
}

TEST_F(FeaturedAppsTest, AnAnswerThatIsNoPromoterListIsAFailure) {
    server_->site().promotion().failNext();
    auto page = open();
    EXPECT_TRUE(coverShown(*page));
    EXPECT_EQ(page->loadingLabel()->text(), accounts::kPromotionFailedText);
    EXPECT_TRUE(page->umTV()->promoterDatas().empty());
}

TEST_F(FeaturedAppsTest, AFailedLoadMoreKeepsTheRowsAndDropsTheFooterOnceAllAreLoaded) {
    // Five promoters fill exactly one page, and the page must know at once that nothing follows,
    // without a further request that comes back empty.
    server_->site().promotion().setPromoters(promoters(5));
    auto page = open();
    ASSERT_EQ(page->umTV()->promoterDatas().size(), 5u);
    EXPECT_TRUE(page->umTV()->isAllLoaded());
    EXPECT_FALSE(page->refreshTableFooterView());

    // The service's list grows while the page is open, so the refresh has to bring back the footer
    // that was absent a moment ago.
    server_->site().promotion().setPromoters(promoters(12));
    page->vqRefreshTableHeaderDidTriggerRefresh(*page->refreshTableHeaderView());
    waitForLoad(*page);
    ASSERT_TRUE(page->refreshTableFooterView());
    // The failure is armed only after the refresh has finished, so that it hits the footer's
    // request. The five rows must survive it and the cover must stay away, unlike after a failed
    // first page.
    server_->site().promotion().failNext();
    page->vqRefreshTableHeaderDidTriggerRefresh(*page->refreshTableFooterView());
    waitForLoad(*page);
    EXPECT_EQ(page->umTV()->promoterDatas().size(), 5u);
    EXPECT_FALSE(coverShown(*page));
    EXPECT_TRUE(page->refreshTableFooterView());  // more pages wait still
}

TEST_F(FeaturedAppsTest, PullingDownWithoutNetworkSaysSoAndClosesTheHeader) {
    auto page = open();
    // The network goes only after the first load, so the page has rows and a header to pull. No
    // request may start, and the header must be told that nothing is loading, or it would stay
    // open.
    setReachability(0);
    page->vqRefreshTableHeaderDidTriggerRefresh(*page->refreshTableHeaderView());
    EXPECT_TRUE(toasted("网络连接失败，请检查网络"));
    EXPECT_FALSE(page->umTV()->isLoading());
    EXPECT_FALSE(page->vqRefreshTableHeaderDataSourceIsLoading(*page->refreshTableHeaderView()));
}

TEST_F(FeaturedAppsTest, ATapOpensTheStorePageAndIsCounted) {
    auto page = open();
    page->didSelectRowAtIndexPath(*page->umTV(), {0, 2});
    const auto& opened = platform::UrlOpener::sharedInstance()->openedURLs();
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened.back(), "itms-apps://store.tavo.test/app/id700000103");
    auto events = platform::Analytics::sharedInstance()->events();
    EXPECT_TRUE(std::any_of(events.begin(), events.end(),
                            [](const auto& e) { return e.name == UMViewController::kPromoterClickEvent; }));

    // The same kind of tap without network must leave the list of opened addresses as long as it
    // was and show the toast instead.
    setReachability(0);
    const auto count = opened.size();
    page->didSelectRowAtIndexPath(*page->umTV(), {0, 3});
    EXPECT_EQ(opened.size(), count);
    EXPECT_TRUE(toasted("网络连接失败，请检查网络"));
}

TEST_F(FeaturedAppsTest, AStoreIdentifierFromTheServiceIsEscaped) {
    // The slashes become %2F and the question mark %3F, so an identifier cannot add path steps or
    // start a query in the store address. A promoter without an identifier gives an empty address.
    EXPECT_EQ(PromotionList::storeUrlOf(Dictionary{{"app_id", "1/../x?y"}}),
              "itms-apps://store.tavo.test/app/id1%2F..%2Fx%3Fy");
    EXPECT_EQ(PromotionList::storeUrlOf(Dictionary{{"title", "无编号"}}), "");
}

TEST_F(FeaturedAppsTest, TheInstallButtonOpensTheAdvertisedAppsStorePage) {
    auto page = open();
    // No row is involved: the button leads to 700000100, whereas the third row of the list leads
    // to 700000103.
    page->showAppTavoDetail();
    EXPECT_EQ(platform::UrlOpener::sharedInstance()->openedURLs().back(),
              "itms-apps://store.tavo.test/app/id700000100");
}

TEST_F(FeaturedAppsTest, AFinishedStoreSheetPopsOnlyTheStackEntryItPushed) {
    auto page = open();
    auto stack = delegate_->stack();
    auto other = platform::make<platform::ViewController>();
    auto sheet = platform::make<platform::ViewController>();
    stack->pushViewController(other);

    // The sheet is not on the stack yet, so this finish must leave the other controller alone.
    // Popping whatever is on top would remove a screen that the page never pushed.
    page->productViewControllerDidFinish(sheet);
    ASSERT_EQ(stack->controllerStack().size(), 1u);
    EXPECT_EQ(stack->topViewController(), other);

    stack->pushViewController(sheet);
    page->productViewControllerDidFinish(sheet);
    EXPECT_EQ(stack->topViewController(), other);
}

}  // namespace
}  // namespace tavo
