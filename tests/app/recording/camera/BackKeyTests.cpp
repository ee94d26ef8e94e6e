// Back (Escape in the window, `back` in the driver) on each screen that covers another: the
// topmost thing takes it (a sheet or dialog before its screen, a modal screen before the
// navigation stack) and it does what that thing's own back or close control does, and no
// more. Each case opens its screen in the launched client, presses back through the
// driver (the same entry the window's Escape key reaches) and checks what is left.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "app/accounts/AccountKeys.h"
#include "app/accounts/LoginViewController.h"
#include "app/accounts/RegisterViewController.h"
#include "app/accounts/SettingViewController.h"
#include "app/accounts/ShareView.h"
#include "app/accounts/ShareViewManager.h"
#include "app/kit/VQWebViewViewController.h"
#include "app/playback/PlayingVideoShare.h"
#include "app/playback/VQFullScreenViewController.h"
#include "app/playback/VideoDetailViewController.h"
#include "app/recording/publish/PublishTexts.h"
#include "platform/services/ImagePickerController.h"
#include "platform/ui/ActionSheet.h"
#include "tests/app/recording/camera/CameraWorld.h"

namespace tavo::testing {
namespace {

using platform::AlertView;
using platform::ViewController;

// Declared ahead because BackCase holds pointers to members of BackKeyTest, while BackKeyTest
// needs the whole of BackCase for its parameter interface.
class BackKeyTest;

// One row of the table: open brings a screen up and asserts that it is there, check looks at what
// one press of back left behind.
struct BackCase {
    const char* name;
    void (BackKeyTest::*open)();
    void (BackKeyTest::*check)();
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BackCase; without it a failing case would print the struct's raw bytes.
void PrintTo(const BackCase& c, std::ostream* out) { *out << c.name; }

// The open and check methods are public because kCases takes their addresses outside the class.
// The openers store the screens they bring up in the fields below, and the checks compare against
// those same objects.
class BackKeyTest : public CameraTest, public ::testing::WithParamInterface<BackCase> {
public:
    // What opens each screen, as the app opens it.
    void openLogin() {
        login = LoginViewController::presentLogin();
        driver_->advance(0.6);
        ASSERT_EQ(presentedOverRoot(), login);
    }
    // Builds on openLogin(), so two screens are stacked and loginAlone() can tell one closed
    // screen from two.
    void openRegistration() {
        openLogin();
        login->clickWithRegisterButton();
        driver_->advance(0.6);
        ASSERT_TRUE(std::dynamic_pointer_cast<RegisterViewController>(login->presentedViewController()));
    }
    void openTheCamera() {
        openCamera();
        ASSERT_EQ(presentedOverRoot(), camera);
    }
    // The effect is picked by calling the camera's selection handler directly, not by tapping a
    // cell. The closing assertion matters: without an edit open, back would close the camera
    // itself.
    void openAStickerEdit() {
        openTheCamera();
        camera->setCaptureMode(0);
        tapControl(*camera->bottomView()->effectBtn());
        camera->didSelectedIndex(*camera->effectOptionsView(), 3);
        ASSERT_TRUE(camera->editing());
    }
    void openThePicker() {
        openTheCamera();
        tapControl(*camera->bottomView()->localVideoBtn());
        driver_->advance(0.6);
        ASSERT_TRUE(std::dynamic_pointer_cast<platform::ImagePickerController>(camera->presentedViewController()));
    }
    // The form is presented inside its own navigation controller, so that controller, not the
    // form, is what stands over the root. The url names no real movie, as the case only needs the
    // form on screen.
    void openTheForm() {
        openBareForm({{"url", "/nowhere.mp4"}});
        ASSERT_TRUE(form && form->navigationController());
        ASSERT_EQ(presentedOverRoot(), form->navigationController());
    }
    // Opens the dialog with the form's own back control, then the test presses back over it. The
    // result is judged by formAsking(), the same check as for the bare form.
    void openTheFormsDialog() {
        openTheForm();
        tapControl(*form->back());
        driver_->advance(0.3);
        ASSERT_EQ(AlertView::activeAlerts().size(), 1u);
    }
    // Goes through presentOnStack(), so mainScreenAlone() must find both the root's presentation
    // and the modal stack empty afterwards. The loopback url keeps the case off outside servers.
    void openTheAdPage() {
        browser = platform::make<VQWebViewViewController>();
        browser->setType(VQWebViewViewController::kAdPage);
        browser->setUrl(std::string("http://127.0.0.1:9/ad"));
        delegate_->presentOnStack(browser, delegate_->rootNavigationController());
        driver_->advance(0.6);
        ASSERT_EQ(presentedOverRoot(), browser);
    }
    // Settings is pushed on the navigation stack rather than presented, so its checks ask
    // topScreen() and not presentedOverRoot().
    void openSettings() {
        settings = push(platform::make<SettingViewController>());
        ASSERT_EQ(topScreen(), settings);
    }
    void openTheQualitySheet() {
        openSettings();
        settings->chooseVideoQuality();
        driver_->advance(0.3);
        ASSERT_TRUE(settings->qualityView());
    }
    void openTheClearCacheDialog() {
        openSettings();
        // Despite its name this call brings up a dialog here; clearCacheStillAsking() confirms
        // from the message that it is the question about clearing.
        settings->gotoRecommendedVC();
        driver_->advance(0.3);
        ASSERT_EQ(AlertView::activeAlerts().size(), 1u);
    }
    void openTheVideoPagesSharePanel() {
        openTheVideoPage();
        // A failed ASSERT returns only from the helper it stands in, so the caller has to ask
        // before going on with a page that may be null.
        if (!HasFatalFailure()) openTheSharePanel();
    }
    void openTheVideoPage() {
        ASSERT_TRUE(driver_->waitForText("Tavo样片二", 600));
        driver_->settle();
        // The tap is at a fixed point, so it depends on the feed being filled and settled first,
        // and on a tile lying there. The cast below catches a tap that opened something else.
        driver_->tap({57, 370});  // a tile of the feed
        driver_->advance(0.6);
        driver_->settle(3);
        page = std::dynamic_pointer_cast<VideoDetailViewController>(shownScreen());
        ASSERT_TRUE(page);
    }
    void openTheFullScreenPlayersSharePanel() {
        openTheVideoPage();
        if (HasFatalFailure()) return;
        page->gotToFullScreen();
        driver_->advance(1);
        player = std::dynamic_pointer_cast<VQFullScreenViewController>(shownScreen());
        ASSERT_TRUE(player);
        openTheSharePanel();
    }
    // As the players' share buttons open it.
    void openTheSharePanel() {
        // The panel belongs to the shared ShareViewManager, not to the page or player, so the
        // manager is asked whether one is up.
        PlayingVideoShare::open();
        driver_->advance(0.3);
        ASSERT_NE(ShareViewManager::sharedInstance()->shareViewManagerUIType(), ShareViewManager::kNoPanel);
    }
    // The two buttons count separately, so sheetCancelled() can tell the cancel action from a
    // sheet that merely vanished or ran the other choice.
    void openAnActionSheet() {
        openSettings();
        sheet = platform::make<platform::ActionSheet>();
        sheet->addButtonWithTitle("其他", [this] { ++chosen; });
        sheet->setCancelButtonTitle("取消", [this] { ++cancelled; });
        sheet->show();
        driver_->advance(0.4);
        ASSERT_TRUE(sheet->isVisible());
    }

