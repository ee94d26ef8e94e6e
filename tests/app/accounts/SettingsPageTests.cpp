// The settings page, its download-quality sheet and the about page's follow, in the
// launched client against the in-process stand-in server.

#include <gtest/gtest.h>

#include "SettingsWorld.h"
#include "app/accounts/AccountKeys.h"
#include "app/accounts/SettingViewController.h"
#include "app/accounts/ThirdSDKManager.h"
#include "app/accounts/VQAboutViewController.h"
#include "app/services/AlertPresenter.h"
#include "app/services/AppUpdateTools.h"
#include "app/services/StorageTools.h"
#include "app/services/WWANManager.h"
#include "platform/foundation/Config.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/ImageDiskCache.h"
#include "platform/services/OutsideServiceStandIn.h"
#include "platform/services/RemoteImageLoader.h"
#include "server/Site.h"
#include "tests/support/TransfersSettled.h"

namespace tavo {
namespace {

using platform::Dictionary;
using platform::UserDefaults;
using platform::Value;

// Pushes the settings and about pages onto the launched client, calls the methods behind their
// controls, and reads the outcome from labels, stored values, toasts and the server's state.
// Alerts are caught by a sink, so a test answers a question by calling the prompt's own callback.
// The sink, and the consent handler of the follow tests, live outside the fixture; they are set
// once the client runs and removed before the base class tears it down. Values a page shows on
// opening must be stored before it is pushed.
class SettingsPageTest : public testing::SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        launchToMain();
        // A fatal failure inside launchToMain returns only from that call, so it is asked for here
        // before going on with a client that did not start.
        if (HasFatalFailure()) return;
        AlertPresenter::setSink([this](const AlertPrompt& prompt) { alerts.push_back(prompt); });
    }
    void TearDown() override {
        // The sink holds a pointer to this fixture, so it has to go before the fixture does; a
        // later alert would otherwise reach a destroyed object.
        AlertPresenter::setSink(nullptr);
        SettingsTest::TearDown();
    }
    std::shared_ptr<SettingViewController> openSettings() {
        auto page = push(platform::make<SettingViewController>());
        // The cache is measured in the background. Waiting until the placeholder text has gone
        // lets callers read the size at once.
        waitFor([&] { return page->cacheLabel()->text() != accounts::kSettingsMeasuringText; });
        return page;
    }
    // The feed's pictures have arrived and the cache is empty.
    void emptyImageCache() {
        // Pictures still on their way are let in first, or they would fill the cache again after
        // it was cleared.
        driver_->settle();
        bool cleared = false;
        platform::RemoteImageLoader::sharedInstance()->clearDisk([&] { cleared = true; });
        ASSERT_TRUE(waitFor([&] { return cleared; }));
    }
    std::shared_ptr<platform::Button> qualityButton(SettingViewController& page, int tag) {
        return std::dynamic_pointer_cast<platform::Button>(page.qualityView()->viewWithTag(tag));
    }

    std::vector<AlertPrompt> alerts;
};

TEST_F(SettingsPageTest, AnEmptyImageCacheShowsZeroMegabytes) {
    emptyImageCache();
    auto page = openSettings();
    EXPECT_EQ(page->cacheLabel()->text(), "共有 0M 缓存");
    EXPECT_TRUE(page->recommendControl()->isEnabled());
}

TEST_F(SettingsPageTest, ClearingTheCacheAsksFirstThenEmptiesTheFolderAndTheLabel) {
    emptyImageCache();
    const auto folder = platform::ImageDiskCache::defaultFolder();
    std::filesystem::create_directories(folder);
    platform::ImageDiskCache(folder).storeData(platform::Bytes(4096, 7), "http://example.test/a.jpg");
    // The file has to be on disk before the page measures the folder. With nothing else in the
    // cache, its 4096 bytes divided by 1024 give the 4.0 K expected below.
    platform::ImageDiskCache(folder).waitUntilWritten();
    auto page = openSettings();
    EXPECT_EQ(page->cacheLabel()->text(), "共有 4.0 K 缓存");

    page->gotoRecommendedVC();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].message, accounts::kSettingsClearQuestion);
    // In this prompt the cancel slot carries the clearing itself, as the toast and the emptied
    // folder show. Exchanging the two callbacks would turn the answer round.
    alerts[0].onCancelButton();
    ASSERT_TRUE(waitFor([&] { return toasted(accounts::kSettingsClearedToast); }));
    EXPECT_EQ(page->cacheLabel()->text(), "共有 0M 缓存");
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

TEST_F(SettingsPageTest, SigningOutHidesTheButtonAndOffersTheSignInAtOnce) {
    // The stored user_hex is what makes the page treat the user as signed in; the nickname only
    // supplies the text.
    StorageTools::saveValueWithKey("user_hex", Value("5f3c"));
    StorageTools::saveValueWithKey("nickname", Value("小明"));
    auto page = openSettings();
    EXPECT_EQ(page->userNameLabel()->text(), "昵称：小明");
    EXPECT_FALSE(page->logoutButton()->isHidden());

    page->loginOut();
    // Nothing is waited for here: the line and the button must have changed by the time loginOut
    // returns.
    EXPECT_EQ(page->userNameLabel()->text(), accounts::kSettingsSignInText);
    EXPECT_TRUE(page->logoutButton()->isHidden());
}

