#pragma once
// The client launched to its main screen (headless, manual clock, the in-process stand-in
// server) with the camera screen opened from the tab bar's centre button over the stand-in
// camera and microphone. The app's clock is stepped by the driver, and the stand-in camera
// and microphone make their samples on it: a clip is recorded by moving the clock on, and is
// as long as the clock moved, frame for frame, however loaded the machine.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/kit/ShellKeys.h"
#include "app/recording/camera/CameraTexts.h"
#include "app/recording/camera/LastCaptureMode.h"
#include "app/recording/camera/VQCameraViewController.h"
#include "platform/foundation/Config.h"
#include "platform/foundation/Device.h"
#include "platform/gl/ProcessingContext.h"
#include "platform/ui/Window.h"
#include "server/FtpServerProcess.h"
#include "tests/app/recording/publish/PublishFormWorld.h"
#include "tests/platform/media/MovieProbe.h"
#include "tests/support/RealTimeWait.h"

namespace tavo::testing {

class CameraTest : public PublishFormTest {
protected:
    static constexpr int kFinger = 7;
    static constexpr double kFrame = 1.0 / 30;

    void SetUp() override {
        setUpCapture();
        if (HasFatalFailure()) return;
        launchToMain();
    }
    // The stand-in camera and microphone and a GL context, the client not launched yet.
    void setUpCapture() {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        SettingsTest::SetUp();
        auto& config = platform::Config::shared();
        config.set("capture.camera", "synthetic");
        config.set("capture.microphone", "synthetic");
        config.set("capture.backTorch", 1);
        config.set("capture.frontTorch", 0);
        ASSERT_TRUE(platform::ProcessingContext::shared()) << "no GL context";
    }
    // A real FTP server in the test's home, which the uploads of the client reach; with
    // `logSessions`, what its sessions did shows in the test's output.
    std::unique_ptr<server::FtpServerProcess> startFtpServer(bool logSessions = false) {
        auto& config = platform::Config::shared();
        server::FtpServerProcess::Options options;
        options.root = home_ / "ftp-root";
        options.user = config.text("upload.ftpUser");
        options.password = config.text("upload.ftpPassword");
        options.logSessions = logSessions;
        auto ftp = std::make_unique<server::FtpServerProcess>(options);
        EXPECT_TRUE(ftp->start()) << "the FTP server (python3-pyftpdlib)";
        config.set("upload.conversionFtp", ftp->address());
        return ftp;
    }

    void TearDown() override {
        platform::Device::current()->setFreeDiskSpace(std::nullopt);
        camera.reset();
        PublishFormTest::TearDown();
    }

    // The tab bar's centre button; the preview shows once the camera's first picture is there.
    std::shared_ptr<VQCameraViewController> openCamera() {
        driver_->tap({160, 544});  // the tab bar's centre button
        driver_->advance(0.6);
        camera = std::dynamic_pointer_cast<VQCameraViewController>(delegate_->stack()->topViewController());
        EXPECT_TRUE(camera);
        EXPECT_TRUE(driver_->settle());
        driver_->advance(0.2);
        return camera;
    }

    // A finger on the picture, held until the press is recognised.
    void pressDown(platform::Point at = {160, 240}) {
        platform::Window::sendScreenTouch(kFinger, platform::TouchPhase::Began, at);
        driver_->advance(camera->longPress()->minimumPressDuration + 0.05);
    }
    void lift(platform::Point at = {160, 240}) {
        platform::Window::sendScreenTouch(kFinger, platform::TouchPhase::Ended, at);
        driver_->advance(0);
    }
    // The app's clock moves on a frame at a time until `done`, for at most `seconds` of it.
    bool advanceUntil(const std::function<bool()>& done, double seconds = 30) {
        for (double moved = 0; !done() && moved < seconds; moved += kFrame) driver_->advance(kFrame);
        return done();
    }
    // Until the writer reports `seconds` recorded. The clock moves on a frame at a time; once
    // the writer has begun to report (a clip may begin some frames after the press), it moves
    // again only when the writer has reported more than before the step: a writer that falls
    // behind on a loaded machine would otherwise leave the clock, and so the clip, seconds
    // past what the screen showed when the finger lifts.
    bool recordUntil(double seconds) {
        const double start = camera->duration();
        for (double moved = 0; camera->duration() < seconds && moved < 30; moved += kFrame) {
            const double before = camera->duration();
            driver_->advance(kFrame);
            if (before > start && !waitForEvent([&] { return camera->duration() > before; })) return false;
        }
        return camera->duration() >= seconds;
    }
    // Until the finish hands the file to the form (the writer closes it once the frame
    // captured at the finish has come), and the form is up.
    bool waitForHandOff() {
        bool done = advanceUntil([&] { return camera->handedOff().has_value(); });
        driver_->advance(0.6);
        return done;
    }
    void tapControl(platform::Control& control) {
        control.sendActionsForControlEvents(platform::ControlEventTouchUpInside);
        driver_->advance(0);
    }
    static std::filesystem::path recordings() { return Tools::localVideoPath(); }
    static int filesIn(const std::filesystem::path& folder) {
        int count = 0;
        std::error_code error;
        for (auto entry = std::filesystem::directory_iterator(folder, error);
             !error && entry != std::filesystem::directory_iterator(); entry.increment(error))
            ++count;
        return count;
    }
    // The movie's pictures last as long as the screen showed when it handed the file on, within
    // a frame: the pauses and the finish take every picture captured before them.
    static void expectRecordedLength(const platform::testing::ProbedStream& video, double shown) {
        EXPECT_NEAR(video.duration, shown, kFrame) << "pictures from " << video.start() << " to " << video.end();
    }

    std::shared_ptr<VQCameraViewController> camera;
};

}  // namespace tavo::testing