    // What is left after one back.
    void mainScreenAlone() {
        EXPECT_FALSE(presentedOverRoot());
        EXPECT_FALSE(delegate_->stack()->topViewController()) << "a screen left on the modal stack";
        EXPECT_EQ(topScreen(), mainScreen());
    }
    // Registration must be gone while login is still both presented and on top of the modal stack;
    // a back that closed both would fail here.
    void loginAlone() {
        EXPECT_EQ(presentedOverRoot(), login);
        EXPECT_FALSE(login->presentedViewController());
        EXPECT_EQ(delegate_->stack()->topViewController(), login);
    }
    void cameraWithoutTheEdit() {
        EXPECT_FALSE(camera->editing());
        EXPECT_FALSE(camera->editBottomView());
        cameraAlone();
    }
    void cameraAlone() {
        EXPECT_EQ(presentedOverRoot(), camera);
        EXPECT_FALSE(camera->presentedViewController());
        EXPECT_EQ(delegate_->stack()->topViewController(), camera);
    }
    // The form's back asks before it gives the form up; nothing is left or kept yet.
    void formAsking() {
        // Serves two cases. From the bare form, back must raise the dialog; with the dialog
        // already up, back must leave it. Exactly one alert rules out both a missing question and
        // a second one on top of the first.
        ASSERT_EQ(AlertView::activeAlerts().size(), 1u);
        EXPECT_TRUE(AlertView::activeAlerts().front()->isVisible());
        EXPECT_EQ(AlertView::activeAlerts().front()->message(), publish::kGiveUpPublishing);
        EXPECT_EQ(presentedOverRoot(), form->navigationController());
        EXPECT_TRUE(leftWith.empty());
    }
    void settingsAlone() {
        EXPECT_FALSE(settings->qualityView());
        EXPECT_FALSE(settings->halfBlackView());
        EXPECT_EQ(topScreen(), settings);
        EXPECT_TRUE(AlertView::activeAlerts().empty());
    }
    // A dialog has no close control: it stays, its choices not made, the page under it kept.
    void clearCacheStillAsking() {
        // The test still expects back() to report the press as taken: the dialog swallows it, so
        // it does not reach the settings screen underneath.
        ASSERT_EQ(AlertView::activeAlerts().size(), 1u);
        EXPECT_TRUE(AlertView::activeAlerts().front()->isVisible());
        EXPECT_EQ(AlertView::activeAlerts().front()->message(), accounts::kSettingsClearQuestion);
        EXPECT_EQ(topScreen(), settings);
        EXPECT_FALSE(toasted(accounts::kSettingsClearedToast));
    }
    void videoPageWithoutThePanel() { withoutThePanel(page); }
    void playerWithoutThePanel() { withoutThePanel(player); }
    // Checks the manager's state and the view separately, since a panel could be marked closed and
    // still hang in the window.
    void withoutThePanel(const std::shared_ptr<ViewController>& screen) {
        auto flow = ShareViewManager::sharedInstance();
        EXPECT_EQ(flow->shareViewManagerUIType(), ShareViewManager::kNoPanel);
        EXPECT_FALSE(flow->shareView()->superview());
        EXPECT_EQ(shownScreen(), screen) << "the screen went with its panel";
    }
    void sheetCancelled() {
        EXPECT_FALSE(sheet->isVisible());
        // Exactly one: zero would mean the sheet closed without running its cancel action, two
        // that it ran twice.
        EXPECT_EQ(cancelled, 1);
        EXPECT_EQ(chosen, 0);
        EXPECT_EQ(topScreen(), settings);
    }

protected:
    // Lets go of the screens before the base tears the world down, so the fixture does not keep
    // them alive past it.
    void TearDown() override {
        login.reset();
        browser.reset();
        settings.reset();
        page.reset();
        player.reset();
        sheet.reset();
        CameraTest::TearDown();
    }
    // The window's answer covers pushed and presented screens alike, whereas presentedOverRoot()
    // sees only what the root navigation controller presents.
    std::shared_ptr<ViewController> shownScreen() const { return delegate_->window()->visibleViewController(); }
    std::shared_ptr<ViewController> presentedOverRoot() const {
        return delegate_->rootNavigationController()->presentedViewController();
    }