TEST_F(SettingsPageTest, TheAccountLineOfASignedInUserClosesTheSettings) {
    StorageTools::saveValueWithKey("user_hex", Value("5f3c"));
    auto page = openSettings();
    page->gotoLoginVC();
    // Leaves time for the page to slide away before the top screen is read. A signed-in user must
    // be taken back, with no login screen presented.
    driver_->advance(0.6);
    EXPECT_NE(topScreen(), page);
    EXPECT_FALSE(delegate_->rootNavigationController()->presentedViewController());
}

TEST_F(SettingsPageTest, OnlyAVersionCheckAnnouncesTheLatestVersion) {
    // The server offers 1.0, which is older than the client's 2.1.0, so each check finds nothing
    // to update and only the way of asking decides whether a toast appears.
    server_->site().clientApi().setVersion("1.0", "");
    auto page = openSettings();
    // The start-up check answers while the page shows; a second appearance refreshes too.
    AppUpdateTools::sharedInstance()->checkUpdateForType(AppUpdateTools::kCheckAtStart);
    driver_->settle();
    driver_->advance(0.5);
    page->viewWillAppear(false);
    EXPECT_FALSE(toasted(accounts::kSettingsUpToDateToast));

    page->checkVersion();
    ASSERT_TRUE(waitFor([&] { return toasted(accounts::kSettingsUpToDateToast); }));
    // Gives a second toast time to turn up. The exact count of one then shows that neither the
    // start-up check nor the second appearance announced anything.
    driver_->advance(0.5);
    EXPECT_EQ(std::count(toasts.begin(), toasts.end(), accounts::kSettingsUpToDateToast), 1);
    EXPECT_EQ(page->versionLabel()->text(), "已是最新版本v2.1.0");
    EXPECT_TRUE(page->downloadAppButton()->isHidden());
}

TEST_F(SettingsPageTest, TheCellularSwitchFlipsTheStoredState) {
    auto page = openSettings();
    // The switch is compared with the state found at the start, so the test does not depend on the
    // default, and the second flip restores it.
    const bool before = WWANManager::sharedInstance()->getWWANState();
    page->changeWWanState();
    EXPECT_EQ(WWANManager::sharedInstance()->getWWANState(), !before);
    page->changeWWanState();
    EXPECT_EQ(WWANManager::sharedInstance()->getWWANState(), before);
}

TEST_F(SettingsPageTest, TheQualitySheetMarksTheStoredQuality) {
    // With nothing stored, opening the sheet marks super and also stores it. An unknown value such
    // as "ultra" is marked as super too but stays stored as it was, so marking does not overwrite
    // a value that is there.
    struct Case {
        std::optional<std::string> stored;
        int marked;  // 1 super, 2 high, 3 normal
        std::optional<std::string> storedAfter;
    } cases[] = {
        {std::nullopt, 1, "super"},
        {"high", 2, "high"},
        {"normal", 3, "normal"},
        {"ultra", 1, "ultra"},
    };
    // One page serves all the rows, so the sheet has to read the stored quality each time it is
    // opened, not once per page.
    auto page = openSettings();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.value_or("nothing"));
        auto stored = c.stored ? UserDefaults::standard()->set("videoQuality", Value(*c.stored))
                               : UserDefaults::standard()->remove("videoQuality");
        ASSERT_TRUE(stored);
        page->chooseVideoQuality();
        ASSERT_TRUE(page->qualityView());
        const auto& sheet = *page->qualityView();
        EXPECT_EQ(sheet.superQualityImageView()->isHidden(), c.marked != 1);
        EXPECT_EQ(sheet.highQualityImageView()->isHidden(), c.marked != 2);
        EXPECT_EQ(sheet.normalQualityImageView()->isHidden(), c.marked != 3);
        EXPECT_EQ(UserDefaults::standard()->text("videoQuality"), c.storedAfter);
        page->hiddenTheVideoQualityView();
        EXPECT_FALSE(page->qualityView());
    }
}

TEST_F(SettingsPageTest, TheSheetRestsOnTheBottomEdgeOfEitherScreen) {
    // Two screen heights show that the place is worked out from the parent: the sheet's lower edge
    // must meet 480 and 568, while its own height stays the same.
    for (double height : {480.0, 568.0}) {
        auto parent = platform::make<platform::View>(platform::Rect{0, 0, 320, height});
        auto sheet = VQVideoQualityView::loadWithOwner({});
        ASSERT_TRUE(sheet);
        sheet->customShowInView(parent);
        driver_->advance(0.5);
        EXPECT_DOUBLE_EQ(sheet->frame().maxY(), height);
        EXPECT_DOUBLE_EQ(sheet->frame().height(), VQVideoQualityView::kHeight);
    }
}

