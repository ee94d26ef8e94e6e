// The capture session on the built-in devices: what reaches the receivers, on which
// queues, how late frames are discarded, the switch of cameras inside a running session,
// and what a machine without the asked devices answers.

#include <gtest/gtest.h>
#include <poll.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <set>
#include <thread>

#include "platform/foundation/Config.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/media/CaptureSession.h"
#include "platform/media/MovieWriter.h"
#include "platform/media/SyntheticPattern.h"
#include "platform/media/V4l2Camera.h"
#include "tests/platform/media/MediaTestCase.h"
#include "tests/platform/media/MovieProbe.h"
#include "tests/support/RealTimeWait.h"

namespace platform::testing {
namespace {

// The device list is asked for anew on each call, so a setting changed just before can decide what
// comes back. The first device listed at the position wins, and null means that none is there.
std::shared_ptr<CaptureDevice> cameraAt(CaptureDevicePosition position) {
    for (auto& device : CaptureDevice::videoDevices())
        if (device->position() == position) return device;
    return nullptr;
}

// Everything the receivers were handed, with the threads they ran on.
struct Received {
    // Taken by both receivers and by the test thread, which looks at the counts while the session
    // is still filling the vectors.
    std::mutex mutex;
    std::vector<CameraFrame> frames;
    std::vector<AudioSamples> buffers;
    // Sets, because a queue may run its work on more than one thread. The tests ask only whether
    // the two sets share an id.
    std::set<std::thread::id> videoThreads;
    std::set<std::thread::id> audioThreads;
    // Raised when the video receiver is entered and lowered when it is left, with the mutex
    // released in between, so a second call running at the same time would be counted.
    // `mostAtOnce` keeps the highest value seen.
    int inReceiver = 0;
    int mostAtOnce = 0;

    // Takes the mutex itself, so it must not be called by code that already holds it: std::mutex
    // cannot be locked twice by one thread. Tests that hold the lock read the vectors directly.
    std::size_t frameCount() {
        std::lock_guard lock(mutex);
        return frames.size();
    }
    std::size_t bufferCount() {
        std::lock_guard lock(mutex);
        return buffers.size();
    }
};

class CaptureSessionTest : public MediaTestCase {
protected:
    void SetUp() override {
        MediaTestCase::SetUp();
        // Devices are looked up only inside the test bodies, so a test can still replace these
        // settings on its first lines, before it opens a session.
        Config::shared().set("capture.camera", "synthetic");
        Config::shared().set("capture.microphone", "synthetic");
        // The torch test counts on this difference: a back camera that has a torch and a front
        // camera that has none.
        Config::shared().set("capture.backTorch", 1);
        Config::shared().set("capture.frontTorch", 0);
    }
    void TearDown() override {
        // Null in the tests that never open a session through the fixture.
        if (session) session->stopRunning();
        // A receiver may still be at work on what it was handed before the stop.
        DispatchQueue::global(DispatchQueue::Priority::High).waitUntilIdle();
        // Video receivers run on the High queue and sound receivers on the Low one. Both write
        // through references into this fixture, so both queues have to be empty before it is
        // destroyed.
        DispatchQueue::global(DispatchQueue::Priority::Low).waitUntilIdle();
        // The configuration is shared by the whole process, so what a test has set must not reach
        // the next one.
        Config::shared().reload();
        MediaTestCase::TearDown();
    }

