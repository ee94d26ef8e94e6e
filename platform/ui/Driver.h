#pragma once
// Drives the running UI as a user would, for tests and for `--drive FILE`: waits for a
// text on screen, taps a text or a point, drags, types, presses back, turns the device,
// sets the network kind, takes the site's server down and up, moves the clock on, lets
// transfers arrive (or a text they bring) and saves screenshots.
//
// Time: under a ManualClock each step moves the clock with RunLoop::advance (in frames of
// 1/60 s while waiting or dragging); under the system clock the run loop runs for real.
// After each step the optional pump runs (a window backend presents a frame there).
// Back, rotate and the network kind are hooks the navigation and device layers install; the
// server hook is installed by whoever can reach the server (the program, a test).
// Failures are values: each operation says whether it could do what was asked.

#include <filesystem>
#include <functional>
#include <istream>
#include <memory>
#include <string>

#include "platform/ui/InterfaceOrientation.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/View.h"

namespace platform {

struct DriverResult {
    bool ok = true;
    int line = 0;         // script line of the failure
    std::string message;  // what failed
};

class Driver {
public:
    // Back and rotate go to the Application until other hooks are set.
    explicit Driver(Renderer& renderer);

    void setBackHandler(std::function<bool()> handler) { back_ = std::move(handler); }
    void setRotateHandler(std::function<void(DeviceOrientation)> handler) { rotate_ = std::move(handler); }
    void setNetworkHandler(std::function<void(int kind)> handler) { network_ = std::move(handler); }
    // Takes the server down (false) or brings it back (true); says whether that was done.
    void setServerHandler(std::function<bool(bool up)> handler) { server_ = std::move(handler); }
    void setPump(std::function<void()> pump) { pump_ = std::move(pump); }
    // Whether nothing the app waits for from other threads (transfers) is on its way.
    void setQuietCheck(std::function<bool()> quiet) { quiet_ = std::move(quiet); }
    // The least real time that settle, await and a wait's grace for transfers give what is
    // on its way, whatever the script's number (default 0: the number as written). Each of
    // them ends as soon as what it waits for has come, so a long floor costs a passing run
    // nothing; the tests set one so that a loaded machine's slower answers are waited for
    // rather than taken for a hang.
    void setLeastRealWait(double seconds) { leastRealWait_ = seconds; }
    // Where a script's screenshots go: each `screenshot PATH` line writes the file named
    // like PATH's last part in `folder`, wherever PATH points (a script names the committed
    // pictures, which a run by hand must not write over). Unset: PATH as written.
    void setScreenshotFolder(std::filesystem::path folder) { screenshotFolder_ = std::move(folder); }
    // The screenshots a script's lines wrote.
    int scriptScreenshotCount() const { return scriptScreenshots_; }

    // The frontmost visible view that shows `text` (a label's text, a button's title).
    std::shared_ptr<View> findText(const std::string& text) const;
    // Steps the app's clock until `text` shows; if the time is up while transfers are still
    // on their way (the quiet check), lets them arrive in real time and then steps the clock
    // for the same time again, looking each frame, as long as transfers are left (at most
    // the grace in real time, or the least real wait).
    bool waitForText(const std::string& text, double timeoutSeconds = 5);
    bool tapText(const std::string& text);
    void tap(Point screenPoint);
    void drag(Point from, Point to, double seconds = 0.3);
    // One finger held still at a point for `seconds` of the app's clock, then lifted (a camera
    // records on that clock while the finger is down).
    void hold(Point at, double seconds);
    bool type(const std::string& text);
    bool back();
    bool rotate(DeviceOrientation orientation);
    bool setNetwork(int kind);  // 0 none, 1 cellular, 2 Wi-Fi
    bool setServerUp(bool up);
    void advance(double seconds);
    // Lets what is on its way arrive (answers, pictures), in real time and without moving
    // the app's clock: returns once the quiet check has held for a quarter of a second, or
    // false after `timeoutSeconds` (at least the least real wait).
    bool settle(double timeoutSeconds = 10);
    // Lets what is on its way arrive, as settle does, until a visible view shows `text`
    // (a long transfer's progress, which never leaves the app quiet); false after
    // `timeoutSeconds` of real time (at least the least real wait).
    bool awaitText(const std::string& text, double timeoutSeconds = 10);
    bool screenshot(const std::filesystem::path& path);

    // Runs a script (format in docs/ui.md); stops at the first failing line.
    DriverResult run(std::istream& script);
    DriverResult runFile(const std::filesystem::path& path);

private:
    void step(double seconds);
    // Steps the app's clock frame by frame for at most `timeoutSeconds`, looking for `text`
    // before each step.
    bool stepUntilText(const std::string& text, double timeoutSeconds);
    // settle without the least real wait's floor.
    bool settleWithin(double timeoutSeconds);
    void layOutWindows();
    DriverResult runLine(const std::string& line);

    Renderer& renderer_;  // the frames screenshots are taken from
    std::function<bool()> back_;
    std::function<void(DeviceOrientation)> rotate_;
    std::function<void(int)> network_;
    std::function<bool(bool)> server_;
    std::function<void()> pump_;
    std::function<bool()> quiet_;
    double leastRealWait_ = 0;
    std::filesystem::path screenshotFolder_;
    int scriptScreenshots_ = 0;
};

}  // namespace platform
