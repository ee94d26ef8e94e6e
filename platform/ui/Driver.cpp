/*
 * Plays a user against the running UI: it finds views by the text they show, sends one-finger
 * touches in screen coordinates and reads scripts of such actions. A script goes from runFile to
 * run to runLine, which splits a line into tokens, checks them and calls the matching operation.
 * User actions finish with step(), which lets time pass, lays the windows out and runs the pump,
 * so the next search or touch meets current positions. Two kinds of time stay apart: step() moves
 * a manual clock, while settleWithin and awaitText spend real time on transfers. The main run loop
 * is run from here, so calls belong on the main thread.
 */
#include "platform/ui/Driver.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/DisplayRotation.h"
#include "platform/ui/FramePictures.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace platform {
namespace {

constexpr double kFrame = 1.0 / 60;
// Each gesture reuses this one id, so a touch must be ended before the next one begins.
constexpr int kTouchId = 1;

// Depth-first, front to back: the frontmost match first.
std::shared_ptr<View> search(const std::shared_ptr<View>& view, const std::string& text, const Rect& visible,
                             const View* window) {
    // Returning here drops the whole subtree, so a visible label inside a hidden parent is not
    // found.
    if (view->isHidden() || view->alpha() < 0.01) return nullptr;
    Rect inWindow = view->convertRectToView(view->bounds(), window);
    // Only the subviews get the narrowed clip; the view's own text is tested against what its
    // ancestors leave visible. With a clipping list at y 100 to 500, a row at y 520 is not found
    // although it lies within the window.
    Rect clip = view->clipsToBounds() ? visible.intersection(inWindow) : visible;
    const auto& subs = view->subviews();
    // Later subviews lie over earlier ones, hence the reverse order. Subviews are also tried
    // before the view's own text, so of a parent and a child that both show the text, the child is
    // returned.
    for (auto it = subs.rbegin(); it != subs.rend(); ++it)
        if (auto found = search(*it, text, clip, window)) return found;
    std::string shown = view->displayedText();
    // A part of the shown text is enough: "Save" also finds "Save all". An empty search text
    // matches the first visible view reached that shows any text at all.
    if (!shown.empty() && shown.find(text) != std::string::npos && inWindow.intersects(visible)) return view;
    return nullptr;
}

// Splits at spaces and tabs, except inside quotes that open a token: tap "Sign in" gives two
// tokens, tap and Sign in. A quote in the middle of an unquoted token is an ordinary character.
std::vector<std::string> tokenize(const std::string& line) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t') {
            ++i;
            continue;
        }
        std::string token;
        if (line[i] == '"') {
            ++i;
            while (i < line.size() && line[i] != '"') {
                if (line[i] == '\\' && i + 1 < line.size()) ++i;
                token += line[i++];
            }
            // Steps over the closing quote. When the line ended without one, i passes the line's
            // size, which ends the outer loop, and the text read so far still becomes a token.
            ++i;
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') token += line[i++];
        }
        out.push_back(token);
    }
    return out;
}

bool number(const std::string& text, double& out) {
    std::istringstream in(text);
    in >> out;
    // The number must use up the whole text: "5" passes, "5s" stops before the s without reaching
    // the end and fails, and so does an empty token.
    return in && in.eof();
}

}  // namespace

// The network and server hooks stay empty here, so setNetwork and setServerUp return false until a
// handler is set. Without a pump no frame is presented, and without a quiet check the app counts
// as quiet.
Driver::Driver(Renderer& renderer) : renderer_(renderer) {
    back_ = [] { return Application::shared().goBack(); };
    rotate_ = [](DeviceOrientation orientation) { Application::shared().setDeviceOrientation(orientation); };
}

std::shared_ptr<View> Driver::findText(const std::string& text) const {
    auto windows = Window::visibleWindows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if (auto found = search(*it, text, (*it)->bounds(), it->get())) return found;
    return nullptr;
}

// A step of 0 after an action lets its effects run, be laid out and be presented without moving a
// manual clock. Layout comes after the loop has run, so it covers what the loop changed, and
// before the pump, so the presented frame has it.
void Driver::step(double seconds) {
    if (Clock::current().isManual())
        RunLoop::main().advance(seconds);
    else
        RunLoop::main().runUntil([] { return false; }, seconds);
    layOutWindows();
    if (pump_) pump_();
}

// A device lays its windows out before each frame it shows, and a user sees and taps only
// what a frame showed. A headless run draws no frame between steps, so the driver lays out
// itself before it looks for a text or sends a touch: otherwise a list that reloaded in the
// last turn is found and hit where its rows were before. The pictures those frames would
// have decoded are queued too, so a screenshot does not decode them all at once.
void Driver::layOutWindows() {
    // The list is the function's own copy, so a window shown or closed during layout does not
    // disturb the loop. Pictures are collected after layout so that views it brings in are
    // included.
    const auto windows = Window::visibleWindows();
    for (auto& window : windows) window->layoutIfNeeded();
    FramePictures::decodeAhead(windows);
}

