// The camera screen's rules that need no recording: modes, crop regions, free space, file
// names, gestures, the torch and the camera switch, the hints, sticker editing, the back
// button while idle and the movie import.

#include <gtest/gtest.h>

#include <fstream>

#include "CameraWorld.h"
#include "app/services/DateFormat.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/PartFile.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/PhotoLibrary.h"
#include "tests/support/RealTimeWait.h"

namespace tavo::testing {
namespace {

using platform::CropRegion;

TEST(CameraCropRegionTest, EachModeScreenAndHoldKeepsItsRegion) {
    struct Case {
        int mode;
        double screenHeight;
        int orientation;
        double zoom;
        CropRegion region;
    };
    const Case cases[] = {
        {1, 568, 1, 1.0, {0, 0, 1, 1}},
        {1, 480, 3, 0.5, {0.25f, 0.25f, 0.5f, 0.5f}},
        {0, 568, 3, 1.0, {0.295775f, 0.1244135f, 0.56338f, 0.751173f}},
        {0, 568, 4, 1.0, {0.140845f, 0.1244135f, 0.56338f, 0.751173f}},
        {0, 568, 1, 1.0, {0.1244135f, 0.140845f, 0.751173f, 0.56338f}},
        // The short screen's square is square in pixels too: 426.7 of the 480 × 640 frame.
        {0, 480, 1, 1.0, {0.0555555f, 0.1666667f, 0.888889f, 0.6666667f}},
        {0, 480, 3, 1.0, {0.1666667f, 0.0555555f, 0.6666667f, 0.888889f}},
        {0, 480, 4, 1.0, {0.1666667f, 0.0555555f, 0.6666667f, 0.888889f}},
    };
    for (const auto& c : cases) {
        auto region = VQCameraViewController::cropRegion(c.mode, c.screenHeight, c.orientation, c.zoom);
        EXPECT_EQ(region, c.region) << "mode " << c.mode << " height " << c.screenHeight << " hold " << c.orientation;
    }
    // Every short-clip region keeps the picture's shape in the writer's square frames.
    for (int orientation : {1, 3, 4})
        for (double height : {480.0, 568.0}) {
            auto region = VQCameraViewController::cropRegion(0, height, orientation, 1);
            const bool sideways = orientation != 1;
            const double frameW = sideways ? 640 : 480, frameH = sideways ? 480 : 640;
            EXPECT_NEAR(region.width * frameW, region.height * frameH, 1.0) << height << " " << orientation;
        }
}

class CameraRulesTest : public CameraTest {};

TEST_F(CameraRulesTest, AFirstOpenIsALongClipAndTheModeUsedLastIsKept) {
    openCamera();
    EXPECT_EQ(camera->captureMode(), 1);
    EXPECT_EQ(camera->previewView()->frame(), (platform::Rect{0, 0, 320, 568}));
    EXPECT_FALSE(camera->longPress()->isEnabled());
    EXPECT_TRUE(camera->focusTap()->isEnabled());
    EXPECT_TRUE(camera->pinch()->isEnabled());
    EXPECT_TRUE(camera->helpView()) << "the long clip's start hint on the first use";

    tapControl(*camera->bottomView()->shortModeBtn());
    driver_->advance(0.6);
    EXPECT_EQ(camera->captureMode(), 0);
    EXPECT_EQ(camera->previewView()->frame(), (platform::Rect{0, 80, 320, 320}));
    EXPECT_TRUE(camera->longPress()->isEnabled());
    EXPECT_FALSE(camera->pinch()->isEnabled());
    EXPECT_TRUE(camera->guideView()) << "the short clip's guide on the first use";
    EXPECT_EQ(platform::UserDefaults::standard()->integer(LastCaptureMode::kKey), 0);

    tapControl(*camera->topView()->backBtn());
    driver_->advance(0.6);
    EXPECT_FALSE(delegate_->stack()->topViewController()) << "back while idle closes at once";
    openCamera();
    EXPECT_EQ(camera->captureMode(), 0);
    EXPECT_FALSE(camera->guideView()) << "each hint only once";
    // Swipes switch modes while idle.
    driver_->drag({250, 300}, {100, 300}, 0.2);
    EXPECT_EQ(camera->captureMode(), 1);
    EXPECT_FALSE(camera->helpView());
    driver_->drag({100, 300}, {250, 300}, 0.2);
    EXPECT_EQ(camera->captureMode(), 0);
}

// A clip or an import begins with more than 50 MB free, whatever the mode: a disk that fills
// while recording stops the clip whole, so no clip's expected size is asked on top.
TEST_F(CameraRulesTest, FreeSpaceAboveTheReserveIsEnoughInEitherMode) {
    openCamera();
    struct Case {
        int mode;
        std::uint64_t freeBytes;
        bool enough;
    };
    const Case cases[] = {
        {0, 52428800, false}, {0, 52428801, true}, {1, 52428800, false}, {1, 52428801, true}, {1, 0, false}};
    for (const auto& c : cases) {
        camera->setCaptureMode(c.mode);
        platform::Device::current()->setFreeDiskSpace(c.freeBytes);
        EXPECT_EQ(camera->isDiskSpaceEnough(), c.enough) << "mode " << c.mode << " with " << c.freeBytes << " bytes";
    }
    // Not enough: the start says so and nothing records.
    platform::Device::current()->setFreeDiskSpace(50 * 1024 * 1024);
    camera->setCaptureMode(1);
    tapControl(*camera->bottomView()->startBtn());
    EXPECT_FALSE(camera->hasStartRecording());
    EXPECT_TRUE(toasted(camera::kNoSpace));
    EXPECT_FALSE(std::filesystem::exists(recordings() / "video.mp4"));
}

// Where the recordings folder should be there is a file: the start fails with the app's
// message (it used to throw out of the touch handler).
TEST_F(CameraRulesTest, ARecordingsFolderThatCannotBeMadeFailsTheStartWithAMessage) {
    openCamera();
    const auto folder = recordings();  // which makes the folder when it can
    std::filesystem::remove_all(folder);
    std::ofstream(folder) << "not a folder";
    tapControl(*camera->bottomView()->startBtn());
    EXPECT_FALSE(camera->hasStartRecording());
    EXPECT_TRUE(toasted(camera::kRecordingFailed));
    EXPECT_FALSE(camera->bottomView()->startBtn()->isHidden()) << "idle, ready to try again";
    std::filesystem::remove(folder);
}

// The camera's folder may gain leftovers while the app runs (a child process of the app's own
// tests, another copy of the app): the camera sweeps again when it loads.
TEST_F(CameraRulesTest, TheCameraSweepsAwayWhatAKilledRecordingLeftButNotALiveWritersFile) {
    std::ofstream(recordings() / ".video.mp4.424242.part") << "half a movie";
    auto running = platform::PartFile::create(recordings() / ".video.mp4.171717.part");
    ASSERT_TRUE(running.ok());
    openCamera();
    ASSERT_TRUE(platform::RunLoop::main().runUntil(
        [] { return !std::filesystem::exists(recordings() / ".video.mp4.424242.part"); }, kRealTimeFailSafe));
    EXPECT_TRUE(std::filesystem::exists(recordings() / ".video.mp4.171717.part")) << "its writer still runs";
}

TEST_F(CameraRulesTest, NamesOfTheSameSecondNeverReplaceAnEarlierFile) {
    std::filesystem::create_directories(recordings());
    const std::string stamp = DateFormat::stringForYyyymmddhhmmss(platform::Date::now());
    EXPECT_EQ(VQCameraViewController::videoPathWithExtension("mp4"), recordings() / (stamp + ".mp4"));
    std::ofstream(recordings() / (stamp + ".mp4")) << "first";
    EXPECT_EQ(VQCameraViewController::videoPathWithExtension("mp4"), recordings() / (stamp + "_2.mp4"));
    std::ofstream(recordings() / (stamp + "_2.mp4")) << "second";
    EXPECT_EQ(VQCameraViewController::videoPathWithExtension("mp4"), recordings() / (stamp + "_3.mp4"));
    // Another extension has its own names.
    EXPECT_EQ(VQCameraViewController::videoPathWithExtension("MOV"), recordings() / (stamp + ".MOV"));
}

TEST_F(CameraRulesTest, ThePinchZoomsALongClipWithinItsLimits) {
    openCamera();
    ASSERT_EQ(camera->captureMode(), 1);
    auto pinch = [&](double from, double to) {
        // Two fingers about the centre, spreading from `from` to `to` points apart.
        const double cx = 160, cy = 250;
        platform::Window::sendScreenTouch(1, platform::TouchPhase::Began, {cx - from / 2, cy});
        platform::Window::sendScreenTouch(2, platform::TouchPhase::Began, {cx + from / 2, cy});
        driver_->advance(1.0 / 60);
        for (int step = 1; step <= 10; ++step) {
            const double spread = from + (to - from) * step / 10;
            platform::Window::sendScreenTouch(1, platform::TouchPhase::Moved, {cx - spread / 2, cy});
            platform::Window::sendScreenTouch(2, platform::TouchPhase::Moved, {cx + spread / 2, cy});
            driver_->advance(1.0 / 60);
        }
        platform::Window::sendScreenTouch(1, platform::TouchPhase::Ended, {cx - to / 2, cy});
        platform::Window::sendScreenTouch(2, platform::TouchPhase::Ended, {cx + to / 2, cy});
        driver_->advance(0);
    };
    pinch(40, 80);  // twice as far apart: half the frame
    EXPECT_NEAR(camera->zoom(), 0.5, 0.03);
    EXPECT_NEAR(camera->cropFilter()->cropRegion().width, camera->zoom(), 0.03);
    pinch(40, 120);  // would go to 0.17: stops at the limit
    EXPECT_DOUBLE_EQ(camera->zoom(), 0.3);
    EXPECT_GE(camera->cropFilter()->cropRegion().width, 0.3f) << "the crop keeps its last region inside the limits";
    pinch(120, 20);  // beyond the whole frame
    EXPECT_DOUBLE_EQ(camera->zoom(), 1.0);
    // A camera installed anew (back from the background) starts at the whole frame.
    pinch(40, 80);
    platform::NotificationCenter::defaultCenter().post(platform::kApplicationWillResignActiveNotification);
    platform::NotificationCenter::defaultCenter().post(platform::kApplicationDidBecomeActiveNotification);
    driver_->advance(0);
    EXPECT_DOUBLE_EQ(camera->zoom(), 1.0);
}

TEST_F(CameraRulesTest, TheTorchFollowsTheCameraThatHasOne) {
    openCamera();
    EXPECT_FALSE(camera->topView()->torchModeBtn()->isHidden()) << "the back camera has a torch";
    tapControl(*camera->topView()->torchModeBtn());
    EXPECT_EQ(camera->torchMode(), 1);
    tapControl(*camera->topView()->cameraToggleBtn());
    EXPECT_EQ(camera->devicePosition(), VQBaseCameraViewController::kFront);
    EXPECT_EQ(camera->torchMode(), 0);
    EXPECT_TRUE(camera->topView()->torchModeBtn()->isHidden());
    tapControl(*camera->topView()->cameraToggleBtn());
    EXPECT_EQ(camera->devicePosition(), VQBaseCameraViewController::kBack);
    EXPECT_EQ(camera->torchMode(), 1) << "the torch comes back with the back camera";
    EXPECT_FALSE(camera->topView()->torchModeBtn()->isHidden());
}

TEST_F(CameraRulesTest, CancellingAStickerEditPutsTheEarlierOneBackAndSavingKeepsTheNewPlace) {
    openCamera();
    camera->setCaptureMode(0);
    tapControl(*camera->bottomView()->effectBtn());
    ASSERT_EQ(camera->effectMode(), 2) << "a short clip's effect button opens the stickers";
    camera->didSelectedIndex(*camera->effectOptionsView(), 3);
    EXPECT_TRUE(camera->editing());
    ASSERT_TRUE(camera->stickerView());
    EXPECT_TRUE(camera->bottomView()->isHidden());
    EXPECT_TRUE(camera->editBottomView());
    // Cancelled with no sticker before: none.
    tapControl(*camera->editBottomView()->cancelBtn());
    EXPECT_FALSE(camera->editing());
    EXPECT_FALSE(camera->stickerView());
    EXPECT_EQ(camera->stickerIndex(), -1);
    EXPECT_FALSE(camera->bottomView()->isHidden());

    camera->didSelectedIndex(*camera->effectOptionsView(), 3);
    camera->stickerView()->setCenter({120, 200});
    tapControl(*camera->editBottomView()->saveBtn());
    EXPECT_EQ(camera->stickerIndex(), 3);
    EXPECT_EQ(camera->stickerView()->center(), (platform::Point{120, 200}));

    // Another sticker, moved and turned, then cancelled: sticker 3 where it was.
    camera->didSelectedIndex(*camera->effectOptionsView(), 5);
    EXPECT_EQ(camera->stickerIndex(), 5);
    camera->stickerView()->setCenter({200, 300});
    camera->stickerView()->setTransform(platform::AffineTransform::rotation(0.5));
    tapControl(*camera->editBottomView()->cancelBtn());
    EXPECT_EQ(camera->stickerIndex(), 3);
    EXPECT_EQ(camera->stickerView()->center(), (platform::Point{120, 200}));
    EXPECT_TRUE(camera->stickerView()->transform().isIdentity());

    // Closed by its handle while edited, then cancelled: back where it was.
    camera->didSelectedIndex(*camera->effectOptionsView(), 7);
    camera->stickerViewDidClose(*camera->stickerView());
    EXPECT_FALSE(camera->stickerView());
    tapControl(*camera->editBottomView()->cancelBtn());
    ASSERT_TRUE(camera->stickerView());
    EXPECT_EQ(camera->stickerIndex(), 3);
    EXPECT_EQ(camera->stickerView()->center(), (platform::Point{120, 200}));

    // A mode change takes the sticker away and the filter back to none.
    camera->setCaptureMode(1);
    EXPECT_FALSE(camera->stickerView());
    EXPECT_EQ(camera->filterType(), 0);
}

TEST_F(CameraRulesTest, AnImportedMovieGetsItsOwnNameAndOpensTheForm) {
    auto library = platform::PhotoLibrary::sharedInstance();
    std::filesystem::create_directories(library->folder());
    const auto picked = makeRecording("clip.mp4");
    std::filesystem::rename(picked, library->folder() / "clip.MOV");
    openCamera();

    // Refused access: the dialog, nothing else.
    library->setAuthorizationStatus(platform::PhotoAuthorization::Denied);
    tapControl(*camera->bottomView()->localVideoBtn());
    ASSERT_TRUE(alert());
    EXPECT_EQ(alert()->message(), camera::kLibraryRefused);
    answer(shell::kGotItTitle);
    EXPECT_EQ(delegate_->stack()->topViewController(), camera);
    library->setAuthorizationStatus(platform::PhotoAuthorization::Authorized);

    // Earlier recordings of this very second (and of the next ones, as the app's clock moves
    // on while the picker shows) keep their files.
    const auto now = platform::Date::now();
    std::vector<std::string> stamps;
    for (int second = 0; second < 3; ++second) {
        stamps.push_back(DateFormat::stringForYyyymmddhhmmss(now.addingSeconds(second)));
        std::ofstream(recordings() / (stamps.back() + ".MOV")) << "earlier";
    }

    tapControl(*camera->bottomView()->localVideoBtn());
    driver_->advance(0.6);
    auto picker = std::dynamic_pointer_cast<platform::ImagePickerController>(delegate_->stack()->topViewController());
    ASSERT_TRUE(picker);
    ASSERT_TRUE(driver_->tapText("clip.MOV"));
    ASSERT_TRUE(waitForHandOff());
    const std::string name = camera->handedOff()->filename().string();
    EXPECT_TRUE(name == stamps[0] + "_2.MOV" || name == stamps[1] + "_2.MOV" || name == stamps[2] + "_2.MOV") << name;
    EXPECT_EQ(camera->handedOff()->parent_path(), recordings());
    EXPECT_EQ(std::filesystem::file_size(*camera->handedOff()),
              std::filesystem::file_size(library->folder() / "clip.MOV"));
    EXPECT_TRUE(std::filesystem::exists(library->folder() / "clip.MOV")) << "the library keeps its movie";
    for (const auto& stamp : stamps) {
        std::ifstream earlier(recordings() / (stamp + ".MOV"));
        std::string text;
        earlier >> text;
        EXPECT_EQ(text, "earlier");
    }
    auto navigation =
        std::dynamic_pointer_cast<platform::NavigationController>(delegate_->stack()->topViewController());
    ASSERT_TRUE(navigation);
    auto form = std::dynamic_pointer_cast<VideoEditViewController>(navigation->topViewController());
    ASSERT_TRUE(form);
    EXPECT_EQ(form->videoInfo().get(VideoEditViewController::kUrlKey).stringValue(),
              "file://" + camera->handedOff()->string());
    // No hidden copy is left behind.
    for (const auto& entry : std::filesystem::directory_iterator(recordings()))
        EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
}

TEST_F(CameraRulesTest, APickedMovieThatWentAwayIsRefusedWithAMessage) {
    auto library = platform::PhotoLibrary::sharedInstance();
    std::filesystem::create_directories(library->folder());
    const auto movie = library->folder() / "gone.mp4";
    std::ofstream(movie) << "x";
    openCamera();
    tapControl(*camera->bottomView()->localVideoBtn());
    driver_->advance(0.6);
    std::filesystem::remove(movie);
    ASSERT_TRUE(driver_->tapText("gone.mp4"));
    driver_->advance(0.6);
    EXPECT_TRUE(toasted(camera::kCannotUpload));
    EXPECT_EQ(delegate_->stack()->topViewController(), camera);
    EXPECT_FALSE(camera->handedOff());
}

TEST_F(CameraRulesTest, AMovieThatCannotBeCopiedOpensNoForm) {
    openCamera();
    // Something the picker answered that is no file that can be read.
    const auto broken = home_ / "broken.mp4";
    std::filesystem::create_directories(broken / "inside");
    auto picker = platform::make<platform::ImagePickerController>();
    camera->imagePickerDidFinishPickingMediaWithInfo(*picker,
                                                     {{platform::kImagePickerMediaURL, "file://" + broken.string()}});
    EXPECT_TRUE(platform::RunLoop::main().runUntil([&] { return toasted(camera::kImportFailed); }, kRealTimeFailSafe));
    driver_->advance(0.6);
    EXPECT_FALSE(camera->handedOff());
    EXPECT_FALSE(camera->presentedViewController()) << "no form";
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(recordings(), error))
        ADD_FAILURE() << "left behind: " << entry.path();
}

}  // namespace
}  // namespace tavo::testing
