// The recording base on the stand-in camera and microphone: how the phone is held (from
// the accelerometer), what that makes of the camera, the preview and the movie's size, the
// torch and the sides, the screen's appearance, and a whole recording whose file the
// subclass takes only once the writer says it is complete. The app's clock is manual, so
// the accelerometer's second, the preview's 0.1 s and the stand-in camera's frames are stepped.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

#include "app/recording/VQBaseCameraViewController.h"
#include "platform/services/MotionManager.h"
#include "platform/ui/Application.h"
#include "tests/app/recording/RecordingTestWorld.h"
#include "tests/platform/media/MovieProbe.h"

namespace tavo::testing {
namespace {

// A camera screen as the real one uses the base: the file goes where it says, and it hears
// the recording's outcome.
class TestCameraScreen : public VQBaseCameraViewController {
public:
    void setOrientation(int orientation) override {
        VQBaseCameraViewController::setOrientation(orientation);
        ++orientationCalls;
    }
    void movieRecordingCompleted() override {
        ++completed;
        fileAtCompletion = movieURL() && std::filesystem::exists(*movieURL());
    }
    void movieRecordingFailedWithError(const platform::Error& error) override { failures.push_back(error); }

    std::atomic<int> orientationCalls{0};  // the accelerometer's queue calls it
    int completed = 0;
    bool fileAtCompletion = false;
    std::vector<platform::Error> failures;
};

class RecordingBaseTest : public RecordingTest {
protected:
    void SetUp() override {
        RecordingTest::SetUp();
        clock_ = std::make_shared<platform::ManualClock>();
        platform::Clock::install(clock_);
        accelerometer()->setAvailable(true);
        hold(0, -1);
        screen_ = platform::make<TestCameraScreen>();
        screen_->setMovieURL(platform::paths::documents() / "video.mp4");
        screen_->view();
    }
    void TearDown() override {
        screen_.reset();
        RecordingTest::TearDown();
    }

    static std::shared_ptr<platform::Accelerometer> accelerometer() {
        return platform::Accelerometer::sharedInstance();
    }
    static void hold(double x, double y) { accelerometer()->setAcceleration({x, y, 0}); }

    void appear() {
        screen_->viewWillAppear(false);
        screen_->viewDidAppear(false);
        platform::RunLoop::main().drain();
    }

    // The app's clock moves on a frame at a time until `done` (the camera records on it), for
    // at most `seconds` of that clock.
    bool advanceUntil(const std::function<bool()>& done, double seconds = 30) {
        for (double moved = 0; !done() && moved < seconds; moved += kFrameInterval)
            platform::RunLoop::main().advance(kFrameInterval);
        return done();
    }

    // One reading of the accelerometer, judged, and its orientation stored if it is kept.
    void nextReading() {
        int before = screen_->orientationCalls;
        platform::RunLoop::main().advance(1.0);
        ASSERT_TRUE(waitFor([&] { return screen_->orientationCalls > before; }));
        platform::RunLoop::main().drain();
    }

