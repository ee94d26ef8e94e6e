// The capture source on the stand-in camera pair and microphone: the output rotation for
// every side, mirror and orientation; a switch of sides inside the one running session,
// with the microphone going on; the one-slot frame gate; what it drops; and the colour
// conversion with the range and matrix each frame carries.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>

#include "app/recording/CaptureTexts.h"
#include "app/recording/VexoVideoCamera.h"
#include "app/recording/VQCameraUtil.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/gl/PixelReader.h"
#include "tests/app/recording/ProbeTarget.h"
#include "tests/app/recording/RecordingTestWorld.h"
#include "tests/platform/media/MovieProbe.h"

namespace tavo::testing {
namespace {

using platform::CaptureDevicePosition;
using R = platform::ImageRotation;

// The camera is a member rather than a local of the test because a failed ASSERT returns from the
// test body at once; TearDown then still finds a running camera and stops it. The rotation test
// gets by with local cameras, since it never starts them.
class CaptureSourceTest : public RecordingTest {
protected:
    void TearDown() override {
        // Capture is stopped before the reference is let go and before the base class takes its
        // world down, so no frame arrives in a half-dismantled fixture. The pointer is null where
        // a test expects no camera or failed to get one. Some tests have stopped the camera
        // themselves already, so a second stop has to do no harm.
        if (camera_) camera_->stopCameraCapture();
        camera_.reset();
        RecordingTest::TearDown();
    }

    std::shared_ptr<VexoVideoCamera> camera_;
};

// One case of the rotation table. Both mirror flags are given whatever the side, so that a row can
// also show that the flag of the side not in use has no effect.
struct RotationRow {
    CaptureDevicePosition side;
    bool mirrorFront;
    bool mirrorRear;
    int orientation;
    R expected;
};

TEST_F(CaptureSourceTest, TheOutputRotationFollowsSideMirrorAndOrientation) {
    using P = CaptureDevicePosition;
    // The two sides differ in the unmirrored landscape cases: orientation 3 needs no rotation at
    // the back but 180 degrees at the front, and orientation 4 the other way round. Portrait,
    // orientation 1, is rotated right on both. Code that ignored the side would pass the portrait
    // rows and fail these.
    const RotationRow rows[] = {
        {P::Back, false, false, 1, R::RotateRight},
        {P::Back, false, false, 2, R::RotateLeft},
        {P::Back, false, false, 3, R::None},
        {P::Back, false, false, 4, R::Rotate180},
        {P::Back, false, true, 1, R::RotateRightFlipVertical},
        {P::Back, false, true, 2, R::Rotate180},
        {P::Back, false, true, 3, R::FlipVertical},
        {P::Back, false, true, 4, R::FlipHorizontal},
        // The front side's flag is the one that counts for the front camera, and only it.
        {P::Back, true, false, 1, R::RotateRight},
        {P::Front, false, true, 1, R::RotateRight},
        {P::Front, false, false, 1, R::RotateRight},
        {P::Front, false, false, 2, R::RotateLeft},
        {P::Front, false, false, 3, R::Rotate180},
        {P::Front, false, false, 4, R::None},
        {P::Front, true, false, 1, R::RotateRightFlipVertical},
        {P::Front, true, false, 2, R::RotateRightFlipHorizontal},
        {P::Front, true, false, 3, R::FlipVertical},
        {P::Front, true, false, 4, R::FlipHorizontal},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.side == P::Back ? "back" : "front") + " mirror front " +
                     std::to_string(row.mirrorFront) + " rear " + std::to_string(row.mirrorRear) + " orientation " +
                     std::to_string(row.orientation));
        // A new camera for each row, so that no flag or orientation of the row before carries
        // over.
        auto camera = VexoVideoCamera::initWithSessionPreset(platform::kCaptureSessionPreset640x480, row.side);
        ASSERT_TRUE(camera);
        auto probe = std::make_shared<ProbeTarget>();
        // The probe is attached before the flags and the orientation are set, so what it holds at
        // the end came from those changes being passed on. Its last entry is compared, because the
        // setters run one after another and the earlier entries may be in-between states.
        camera->addTarget(probe);
        camera->setHorizontallyMirrorFrontFacingCamera(row.mirrorFront);
        camera->setHorizontallyMirrorRearFacingCamera(row.mirrorRear);
        camera->setOutputImageOrientation(row.orientation);
        EXPECT_EQ(camera->outputRotation(), row.expected);
        ASSERT_FALSE(probe->rotations().empty());
        EXPECT_EQ(probe->rotations().back(), row.expected) << "the target is given it";

