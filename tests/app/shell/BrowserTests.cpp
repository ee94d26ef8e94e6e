// The in-app browser over the stand-in site's pages: titles by page type, the toolbar's
// place and buttons, following a link and coming back, and each type's way out.
#include <gtest/gtest.h>

#include "ShellLaunchWorld.h"
#include "app/kit/LoadingViewUtil.h"
#include "app/kit/VQWebViewViewController.h"
#include "app/shell/GuideViewController.h"
#include "platform/ui/Screen.h"
#include "platform/webpage/PageProcess.h"
#include "server/Fault.h"

namespace tavo::testing {
namespace {

class BrowserTest : public ShellLaunchTest {
protected:
    void SetUp() override {
        ShellLaunchTest::SetUp();
        GuideViewController::markAsShow();
        setReachability(0);
        launch();
        setReachability(2);
        ASSERT_TRUE(mainScreen());
    }
    std::string page(const std::string& path) const { return server_->baseUrl() + path; }
    // A browser of `type` on `url`, presented from the main screen over the modal stack.
    std::shared_ptr<VQWebViewViewController> present(int type, std::optional<std::string> url) {
        auto browser = platform::make<VQWebViewViewController>();
        browser->setType(type);
        browser->setUrl(std::move(url));
        delegate_->stack()->pushViewController(browser);
        delegate_->rootNavigationController()->presentViewController(browser, false);
        return browser;
    }
    bool loaded(const std::shared_ptr<VQWebViewViewController>& browser) {
        return waitFor([&] { return !browser->webV()->isLoading() && !browser->webV()->pageUrl().empty(); });
    }
    // Takes a presented browser away whatever its type's way out.
    void dismiss(const std::shared_ptr<VQWebViewViewController>& browser) {
        delegate_->stack()->popViewController();
        browser->dismissViewController(false);
        driver_->advance(1);
    }
    bool overlayShown(const std::shared_ptr<VQWebViewViewController>& browser) const {
        return browser->view()->viewWithTag(LoadingViewUtil::kTag) != nullptr;
    }
};

struct TitleCase {
    int type;
    const char* before;  // right after the view loaded
    const char* after;   // once the page arrived
};

TEST_F(BrowserTest, EachPageTypeHasItsTitleAndOnlyTheAdPageItsToolbar) {
    const TitleCase cases[] = {
        {0, "Tavo网使用协议", "Tavo网使用协议"},
        {1, "免责声明", "免责声明"},
        {2, "", "视频页面"},
        {3, "", "视频页面"},
        {4, "抽奖", "抽奖"},
        {7, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        auto browser = present(c.type, page("/u1/v_abc.html"));
        EXPECT_EQ(browser->titileLabel()->text(), c.before);
        EXPECT_TRUE(overlayShown(browser));
        ASSERT_TRUE(loaded(browser));
        EXPECT_EQ(browser->titileLabel()->text(), c.after);
        EXPECT_FALSE(overlayShown(browser));
        EXPECT_EQ(browser->toolsView()->isHidden(), c.type != 3);
        dismiss(browser);
    }
}

TEST_F(BrowserTest, TheAdPageLeavesRoomForItsToolbarOnEitherScreen) {
    for (double height : {568.0, 480.0}) {
        SCOPED_TRACE(height);
        platform::Screen::setHeight(height);
        auto browser = present(3, std::nullopt);
        double dy = browser->statusBarOffset();
        double t = browser->toolsView()->frame().height();
        double bottom = height == 568 ? 548 : 460;
        EXPECT_EQ(browser->toolsView()->frame().origin.y, bottom - t + dy);
        EXPECT_EQ(browser->webV()->frame().origin.y, dy + 45);
        EXPECT_EQ(browser->webV()->frame().height(), (height == 568 ? 503 : 415) - t);
        dismiss(browser);
    }
    platform::Screen::setHeight(568);
}

TEST_F(BrowserTest, FollowingALinkRetitlesThePageAndTheToolbarGoesBackAndForward) {
    auto browser = present(3, page("/u1/v_abc.html"));
    ASSERT_TRUE(loaded(browser));
    EXPECT_FALSE(browser->goBackButton()->isEnabled());
    EXPECT_FALSE(browser->goForwardButton()->isEnabled());

    // The page is asked for the link under each point in turn, its answer awaited, until one
    // leads on.
    auto link = browser->webV();
    bool followed = false;
    for (double y = 0; y < 400 && !followed; y += 10) {
        ASSERT_TRUE(link->followLinkAt({80, y}));
        ASSERT_TRUE(waitFor([] { return platform::PageProcess::busyCount() == 0; }));
        followed = link->isLoading();
    }
    ASSERT_TRUE(followed);
    ASSERT_TRUE(waitFor([&] { return browser->titileLabel()->text() == "更多精彩内容"; }));
    EXPECT_TRUE(browser->goBackButton()->isEnabled());
    EXPECT_FALSE(browser->goForwardButton()->isEnabled());
    driver_->advance(1);
    ASSERT_TRUE(waitFor([&] { return link->isDrawnWhereShown(); }));
    driver_->screenshot(shotPath("browser-5-ad-page-toolbar.png"));

    browser->goBack();
    ASSERT_TRUE(waitFor([&] { return browser->titileLabel()->text() == "视频页面" && !link->isLoading(); }));
    EXPECT_FALSE(browser->goBackButton()->isEnabled());
    EXPECT_TRUE(browser->goForwardButton()->isEnabled());
}

TEST_F(BrowserTest, AFailedOrEmptyLoadOnlyRemovesTheOverlay) {
    auto empty = present(2, std::string());
    EXPECT_FALSE(empty->webV()->isLoading());
    EXPECT_EQ(empty->titileLabel()->text(), "");
    dismiss(empty);

    auto refused = present(2, std::string("javascript:alert(1)"));
    EXPECT_FALSE(refused->webV()->isLoading());
    EXPECT_FALSE(overlayShown(refused));
    EXPECT_TRUE(refused->webV()->pageUrl().empty());
}

// A page past what the web view lays out (well under the transfer's cap, so that without
// the bound the test still ends soon): the load fails as any failed load does (the overlay
// goes, the page shown stays, blank on a first load); a page of blanks after its end shows.
TEST_F(BrowserTest, PagesTooDearToLayOutFailAsAnyFailedLoadAndBlankPaddingShows) {
    struct Case {
        const char* filler;
        std::size_t bytes;
        bool shows;
    };
    const Case cases[] = {
        {"blanks", 3'500'000, true},
        {"nesting", 2000, false},
        {"elements", 12'000 * 7, false},
        {"words", 120'000 * 2, false},
        // 21 nested divs, each with a rule that backtracks over every chain of them: litehtml
        // alone takes a second or two.
        {"selectors", 1800, false},
        // 1,200 floats one under the other: a second; 14 nested tables around a word each,
        // some three; 4,000 z-index values, a third of a second each time the page is drawn.
        {"floats", 1200 * 38, false},
        {"tables", 300 + 14 * 17, false},
        {"positioned", 4000 * 46, false},
        // An svg style read as raw text would hide 12,000 elements from the page's count.
        {"svg", 4000 * 26, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filler);
        server_->faults().setForPath("/u1/v_heavy.html", server::Fault::heavyPage(c.filler, c.bytes));
        auto first = present(2, page("/u1/v_heavy.html"));
        ASSERT_TRUE(waitFor([&] { return !first->webV()->isLoading(); }));
        EXPECT_FALSE(overlayShown(first));
        EXPECT_EQ(first->titileLabel()->text(), c.shows ? "视频页面" : "");
        EXPECT_EQ(first->webV()->pageUrl().empty(), !c.shows);
        dismiss(first);

        auto shown = present(3, page("/u1/v_abc.html"));
        ASSERT_TRUE(loaded(shown));
        shown->webV()->loadRequest(page("/u1/v_heavy.html"));
        ASSERT_TRUE(waitFor([&] { return !shown->webV()->isLoading(); }));
        EXPECT_FALSE(overlayShown(shown));
        EXPECT_EQ(shown->webV()->pageUrl(), page(c.shows ? "/u1/v_heavy.html" : "/u1/v_abc.html"));
        EXPECT_EQ(shown->goBackButton()->isEnabled(), c.shows);
        dismiss(shown);
    }
}

TEST_F(BrowserTest, EachTypeLeavesByItsOwnWayOut) {
    // Through the modal stack.
    auto modal = present(2, std::nullopt);
    modal->exit();
    driver_->advance(1);
    EXPECT_TRUE(delegate_->stack()->controllerStack().empty());
    EXPECT_FALSE(delegate_->rootNavigationController()->presentedViewController());

    // Pushed on the root navigation.
    auto disclaimer = platform::make<VQWebViewViewController>();
    disclaimer->setType(VQWebViewViewController::kDisclaimer);
    delegate_->rootNavigationController()->pushViewController(disclaimer, false);
    disclaimer->exit();
    driver_->advance(1);
    EXPECT_EQ(delegate_->rootNavigationController()->viewControllers().size(), 1u);
}

}  // namespace
}  // namespace tavo::testing
