// The camera screen recording clips on the stand-in camera and microphone: a short clip across
// presses with its limits, the sticker burned into the frames, the finish that waits for the
// writer (and nothing that starts meanwhile), the album copy. Interruptions and failures are
// in CameraInterruptionTests.cpp.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

#include "CameraWorld.h"
#include "app/records/VQUploadVideo.h"
#include "platform/services/PhotoLibrary.h"
#include "tests/platform/media/MediaFixtures.h"
#include "tests/platform/media/MovieProbe.h"
#include "tests/support/RealTimeWait.h"

namespace tavo::testing {
namespace {

class CameraRecordingTest : public CameraTest {};

TEST_F(CameraRecordingTest, AShortClipGoesOnAcrossPressesAndIsHandedOnOnlyWhenTheFileIsComplete) {
    openCamera();
    camera->setTopicId("7");
    camera->setCaptureMode(0);
    EXPECT_FALSE(camera->topView()->finishBtn()->isEnabled());

    pressDown();
    ASSERT_TRUE(camera->hasStartRecording());
    EXPECT_TRUE(camera->beingRecorded());
    EXPECT_FALSE(camera->topView()->backBtn()->isEnabled()) << "no way back while the finger is down";
    EXPECT_TRUE(camera->topView()->cameraToggleBtn()->isHidden());
    EXPECT_FALSE(camera->bottomView()->effectBtn()->isEnabled());
    ASSERT_TRUE(recordUntil(1.0));
    lift();
    EXPECT_FALSE(camera->beingRecorded());
    EXPECT_TRUE(camera->hasStartRecording());
    EXPECT_TRUE(camera->topView()->backBtn()->isEnabled());
    EXPECT_FALSE(camera->topView()->finishBtn()->isEnabled()) << "below 3 s it cannot be finished";
    EXPECT_TRUE(camera->helpView()) << "the continue hint after the first pause";
    EXPECT_DOUBLE_EQ(camera->longPress()->minimumPressDuration, 0.05);
    camera->finished();
    EXPECT_FALSE(camera->isFinishing());

    // Swipes and mode buttons do nothing while a clip exists.
    driver_->drag({250, 300}, {100, 300}, 0.2);
    tapControl(*camera->bottomView()->longModeBtn());
    EXPECT_EQ(camera->captureMode(), 0);

    pressDown();
    EXPECT_TRUE(camera->beingRecorded()) << "the next press continues the same clip";
    ASSERT_TRUE(recordUntil(2.0));
    lift();
    pressDown();
    ASSERT_TRUE(recordUntil(3.2));
    lift();
    EXPECT_TRUE(camera->topView()->finishBtn()->isEnabled());
    EXPECT_TRUE(std::filesystem::exists(recordings() / "video.mp4") == false)
        << "the writer's file is hidden until whole";

    tapControl(*camera->topView()->finishBtn());
    EXPECT_TRUE(camera->isFinishing());
    EXPECT_FALSE(camera->handedOff()) << "nothing is handed on before the writer reports the file";
    ASSERT_TRUE(waitForHandOff());
    const double recorded = camera->duration();
    EXPECT_GE(recorded, 3.2);
    const auto file = *camera->handedOff();
    EXPECT_EQ(file.parent_path(), recordings());
    EXPECT_EQ(file.extension(), ".mp4");
    EXPECT_EQ(file.stem().string().size(), 14u);
    EXPECT_FALSE(std::filesystem::exists(recordings() / "video.mp4"));
    auto movie = platform::testing::probeMovie(file);
    ASSERT_TRUE(movie);
    ASSERT_TRUE(movie->video);
    ASSERT_TRUE(movie->audio);
    EXPECT_EQ(movie->video->width, 480);
    EXPECT_EQ(movie->video->height, 480);
    expectRecordedLength(*movie->video, recorded);
    // The album gets a copy.
    ASSERT_TRUE(platform::RunLoop::main().runUntil(
        [] { return !platform::PhotoLibrary::sharedInstance()->assets(platform::PhotoAsset::Kind::Movie).empty(); },
        10));

    // Giving publishing up keeps a draft that joins the camera's topic.
    auto navigation =
        std::dynamic_pointer_cast<platform::NavigationController>(delegate_->stack()->topViewController());
    ASSERT_TRUE(navigation);
    auto form = std::dynamic_pointer_cast<VideoEditViewController>(navigation->topViewController());
    ASSERT_TRUE(form);
    EXPECT_TRUE(camera->videoCamera() == nullptr) << "the camera stops under the form";
    form->backBlock()(form->videoInfo());
    driver_->advance(0.6);
    auto uploads = storedUploads();
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads.front()->subject().value_or(""), file.stem().string());
    EXPECT_EQ(uploads.front()->topic_id().value_or(""), "7");
    EXPECT_EQ(uploads.front()->local_path().value_or(""), file.filename().string());
    // The camera is back, idle, for the next clip.
    EXPECT_EQ(delegate_->stack()->topViewController(), camera);
    EXPECT_TRUE(driver_->settle());
    EXPECT_TRUE(camera->videoCamera());
    EXPECT_FALSE(camera->hasStartRecording());
    EXPECT_FALSE(camera->stickerView());
}

TEST_F(CameraRecordingTest, TheStickerIsBurnedIntoTheFilteredFramesOnlyWhileTheyAreWritten) {
    openCamera();
    camera->setCaptureMode(0);
    // Sticker 0 (a red heart) placed where it comes up, then filter 4 (black and white).
    tapControl(*camera->bottomView()->effectBtn());
    camera->didSelectedIndex(*camera->effectOptionsView(), 0);
    tapControl(*camera->editBottomView()->saveBtn());
    tapControl(*camera->bottomView()->effectBtn());
    ASSERT_EQ(camera->effectMode(), 1);
    camera->didSelectedIndex(*camera->effectOptionsView(), 4);
    camera->effectOptionsViewBarAction(*camera->effectOptionsView());
    EXPECT_FALSE(camera->stickerPicture()) << "idle: the sticker is a view on top";

    pressDown();
    EXPECT_TRUE(camera->stickerPicture()) << "recording: the sticker is drawn into the frames";
    ASSERT_TRUE(recordUntil(3.1));
    lift();
    EXPECT_FALSE(camera->stickerPicture());
    EXPECT_TRUE(camera->stickerView());
    tapControl(*camera->topView()->finishBtn());
    ASSERT_TRUE(waitForHandOff());

    // A frame from the middle of the clip: grey everywhere but the red heart at its centre,
    // where the sticker sat on the square (the screen's (160, 240) is the movie's (240, 240)).
    const auto frame = home_ / "frame.rgb";
    auto ran =
        platform::testing::runProcess({"ffmpeg", "-v", "error", "-y", "-ss", "1.5", "-i", camera->handedOff()->string(),
                                       "-frames:v", "1", "-f", "rawvideo", "-pix_fmt", "rgb24", frame.string()});
    ASSERT_TRUE(ran && ran->exitCode == 0);
    std::ifstream in(frame, std::ios::binary);
    std::vector<unsigned char> rgb((std::istreambuf_iterator<char>(in)), {});
    ASSERT_EQ(rgb.size(), 480u * 480 * 3);
    auto pixel = [&](int x, int y) { return &rgb[(static_cast<std::size_t>(y) * 480 + x) * 3]; };
    const unsigned char* heart = pixel(240, 245);
    EXPECT_GT(heart[0], 150) << "red";
    EXPECT_LT(heart[1], 110);
    EXPECT_LT(heart[2], 120);
    for (auto [x, y] : {std::pair{20, 20}, std::pair{460, 40}, std::pair{30, 450}, std::pair{440, 440}}) {
        const unsigned char* grey = pixel(x, y);
        EXPECT_NEAR(grey[0], grey[1], 14) << x << "," << y;
        EXPECT_NEAR(grey[1], grey[2], 14) << x << "," << y;
    }
}

// The automatic finish at 15 s leaves the finger down and the next press needs only 0.05 s:
// between the finish and the writer's report nothing may start a second clip on the same file.
TEST_F(CameraRecordingTest, NothingStartsASecondClipBeforeTheFinishedOneIsHandedOn) {
    openCamera();
    camera->setCaptureMode(0);
    pressDown();
    ASSERT_TRUE(recordUntil(3.1));
    lift();
    camera->finished();
    ASSERT_TRUE(camera->isFinishing());
    camera->startRecording();  // what a press does
    // A second clip under way would keep the finish from ever handing on: the test stops here.
    ASSERT_FALSE(camera->hasStartRecording());
    ASSERT_FALSE(camera->beingRecorded());
    ASSERT_TRUE(waitForHandOff());
    EXPECT_TRUE(driver_->settle());
    EXPECT_EQ(filesIn(recordings()), 1) << "the finished clip alone";
    EXPECT_TRUE(std::filesystem::exists(*camera->handedOff()));
}

// The end of the chain's frames reaches the screen as the writer's completion report, but
// the file is not complete then: the screen waits for the writer's own report.
TEST_F(CameraRecordingTest, TheEndOfTheChainsFramesDuringAFinishHandsNothingOnEarly) {
    openCamera();
    tapControl(*camera->bottomView()->startBtn());
    ASSERT_TRUE(recordUntil(3.1));
    camera->finished();
    camera->movieWriter()->endProcessing();
    platform::RunLoop::main().drain();
    EXPECT_TRUE(camera->isFinishing());
    EXPECT_FALSE(camera->handedOff());
    EXPECT_FALSE(toasted(camera::kSaveFailed));
    ASSERT_TRUE(waitForHandOff());
    auto movie = platform::testing::probeMovie(*camera->handedOff());
    ASSERT_TRUE(movie && movie->video);
    EXPECT_GE(movie->video->duration, 3.0);
}

// The finished clip is always offered to the album: a library the user has not been asked
// about yet takes it, one the user refused does not, and either way the form opens.
TEST_F(CameraRecordingTest, TheAlbumIsOfferedEveryClipAndTakesItOnlyWhereAllowed) {
    struct Row {
        platform::PhotoAuthorization status;
        bool copied;
    };
    openCamera();
    auto library = platform::PhotoLibrary::sharedInstance();
    for (const Row& row :
         {Row{platform::PhotoAuthorization::NotDetermined, true}, Row{platform::PhotoAuthorization::Denied, false}}) {
        SCOPED_TRACE(static_cast<int>(row.status));
        library->setAuthorizationStatus(row.status);
        const auto before = library->assets(platform::PhotoAsset::Kind::Movie).size();
        tapControl(*camera->bottomView()->startBtn());
        ASSERT_TRUE(recordUntil(3.1));
        camera->finished();
        ASSERT_TRUE(waitForHandOff());
        EXPECT_TRUE(std::filesystem::exists(*camera->handedOff()));
        EXPECT_TRUE(driver_->settle());
        // A copy is made on the album's own queue; a refusal is answered before anything is copied.
        const auto expected = before + (row.copied ? 1 : 0);
        EXPECT_TRUE(platform::RunLoop::main().runUntil(
            [&] { return library->assets(platform::PhotoAsset::Kind::Movie).size() == expected; }, kRealTimeFailSafe));
        auto navigation =
            std::dynamic_pointer_cast<platform::NavigationController>(delegate_->stack()->topViewController());
        ASSERT_TRUE(navigation);
        auto form = std::dynamic_pointer_cast<VideoEditViewController>(navigation->topViewController());
        ASSERT_TRUE(form);
        form->backBlock()(form->videoInfo());
        driver_->advance(0.6);
        ASSERT_TRUE(driver_->settle());
    }
    library->setAuthorizationStatus(platform::PhotoAuthorization::Authorized);
}

}  // namespace
}  // namespace tavo::testing