    std::shared_ptr<LoginViewController> login;
    std::shared_ptr<VQWebViewViewController> browser;
    std::shared_ptr<SettingViewController> settings;
    std::shared_ptr<VideoDetailViewController> page;
    std::shared_ptr<VQFullScreenViewController> player;
    std::shared_ptr<platform::ActionSheet> sheet;
    int chosen = 0;
    int cancelled = 0;
};

// Each row runs as a test of its own: open, one press of back, check.
TEST_P(BackKeyTest, BackClosesTheTopmostThingAsItsOwnControlDoesAndNothingMore) {
    (this->*GetParam().open)();
    // An opener's failed ASSERT does not end this body, and back pressed on the wrong screen would
    // only add misleading failures.
    if (HasFatalFailure()) return;
    EXPECT_TRUE(driver_->back()) << "back was not taken";
    // Gives a closing screen's animation time to end, so the check sees the settled state.
    driver_->advance(0.6);
    (this->*GetParam().check)();
}

// Each row reads name, opener, check. Screens that should end alike share a check, such as Login,
// Camera and AdLandingPage with mainScreenAlone(). A new screen needs an opener that asserts it is
// really up.
const BackCase kCases[] = {
    {"Login", &BackKeyTest::openLogin, &BackKeyTest::mainScreenAlone},
    {"RegistrationOverLogin", &BackKeyTest::openRegistration, &BackKeyTest::loginAlone},
    {"Camera", &BackKeyTest::openTheCamera, &BackKeyTest::mainScreenAlone},
    {"CamerasStickerEdit", &BackKeyTest::openAStickerEdit, &BackKeyTest::cameraWithoutTheEdit},
    {"PhotoPickerOverCamera", &BackKeyTest::openThePicker, &BackKeyTest::cameraAlone},
    {"PublishForm", &BackKeyTest::openTheForm, &BackKeyTest::formAsking},
    {"PublishFormsDialog", &BackKeyTest::openTheFormsDialog, &BackKeyTest::formAsking},
    {"AdLandingPage", &BackKeyTest::openTheAdPage, &BackKeyTest::mainScreenAlone},
    {"SettingsQualitySheet", &BackKeyTest::openTheQualitySheet, &BackKeyTest::settingsAlone},
    {"SettingsDialog", &BackKeyTest::openTheClearCacheDialog, &BackKeyTest::clearCacheStillAsking},
    {"ActionSheet", &BackKeyTest::openAnActionSheet, &BackKeyTest::sheetCancelled},
    {"VideoPagesSharePanel", &BackKeyTest::openTheVideoPagesSharePanel, &BackKeyTest::videoPageWithoutThePanel},
    {"FullScreenPlayersSharePanel", &BackKeyTest::openTheFullScreenPlayersSharePanel,
     &BackKeyTest::playerWithoutThePanel},
};

// The row's name replaces the default index in the test's name, which then ends in /Login instead
// of /0. Names must therefore be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Screens, BackKeyTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<BackCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavo::testing
