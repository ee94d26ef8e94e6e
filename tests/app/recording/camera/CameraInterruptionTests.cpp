// The camera screen's clips interrupted and failing, on the stand-in camera and microphone:
// the back button in both modes, the app leaving and coming back, a camera that breaks down,
// a writer that fails, a file that cannot get its name, and a disk that fills up.

#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "CameraWorld.h"
#include "tests/platform/media/MediaFixtures.h"
#include "tests/platform/media/MovieProbe.h"
#include "tests/support/RealTimeWait.h"

namespace tavo::testing {
namespace {

namespace fs = std::filesystem;

// A folder in which no new name can be made while this lives: read-only, and, when the tests
// run as root (which writes anywhere), the calling thread alone acts as a user other than
// the folder's owner. The other threads (the writer's) keep their rights.
class UnwritableFolder {
public:
    // Takes the write bits away before the thread gives up root, since only a file's owner or root
    // may change its mode. The new user is set as the effective id alone; the real and saved ids
    // stay 0 (the -1 arguments), which is what lets the destructor become root again.
    explicit UnwritableFolder(fs::path folder) : folder_(std::move(folder)) {
        fs::permissions(folder_, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
        // The raw call changes this thread only (the C library's would change every thread).
        if (::geteuid() == 0) switched_ = ::syscall(SYS_setresuid, -1, kNobody, -1) == 0;
    }
    ~UnwritableFolder() {
        // Root has to come back first: as the other user the thread could not change the folder's
        // mode on the next line.
        if (switched_) ::syscall(SYS_setresuid, -1, 0, -1);
        // Only the owner's bit is added back, so a folder at 0755 goes to 0555 and returns to
        // 0755, while one at 0775 ends at 0755.
        fs::permissions(folder_, fs::perms::owner_write, fs::perm_options::add);
    }
    // A copy would restore the user and the mode a second time, possibly while the other object
    // still counts on them.
    UnwritableFolder(const UnwritableFolder&) = delete;
    UnwritableFolder& operator=(const UnwritableFolder&) = delete;

private:
    static constexpr uid_t kNobody = 65534;
    fs::path folder_;
    // True only after a successful switch, so a run by an ordinary user skips the switch back and
    // relies on the mode bits alone.
    bool switched_ = false;
};

// Stands between the writer and the camera screen and takes the recordings folder's write
// access away for the moment the screen keeps the finished file, so that its move fails for
// real after the writer closed the file whole.
class FolderLockedAtCompletion : public VQMovieWriterDelegate {
public:
    FolderLockedAtCompletion(std::shared_ptr<VQCameraViewController> screen, fs::path folder)
        : screen_(std::move(screen)), folder_(std::move(folder)) {}
    void movieRecordingCompleted() override {
        // Read before the report is passed on, because the screen ends the clip while handling it.
        // The test compares the movie's length with this value afterwards.
        shownAtCompletion = screen_->duration();
        // Lives until this method returns, so it covers just what the screen does on this thread
        // within the call below.
        UnwritableFolder locked(folder_);
        screen_->movieRecordingCompleted();
    }
    void movieRecordingFailedWithError(const platform::Error& error) override {
        screen_->movieRecordingFailedWithError(error);
    }
    void didFinishedVideoDuration(double seconds) override { screen_->didFinishedVideoDuration(seconds); }