bool Driver::waitForText(const std::string& text, double timeoutSeconds) {
    RunLoop::main().drain();
    layOutWindows();
    if (stepUntilText(text, timeoutSeconds)) return true;
    // The app's time is up, but on a busy machine the answer that brings the text may still
    // be on its way: stepping the clock does not hurry a transfer. Let what is on its way
    // arrive, the clock standing still, then give the app its time again, as a user who
    // waited for the answer would: what the answer starts may show the text only on a later
    // timer tick. That goes on while transfers are left, for at most the grace in real time.
    constexpr double kTransferGrace = 20;
    using Steady = std::chrono::steady_clock;
    // The deadline is set once and shared by all rounds of the loop. A least real wait of 60
    // raises the 20 seconds to 60; one of 5 leaves them at 20.
    const auto deadline = Steady::now() + std::chrono::duration<double>(std::max(kTransferGrace, leastRealWait_));
    // Without a quiet check, or with nothing on its way, there is no second chance and the wait
    // fails at once. Otherwise, with a timeout of 5 and an answer arriving after 3 real seconds,
    // settling returns about a quarter of a second later and the app gets another 5 seconds of its
    // clock.
    while (quiet_ && !quiet_()) {
        const double left = std::chrono::duration<double>(deadline - Steady::now()).count();
        if (left <= 0) return false;
        const bool settled = settleWithin(left);
        layOutWindows();
        if (stepUntilText(text, timeoutSeconds)) return true;
        // Tested only after the text was looked for: it may have arrived although other transfers
        // used up the grace.
        if (!settled) return false;
    }
    return false;
}

bool Driver::stepUntilText(const std::string& text, double timeoutSeconds) {
    // Looks before it steps, so a timeout of 0 still looks once and the last step is followed by a
    // look.
    for (double waited = 0;; waited += kFrame) {
        if (findText(text)) return true;
        if (waited >= timeoutSeconds) return false;
        step(kFrame);
    }
}

bool Driver::tapText(const std::string& text) {
    RunLoop::main().drain();
    layOutWindows();
    auto view = findText(text);
    if (!view) return false;
    auto window = view->window();
    // The centre goes from the view to its window and then to the screen, since a window need not
    // start at the screen's origin. In a plain window placed at (0, 100), a centre of (50, 20) is
    // tapped at (50, 120).
    Point p = view->convertPointToView(view->bounds().center(), nullptr);
    if (window) p = window->convertToSuperview(p);
    tap(p);
    // True says that the text was found and its centre touched. The touch is sent to the point,
    // not to the view, so whatever lies there receives it.
    return true;
}

void Driver::tap(Point p) {
    RunLoop::main().drain();
    layOutWindows();
    Window::sendScreenTouch(kTouchId, TouchPhase::Began, p);
    // One frame passes with the finger down, so the app can react to the press before the release.
    step(kFrame);
    Window::sendScreenTouch(kTouchId, TouchPhase::Ended, p);
    step(0);
}