        // An orientation outside 1 to 4 keeps the code.
        camera->setOutputImageOrientation(7);
        // In the first row, for instance, the rotation is still RotateRight after the 7: an
        // unknown orientation neither resets it nor turns it off.
        EXPECT_EQ(camera->outputRotation(), row.expected);
    }
}

TEST_F(CaptureSourceTest, ATargetAddedLaterIsGivenTheCurrentRotationAndTheSameSideChangesNothing) {
    camera_ = VexoVideoCamera::init();
    ASSERT_TRUE(camera_);
    camera_->setOutputImageOrientation(VexoVideoCamera::kPortrait);
    auto probe = std::make_shared<ProbeTarget>();
    camera_->addTarget(probe);
    // Exactly one entry: the orientation was set before the probe was there, so adding the target
    // has to hand over the rotation by itself. This count of one is also the base for the next
    // check, where asking for the back side, already in use, must not add a second.
    ASSERT_EQ(probe->rotations(), std::vector<R>{R::RotateRight});
    camera_->setDevicePosition(CaptureDevicePosition::Back);
    EXPECT_EQ(probe->rotations().size(), 1u) << "the side in use is not switched to again";

    // To the front with its mirror on: rotated right and flipped; back again: rotated right.
    camera_->setHorizontallyMirrorFrontFacingCamera(true);
    // The front mirror flag was set while the back camera was in use, so it has to be kept and
    // applied at the switch. The rotation is worked out again without the orientation being set a
    // second time.
    camera_->setDevicePosition(CaptureDevicePosition::Front);
    EXPECT_EQ(camera_->cameraPosition(), CaptureDevicePosition::Front);
    EXPECT_EQ(probe->rotations().back(), R::RotateRightFlipVertical);
    camera_->setDevicePosition(CaptureDevicePosition::Back);
    EXPECT_EQ(probe->rotations().back(), R::RotateRight);
}

