// The camera screen's scripted run (docs/screenshots/recording/camera-run.txt) through the
// driver against the in-process stand-in server, on the stand-in camera and microphone.
// TAVO_SCREENSHOT_DIR=docs/screenshots/recording refreshes the screenshots; otherwise they
// go to the test's home.
#include <gtest/gtest.h>

#include "app/recording/VQCameraViewController.h"
#include "platform/foundation/Config.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Application.h"
#include "tests/app/shell/ShellLaunchWorld.h"

namespace tavo::testing {
namespace {

class CameraScriptedRunTest : public ShellLaunchTest {
protected:
    void SetUp() override {
        ShellLaunchTest::SetUp();
        platform::Config::shared().set("capture.camera", "synthetic");
        platform::Config::shared().set("capture.microphone", "synthetic");
    }
};

TEST_F(CameraScriptedRunTest, TheCentreButtonOpensTheLivePreviewAndBackStopsTheCamera) {
    launch();
    // Stops after the camera first opened, to look at it from the inside as well.
    std::weak_ptr<VQCameraViewController> firstCamera;
    bool previewChecked = false;
    runDriverScript(readScript("recording", "camera-run.txt"),
                    [&](const std::string& line) -> std::function<void()> {
                        if (previewChecked || line.find("camera-1-preview.png") == std::string::npos) return nullptr;
                        return [&] {
                            previewChecked = true;
                            auto camera = std::dynamic_pointer_cast<VQCameraViewController>(
                                delegate_->stack()->topViewController());
                            firstCamera = camera;
                            ASSERT_TRUE(camera);
                            ASSERT_TRUE(camera->videoCamera());
                            EXPECT_TRUE(camera->videoCamera()->captureSession()->isRunning());
                            EXPECT_FALSE(camera->previewView()->isHidden());
                            EXPECT_TRUE(platform::Application::shared().isStatusBarHidden());
                            // A picture of the camera fills the screen: 480 × 640 upright.
                            auto picture = camera->previewView()->layer()->contents();
                            ASSERT_TRUE(picture);
                            EXPECT_EQ(picture->pixelWidth(), 480);
                            EXPECT_EQ(picture->pixelHeight(), 640);
                            driver_->screenshot(shotPath("camera-1-preview.png"));
                        };
                    },
                    "camera-run-failed.png");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(previewChecked);
    // The camera screens went, and their cameras with them.
    EXPECT_TRUE(firstCamera.expired());
    EXPECT_FALSE(delegate_->stack()->topViewController());
    EXPECT_FALSE(platform::Application::shared().isStatusBarHidden());
}

}  // namespace
}  // namespace tavo::testing