    std::shared_ptr<platform::ManualClock> clock_;
    std::shared_ptr<TestCameraScreen> screen_;
};

TEST_F(RecordingBaseTest, TheHoldFollowsTheAccelerometerAndUpsideDownOrFlatKeepsTheLastOne) {
    appear();
    EXPECT_EQ(screen_->orientation(), 1);
    struct Reading {
        double x, y;
        int orientation;
    };
    const Reading readings[] = {
        {0.8, -0.2, 3},   // the x axis points down
        {0.1, 0.9, 3},    // upside down: kept
        {-0.7, 0.0, 4},   // the x axis points up
        {0.0, 0.0, 4},    // flat on a table: kept
        {0.3, -0.95, 1},  // upright
        {0.5, -0.4, 1},   // tilted, nothing beyond half a g
    };
    for (const auto& reading : readings) {
        SCOPED_TRACE("x " + std::to_string(reading.x) + " y " + std::to_string(reading.y));
        hold(reading.x, reading.y);
        nextReading();
        if (HasFatalFailure()) return;
        EXPECT_EQ(screen_->orientation(), reading.orientation);
    }
}

struct HoldRow {
    int orientation;
    bool square;
    platform::Size writerSize;
    int cameraOrientation;
    platform::ImageRotation previewRotation;
};

TEST_F(RecordingBaseTest, TheHoldDecidesCameraPreviewAndMovieSize) {
    using R = platform::ImageRotation;
    const HoldRow rows[] = {
        {0, false, {480, 480}, 1, R::None},       {1, false, {480, 640}, 1, R::None},
        {3, false, {640, 480}, 4, R::RotateLeft}, {4, false, {640, 480}, 3, R::RotateRight},
        {3, true, {480, 480}, 4, R::RotateLeft},  {1, true, {480, 480}, 1, R::None},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE("orientation " + std::to_string(row.orientation) + (row.square ? " square" : " full"));
        screen_ = platform::make<TestCameraScreen>();
        screen_->setMovieURL(platform::paths::documents() / "video.mp4");
        screen_->view();
        screen_->setupCamera(VQBaseCameraViewController::kBack);
        if (row.orientation != 0) screen_->setOrientation(row.orientation);
        platform::RunLoop::main().drain();
        ASSERT_EQ(screen_->orientation(), row.orientation);
        if (row.square) screen_->previewView()->setFrame({0, 80, 320, 320});
        screen_->readyToStartRecording();
        ASSERT_TRUE(screen_->movieWriter());
        EXPECT_EQ(screen_->movieWriter()->videoSize(), row.writerSize);
        EXPECT_EQ(screen_->videoCamera()->outputImageOrientation(), row.cameraOrientation);
        EXPECT_EQ(screen_->previewView()->inputRotation(), row.previewRotation);
        auto targets = screen_->videoCamera()->targets();
        EXPECT_EQ(std::count(targets.begin(), targets.end(), screen_->movieWriter()), 1) << "attached once";
        EXPECT_EQ(screen_->videoCamera()->audioEncodingTarget(), screen_->movieWriter());
    }
}

TEST_F(RecordingBaseTest, APhoneTurnedWhileRecordingOrPausedKeepsTheHoldTheRecordingStartedWith) {
    appear();
    hold(0.9, 0);
    nextReading();
    ASSERT_EQ(screen_->orientation(), 3);
    screen_->readyToStartRecording();
    screen_->startRecording();
    EXPECT_FALSE(screen_->ictrlCMManager()->isAccelerometerActive());
    hold(0, -1);
    platform::RunLoop::main().advance(3.0);
    screen_->pauseRecording();
    platform::RunLoop::main().advance(3.0);
    platform::RunLoop::main().drain();
    EXPECT_EQ(screen_->orientation(), 3);
    EXPECT_EQ(screen_->movieWriter()->videoSize(), (platform::Size{640, 480}));
    screen_->cancelRecording();
}

// A reading on its way to the main thread when the recording is prepared (still queued, or
// judged with its store still queued) must not change the hold afterwards: a later rebuild of
// the chain (a pause, a resume) would crop and place the sticker for another hold than the
// camera and the writer use.
TEST_F(RecordingBaseTest, AReadingOnItsWayWhenTheRecordingIsPreparedChangesNothing) {
    struct Row {
        const char* name;
        int turnsBeforePreparing;  // main-thread turns the reading gets before the recording is prepared
    };
    for (const Row& row : {Row{"reading queued", 0}, Row{"reading judged, its store queued", 1}}) {
        SCOPED_TRACE(row.name);
        screen_ = platform::make<TestCameraScreen>();
        screen_->setMovieURL(platform::paths::documents() / "video.mp4");
        screen_->view();
        hold(0, -1);
        appear();
        nextReading();
        ASSERT_EQ(screen_->orientation(), 1);
        hold(0.9, 0);
        // The accelerometer's timer fires, its queue takes the reading and hands it to the main
        // thread, which runs nothing meanwhile (another thread: real time passes).
        clock_->advance(1.0);
        platform::RunLoop::main().runOnce();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (platform::RunLoop::main().secondsUntilNextWork() != 0.0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        ASSERT_EQ(platform::RunLoop::main().secondsUntilNextWork(), 0.0);
        for (int turn = 0; turn < row.turnsBeforePreparing; ++turn) platform::RunLoop::main().runOnce();
        screen_->readyToStartRecording();
        platform::RunLoop::main().drain();
        EXPECT_EQ(screen_->orientation(), 1);
        EXPECT_EQ(screen_->movieWriter()->videoSize(), (platform::Size{480, 640}));
        EXPECT_EQ(screen_->videoCamera()->outputImageOrientation(), VexoVideoCamera::kPortrait);
    }
}

TEST_F(RecordingBaseTest, ARecordingEndsWithTheFileTheSubclassTakesOnlyWhenTheWriterSaysItIsComplete) {
    appear();
    screen_->readyToStartRecording();
    screen_->startRecording();
    EXPECT_TRUE(screen_->hasStartRecording());
    EXPECT_TRUE(screen_->beingRecorded());
    EXPECT_TRUE(platform::Application::shared().isIdleTimerDisabled());
    ASSERT_TRUE(advanceUntil([&] { return screen_->duration() >= 0.5; })) << "the length arrives on the main thread";
    screen_->pauseRecording();
    EXPECT_FALSE(screen_->beingRecorded());
    EXPECT_TRUE(screen_->hasStartRecording());
    platform::RunLoop::main().advance(2.0);
    screen_->resumeRecording();
    ASSERT_TRUE(advanceUntil([&] { return screen_->duration() >= 1.0; }));
    screen_->endRecording();
    EXPECT_FALSE(screen_->hasStartRecording());
    EXPECT_FALSE(screen_->beingRecorded());
    EXPECT_FALSE(platform::Application::shared().isIdleTimerDisabled());
    ASSERT_TRUE(advanceUntil([&] { return screen_->completed == 1 || !screen_->failures.empty(); }));
    EXPECT_TRUE(screen_->failures.empty());
    EXPECT_TRUE(screen_->fileAtCompletion);
    auto movie = platform::testing::probeMovie(*screen_->movieURL());
    ASSERT_TRUE(movie && movie->video && movie->audio);
    EXPECT_EQ(movie->video->width, 480);
    EXPECT_EQ(movie->video->height, 640);
    // The clock's time, the pause left out, to the frame.
    EXPECT_NEAR(movie->video->duration, screen_->duration(), kFrameInterval / 2);
}

TEST_F(RecordingBaseTest, AStaleFileIsRemovedFirstAndOneThatCannotBeLeavesNothingToStart) {
    auto url = *screen_->movieURL();
    std::filesystem::create_directories(url.parent_path());
    std::ofstream(url) << "last time's movie";
    appear();
    screen_->readyToStartRecording();
    EXPECT_TRUE(screen_->movieWriter());
    EXPECT_FALSE(std::filesystem::exists(url)) << "removed before the writer was made";
    screen_->cancelRecording();

    // A folder in its place cannot be removed: no writer, and a start records nothing.
    std::filesystem::create_directories(url / "inside");
    screen_->readyToStartRecording();
    EXPECT_FALSE(screen_->movieWriter());
    screen_->startRecording();
    EXPECT_FALSE(screen_->hasStartRecording());
    EXPECT_FALSE(screen_->beingRecorded());
    screen_->setMovieURL(std::nullopt);
    EXPECT_FALSE(screen_->checkMovieURL());
}

TEST_F(RecordingBaseTest, SwitchingSidesKeepsFrontMirroringAndTheNextCameraOpensOnTheNewSide) {
    appear();
    ASSERT_TRUE(screen_->videoCamera());
    auto camera = screen_->videoCamera();
    screen_->toggleCameraPosition();
    EXPECT_EQ(screen_->devicePosition(), VQBaseCameraViewController::kFront);
    EXPECT_EQ(camera->cameraPosition(), platform::CaptureDevicePosition::Front);
    EXPECT_TRUE(camera->horizontallyMirrorFrontFacingCamera());
    EXPECT_EQ(camera->outputRotation(), platform::ImageRotation::RotateRightFlipVertical);
    EXPECT_FALSE(screen_->hasTorch()) << "the front camera has none";

    screen_->setupCamera(screen_->devicePosition());
    EXPECT_NE(screen_->videoCamera(), camera);
    EXPECT_EQ(screen_->videoCamera()->cameraPosition(), platform::CaptureDevicePosition::Front);
    screen_->toggleCameraPosition();
    EXPECT_EQ(screen_->devicePosition(), VQBaseCameraViewController::kBack);
    EXPECT_TRUE(screen_->hasTorch());
}

TEST_F(RecordingBaseTest, AppearingShowsThePreviewAfterTheSessionStartsAndResetsLengthAndTorch) {
    auto& application = platform::Application::shared();
    appear();
    EXPECT_TRUE(application.isStatusBarHidden());
    EXPECT_TRUE(application.isIdleTimerDisabled());
    EXPECT_TRUE(screen_->previewView()->isHidden());
    platform::RunLoop::main().advance(0.1);
    EXPECT_FALSE(screen_->previewView()->isHidden());

    screen_->setTorchMode(1);
    EXPECT_EQ(screen_->videoCamera()->inputCamera()->torchMode(), platform::TorchMode::On);
    screen_->didFinishedVideoDuration(4.5);
    platform::RunLoop::main().drain();
    EXPECT_EQ(screen_->duration(), 4.5);

    screen_->viewWillDisappear(false);
    EXPECT_FALSE(application.isStatusBarHidden());
    EXPECT_FALSE(application.isIdleTimerDisabled());
    EXPECT_EQ(screen_->videoCamera()->inputCamera()->torchMode(), platform::TorchMode::Off);
    screen_->setTorchMode(1);
    screen_->viewWillAppear(false);
    EXPECT_EQ(screen_->duration(), 0);
    EXPECT_EQ(screen_->torchMode(), 0);
    EXPECT_EQ(screen_->videoCamera()->inputCamera()->torchMode(), platform::TorchMode::Off);
    EXPECT_TRUE(screen_->previewView()->isHidden());
}

TEST_F(RecordingBaseTest, WithoutAnAccelerometerOrAfterItsErrorTheHoldStaysUpright) {
    accelerometer()->setAvailable(false);
    appear();
    EXPECT_FALSE(screen_->ictrlCMManager()->isAccelerometerActive());
    EXPECT_EQ(screen_->orientation(), 1);

    accelerometer()->setAvailable(true);
    screen_->startMotion();
    accelerometer()->failNextReading({"motion", 1, "the sensor went away"});
    hold(0.9, 0);
    platform::RunLoop::main().advance(1.0);
    ASSERT_TRUE(waitFor([&] { return !screen_->ictrlCMManager()->isAccelerometerActive(); }));
    platform::RunLoop::main().advance(3.0);
    platform::RunLoop::main().drain();
    EXPECT_EQ(screen_->orientation(), 1) << "no reading after the error";
}

}  // namespace
}  // namespace tavo::testing