TEST_F(CaptureSourceTest, SwitchingSidesKeepsTheOneRunningSessionAndTheMicrophoneGoingOn) {
    // Both counts are compared while the session still runs, before the test's own
    // stopCameraCapture, so a stop seen there could only come from the switch.
    int starts = 0, stops = 0;
    auto& center = platform::NotificationCenter::defaultCenter();
    auto started = center.addObserver(this, platform::kCaptureSessionDidStartRunningNotification, nullptr,
                                      [&](const platform::Notification&) { ++starts; });
    auto stopped = center.addObserver(this, platform::kCaptureSessionDidStopRunningNotification, nullptr,
                                      [&](const platform::Notification&) { ++stops; });
    camera_ = VexoVideoCamera::init();
    ASSERT_TRUE(camera_);
    camera_->setOutputImageOrientation(VexoVideoCamera::kPortrait);
    auto probe = std::make_shared<ProbeTarget>();
    camera_->addTarget(probe);
    // A writer that waits rather than drops, so that every buffer of the microphone shows.
    auto target = platform::paths::documents() / "switch.mp4";
    auto writer = VQMovieWriter::initWithMovieURL(target, {480, 640}, std::string(capture::kFileTypeQuickTimeMovie),
                                                  platform::Dictionary{{"EncodingLiveVideo", 0}});
    auto heard = std::make_shared<HeardWriter>();
    writer->setDelegate(heard);
    camera_->addTarget(writer);
    camera_->setAudioEncodingTarget(writer);
    // The writer is recording before the camera starts, so that it is ready for the first buffers.
    writer->startRecording();

    camera_->startCameraCapture();
    const auto session = camera_->captureSession();
    // Ten pictures from each side of the switch give the file enough sound before and after it for
    // a hole to show.
    ASSERT_TRUE(waitFor([&] { return probe->frameCount() >= 10; }));
    camera_->setDevicePosition(CaptureDevicePosition::Front);
    // Read after the switch, so pictures that came while it was under way do not count: with 14 at
    // this point the wait goes on to 24.
    auto atSwitch = probe->frameCount();
    ASSERT_TRUE(waitFor([&] { return probe->frameCount() >= atSwitch + 10; }));

    EXPECT_EQ(camera_->captureSession(), session);
    EXPECT_TRUE(session->isRunning());
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(stops, 0) << "the session was not stopped for the switch";
    auto inputs = session->inputs();
    // One camera and one microphone. A switch that added the front camera without taking the back
    // one out would leave three inputs.
    EXPECT_EQ(inputs.size(), 2u);
    EXPECT_TRUE(std::any_of(inputs.begin(), inputs.end(), [](const auto& input) {
        return input->camera() && input->camera()->position() == CaptureDevicePosition::Front;
    }));
    EXPECT_TRUE(std::any_of(inputs.begin(), inputs.end(), [](const auto& input) { return input->microphone(); }));

    writer->finishRecording();
    // A reported failure ends the wait as well, so a broken recording does not use up the whole 60
    // seconds; the checks on the movie then tell it.
    ASSERT_TRUE(waitFor([&] { return heard->completedCount() == 1 || !heard->failuresHeard().empty(); }, 60));
    camera_->stopCameraCapture();
    auto movie = platform::testing::probeMovie(target);
    ASSERT_TRUE(movie && movie->audio && movie->video);
    // From the first buffer taken after the first picture on, the sound has no hole: the
    // microphone went on through the switch.
    const auto& audio = movie->audio->packets;
    // The loop begins at 2, so the step from packet 0 to packet 1 is left out. After that,
    // neighbours one buffer length apart pass, while a missing buffer leaves two lengths, which is
    // over the limit of one and a half.
    for (std::size_t i = 2; i < audio.size(); ++i)
        EXPECT_LE(audio[i].time - audio[i - 1].time, 1.5 * kBufferFrames / kSampleRate) << "a hole before " << i;
}

TEST_F(CaptureSourceTest, AFrameThatFindsTheGateTakenIsDroppedAndCaptureNeverWaits) {
    platform::Config::shared().set("capture.frameRate", 1);  // the camera's own frames come seldom
    camera_ = VexoVideoCamera::init();
    ASSERT_TRUE(camera_);

    // The observer holds the first frame in processing until the test lets it go.
    struct Holder : VexoVideoCameraDelegate {
        // Guards the fields below, which the processing side writes and the test reads. Waiting on
        // the condition gives the mutex up, so the test can look at holding and set released while
        // the frame is still held.
        std::mutex mutex;
        std::condition_variable changed;
        bool holding = false;
        bool released = false;
        std::vector<double> seen;
        void willOutputSampleBuffer(const platform::CameraFrame& frame) override {
            std::unique_lock lock(mutex);
            // Noted before the look at released, so frames that pass after the release are listed
            // too and a marked one could not slip by unseen.
            seen.push_back(frame.presentationTime);
            if (released) return;
            holding = true;
            changed.notify_all();
            changed.wait(lock, [&] { return released; });
        }
    };
    auto holder = std::make_shared<Holder>();
    camera_->setDelegate(holder);
    camera_->startCameraCapture();
    {
        std::unique_lock lock(holder->mutex);
        ASSERT_TRUE(holder->changed.wait_for(lock, std::chrono::seconds(20), [&] { return holder->holding; }));
    }
    // The frames handed in by the test all carry this time, which tells them apart from the
    // camera's own in the list of seen frames.
    constexpr double kMarked = -7.0;
    // The gate is held and is released only further down. If captureOutput waited for it, this
    // loop would never end.
    for (int i = 0; i < 3; ++i) camera_->captureOutput(cameraFrame(i, kMarked));  // returns at once
    {
        std::lock_guard lock(holder->mutex);
        // Set under the mutex, so that the change cannot fall between the holder's look at the
        // flag and its going to sleep, where the notification would be lost.
        holder->released = true;
    }
    holder->changed.notify_all();
    camera_->stopCameraCapture();
    // The release has to come before this wait, since the held frame keeps the context busy. Once
    // the context is idle, a marked frame that had been queued instead of dropped would be in the
    // list.
    camera_->context()->waitUntilIdle();
    std::lock_guard lock(holder->mutex);
    EXPECT_EQ(std::count(holder->seen.begin(), holder->seen.end(), kMarked), 0);
}