    double shownAtCompletion = 0;

private:
    std::shared_ptr<VQCameraViewController> screen_;
    fs::path folder_;
};

class CameraInterruptionTest : public CameraTest {};

// One second is under the 3 s minimum, so the alert has a single button, the reshoot. The tests
// that record 3.1 s get two.
TEST_F(CameraInterruptionTest, ALongClipBackButtonPausesAndOffersOnlyAReshootBelowThreeSeconds) {
    openCamera();
    ASSERT_EQ(camera->captureMode(), 1);
    tapControl(*camera->bottomView()->startBtn());
    ASSERT_TRUE(camera->hasStartRecording());
    EXPECT_TRUE(camera->bottomView()->startBtn()->isHidden());
    EXPECT_FALSE(camera->bottomView()->finishBtn()->isHidden());
    ASSERT_TRUE(recordUntil(1.0));
    tapControl(*camera->bottomView()->finishBtn());
    EXPECT_TRUE(camera->beingRecorded()) << "a long clip stopped below 3 s keeps recording";
    // Only "00:0" is compared because the clip is still running: any second from 0 to 9 fits.
    EXPECT_EQ(camera->topView()->timeLabel()->text().substr(0, 4), "00:0");

    tapControl(*camera->topView()->backBtn());
    EXPECT_FALSE(camera->beingRecorded());
    ASSERT_TRUE(alert());
    EXPECT_EQ(alert()->message(), camera::kInterrupted);
    EXPECT_EQ(alert()->numberOfButtons(), 1);
    answer(camera::kReshoot);
    EXPECT_FALSE(camera->hasStartRecording());
    EXPECT_DOUBLE_EQ(camera->duration(), 0);
    EXPECT_FALSE(camera->bottomView()->startBtn()->isHidden());
    // Polled in real time while the main run loop turns, so the removal need not be done when the
    // answer returns.
    ASSERT_TRUE(platform::RunLoop::main().runUntil([] { return filesIn(recordings()) == 0; }, kRealTimeFailSafe))
        << "a reshoot leaves no file";
}

// A short clip records while the finger is down and pauses on lifting. Cancel must leave that
// pause as it was, so that the next press continues the clip; confirming drops it.
TEST_F(CameraInterruptionTest, AShortClipsBackButtonAsksAndCancelKeepsTheClipPaused) {
    openCamera();
    camera->setCaptureMode(0);
    pressDown();
    ASSERT_TRUE(recordUntil(0.5));
    lift();
    tapControl(*camera->topView()->backBtn());
    ASSERT_TRUE(alert());
    EXPECT_EQ(alert()->message(), camera::kReshootQuestion);
    answer(shell::kCancelTitle);
    // The two flags differ on purpose: hasStartRecording says that a clip exists, beingRecorded
    // that it is running now. A paused clip has the first without the second.
    EXPECT_TRUE(camera->hasStartRecording());
    EXPECT_FALSE(camera->beingRecorded());
    pressDown();
    EXPECT_TRUE(camera->beingRecorded()) << "the clip goes on";
    lift();
    tapControl(*camera->topView()->backBtn());
    answer(shell::kConfirmTitle);
    EXPECT_FALSE(camera->hasStartRecording());
}

TEST_F(CameraInterruptionTest, ALongClipInterruptedShowsOneAlertHoweverOftenTheAppComesBack) {
    openCamera();
    tapControl(*camera->bottomView()->startBtn());
    ASSERT_TRUE(recordUntil(3.1));
    auto& center = platform::NotificationCenter::defaultCenter();
    center.post(platform::kApplicationWillResignActiveNotification);
    EXPECT_FALSE(camera->beingRecorded());
    EXPECT_FALSE(camera->videoCamera());
    center.post(platform::kApplicationDidBecomeActiveNotification);
    // The second post is the point of the test: it must not stack another alert on the first.
    center.post(platform::kApplicationDidBecomeActiveNotification);
    driver_->advance(0.3);
    EXPECT_EQ(platform::AlertView::activeAlerts().size(), 1u);
    ASSERT_TRUE(alert());
    EXPECT_EQ(alert()->numberOfButtons(), 2);
    answer(camera::kEditAndUpload);
    // The camera was let go on resigning, yet the paused clip can still be finished into a file.
    ASSERT_TRUE(waitForHandOff());
    EXPECT_TRUE(std::filesystem::exists(*camera->handedOff()));
}

// What the session posts when its camera is unplugged or breaks down while it runs.
void cameraBreaksDown(VQCameraViewController& screen) {
    platform::Dictionary info;
    info[platform::kCaptureSessionErrorKey] = platform::Value("/dev/video0 stopped delivering frames");
    platform::NotificationCenter::defaultCenter().post(platform::kCaptureSessionRuntimeErrorNotification,
                                                       screen.videoCamera()->captureSession(), std::move(info));
}

TEST_F(CameraInterruptionTest, ACameraThatBreaksDownWhileIdleIsLetGoWithAMessage) {
    openCamera();
    ASSERT_TRUE(camera->videoCamera());
    cameraBreaksDown(*camera);
    driver_->advance(0.1);
    EXPECT_FALSE(camera->videoCamera());
    EXPECT_TRUE(camera->previewView()->isHidden()) << "no frozen picture";
    EXPECT_TRUE(toasted(camera::kRecordingFailed));
    tapControl(*camera->bottomView()->startBtn());
    EXPECT_FALSE(camera->hasStartRecording()) << "nothing to record from";
}

// Losing the camera must not lose the clip: the alert offers both choices because 3.1 s is past
// the minimum, and the file is then probed to show that the recorded part survived.
TEST_F(CameraInterruptionTest, ACameraThatBreaksDownMidClipPausesItAndTheClipCanBeKept) {
    openCamera();
    tapControl(*camera->bottomView()->startBtn());
    ASSERT_TRUE(recordUntil(3.1));
    cameraBreaksDown(*camera);
    driver_->advance(0.1);
    EXPECT_FALSE(camera->videoCamera());
    EXPECT_FALSE(camera->beingRecorded());
    EXPECT_TRUE(camera->hasStartRecording());
    ASSERT_TRUE(alert());
    EXPECT_EQ(alert()->message(), camera::kInterrupted);
    EXPECT_EQ(alert()->numberOfButtons(), 2);
    answer(camera::kEditAndUpload);
    ASSERT_TRUE(waitForHandOff());
    auto movie = platform::testing::probeMovie(*camera->handedOff());
    ASSERT_TRUE(movie && movie->video);
    EXPECT_GE(movie->video->duration, 3.0);
}

TEST_F(CameraInterruptionTest, AShortClipPausedByAnInterruptionGoesOnWithTheNextPress) {
    openCamera();
    camera->setCaptureMode(0);
    pressDown();
    ASSERT_TRUE(recordUntil(0.5));
    lift();
    auto& center = platform::NotificationCenter::defaultCenter();
    center.post(platform::kApplicationWillResignActiveNotification);
    center.post(platform::kApplicationDidBecomeActiveNotification);
    driver_->advance(0.3);
    // The clip was already paused by lifting the finger, so the interruption has nothing to ask
    // about.
    EXPECT_TRUE(platform::AlertView::activeAlerts().empty());
    EXPECT_TRUE(driver_->settle());
    // The target is relative to what the clip already holds: from about 0.5 s it has to reach
    // about 1.0 s, which needs frames from the camera opened after the return.
    const double before = camera->duration();
    pressDown();
    ASSERT_TRUE(recordUntil(before + 0.5)) << "the new camera feeds the same writer";
    lift();
}

TEST_F(CameraInterruptionTest, AFailingWriterEndsTheClipWithAMessageAndNoForm) {
    openCamera();
    tapControl(*camera->bottomView()->startBtn());
    ASSERT_TRUE(camera->hasStartRecording());
    {
        // Every write past 64 KB fails, as on a disk that is full.
        platform::testing::FileSizeLimit fullDisk(64 * 1024);
        // The limit stays in force until the screen gives the clip up, and ends with this block so
        // that the checks below run without it.
        ASSERT_TRUE(advanceUntil([&] { return !camera->hasStartRecording(); }));
    }
    driver_->advance(0.1);
    EXPECT_TRUE(toasted(camera::kRecordingFailed));
    EXPECT_FALSE(camera->handedOff());
    EXPECT_EQ(delegate_->stack()->topViewController(), camera);
    EXPECT_FALSE(camera->bottomView()->startBtn()->isHidden()) << "ready for the next clip";
    // The broken file is removed, unlike a whole one that merely could not be renamed, which the
    // next test expects to stay.
    EXPECT_EQ(filesIn(recordings()), 0);
}

TEST_F(CameraInterruptionTest, ARecordingThatCannotBeMovedToItsNameIsReportedAndKeptWholeWithoutAForm) {
    openCamera();
    tapControl(*camera->bottomView()->startBtn());
    ASSERT_TRUE(recordUntil(3.2));
    auto between = std::make_shared<FolderLockedAtCompletion>(camera, recordings());
    // Put in place before finished(), so that the writer's completion report passes through it.
    // The test keeps its own pointer to read shownAtCompletion later.
    camera->movieWriter()->setDelegate(between);
    camera->finished();
    // Without this check the wait below would end at once if the finish had never begun.
    ASSERT_TRUE(camera->isFinishing());
    ASSERT_TRUE(advanceUntil([&] { return !camera->isFinishing(); }));
    // Leaves time for a form to open, so that finding none afterwards means something.
    driver_->advance(0.6);

    EXPECT_TRUE(toasted(camera::kSaveFailed));
    EXPECT_FALSE(camera->handedOff()) << "no form on a file that is not there";
    EXPECT_EQ(delegate_->stack()->topViewController(), camera);
    EXPECT_FALSE(camera->hasStartRecording());
    EXPECT_FALSE(camera->bottomView()->startBtn()->isHidden()) << "ready for the next clip";
    // The recording stays whole under the writer's name, the only file in the folder.
    EXPECT_EQ(filesIn(recordings()), 1);
    auto movie = platform::testing::probeMovie(recordings() / "video.mp4");
    ASSERT_TRUE(movie);
    ASSERT_TRUE(movie->video);
    ASSERT_TRUE(movie->audio);
    expectRecordedLength(*movie->video, between->shownAtCompletion);
}

TEST_F(CameraInterruptionTest, ADiskThatFillsUpStopsTheClipAndKeepsItWhole) {
    openCamera();
    tapControl(*camera->bottomView()->startBtn());
    ASSERT_TRUE(recordUntil(3.2));
    platform::Device::current()->setFreeDiskSpace(1024 * 1024);
    // Nobody calls finished() here: the screen has to notice the lack of space and finish by
    // itself, which it does because 3.2 s is past the minimum.
    ASSERT_TRUE(waitForHandOff());
    EXPECT_TRUE(toasted(camera::kDiskFilled));
    auto movie = platform::testing::probeMovie(*camera->handedOff());
    ASSERT_TRUE(movie);
    ASSERT_TRUE(movie->video);
    // A long clip keeps the 480 by 640 frame, whereas the short clips come out square at 480 by
    // 480.
    EXPECT_EQ(movie->video->width, 480);
    EXPECT_EQ(movie->video->height, 640);
    EXPECT_GE(movie->video->end() - movie->video->start(), 3.0);
}

TEST_F(CameraInterruptionTest, ADiskThatFillsUpBeforeThreeSecondsDiscardsTheClip) {
    openCamera();
    tapControl(*camera->bottomView()->startBtn());
    // Starting this early leaves the screen time to notice the full disk before the clip reaches 3
    // s, where it would be finished and kept instead.
    ASSERT_TRUE(recordUntil(0.2));
    platform::Device::current()->setFreeDiskSpace(1024 * 1024);
    ASSERT_TRUE(advanceUntil([&] { return !camera->hasStartRecording(); }));
    EXPECT_TRUE(toasted(camera::kDiskFilled));
    EXPECT_FALSE(camera->handedOff());
}

}  // namespace
}  // namespace tavo::testing