TEST_F(SettingsPageTest, ChoosingAQualityStoresItEvenWhenAlreadyMarked) {
    auto page = openSettings();
    struct Case {
        int tag;
        const char* stored;
    } cases[] = {{7782, "normal"}, {7782, "normal"}, {7781, "high"}, {7780, "super"}};
    for (const auto& c : cases) {
        // Without this, the toast of the row before would satisfy the check.
        toasts.clear();
        page->chooseVideoQuality();
        auto button = qualityButton(*page, c.tag);
        ASSERT_TRUE(button);
        // The event goes through the button itself, so its connection to the page is tested along
        // with what the page then does.
        button->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
        EXPECT_TRUE(toasted(accounts::kSettingsQualityToast));
        EXPECT_EQ(UserDefaults::standard()->text("videoQuality"), std::optional<std::string>(c.stored));
        EXPECT_FALSE(page->qualityView());
        EXPECT_FALSE(page->halfBlackView());
    }
}

// The about page follows the site's microblog account after the microblog's consent.
class AboutFollowTest : public SettingsPageTest {
protected:
    void SetUp() override {
        SettingsPageTest::SetUp();
        if (HasFatalFailure()) return;
        server_->site().outside().reset();
        platform::Config::shared().set("outside.weibo.installed", Value("1"));
        // Consent is given at once, so a follow runs through without a consent page. The handler
        // is static and would stay in force for later tests if TearDown did not remove it.
        platform::OutsideServiceStandIn::setConsentHandler(
            [](const std::string&, platform::OutsideServiceStandIn::ConsentAnswer answer) { answer(true); });
        about = push(platform::make<VQAboutViewController>());
    }
    void TearDown() override {
        platform::OutsideServiceStandIn::setConsentHandler(nullptr);
        SettingsPageTest::TearDown();
    }
    void follow() {
        // Cleared before the press, so the wait below can only end with a toast that came after
        // it.
        toasts.clear();
        about->didClickFocusBtn();
        ASSERT_TRUE(waitFor([&] { return !toasts.empty(); }));
    }

    std::shared_ptr<VQAboutViewController> about;
};

TEST_F(AboutFollowTest, TheVersionFollowsTheLabelsOwnText) { EXPECT_EQ(about->versionL()->text(), "版本号：v2.1.0"); }

TEST_F(AboutFollowTest, EachAnswerOfTheMicroblogIsShownAsWhatItIs) {
    // The order of the rows counts: the second is answered as already followed only because the
    // first has followed. The armed codes show the mapping: 20506 is reported as already followed,
    // while 20505 and 10001 both give the general failure text.
    struct Case {
        const char* what;
        std::optional<int> armedCode;  // nothing: the microblog's own answer
        const char* toast;
    } cases[] = {
        {"a first follow", std::nullopt, accounts::kAboutFollowedText},
        {"a second follow", std::nullopt, accounts::kAboutAlreadyFollowedText},
        {"followed already, armed", 20506, accounts::kAboutAlreadyFollowedText},
        {"too many follows today", 20505, accounts::kAboutFollowFailedText},
        {"the service is down", 10001, accounts::kAboutFollowFailedText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.armedCode)
            server_->site().outside().failNext(
                "/2/friendships/create.json",
                Dictionary{
                    {"error", "refused"}, {"error_code", *c.armedCode}, {"request", "/2/friendships/create.json"}});
        follow();
        // Exactly one toast: a refusal must not be announced by two layers.
        ASSERT_EQ(toasts.size(), 1u);
        EXPECT_EQ(toasts[0], c.toast);
    }
}

TEST_F(AboutFollowTest, WithoutNetworkNothingIsAsked) {
    setReachability(0);
    follow();
    EXPECT_EQ(toasts, std::vector<std::string>{accounts::kAboutNoNetworkText});
    // Leaves a moment in which a follow sent by mistake could reach the server before its list is
    // read.
    driver_->advance(0.5);
    EXPECT_TRUE(server_->site().outside().followedNames().empty());
}

TEST_F(AboutFollowTest, AClosedPageLeavesTheBridgeToWhoeverHoldsItNow) {
    about->didClickFocusBtn();
    struct Other : ThirdSDKManagerDelegate {};
    auto other = std::make_shared<Other>();
    // Another holder takes over the bridge while the page's follow is still under way.
    ThirdSDKManager::sharedInstance()->setDelegate(other);
    about->didClickBackBtn();
    driver_->advance(0.6);
    // The fixture's own reference would keep the closed page alive. Once it is dropped, the page's
    // clean-up can run, and it must not clear a delegate that is no longer the page itself.
    about.reset();
    EXPECT_EQ(ThirdSDKManager::sharedInstance()->delegate(), other);
    // The follow asked above ends here, not in a later test.
    EXPECT_TRUE(testing::settleTransfers());
}

}  // namespace
}  // namespace tavo