TEST_F(CaptureSourceTest, WhatComesAfterTheSessionStoppedIsDroppedSoundIncluded) {
    camera_ = VexoVideoCamera::init();
    ASSERT_TRUE(camera_);
    auto probe = std::make_shared<ProbeTarget>();
    camera_->addTarget(probe);
    auto writer = VQMovieWriter::initWithMovieURL(platform::paths::documents() / "video.mp4", {480, 640});
    camera_->addTarget(writer);
    camera_->setAudioEncodingTarget(writer);
    writer->startRecording();
    camera_->startCameraCapture();
    ASSERT_TRUE(waitFor([&] { return writer->duration().seconds() > 0.2; }));
    camera_->stopCameraCapture();
    // The context and the low-priority queue are both run empty before the figures are taken, so
    // that work begun before the stop cannot change them afterwards and look like a late buffer.
    camera_->context()->waitUntilIdle();
    platform::DispatchQueue::global(platform::DispatchQueue::Priority::Low).waitUntilIdle();
    auto frames = probe->frameCount();
    double recorded = writer->duration().seconds();

    // A second ahead of the clock, so that a late buffer taken by mistake would lengthen the
    // recording and show in its duration.
    double later = platform::hostTime() + 1;
    camera_->captureOutput(cameraFrame(0, later));
    camera_->captureOutput(toneBuffer(0, later));
    camera_->context()->waitUntilIdle();
    EXPECT_EQ(probe->frameCount(), frames);
    EXPECT_EQ(writer->duration().seconds(), recorded);
    writer->cancelRecording();
}

TEST_F(CaptureSourceTest, PausedCaptureAndFramesWithoutTheirPlanesAreDropped) {
    camera_ = VexoVideoCamera::init();
    ASSERT_TRUE(camera_);
    auto probe = std::make_shared<ProbeTarget>();
    camera_->addTarget(probe);
    auto broken = cameraFrame(0, 1.0);
    // Far too short: 640 × 480 in this format takes 307,200 bytes of luma and 153,600 of chroma.
    // Such a frame has to be refused by its size before the planes are read.
    broken.planes = std::make_shared<const std::vector<std::uint8_t>>(100, 0);
    camera_->processVideoSampleBuffer(broken);
    auto empty = cameraFrame(0, 1.0);
    empty.planes.reset();
    camera_->processVideoSampleBuffer(empty);
    camera_->pauseCameraCapture();
    camera_->processVideoSampleBuffer(cameraFrame(1, 2.0));
    EXPECT_EQ(probe->frameCount(), 0u);
    camera_->resumeCameraCapture();
    camera_->processVideoSampleBuffer(cameraFrame(2, 3.0));
    // Only the frame after the resume arrived. The one at 2.0 was dropped during the pause, not
    // kept back and delivered later.
    EXPECT_EQ(probe->times(), std::vector<double>{3.0});
    EXPECT_EQ(probe->lastSize(), (platform::GLSize{640, 480}));
}

