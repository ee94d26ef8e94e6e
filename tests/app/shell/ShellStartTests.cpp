/*
 * Runs whole launches of the client over one home folder and checks which root screen comes up and
 * what one launch leaves for the next. Stored settings, server faults and reachability are put in
 * place before launch(), because the start screen is chosen while it runs. Screens are then read
 * through rootIs() and mainScreen(), and the driver moves the manual clock. Tests that launch
 * twice call terminate() in between: the process's objects go and only what was saved remains. The
 * camera button tests share one offline launch made in their SetUp().
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "ShellLaunchWorld.h"
#include "app/recording/camera/VQCameraViewController.h"
#include "app/services/AlertPresenter.h"
#include "app/services/StorageTools.h"
#include "app/shell/GuideViewController.h"
#include "app/shell/StartPicManager.h"
#include "app/shell/StartPicViewController.h"
#include "app/transfer/DownloadNetTools.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PartFile.h"
#include "platform/net/Reachability.h"
#include "platform/services/Analytics.h"
#include "platform/services/CapturePermissions.h"
#include "platform/services/LaunchOptions.h"
#include "platform/store/FetchRequest.h"
#include "server/Fault.h"
#include "tests/support/TransfersSettled.h"

namespace tavo::testing {
namespace {

using platform::Value;

// The start button lies over the guide picture's bottom right corner.
const platform::Point kGuideStartButton{320 - 117 / 2.0, 568 - 20};

class ShellStartTest : public ShellLaunchTest {
protected:
    // Sets the entity name and no condition, so the sizes checked by the callers cover the whole
    // store, not a selection from it.
    static platform::FetchRequest downloadItems() {
        platform::FetchRequest request;
        request.entityName = "DownloadItem";
        return request;
    }
};

TEST_F(ShellStartTest, FirstLaunchShowsTheGuideAndItsStartButtonOpensTheHomeTab) {
    launch();
    ASSERT_TRUE(rootIs<GuideViewController>());
    EXPECT_TRUE(platform::Application::shared().isStatusBarHidden());
    EXPECT_TRUE(driver_->screenshot(shotPath("guide.png")));
    // The button shows where it lies: a coloured pill, not the picture's pale ground.
    auto& renderer = backend_->renderer();
    // Rendered explicitly so that the snapshot holds the guide as it stands before the tap.
    renderer.render();
    auto frame = renderer.snapshot();
    const double s = renderer.scale();
    // Points become pixels through the renderer's scale: at a scale of 2 the pill's sample point
    // (217, 547) reads pixel (434, 1094).
    auto at = [&](platform::Point p) { return frame->pixel(int(p.x * s), int(p.y * s)); };
    // The button is 117 points wide and ends at the right edge, so it starts at x = 203. One
    // sample lies 14 points inside that edge, the other 20 points outside it at x = 183, both on
    // the same row.
    const platform::Color pill = at({320 - 117 + 14, 568 - 21});
    const platform::Color ground = at({320 - 117 - 20, 568 - 21});
    // Adds up the differences of the three channels, so no single channel has to carry the
    // contrast: 0.3, 0.2 and 0.2 make 0.7 and pass.
    EXPECT_GT(std::abs(pill.red - ground.red) + std::abs(pill.green - ground.green) + std::abs(pill.blue - ground.blue),
              0.6);

    driver_->tap(kGuideStartButton);
    auto main = mainScreen();
    ASSERT_TRUE(main);
    EXPECT_EQ(main->selectedIndex(), MainViewController::kHomeTab);
    EXPECT_FALSE(platform::Application::shared().isStatusBarHidden());
    driver_->advance(0.5);
    EXPECT_TRUE(driver_->screenshot(shotPath("tab-shell.png")));
    EXPECT_TRUE(delegate_->rootNavigationController()->isNavigationBarHidden());
    // Leaving the guide by its button records the running version here. The tests below that
    // launch twice count on this record to get past the guide the second time.
    EXPECT_EQ(StorageTools::valueForKey("guide_version"), Value(Tools::appVersion()));
    EXPECT_TRUE(driver_->findText("首页"));
}

// A NUL inside a server's id is valid JSON but no property list holds it: taken into the
// settings, it made every later save of the session fail, so the next launch showed the
// guide again and lost whatever the user had set.
TEST_F(ShellStartTest, ANulInAServersIdCostsTheSessionNoOtherSetting) {
    // The literal holds the JSON escape for NUL followed by a 2, so the parsed id has three
    // characters: 1, NUL, 2.
    server_->faults().setForType("get_channels", server::Fault::setField("cid", "\"1\\u00002\""));
    launch();
    ASSERT_TRUE(rootIs<GuideViewController>());
    // The request must be in the log before settling: with nothing sent yet, settling could end
    // before the bad id had reached the app.
    ASSERT_TRUE(waitFor([&] { return !server_->requestLog().entriesOfType("get_channels").empty(); }));
    ASSERT_TRUE(testing::settleTransfers());  // the channel list's answer reaches the app
    driver_->tap(kGuideStartButton);
    ASSERT_TRUE(mainScreen());
    // Saved after the bad id has arrived, so this is a save that the id could spoil. The second
    // launch then reads it from disk.
    StorageTools::saveValueWithKey("wwan", Value("NO"));
    terminate();

    launch();
    EXPECT_FALSE(rootIs<GuideViewController>()) << "the guide was seen";
    EXPECT_TRUE(rootIs<StartPicViewController>());
    EXPECT_EQ(StorageTools::valueForKey("wwan"), Value("NO"));
}

// Goes through the guide once by its button, then follows the second launch along the manual
// clock: picture loaded, fade, full show time, main screen.
TEST_F(ShellStartTest, NextLaunchWaitsForTheLaunchPictureFadesItInAndShowsIt) {
    launch();
    driver_->tap(kGuideStartButton);
    terminate();

    launch();
    ASSERT_TRUE(rootIs<StartPicViewController>());
    auto screen = std::dynamic_pointer_cast<StartPicViewController>(rootScreen());
    auto manager = StartPicManager::sharedManager();
    // This wait is for the loopback answer and runs in real time. The show time checked below is
    // counted by the driver's advances.
    ASSERT_TRUE(waitFor([&] { return manager->finished(); }));
    auto picture = manager->getStartPic();
    ASSERT_TRUE(picture && picture->img);
    EXPECT_EQ(screen->imageView()->image(), picture->img);
    // Looked up before the clock moves, while the fade must still be attached to the layer.
    EXPECT_TRUE(screen->imageView()->layer()->animationForKey("fade"));

    driver_->advance(StartPicViewController::kFadeDuration);
    EXPECT_TRUE(driver_->screenshot(shotPath("launch-picture.png")));
    // Together with the fade this stops 0.1 seconds short of kShowDuration. The next advance of
    // 0.2 ends 0.1 past it, so the change of screen is pinned between the two.
    driver_->advance(StartPicViewController::kShowDuration - StartPicViewController::kFadeDuration - 0.1);
    EXPECT_TRUE(rootIs<StartPicViewController>());
    driver_->advance(0.2);
    ASSERT_TRUE(mainScreen());
    EXPECT_EQ(mainScreen()->selectedIndex(), MainViewController::kHomeTab);
}

TEST_F(ShellStartTest, AnAnswerWithAnErrorCodeLeavesTheLaunchScreenWaitingItsFullLimit) {
    GuideViewController::markAsShow();
    server_->faults().setForType("get_start_pic", server::Fault::errorWithCode(1));
    launch();
    ASSERT_TRUE(rootIs<StartPicViewController>());
    // Proves that the faulty answer was really served. Without this, finished() would be false
    // simply because nothing had arrived yet, and the check would say nothing about error codes.
    ASSERT_TRUE(waitFor([&] { return server_->faults().takenCount() > 0; }));
    ASSERT_TRUE(testing::settleTransfers());  // the answer reaches the app
    EXPECT_FALSE(StartPicManager::sharedManager()->finished());

    // The limit is bracketed the same way: still waiting 0.1 seconds before kWaitLimit, on the
    // main screen 0.1 after it.
    driver_->advance(StartPicViewController::kWaitLimit - 0.1);
    EXPECT_TRUE(rootIs<StartPicViewController>());
    driver_->advance(0.2);
    EXPECT_TRUE(mainScreen());
}

TEST_F(ShellStartTest, WithoutANetworkTheMainScreenComesAtOnceOnTheOfflineTab) {
    GuideViewController::markAsShow();
    setReachability(0);
    launch();
    // No clock advance and no wait stands between the launch and this look, which is what "at
    // once" means here.
    auto main = mainScreen();
    ASSERT_TRUE(main);
    EXPECT_EQ(main->selectedIndex(), MainViewController::kOfflineTab);
    EXPECT_TRUE(driver_->findText("离线"));
}

TEST_F(ShellStartTest, TabRootsFollowTheContainerHeight) {
    GuideViewController::markAsShow();
    setReachability(0);
    launch();
    auto main = mainScreen();
    ASSERT_TRUE(main);
    // The content reaches 4 points under the top of the 48-point bar.
    EXPECT_FLOAT_EQ(main->containerSizeHeight(), 568 - 48 + 4);
    // The expected height is 524 points, and it must hold for each tab's root, not just for the
    // selected one.
    for (const auto& root : main->viewControllers()) {
        EXPECT_DOUBLE_EQ(root->view()->frame().height(), 568 - 48 + 4) << root->className();
    }
    // A later change of the height must also resize roots that already exist; the fourth tab
    // stands for them here.
    main->setContainerSizeHeight(300);
    EXPECT_DOUBLE_EQ(main->viewControllers()[3]->view()->frame().height(), 300);
}

TEST_F(ShellStartTest, TheTopicsTabRemembersItsDotWasSeen) {
    GuideViewController::markAsShow();
    setReachability(0);
    launch();
    // The mark is read right after the selection, with no advance or drain, so it has to be
    // written while the tab is being selected.
    mainScreen()->setSelectedIndex(MainViewController::kTopicTab);
    EXPECT_EQ(StorageTools::valueForKey("TopicRedPointGuideKey"), Value(true));
    EXPECT_TRUE(driver_->findText("话题"));
}

TEST_F(ShellStartTest, TheReachabilityNotifierStartsAtLaunch) {
    GuideViewController::markAsShow();
    launch();
    auto reachability = DownloadNetTools::sharedInstance()->reachability();
    ASSERT_TRUE(reachability);
    int changes = 0;
    // Registered after the launch, so notices posted during the launch itself are not counted.
    auto observation = platform::NotificationCenter::defaultCenter().addObserver(
        this, platform::kReachabilityChangedNotification, nullptr, [&](const platform::Notification&) { ++changes; });
    setReachability(1);
    // Draining lets a notice that travels through the run loop arrive before the count is checked.
    // One change must give exactly one notice.
    platform::RunLoop::main().drain();
    EXPECT_EQ(changes, 1);
}

TEST_F(ShellStartTest, TerminationSavesTheDownloadStoreForTheNextLaunch) {
    GuideViewController::markAsShow();
    launch();
    auto context = delegate_->managedObjectContext();
    ASSERT_TRUE(context);
    auto item = context->insertNewObject("DownloadItem");
    ASSERT_TRUE(item);
    (*item)->setValue("flvid", "v100");
    (*item)->setValue("status", "未完成");
    // Paused by the user: a state the next launch's download scheduler leaves as it is.
    (*item)->setValue("state", 3);
    (*item)->setValue("progress", 0.25);
    // The test never saves the context itself, so the item reaches the disk only if termination
    // writes it.
    terminate();
    // endProcess() leaves exitStatus_ alone, so the status given to the exit handler can still be
    // read after the process is gone.
    EXPECT_EQ(exitStatus_, 0);

    launch();
    auto found = delegate_->managedObjectContext()->fetch(downloadItems());
    ASSERT_TRUE(found);
    ASSERT_EQ(found->size(), 1u);
    EXPECT_EQ(found->front()->text("flvid"), "v100");
    EXPECT_EQ(found->front()->integer("state"), 3);
    EXPECT_DOUBLE_EQ(found->front()->real("progress"), 0.25);
}

TEST_F(ShellStartTest, ADamagedDownloadStoreIsSetAsideAndAnEmptyOneStarts) {
    GuideViewController::markAsShow();
    auto documents = VQAppDelegate::applicationDocumentsDirectory();
    // No launch has run in this test yet, so the folder may not exist, and the damaged file could
    // not be written without it.
    std::filesystem::create_directories(documents);
    std::ofstream(documents / "Vimbrel.sqlite") << "not a database";
    launch();
    auto context = delegate_->managedObjectContext();
    ASSERT_TRUE(context);
    auto found = context->fetch(downloadItems());
    ASSERT_TRUE(found);
    EXPECT_TRUE(found->empty());
    // The name given to the old file has a varying ending, so the folder is searched for the fixed
    // beginning instead of one exact name.
    bool setAside = false;
    for (const auto& entry : std::filesystem::directory_iterator(documents))
        setAside = setAside || entry.path().filename().string().starts_with("Vimbrel.sqlite.corrupt-");
    EXPECT_TRUE(setAside);
}

// One kind of launch push: the value sent as "t", the label its "push" event must carry, and
// whether the push must be found in the settings afterwards. Kind 1 is reported but not stored;
// kind 9 is neither.
struct PushCase {
    int kind;
    const char* label;  // nullptr: no event
    bool stored;
};

TEST_F(ShellStartTest, ALaunchPushSkipsTheGuideAndKeepsWhatIsRoutedLater) {
    const PushCase cases[] = {
        {1, "normal", false}, {2, "video", true}, {3, "web", true},
        {4, "topic", true},   {5, "album", true}, {9, nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // Both values are removed in each round. A guide version left behind would explain the
        // missing guide without the push, and a push stored by the round before would pass for
        // this round's.
        StorageTools::removeValueForKey("guide_version");
        StorageTools::removeValueForKey("remoteNotification");
        platform::Dictionary aps{{"t", c.kind}, {"m", platform::Dictionary{{"n", "v1"}}}};
        // Events from here on belong to this round. The loop clamps the index to the log's present
        // size, so a log that became shorter is not read out of range.
        const std::size_t before = platform::Analytics::sharedInstance()->events().size();
        launch({{platform::kLaunchOptionsRemoteNotificationKey, platform::Dictionary{{"aps", aps}}}});
        EXPECT_FALSE(rootIs<GuideViewController>());
        EXPECT_EQ(StorageTools::valueForKey("remoteNotification").isDictionary(), c.stored);
        auto events = platform::Analytics::sharedInstance()->events();
        bool reported = false;
        std::vector<std::optional<std::string>> pushLabels;
        for (std::size_t i = std::min(before, events.size()); i < events.size(); ++i) {
            if (events[i].name != "push") continue;
            pushLabels.push_back(events[i].label);
            // The label is tested for null first, because comparing a string with a null pointer
            // is undefined. The comparison is of the text, and an event without a label matches
            // none.
            reported = reported || (c.label && events[i].label == c.label);
        }
        EXPECT_EQ(reported, c.label != nullptr);
        if (!c.label) {
            EXPECT_TRUE(pushLabels.empty()) << "a kind without a label reports no push event";
        }
        terminate();
    }
}

// A recording or an import killed part way leaves its hidden part file, held by nobody: the
// launch takes it away, but not the part file of a writer that still runs, nor a recording.
TEST_F(ShellStartTest, ALaunchSweepsAwayWhatAKilledRecordingLeftAndNothingElse) {
    const std::filesystem::path folder = Tools::localVideoPath();
    std::ofstream(folder / ".video.mp4.424242.part") << "half a movie";
    std::ofstream(folder / ".20140521143005-0.part") << "half a copy";
    std::ofstream(folder / "20140521143005.mp4") << "a recording waiting for upload";
    // The two leftovers above were closed as soon as they were written. This part file stays held
    // by `running` until the test ends, which is what tells the sweep apart from a dead writer's.
    auto running = platform::PartFile::create(folder / ".video.mp4.171717.part");
    ASSERT_TRUE(running.ok());
    launch();
    ASSERT_TRUE(waitFor([&] { return !std::filesystem::exists(folder / ".video.mp4.424242.part"); }));
    ASSERT_TRUE(waitFor([&] { return !std::filesystem::exists(folder / ".20140521143005-0.part"); }));
    // Checked only after both leftovers are gone, so the sweep is known to have worked in this
    // folder.
    EXPECT_TRUE(std::filesystem::exists(folder / ".video.mp4.171717.part")) << "its writer still runs";
    EXPECT_TRUE(std::filesystem::exists(folder / "20140521143005.mp4"));
}

TEST_F(ShellStartTest, ALaunchUrlIsKeptForRouting) {
    GuideViewController::markAsShow();
    launch({{platform::kLaunchOptionsURLKey, "tavo://video?id=1"}});
    // The address must be stored unchanged, query included.
    EXPECT_EQ(StorageTools::valueForKey("comSafariSource"), Value("tavo://video?id=1"));
}

// The main screen up, with the dialogs it shows kept.
class CameraButtonTest : public ShellStartTest {
protected:
    // The sink is set after the launch, so dialogs the launch itself might show are not collected.
    // The permissions object is fetched then too, since a launch starts with fresh single
    // instances and an earlier pointer could belong to the process before.
    void SetUp() override {
        ShellStartTest::SetUp();
        GuideViewController::markAsShow();
        setReachability(0);
        launch();
        AlertPresenter::setSink([this](const AlertPrompt& prompt) { dialogs.push_back(prompt); });
        permissions = platform::CapturePermissions::sharedInstance();
    }
    void TearDown() override {
        // The sink captures this fixture, so it is taken out before the fixture goes away.
        AlertPresenter::setSink(nullptr);
        ShellStartTest::TearDown();
    }
    std::vector<AlertPrompt> dialogs;
    std::shared_ptr<platform::CapturePermissions> permissions;
};

TEST_F(CameraButtonTest, TheCameraButtonChecksAccessFirst) {
    permissions->setStatus(platform::CaptureMedium::Camera, platform::CaptureAuthorization::Denied);
    mainScreen()->centerAction();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].title, "温馨提示");
    EXPECT_NE(dialogs[0].message.find("相机"), std::string::npos);
    EXPECT_FALSE(delegate_->stack()->topViewController());

    // The status is put back to undecided, so the app has to ask, and the prepared answer refuses.
    permissions->setStatus(platform::CaptureMedium::Camera, platform::CaptureAuthorization::NotDetermined);
    permissions->setPromptAnswer(false);
    mainScreen()->centerAction();
    platform::RunLoop::main().drain();
    EXPECT_FALSE(delegate_->stack()->topViewController());  // a refusal ends silently
    EXPECT_EQ(dialogs.size(), 1u);

    // The refusal above has settled the camera's status, so it is reset. Both media are undecided
    // now, and the one prepared answer grants each prompt.
    permissions->setStatus(platform::CaptureMedium::Camera, platform::CaptureAuthorization::NotDetermined);
    permissions->setStatus(platform::CaptureMedium::Microphone, platform::CaptureAuthorization::NotDetermined);
    permissions->setPromptAnswer(true);
    mainScreen()->centerAction();
    platform::RunLoop::main().drain();
    auto camera = std::dynamic_pointer_cast<VQCameraViewController>(delegate_->stack()->topViewController());
    ASSERT_TRUE(camera);
    driver_->advance(0.5);
    // The camera has to be both the top of the delegate's stack and the controller presented over
    // the navigation; closing it must clear the stack again.
    EXPECT_EQ(delegate_->rootNavigationController()->presentedViewController(), camera);
    camera->backOrCancel(nullptr);
    driver_->advance(0.5);
    EXPECT_FALSE(delegate_->stack()->topViewController());
}

TEST_F(CameraButtonTest, TheCameraIsAskedForBeforeADeniedMicrophoneIsReported) {
    permissions->setStatus(platform::CaptureMedium::Camera, platform::CaptureAuthorization::NotDetermined);
    permissions->setStatus(platform::CaptureMedium::Microphone, platform::CaptureAuthorization::Denied);
    // With no prepared answer the prompt stays open until answerPrompt(), so the state in between
    // can be checked.
    permissions->setPromptAnswer(std::nullopt);  // the user has not answered yet

    auto bar = mainScreen()->tabBar();
    // Taps the middle of the bar, converted from the bar's own coordinates to the window's, so the
    // tap passes through hit testing instead of calling centerAction().
    driver_->tap(bar->convertPointToView({bar->bounds().width() / 2, bar->bounds().height() / 2}, nullptr));
    EXPECT_TRUE(permissions->hasPendingPrompt(platform::CaptureMedium::Camera));
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_NE(dialogs[0].message.find("麦克风"), std::string::npos);

    // Granting the camera afterwards still opens nothing: the microphone is refused.
    EXPECT_TRUE(permissions->answerPrompt(platform::CaptureMedium::Camera, true));
    driver_->advance(0.5);
    EXPECT_FALSE(delegate_->stack()->topViewController());
}

}  // namespace
}  // namespace tavo::testing
