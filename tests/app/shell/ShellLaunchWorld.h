#pragma once
// Launches of the client inside the test process: each launch is a fresh process as far as
// the app can tell (single instances dropped, the run loop emptied) over the same home
// folder, so what one launch stored the next one finds. Headless backend, manual clock,
// the in-process stand-in server.

#include <cstdlib>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "app/player/VideoPlayer.h"
#include "app/recording/VQBaseCameraViewController.h"
#include "app/services/Tools.h"
#include "app/shell/MainViewController.h"
#include "app/shell/VQAppDelegate.h"
#include "platform/webpage/PageProcess.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Singleton.h"
#include "platform/foundation/Text.h"
#include "platform/net/NetworkThread.h"
#include "platform/services/RemoteImageLoader.h"
#include "platform/ui/Application.h"
#include "platform/ui/Driver.h"
#include "tests/app/services/StandInPeer.h"
#include "tests/support/DriverScript.h"
#include "tests/support/TestPaths.h"
#include "tests/support/RealTimeWait.h"

namespace tavo::testing {

class ShellLaunchTest : public StandInServerTest {
protected:
    // How long, in real time, a scripted run's waits and the test's own give the stand-in's
    // answers before taking them for lost: each wait ends as soon as its answer is in, so
    // this only ends a run that hangs, and a loaded machine never reaches it.
    static constexpr double kLeastRealWait = kRealTimeFailSafe;

    void TearDown() override {
        endProcess();
        StandInServerTest::TearDown();
    }

    void launch(const platform::Dictionary& options = {}) {
        endProcess();
        backend_ = std::make_unique<platform::HeadlessBackend>();
        delegate_ = platform::make<VQAppDelegate>();
        auto& application = platform::Application::shared();
        application.setDelegate(delegate_);
        application.setExitHandler([this](int status) { exitStatus_ = status; });
        application.launch(options);
        backend_->open();
        driver_ = std::make_unique<platform::Driver>(backend_->renderer());
        driver_->setLeastRealWait(kLeastRealWait);
        driver_->setQuietCheck(&ShellLaunchTest::appIsQuiet);
    }
    // Nothing on its way: the scripted runs' waits end when this holds.
    static bool appIsQuiet() {
        return platform::NetworkThread::shared().idle() &&
               platform::RemoteImageLoader::sharedInstance()->runningLoadCount() == 0 &&
               platform::PageProcess::busyCount() == 0 && !VideoPlayer::isOpening() &&
               !VQBaseCameraViewController::isOpening();
    }

    // The user quits: the app terminates, then the process is gone.
    void terminate() {
        platform::Application::shared().terminate();
        endProcess();
    }

    // Everything a process holds goes; the home folder stays.
    void endProcess() {
        if (!delegate_) return;
        driver_.reset();
        delegate_.reset();
        backend_.reset();
        platform::RunLoop::main().reset();
        platform::Application::shared().resetForTesting();
        platform::testing::resetWorld();
        useFixedDevice(home_);
    }

    std::shared_ptr<platform::ViewController> rootScreen() const {
        return delegate_ && delegate_->window() ? delegate_->window()->rootViewController() : nullptr;
    }
    template <typename T>
    bool rootIs() const {
        return std::dynamic_pointer_cast<T>(rootScreen()) != nullptr;
    }
    std::shared_ptr<MainViewController> mainScreen() const {
        auto navigation = delegate_ ? delegate_->rootNavigationController() : nullptr;
        if (!navigation || navigation->viewControllers().empty()) return nullptr;
        return std::dynamic_pointer_cast<MainViewController>(navigation->viewControllers().front());
    }
    // Where the steps' screenshots go: TAVO_SCREENSHOT_DIR when set (to refresh the ones in
    // docs/screenshots/startup), else the test's home.
    std::filesystem::path shotPath(const std::string& name) const {
        const char* folder = std::getenv("TAVO_SCREENSHOT_DIR");
        return (folder && *folder ? std::filesystem::path(folder) : home_) / name;
    }
    // The script `name` of docs/screenshots/<folder>, its screenshots going to shotPath().
    std::string readScript(const std::string& folder, const std::string& name) const {
        return readDriverScript(folder, name, shotPath(""));
    }
    // What a script line asks the test to do (as the phone's system or the user would);
    // empty for the lines the driver runs itself.
    using ScriptStep = std::function<std::function<void()>(const std::string& line)>;
    // Runs a driver script, stopping at each line `step` takes to do what it returns. A
    // failing stretch leaves `failedShot` in the screenshot folder and fails the test.
    void runDriverScript(const std::string& script, const ScriptStep& step, const std::string& failedShot) {
        std::stringstream chunk;
        std::istringstream lines(script);
        std::string line;
        auto runChunk = [&] {
            std::istringstream steps(chunk.str());
            auto result = driver_->run(steps);
            if (!result.ok) driver_->screenshot(shotPath(failedShot));
            ASSERT_TRUE(result.ok) << result.message << " in: " << result.line << "\n" << chunk.str();
            chunk.str("");
        };
        while (std::getline(lines, line)) {
            auto action = step(line);
            if (!action) {
                chunk << line << "\n";
                continue;
            }
            runChunk();
            if (::testing::Test::HasFatalFailure()) return;
            action();
            if (::testing::Test::HasFatalFailure()) return;
        }
        runChunk();
    }
    // Lets a loopback answer reach the app (real time).
    bool waitFor(const std::function<bool()>& done) { return platform::RunLoop::main().runUntil(done, kLeastRealWait); }

    std::unique_ptr<platform::HeadlessBackend> backend_;
    std::shared_ptr<VQAppDelegate> delegate_;
    std::unique_ptr<platform::Driver> driver_;
    std::optional<int> exitStatus_;
};

}  // namespace tavo::testing