TEST_F(CaptureSourceTest, EachFrameIsConvertedWithItsOwnRangeAndMatrix) {
    camera_ = VexoVideoCamera::init();
    ASSERT_TRUE(camera_);
    auto reader = *platform::Filter::make<platform::PixelReader>(camera_->context(), false);
    camera_->addTarget(reader);
    // Three different values, so that planes or chroma bytes taken in the wrong order would give
    // another colour. All four rows use the same bytes; only the format and matrix tags change, so
    // a conversion kept from an earlier frame would fail.
    constexpr int kY = 150, kU = 90, kV = 200;
    struct Row {
        platform::CapturePixelFormat format;
        platform::CaptureMatrix matrix;
        platform::YuvRange range;
        platform::YuvMatrix expectedMatrix;
    };
    const Row rows[] = {
        {platform::CapturePixelFormat::FullRangeNV12, platform::CaptureMatrix::ITU_R_601_4, platform::YuvRange::Full,
         platform::YuvMatrix::BT601},
        {platform::CapturePixelFormat::FullRangeNV12, platform::CaptureMatrix::ITU_R_709_2, platform::YuvRange::Full,
         platform::YuvMatrix::BT709},
        {platform::CapturePixelFormat::VideoRangeNV12, platform::CaptureMatrix::ITU_R_601_4, platform::YuvRange::Video,
         platform::YuvMatrix::BT601},
        {platform::CapturePixelFormat::VideoRangeNV12, platform::CaptureMatrix::ITU_R_709_2, platform::YuvRange::Video,
         platform::YuvMatrix::BT709},
    };
    double time = 1;
    for (const auto& row : rows) {
        platform::CameraFrame frame;
        frame.width = 64;
        frame.height = 48;
        frame.format = row.format;
        frame.matrix = row.matrix;
        frame.presentationTime = time++;
        std::vector<std::uint8_t> planes(platform::CameraFrame::planeBytes(64, 48), kY);
        // The luma takes the first 64 × 48 = 3072 bytes; after it come U and V in turn, one pair
        // for each block of two by two pixels.
        for (std::size_t i = 64 * 48; i < planes.size(); i += 2) planes[i] = kU, planes[i + 1] = kV;
        frame.planes = std::make_shared<const std::vector<std::uint8_t>>(std::move(planes));
        camera_->processVideoSampleBuffer(frame);

        auto conversion = platform::yuvConversion(row.range, row.expectedMatrix);
        // Luma loses the offset of its range, and chroma is centred on 128: U becomes (90 - 128) /
        // 255, about -0.149, and V (200 - 128) / 255, about 0.282.
        const double yuv[3] = {kY / 255.0 - conversion.lumaOffset, kU / 255.0 - 128.0 / 255, kV / 255.0 - 128.0 / 255};
        auto pixels = reader->lastPixels();
        ASSERT_EQ(pixels.size(), 64u * 48 * 4);
        for (int channel = 0; channel < 3; ++channel) {
            double value = 0;
            // The matrix is stored column by column, so red, channel 0, is made from entries 0, 3
            // and 6.
            for (int column = 0; column < 3; ++column) value += conversion.matrix[column * 3 + channel] * yuv[column];
            int expected = static_cast<int>(std::lround(std::clamp(value, 0.0, 1.0) * 255));
            // The pixel in row 24, column 32, at byte 6272 of the four-byte pixels. The picture is
            // one flat colour, so one pixel stands for it; the tolerance of 2 takes up rounding in
            // the conversion.
            EXPECT_NEAR(pixels[(24 * 64 + 32) * 4 + channel], expected, 2) << "channel " << channel;
        }
    }
}

TEST_F(CaptureSourceTest, TheAudioTargetIsAskedForItsTrackOnceAndTheMicrophoneStaysPut) {
    camera_ = VexoVideoCamera::init();
    ASSERT_TRUE(camera_);
    auto session = camera_->captureSession();
    auto writer = VQMovieWriter::initWithMovieURL(platform::paths::documents() / "video.mp4", {480, 480});
    EXPECT_FALSE(writer->hasAudioTrack());
    // Setting the target does two things: it has the writer make its audio track and it brings the
    // microphone into the session as the second input.
    camera_->setAudioEncodingTarget(writer);
    EXPECT_TRUE(writer->hasAudioTrack());
    EXPECT_EQ(session->inputs().size(), 2u);
    camera_->setAudioEncodingTarget(nullptr);
    EXPECT_EQ(session->inputs().size(), 2u) << "the microphone stays in the session";
    camera_->setAudioEncodingTarget(writer);
    EXPECT_EQ(session->inputs().size(), 2u) << "no second microphone";
    // The return value says whether anything was changed: false while the audio parts are in
    // place, true again once they have been removed.
    EXPECT_FALSE(camera_->addAudioInputsAndOutputs()) << "the audio output is there already";
    EXPECT_TRUE(camera_->removeAudioInputsAndOutputs());
    EXPECT_EQ(session->inputs().size(), 1u);
    EXPECT_TRUE(camera_->addAudioInputsAndOutputs());
    EXPECT_EQ(session->inputs().size(), 2u);
}