    // A running session: the camera at `position`, the microphone, both outputs. The video
    // receiver runs `whileReceiving` on each frame it is handed, after keeping it.
    void open(CaptureDevicePosition position, CapturePixelFormat format,
              std::function<void()> whileReceiving = nullptr) {
        openInto(received, position, format, std::move(whileReceiving));
    }
    // The same, its receivers keeping what they are handed in `into`.
    void openInto(Received& into, CaptureDevicePosition position, CapturePixelFormat format,
                  std::function<void()> whileReceiving = nullptr) {
        // Replaces the fixture's session, and further down its camera input and outputs. A caller
        // that still needs the former session has to keep a pointer of its own.
        session = std::make_shared<CaptureSession>();
        session->beginConfiguration();
        cameraInput = CaptureInput::withCamera(cameraAt(position));
        // A failed ASSERT leaves only this function, not the test that called it. The test then
        // goes on with a session that was neither committed nor started.
        ASSERT_TRUE(session->canAddInput(cameraInput));
        session->addInput(cameraInput);
        session->addInput(CaptureInput::withMicrophone(Microphone::defaultDevice()));
        videoOutput = std::make_shared<CaptureVideoDataOutput>();
        videoOutput->setPixelFormat(format);
        // `into` is held by reference and must outlive every frame still queued. `whileReceiving`
        // is copied, since the parameter is gone once this function returns.
        videoOutput->setSampleBufferDelegate(
            [&into, whileReceiving](const CameraFrame& frame) {
                {
                    // This lock covers the bookkeeping alone and ends with the inner block, before
                    // `whileReceiving` runs.
                    std::lock_guard lock(into.mutex);
                    into.frames.push_back(frame);
                    into.videoThreads.insert(std::this_thread::get_id());
                    // The increment comes first: from 0 the first call gives 1, and a second one
                    // entering before it left would give 2, which the maximum then keeps.
                    into.mostAtOnce = std::max(into.mostAtOnce, ++into.inReceiver);
                }
                // Runs without the lock. Held here, it would block frameCount() for as long as the
                // receiver is slow, and an overlapping call would wait at the mutex uncounted, so
                // the overlap would never show.
                if (whileReceiving) whileReceiving();
                std::lock_guard lock(into.mutex);
                --into.inReceiver;
            },
            &DispatchQueue::global(DispatchQueue::Priority::High));
        session->addOutput(videoOutput);
        audioOutput = std::make_shared<CaptureAudioDataOutput>();
        // Uses another queue than the pictures, so a receiver that is slow with frames does not
        // hold up the sound, and the thread ids can be compared.
        audioOutput->setSampleBufferDelegate(
            [&into](const AudioSamples& buffer) {
                std::lock_guard lock(into.mutex);
                into.buffers.push_back(buffer);
                into.audioThreads.insert(std::this_thread::get_id());
            },
            &DispatchQueue::global(DispatchQueue::Priority::Low));
        session->addOutput(audioOutput);
        session->commitConfiguration();
        session->startRunning();
    }