void Driver::drag(Point from, Point to, double seconds) {
    // The default 0.3 seconds makes 18 moves. Very short drags still make two, and the time is
    // divided among them, so 0.02 seconds becomes two steps of 0.01 and the total is kept.
    int frames = std::max(2, int(seconds / kFrame));
    Window::sendScreenTouch(kTouchId, TouchPhase::Began, from);
    for (int i = 1; i <= frames; ++i) {
        step(seconds / frames);
        // t ends at exactly 1, so the last move is already at the end point and the release adds
        // no further movement.
        double t = double(i) / frames;
        Window::sendScreenTouch(kTouchId, TouchPhase::Moved,
                                {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
    }
    Window::sendScreenTouch(kTouchId, TouchPhase::Ended, to);
    step(0);
}

void Driver::hold(Point at, double seconds) {
    RunLoop::main().drain();
    layOutWindows();
    Window::sendScreenTouch(kTouchId, TouchPhase::Began, at);
    // Holds for whole frames, rounded up: 0.02 seconds takes two frames, and 0 lifts the finger
    // without a frame between.
    for (double held = 0; held < seconds; held += kFrame) step(kFrame);
    Window::sendScreenTouch(kTouchId, TouchPhase::Ended, at);
    step(0);
}

// Text goes to the current first responder in one insertion, so a field has to be focused first,
// for example by a tap.
bool Driver::type(const std::string& text) {
    auto responder = Responder::firstResponder();
    if (!responder) return false;
    responder->insertText(text);
    step(0);
    return true;
}

bool Driver::back() {
    // An empty hook counts as nothing to go back from. The step runs in either case.
    bool done = back_ && back_();
    step(0);
    return done;
}

bool Driver::rotate(DeviceOrientation orientation) {
    if (!rotate_) return false;
    rotate_(orientation);
    step(0);
    // The hook returns nothing, so true means only that the orientation was handed over, not that
    // the screen turned.
    return true;
}

bool Driver::setNetwork(int kind) {
    if (!network_ || kind < 0 || kind > 2) return false;
    network_(kind);
    step(0);
    return true;
}

bool Driver::setServerUp(bool up) {
    if (!server_ || !server_(up)) return false;
    step(0);
    return true;
}

// The whole time passes as one step with one layout and one pump at its end, unlike waiting or
// holding, which go frame by frame.
void Driver::advance(double seconds) { step(seconds); }

bool Driver::settle(double timeoutSeconds) { return settleWithin(std::max(timeoutSeconds, leastRealWait_)); }

// Succeeds only after quiet has lasted 0.25 seconds without a break, so a timeout shorter than
// that returns false even when nothing is on its way. It does not lay out, so a caller that looks
// for text afterwards must do so itself.
bool Driver::settleWithin(double timeoutSeconds) {
    constexpr double kQuietFor = 0.25;
    constexpr double kSlice = 0.01;
    auto& loop = RunLoop::main();
    for (double waited = 0, quietFor = 0; waited < timeoutSeconds; waited += kSlice) {
        loop.runUntil([] { return false; }, kSlice);
        loop.drain();
        // A busy slice starts the count again, because an answer that has just arrived may set off
        // the next transfer.
        quietFor = !quiet_ || quiet_() ? quietFor + kSlice : 0;
        if (quietFor >= kQuietFor) {
            if (pump_) pump_();
            return true;
        }
    }
    return false;
}

// Unlike waitForText this does not step a manual clock, so it suits text that a transfer brings,
// not text that waits for the app's timers. The look comes before the timeout test, so the last
// slice is still checked.
bool Driver::awaitText(const std::string& text, double timeoutSeconds) {
    constexpr double kSlice = 0.01;
    timeoutSeconds = std::max(timeoutSeconds, leastRealWait_);
    auto& loop = RunLoop::main();
    for (double waited = 0;; waited += kSlice) {
        loop.drain();
        layOutWindows();
        if (findText(text)) {
            if (pump_) pump_();
            return true;
        }
        if (waited >= timeoutSeconds) return false;
        loop.runUntil([] { return false; }, kSlice);
    }
}

bool Driver::screenshot(const std::filesystem::path& path) {
    RunLoop::main().drain();
    // The snapshot is taken from the renderer, so it has to draw the present state first.
    renderer_.render();
    std::error_code ec;
    // An error here is not reported directly: if the folder is missing, writing the picture fails
    // and gives the result.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    return DisplayRotation::turned(renderer_.snapshot(), DisplayRotation::current())->writePng(path);
}

DriverResult Driver::runFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) return {false, 0, "cannot read " + path.string()};
    return run(in);
}

DriverResult Driver::run(std::istream& script) {
    std::string line;
    int number = 0;
    while (std::getline(script, line)) {
        // Blank and comment lines count too, so the number matches the one an editor shows.
        // runLine leaves the line at 0 and it is filled in below.
        ++number;
        DriverResult result = runLine(line);
        if (!result.ok) {
            result.line = number;
            return result;
        }
    }
    return {};
}