TEST_F(CaptureSourceTest, NoCameraAtTheAskedSideMeansNoSource) {
    platform::Config::shared().set("capture.camera", "none at all");
    EXPECT_FALSE(VexoVideoCamera::init());
    EXPECT_FALSE(VexoVideoCamera::isBackFacingCameraPresent());
    EXPECT_FALSE(VexoVideoCamera::isFrontFacingCameraPresent());
    // The same process sees cameras again as soon as the setting changes, so presence is looked up
    // at each question and not remembered from the first.
    platform::Config::shared().set("capture.camera", "synthetic");
    EXPECT_TRUE(VexoVideoCamera::isFrontFacingCameraPresent());
    EXPECT_TRUE(
        VexoVideoCamera::initWithSessionPreset(platform::kCaptureSessionPreset640x480, CaptureDevicePosition::Front));
}

TEST_F(CaptureSourceTest, TorchAndPointOfInterestChangeOnlyWhatTheDeviceAllows) {
    camera_ = VexoVideoCamera::init();
    ASSERT_TRUE(camera_);
    auto back = camera_->inputCamera();
    VQCameraUtil::setTorchMode(platform::TorchMode::On, back);
    EXPECT_EQ(back->torchMode(), platform::TorchMode::On);
    VQCameraUtil::setTorchMode(platform::TorchMode::Off, back);
    EXPECT_EQ(back->torchMode(), platform::TorchMode::Off);

    // A device someone else holds keeps its settings.
    ASSERT_TRUE(back->lockForConfiguration());
    VQCameraUtil::setTorchMode(platform::TorchMode::On, back);
    VQCameraUtil::focusAtAdjustedPoint({0.2, 0.3}, back);
    // Needed before the checks that follow: with the lock still held, the settled case would be
    // refused as well.
    back->unlockForConfiguration();
    EXPECT_EQ(back->torchMode(), platform::TorchMode::Off);
    EXPECT_EQ(back->focusPointOfInterest(), (platform::PointOfInterest{0.5, 0.5}));

    // Still adjusting its exposure: nothing changes; settled: both points follow.
    back->setAdjusting(false, true);
    VQCameraUtil::focusAtAdjustedPoint({0.2, 0.3}, back);
    // Still the centre, the point the device had before, because neither the locked nor the
    // adjusting attempt has moved it.
    EXPECT_EQ(back->focusPointOfInterest(), (platform::PointOfInterest{0.5, 0.5}));
    back->setAdjusting(false, false);
    VQCameraUtil::focusAtAdjustedPoint({0.2, 0.3}, back);
    EXPECT_EQ(back->focusPointOfInterest(), (platform::PointOfInterest{0.2, 0.3}));
    EXPECT_EQ(back->exposurePointOfInterest(), (platform::PointOfInterest{0.2, 0.3}));
    EXPECT_EQ(back->focusMode(), platform::FocusMode::ContinuousAutoFocus);

    // The front camera has no torch here.
    camera_->setDevicePosition(CaptureDevicePosition::Front);
    // The input camera is asked for anew after the switch; back still refers to the other device.
    VQCameraUtil::setTorchMode(platform::TorchMode::On, camera_->inputCamera());
    EXPECT_EQ(camera_->inputCamera()->torchMode(), platform::TorchMode::Off);
}

}  // namespace
}  // namespace tavo::testing