    std::shared_ptr<CaptureSession> session;
    // Kept so that a test can take the camera out of the running session or change the settings of
    // its device.
    std::shared_ptr<CaptureInput> cameraInput;
    // Kept for its count of dropped frames, which the slow receiver also reads while it runs.
    std::shared_ptr<CaptureVideoDataOutput> videoOutput;
    std::shared_ptr<CaptureAudioDataOutput> audioOutput;
    Received received;
    Received witnessed;  // a later session's, on the same devices
};

TEST_F(CaptureSessionTest, FramesAndSoundArriveOnTheirOwnQueuesWithRisingTimes) {
    for (auto format : {CapturePixelFormat::FullRangeNV12, CapturePixelFormat::VideoRangeNV12}) {
        // The checks below look at the first frame, so one left from the round before would show
        // the wrong format. The thread sets are not cleared, and the comparison of queues
        // therefore covers both rounds.
        received.frames.clear();
        received.buffers.clear();
        open(CaptureDevicePosition::Back, format);
        ASSERT_TRUE(session->isRunning());
        ASSERT_TRUE(waitFor([&] { return received.frameCount() >= 10 && received.bufferCount() >= 10; }));
        session->stopRunning();
        // Held to the end of the round, which is why the vectors are read directly from here on
        // and not through frameCount() or bufferCount().
        std::lock_guard lock(received.mutex);
        const auto& first = received.frames.front();
        EXPECT_EQ(first.width, 640);
        EXPECT_EQ(first.height, 480);
        EXPECT_EQ(first.format, format);
        // The picture is the pattern's first frame in the asked range.
        EXPECT_EQ(*first.planes, SyntheticPattern::frame(640, 480, 0, format == CapturePixelFormat::FullRangeNV12));
        // Starts at 1 because each frame is compared with the one before it. Two equal times fail
        // as well as falling ones.
        for (std::size_t i = 1; i < received.frames.size(); ++i)
            EXPECT_GT(received.frames[i].presentationTime, received.frames[i - 1].presentationTime);
        EXPECT_EQ(received.buffers.front().channels, 1);
        EXPECT_EQ(received.buffers.front().sampleRate, 44100);
        for (std::size_t i = 1; i < received.buffers.size(); ++i)
            EXPECT_GT(received.buffers[i].presentationTime, received.buffers[i - 1].presentationTime);
        // The sound's queue is not the pictures' queue.
        for (auto id : received.audioThreads) EXPECT_EQ(received.videoThreads.count(id), 0u);
        session.reset();
    }
}

TEST_F(CaptureSessionTest, ASlowReceiverLosesLateFramesAndNeverGetsTwoAtOnce) {
    // The receiver stays on a frame until the camera has brought one more, however slow the
    // machine makes the camera: that one comes while the receiver is busy.
    const tavo::testing::RealTimeFailSafe failSafe;
    // The first frame keeps the receiver busy until a drop is counted. Frames handed over while
    // the count is above zero return at once, so the wait for five frames can end. The fail-safe
    // ends the loop if no drop ever comes, and the check on the count then fails instead of the
    // test hanging.
    open(CaptureDevicePosition::Back, CapturePixelFormat::VideoRangeNV12, [&] {
        while (videoOutput->droppedFrameCount() == 0 && !failSafe.over())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    });
    ASSERT_TRUE(waitFor([&] { return received.frameCount() >= 5; }));
    session->stopRunning();
    EXPECT_GT(videoOutput->droppedFrameCount(), 0u);
    std::lock_guard lock(received.mutex);
    // Exactly 1 says two things: the receiver did run, and no second call began before the first
    // had returned.
    EXPECT_EQ(received.mostAtOnce, 1);
}

TEST_F(CaptureSessionTest, NothingArrivesAfterTheSessionStopped) {
    open(CaptureDevicePosition::Back, CapturePixelFormat::VideoRangeNV12);
    ASSERT_TRUE(waitFor([&] { return received.frameCount() >= 3 && received.bufferCount() >= 3; }));
    session->stopRunning();
    // What was handed over before the stop may still be delivered, so the counts are taken only
    // when both queues have run dry. Taken earlier, they could still grow by such leftovers and
    // fail the comparison at the end.
    DispatchQueue::global(DispatchQueue::Priority::High).waitUntilIdle();
    DispatchQueue::global(DispatchQueue::Priority::Low).waitUntilIdle();
    auto frames = received.frameCount(), buffers = received.bufferCount();
    // The same devices run on for a session of their own until they have sent three more of
    // each: by then the stopped session's receivers would have had more too.
    const auto stopped = session;
    // openInto() overwrites `session`, so `stopped` keeps the first one alive during the second
    // run. A destroyed session could not deliver anything, and the test would then prove nothing.
    // The new session writes to `witnessed`, which leaves `received` to the stopped one.
    openInto(witnessed, CaptureDevicePosition::Back, CapturePixelFormat::VideoRangeNV12);
    ASSERT_TRUE(waitFor([&] { return witnessed.frameCount() >= 3 && witnessed.bufferCount() >= 3; }));
    session->stopRunning();
    DispatchQueue::global(DispatchQueue::Priority::High).waitUntilIdle();
    DispatchQueue::global(DispatchQueue::Priority::Low).waitUntilIdle();
    EXPECT_EQ(received.frameCount(), frames);
    EXPECT_EQ(received.bufferCount(), buffers);
}

TEST_F(CaptureSessionTest, TheCamerasSwitchInsideTheRunningSessionAndTheSoundGoesOn) {
    open(CaptureDevicePosition::Back, CapturePixelFormat::FullRangeNV12);
    ASSERT_TRUE(waitFor([&] { return received.frameCount() >= 3; }));
    auto front = CaptureInput::withCamera(cameraAt(CaptureDevicePosition::Front));
    session->beginConfiguration();
    // The back camera has to go first: a session that holds one camera refuses another, and
    // canAddInput() would answer no.
    session->removeInput(cameraInput);
    ASSERT_TRUE(session->canAddInput(front));
    session->addInput(front);
    session->commitConfiguration();
    // Read after the commit, while frames keep coming, so the front camera's first picture may
    // already be among those counted.
    auto framesAtSwitch = received.frameCount();
    auto buffersAtSwitch = received.bufferCount();
    // The sound has a thread of its own: three pictures may come before its next buffer.
    ASSERT_TRUE(waitFor(
        [&] { return received.frameCount() >= framesAtSwitch + 3 && received.bufferCount() > buffersAtSwitch; }));
    EXPECT_TRUE(session->isRunning());
    // The front camera's first picture comes after the switch.
    auto frontFirst = SyntheticPattern::frame(640, 480, 0, true, 1);
    std::lock_guard lock(received.mutex);
    bool seen = false;
    // Begins one frame before the count for that reason: with 5 frames counted the search starts
    // at index 4. The test for zero keeps the unsigned subtraction from wrapping round to a huge
    // index.
    for (std::size_t i = framesAtSwitch > 0 ? framesAtSwitch - 1 : 0; i < received.frames.size(); ++i)
        seen = seen || *received.frames[i].planes == frontFirst;
    EXPECT_TRUE(seen);
}

TEST_F(CaptureSessionTest, AFrameRateChangeTakesEffectAtTheCommit) {
    open(CaptureDevicePosition::Back, CapturePixelFormat::VideoRangeNV12);
    ASSERT_TRUE(waitFor([&] { return received.frameCount() >= 3; }));
    const auto& camera = cameraInput->camera();
    // The refusal must leave the lock free, since the next line takes it.
    EXPECT_FALSE(camera->setActiveFrameRate(10));  // not locked
    ASSERT_TRUE(camera->lockForConfiguration());
    EXPECT_TRUE(camera->setActiveFrameRate(10));
    camera->unlockForConfiguration();
    // The rate was set on the device and not through the session. An empty configuration is enough
    // to make the running session take it up.
    session->beginConfiguration();
    session->commitConfiguration();
    auto framesAtChange = received.frameCount();
    // Frames at the old rate may still be under way after the commit, so four more are awaited and
    // only the last is checked. At 10 frames a second it lasts 1/10 = 0.1 seconds.
    ASSERT_TRUE(waitFor([&] { return received.frameCount() >= framesAtChange + 4; }));
    std::lock_guard lock(received.mutex);
    const auto& last = received.frames.back();
    EXPECT_NEAR(last.duration, 0.1, 1e-9);
}

TEST_F(CaptureSessionTest, TheRunningSessionRecordsIntoALiveWriter) {
    auto target = paths::documents() / "video.mp4";
    auto made = MovieWriter::create(target, MovieSettings::fromConfig(480, 480));
    ASSERT_TRUE(made.ok());
    auto writer = made.value();
    // Declared before the recording starts, with the rate and channel count that the synthetic
    // microphone delivers.
    writer->setHasAudioTrack(44100, 1);
    session = std::make_shared<CaptureSession>();
    session->setSessionPreset(kCaptureSessionPreset640x480);
    session->addInput(CaptureInput::withCamera(cameraAt(CaptureDevicePosition::Back)));
    session->addInput(CaptureInput::withMicrophone(Microphone::defaultDevice()));
    auto video = std::make_shared<CaptureVideoDataOutput>();
    // The delegates hold `writer` by copy and so do not depend on the test's local variable.
    video->setSampleBufferDelegate([writer](const CameraFrame& frame) { writer->appendCameraFrame(frame); },
                                   &DispatchQueue::global(DispatchQueue::Priority::High));
    auto audio = std::make_shared<CaptureAudioDataOutput>();
    audio->setSampleBufferDelegate([writer](const AudioSamples& buffer) { writer->processAudioBuffer(buffer); },
                                   &DispatchQueue::global(DispatchQueue::Priority::Low));
    session->addOutput(video);
    session->addOutput(audio);
    // The session runs before the writer is told to record, so the first frames and buffers may
    // reach it ahead of startRecording().
    session->startRunning();
    writer->startRecording();
    // Waits for the length of what has been recorded, not for a second on the clock, so a slow
    // machine only takes longer.
    ASSERT_TRUE(waitFor([&] { return writer->duration() >= 1.0; }));
    bool done = false;
    std::optional<Error> failure;
    // The callback writes to locals of this test, so the test must not go on to its end before
    // `done` is set. The error is stored ahead of `done`, because `done` is what ends the wait.
    writer->finishRecording([&](Result<void> outcome) {
        if (!outcome) failure = outcome.error();
        done = true;
    });
    // Stopped only after the finish was asked for, so the writer may still be handed frames and
    // sound while it is finishing.
    session->stopRunning();
    ASSERT_TRUE(waitFor([&] { return done; }, tavo::testing::kRealTimeFailSafe));
    ASSERT_FALSE(failure.has_value()) << failure->message;
    auto movie = probeMovie(target);
    ASSERT_TRUE(movie && movie->video && movie->audio);
    EXPECT_EQ(movie->video->width, 480);  // the camera's 640x480 scaled to the writer's size
    EXPECT_GE(movie->video->end(), 1.0);
    // How much sound a live writer keeps depends on the machine's load (it drops rather
    // than waits); the lengths themselves are checked on a steady feed in the writer's tests.
    EXPECT_FALSE(movie->audio->packets.empty());
}

TEST_F(CaptureSessionTest, StartAndStopAreAnnounced) {
    std::vector<std::string> heard;
    auto start =
        NotificationCenter::defaultCenter().addObserver(this, kCaptureSessionDidStartRunningNotification, nullptr,
                                                        [&](const Notification& n) { heard.push_back(n.name); });
    auto stop =
        NotificationCenter::defaultCenter().addObserver(this, kCaptureSessionDidStopRunningNotification, nullptr,
                                                        [&](const Notification& n) { heard.push_back(n.name); });
    open(CaptureDevicePosition::Back, CapturePixelFormat::VideoRangeNV12);
    // The second stop finds the session already stopped and must add no notice. Nothing waits or
    // turns the run loop before the comparison, so each notice has to be delivered by the time its
    // call returns.
    session->stopRunning();
    session->stopRunning();
    EXPECT_EQ(heard, (std::vector<std::string>{kCaptureSessionDidStartRunningNotification,
                                               kCaptureSessionDidStopRunningNotification}));
}

TEST_F(CaptureSessionTest, OneCameraAndOneMicrophoneAtATime) {
    CaptureSession lone;
    auto back = CaptureInput::withCamera(cameraAt(CaptureDevicePosition::Back));
    auto front = CaptureInput::withCamera(cameraAt(CaptureDevicePosition::Front));
    lone.addInput(back);
    // A different camera is refused too: what counts is that the session already has one, not
    // which one. Taking it out makes room again.
    EXPECT_FALSE(lone.canAddInput(front));
    lone.removeInput(back);
    EXPECT_TRUE(lone.canAddInput(front));
    auto microphone = CaptureInput::withMicrophone(Microphone::defaultDevice());
    lone.addInput(microphone);
    EXPECT_FALSE(lone.canAddInput(CaptureInput::withMicrophone(Microphone::defaultDevice())));
    // Only the microphone is left. The back camera was removed, and the front one was asked about
    // but never added.
    EXPECT_EQ(lone.inputs().size(), 1u);
}

TEST_F(CaptureSessionTest, TorchAndFocusAnswerAsTheDeviceCan) {
    auto back = cameraAt(CaptureDevicePosition::Back);
    auto front = cameraAt(CaptureDevicePosition::Front);
    EXPECT_TRUE(back->hasTorch());
    EXPECT_FALSE(front->hasTorch());
    // Nothing changes without the configuration lock.
    EXPECT_FALSE(back->setTorchMode(TorchMode::On));
    ASSERT_TRUE(back->lockForConfiguration());
    // The lock does not nest: a second attempt answers false instead of waiting. It leaves the
    // first lock in force, as the changes below still succeed and a single unlock ends it.
    EXPECT_FALSE(back->lockForConfiguration());
    EXPECT_TRUE(back->setTorchMode(TorchMode::On));
    EXPECT_TRUE(back->setFocusPointOfInterest({0.25, 0.75}));
    EXPECT_TRUE(back->setFocusMode(FocusMode::ContinuousAutoFocus));
    back->unlockForConfiguration();
    EXPECT_EQ(back->torchMode(), TorchMode::On);
    EXPECT_EQ(back->focusPointOfInterest(), (PointOfInterest{0.25, 0.75}));
    // With the lock held, the refusal that follows can only come from the missing torch. The mode
    // then has to be unchanged.
    ASSERT_TRUE(front->lockForConfiguration());
    EXPECT_FALSE(front->setTorchMode(TorchMode::On));
    front->unlockForConfiguration();
    EXPECT_EQ(front->torchMode(), TorchMode::Off);

    // Changed before the camera is looked up again, and the checks use the new device, since
    // `back` was obtained under the former setting. A refused point leaves the focus at the
    // centre, (0.5, 0.5).
    Config::shared().set("capture.focusPoint", 0);
    auto fixedFocus = cameraAt(CaptureDevicePosition::Back);
    ASSERT_TRUE(fixedFocus->lockForConfiguration());
    EXPECT_FALSE(fixedFocus->isFocusPointOfInterestSupported());
    EXPECT_FALSE(fixedFocus->setFocusPointOfInterest({0.1, 0.1}));
    EXPECT_EQ(fixedFocus->focusPointOfInterest(), (PointOfInterest{0.5, 0.5}));
}

TEST_F(CaptureSessionTest, TheSettingChoosesTheDevices) {
    Config::shared().set("capture.microphone", "none");
    EXPECT_EQ(Microphone::defaultDevice(), nullptr);
    // At most two cameras are listed however many the machine has: 0 paths give 0, 1 gives 1 and 5
    // give 2.
    Config::shared().set("capture.camera", "device");
    // Only real cameras: a machine without one has none, as a phone without one would.
    EXPECT_EQ(CaptureDevice::videoDevices().size(), std::min<std::size_t>(V4l2Camera::devicePaths().size(), 2));
    Config::shared().set("capture.camera", "synthetic");
    auto devices = CaptureDevice::videoDevices();
    ASSERT_EQ(devices.size(), 2u);
    // The order is part of the check: back first, then front.
    EXPECT_EQ(devices[0]->position(), CaptureDevicePosition::Back);
    EXPECT_EQ(devices[1]->position(), CaptureDevicePosition::Front);
}

TEST_F(CaptureSessionTest, AMovieFilePlaysAsTheCamera) {
    Config::shared().set("capture.camera", "movie");
    // The clip is 320x240, so the 640x480 expected below shows that the movie's pictures are
    // scaled to the session's size.
    Config::shared().set("capture.movie", clipFile().string());
    open(CaptureDevicePosition::Back, CapturePixelFormat::VideoRangeNV12);
    ASSERT_TRUE(waitFor([&] { return received.frameCount() >= 5; }));
    std::lock_guard lock(received.mutex);
    EXPECT_EQ(received.frames.front().width, 640);
    EXPECT_EQ(received.frames.front().height, 480);
}

TEST_F(CaptureSessionTest, AMovieThatCannotBeOpenedStopsTheSessionWithAnError) {
    Config::shared().set("capture.camera", "movie");
    Config::shared().set("capture.movie", (home / "missing.mp4").string());
    std::string error;
    auto failed = NotificationCenter::defaultCenter().addObserver(
        this, kCaptureSessionRuntimeErrorNotification, nullptr,
        [&](const Notification& n) { error = n.userInfo.get(kCaptureSessionErrorKey).text(); });
    // startRunning() returns nothing to the caller here, so the failure shows only in isRunning()
    // and in the notification. Both are checked without a wait and must be settled when open()
    // returns.
    open(CaptureDevicePosition::Back, CapturePixelFormat::VideoRangeNV12);
    EXPECT_FALSE(session->isRunning());
    EXPECT_NE(error.find("missing.mp4"), std::string::npos);
}

// The capture loop's decisions: a device that is gone or broken ends it (before, a hang-up
// from poll or ENODEV from the dequeue sent it round again at once, for good).
TEST(V4l2CameraTest, AnUnpluggedOrBrokenDeviceEndsTheLoopAndAQuietOneWaits) {
    using Next = V4l2Camera::Next;
    // One outcome of poll: its return value, the events it reported and errno, followed by the
    // step expected from them.
    struct PollRow {
        int polled;
        short events;
        int error;
        Next next;
    };
    // An error or hang-up bit wins even when POLLIN is set beside it. Zero is a timeout and waits.
    // With -1 the error decides: EINTR waits, EBADF ends the loop. An event that is neither a
    // frame nor a fault, such as POLLPRI alone, waits as well.
    const PollRow polls[] = {
        {1, POLLIN, 0, Next::Frame},          {0, 0, 0, Next::Wait},        {-1, 0, EINTR, Next::Wait},
        {-1, 0, EBADF, Next::Lost},           {1, POLLHUP, 0, Next::Lost},  {1, POLLERR, 0, Next::Lost},
        {1, POLLIN | POLLERR, 0, Next::Lost}, {1, POLLNVAL, 0, Next::Lost}, {1, POLLPRI, 0, Next::Wait},
    };
    for (const auto& row : polls)
        EXPECT_EQ(V4l2Camera::afterPoll(row.polled, row.events, row.error), row.next)
            << row.polled << " " << row.events << " " << row.error;
    // Zero stands for a dequeue that worked. EIO is waited out like EAGAIN and EINTR, while the
    // other errors listed end the loop.
    const std::pair<int, Next> dequeues[] = {{0, Next::Frame},   {EAGAIN, Next::Wait}, {EINTR, Next::Wait},
                                             {EIO, Next::Wait},  {ENODEV, Next::Lost}, {EINVAL, Next::Lost},
                                             {EPIPE, Next::Lost}};
    for (auto [error, next] : dequeues) EXPECT_EQ(V4l2Camera::afterDequeue(error), next) << error;
}

// A camera that delivers a few frames and then is gone, as one pulled out of its socket.
class UnpluggedCamera final : public CaptureDevice {
public:
    UnpluggedCamera() : CaptureDevice("unplugged", CaptureDevicePosition::Back, {}) {}
    // Destroying a std::thread that is still joinable ends the process, so the thread is joined
    // here even if nobody stopped the camera.
    ~UnpluggedCamera() override { stopCapture(); }
    Result<void> startCapture(int width, int height, CapturePixelFormat format, int, FrameHandler handler,
                              LossHandler lost) override {
        // Captured by copy, because the parameters are gone when startCapture() returns, which it
        // does at once and with success. The loss is reported later, through `lost`.
        thread_ = std::thread([=] {
            for (int i = 0; i < 3; ++i) {
                CameraFrame frame;
                frame.width = width;
                frame.height = height;
                frame.format = format;
                frame.presentationTime = hostTime();
                frame.planes =
                    std::make_shared<const std::vector<std::uint8_t>>(SyntheticPattern::frame(width, height, i, false));
                handler(std::move(frame));
            }
            // Called on the capture thread itself. Whoever handles it must not call stopCapture()
            // from there, since a thread cannot join itself.
            lost(Error::posix("the camera went away", ENODEV));
        });
        return {};
    }
    void stopCapture() override {
        // The check allows a stop before any start and a second stop. The join waits until the
        // three frames and the loss have been handed over.
        if (thread_.joinable()) thread_.join();
    }

private:
    std::thread thread_;
};

TEST_F(CaptureSessionTest, ACameraLostWhileRunningStopsTheSessionAndReportsItsError) {
    std::vector<std::string> heard;
    std::vector<bool> onMainThread;
    auto& center = NotificationCenter::defaultCenter();
    auto note = [&](const char* name) {
        // `name` is copied into the callback, because it is a parameter of `note` and ends with
        // that call. The other captures are references to locals of the test.
        return center.addObserver(this, name, nullptr, [&, name](const Notification& n) {
            heard.push_back(std::string(name) + " " + n.userInfo.get(kCaptureSessionErrorKey).text());
            onMainThread.push_back(RunLoop::isMainThread());
        });
    };
    auto failed = note(kCaptureSessionRuntimeErrorNotification);
    auto stopped = note(kCaptureSessionDidStopRunningNotification);
    session = std::make_shared<CaptureSession>();
    // The camera is given to the session directly, so the device settings play no part here.
    session->addInput(CaptureInput::withCamera(std::make_shared<UnpluggedCamera>()));
    videoOutput = std::make_shared<CaptureVideoDataOutput>();
    videoOutput->setSampleBufferDelegate(
        [this](const CameraFrame& frame) {
            std::lock_guard lock(received.mutex);
            received.frames.push_back(frame);
        },
        &DispatchQueue::global(DispatchQueue::Priority::High));
    session->addOutput(videoOutput);
    session->startRunning();
    // The loss arises on the camera's thread, yet both notices must be seen on the main thread,
    // and both must have been heard by the time this wait ends.
    ASSERT_TRUE(waitFor([&] { return !session->isRunning(); }));
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_NE(heard[0].find(kCaptureSessionRuntimeErrorNotification), std::string::npos);
    EXPECT_NE(heard[0].find("the camera went away"), std::string::npos) << heard[0];
    // The stop notice carries no error text, so only the space added by the callback follows its
    // name.
    EXPECT_EQ(heard[1], std::string(kCaptureSessionDidStopRunningNotification) + " ");
    EXPECT_EQ(onMainThread, (std::vector<bool>{true, true}));
    // The session has already stopped by itself, so this must announce nothing. The main loop is
    // drained first, so that a notice still queued there would be counted.
    session->stopRunning();
    RunLoop::main().drain();
    EXPECT_EQ(heard.size(), 2u) << "told once";
}

}  // namespace
}  // namespace platform::testing