DriverResult Driver::runLine(const std::string& line) {
    auto t = tokenize(line);
    // Only the first token is checked for #. After a command it is an ordinary token: tap "OK" #
    // again is read as coordinates and fails.
    if (t.empty() || t[0].starts_with("#")) return {};
    const std::string& command = t[0];
    auto fail = [&](const std::string& why) { return DriverResult{false, 0, command + ": " + why}; };
    // Reads count numbers starting at token from, and fails if one is missing or malformed. Extra
    // tokens are ignored, which lets drag read its optional duration separately.
    auto args = [&](std::size_t from, std::size_t count, std::vector<double>& out) {
        out.assign(count, 0);
        if (t.size() < from + count) return false;
        for (std::size_t i = 0; i < count; ++i)
            if (!number(t[from + i], out[i])) return false;
        return true;
    };
    // Points in a script are read off the screenshots, which show a landscape screen turned.
    auto onScreen = [](double x, double y) {
        // The turn is looked up as the line runs. On a 320 by 480 screen with a turn of 1 the
        // picture is 480 by 320, and its point (100, 50) becomes (270, 100) on the screen.
        return DisplayRotation::toScreen({x, y}, Screen::bounds().size, DisplayRotation::current());
    };
    std::vector<double> n;
    if (command == "wait") {
        if (t.size() < 2) return fail("needs a text");
        double timeout = 5;
        if (t.size() > 2 && !number(t[2], timeout)) return fail("bad timeout");
        return waitForText(t[1], timeout) ? DriverResult{} : fail("\"" + t[1] + "\" did not show");
    }
    if (command == "tap") {
        // Exactly one argument means a text, so a text with spaces needs quotes. tapText works out
        // screen coordinates itself and must not go through onScreen.
        if (t.size() == 2) return tapText(t[1]) ? DriverResult{} : fail("\"" + t[1] + "\" is not on screen");
        if (!args(1, 2, n)) return fail("needs a text or x y");
        tap(onScreen(n[0], n[1]));
        return {};
    }
    if (command == "drag") {
        if (!args(1, 4, n)) return fail("needs x1 y1 x2 y2 [seconds]");
        double seconds = 0.3;
        if (t.size() > 5 && !number(t[5], seconds)) return fail("bad duration");
        drag(onScreen(n[0], n[1]), onScreen(n[2], n[3]), seconds);
        return {};
    }
    if (command == "hold") {
        if (!args(1, 3, n)) return fail("needs x y seconds");
        hold(onScreen(n[0], n[1]), n[2]);
        return {};
    }
    if (command == "type") {
        if (t.size() < 2) return fail("needs a text");
        return type(t[1]) ? DriverResult{} : fail("nothing takes typed text");
    }
    if (command == "back") return back() ? DriverResult{} : fail("nothing to go back from");
    if (command == "rotate") {
        if (t.size() < 2) return fail("needs an orientation");
        static const std::pair<const char*, DeviceOrientation> names[] = {
            {"portrait", DeviceOrientation::Portrait},
            {"upsideDown", DeviceOrientation::PortraitUpsideDown},
            {"landscapeLeft", DeviceOrientation::LandscapeLeft},
            {"landscapeRight", DeviceOrientation::LandscapeRight}};
        // Either the name or the enum's numeric value is accepted.
        for (auto& [name, value] : names)
            if (t[1] == name || t[1] == std::to_string(int(value)))
                return rotate(value) ? DriverResult{} : fail("no rotation handler");
        return fail("unknown orientation " + t[1]);
    }
    if (command == "network") {
        if (t.size() < 2) return fail("needs none, cellular or wifi");
        // An unknown word becomes -1, which setNetwork refuses, so it gives the same message as a
        // missing handler.
        int kind = t[1] == "none" || t[1] == "0"       ? 0
                   : t[1] == "cellular" || t[1] == "1" ? 1
                   : t[1] == "wifi" || t[1] == "2"     ? 2
                                                       : -1;
        return setNetwork(kind) ? DriverResult{} : fail("cannot set " + t[1]);
    }
    if (command == "server") {
        if (t.size() < 2 || (t[1] != "down" && t[1] != "up")) return fail("needs down or up");
        return setServerUp(t[1] == "up") ? DriverResult{} : fail("cannot take the server " + t[1]);
    }
    if (command == "advance") {
        // Negative times are refused, so a script cannot ask the clock to run backwards.
        if (!args(1, 1, n) || n[0] < 0) return fail("needs seconds");
        advance(n[0]);
        return {};
    }
    if (command == "date") {
        // Seconds since 1970 (UTC); only a manual clock can be set.
        auto* manual = dynamic_cast<ManualClock*>(&Clock::current());
        if (!manual) return fail("the clock is the system's");
        if (!args(1, 1, n)) return fail("needs seconds since 1970");
        manual->setWallTime(n[0]);
        return {};
    }
    if (command == "settle") {
        double timeout = 10;
        if (t.size() > 1 && !number(t[1], timeout)) return fail("bad timeout");
        return settle(timeout) ? DriverResult{} : fail("transfers still running");
    }
    if (command == "await") {
        if (t.size() < 2) return fail("needs a text");
        double timeout = 10;
        if (t.size() > 2 && !number(t[2], timeout)) return fail("bad timeout");
        return awaitText(t[1], timeout) ? DriverResult{} : fail("\"" + t[1] + "\" did not arrive");
    }
    if (command == "screenshot") {
        if (t.size() < 2) return fail("needs a path");
        const std::filesystem::path written(t[1]);
        // With the folder out, docs/ui/home.png is written to out/home.png. Two lines whose paths
        // end in the same name therefore write the same file.
        const auto path = screenshotFolder_.empty() ? written : screenshotFolder_ / written.filename();
        if (!screenshot(path)) return fail("cannot write " + path.string());
        ++scriptScreenshots_;
        return {};
    }
    // An unknown word fails the script, so a mistyped command is not passed over.
    return fail("unknown command");
}

}  // namespace platform
