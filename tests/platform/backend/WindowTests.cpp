#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/backend/SdlBackend.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Application.h"
#include "platform/ui/PinchGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Window.h"
#include "tests/support/TestPaths.h"
#include "tests/support/UnderXvfb.h"

namespace platform {
namespace {
namespace fs = std::filesystem;
using tavo::testing::passesUnderXvfb;
using tavo::testing::runsUnderXvfb;
using tavo::testing::underXvfb;

// Sets environment variables for one scope (nullptr unsets one) and puts them back after.
class ScopedEnvironment {
public:
    ScopedEnvironment(std::vector<std::pair<const char*, const char*>> values) {
        for (const auto& [name, value] : values) {
            const char* was = std::getenv(name);
            saved_.emplace_back(name, was ? std::optional<std::string>(was) : std::nullopt);
            value ? ::setenv(name, value, 1) : ::unsetenv(name);
        }
    }
    ~ScopedEnvironment() {
        for (const auto& [name, value] : saved_) value ? ::setenv(name, value->c_str(), 1) : ::unsetenv(name);
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

// Without a display to open a window on, opening says so instead of falling back on an
// SDL driver that shows nothing.
TEST(WindowTests, OpeningWithoutADisplaySaysWhy) {
    std::optional<Result<void>> opened;
    SdlBackend backend(2);
    {
        ScopedEnvironment none({{"DISPLAY", nullptr}, {"WAYLAND_DISPLAY", nullptr}, {"SDL_VIDEODRIVER", nullptr}});
        opened = backend.open("test");
    }
    ASSERT_FALSE(*opened);
    EXPECT_EQ(opened->error().domain, "sdl");
    EXPECT_EQ(opened->error().code, SdlBackend::kNoDisplay);
    EXPECT_FALSE(backend.isOpen());
}

// A display that cannot be opened made SDL fall back, silently, on its "offscreen" driver:
// the app ran with no window. Such a driver is refused, and the message says which it was
// and why no window could be had.
TEST(WindowTests, ADriverThatShowsNothingIsRefusedWithTheReason) {
    struct Case {
        const char* name;
        const char* display;
        const char* driver;
        std::vector<std::string> says;
    } cases[] = {
        {"offscreen asked for", nullptr, "offscreen", {"\"offscreen\"", "SDL_VIDEODRIVER"}},
        {"dummy asked for", nullptr, "dummy", {"\"dummy\"", "SDL_VIDEODRIVER"}},
    };
    for (const auto& c : cases) {
        std::optional<Result<void>> opened;
        SdlBackend backend(2);
        {
            ScopedEnvironment environment({{"DISPLAY", c.display},
                                           {"WAYLAND_DISPLAY", nullptr},
                                           {"XDG_RUNTIME_DIR", nullptr},
                                           {"SDL_VIDEODRIVER", c.driver}});
            opened = backend.open("test");
        }
        ASSERT_FALSE(*opened) << c.name << ": a window was opened through a driver that shows nothing";
        EXPECT_EQ(opened->error().code, SdlBackend::kNoShowingDriver) << c.name << ": " << opened->error().message;
        for (const auto& text : c.says)
            EXPECT_NE(opened->error().message.find(text), std::string::npos)
                << c.name << ": " << opened->error().message;
        EXPECT_FALSE(backend.isOpen()) << c.name;
    }
}

// An X display that cannot be opened is said so, and SDL tries no other: it once went on to
// Wayland's default socket (whose library, without a session's runtime folder, wrote its
// own error first) and then to a driver that shows nothing.
TEST(WindowTests, AnXDisplayThatCannotBeOpenedIsSaidSo) {
    std::optional<Result<void>> opened;
    SdlBackend backend(2);
    {
        ScopedEnvironment environment({{"DISPLAY", ":9931"},
                                       {"WAYLAND_DISPLAY", nullptr},
                                       {"XDG_RUNTIME_DIR", nullptr},
                                       {"SDL_VIDEODRIVER", nullptr}});
        opened = backend.open("test");
    }
    ASSERT_FALSE(*opened);
    EXPECT_EQ(opened->error().code, SdlBackend::kNoVideo) << opened->error().message;
    EXPECT_NE(opened->error().message.find("DISPLAY :9931 could not be opened"), std::string::npos)
        << opened->error().message;
    EXPECT_FALSE(backend.isOpen());
}

// Opens the demo in a real SDL window and reads back what the window shows.
TEST(WindowTests, WindowOpensUnderXvfbAndShowsTheScreen) {
    fs::path shot = fs::temp_directory_path() / ("tavo-window-" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(runsUnderXvfb("800x1200", {tavo::testing::paths::kUiDemo, "--screenshot", shot.string(), "--exit"}));
    auto image = Image::fromFile(shot);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelWidth(), 640);
    EXPECT_EQ(image->pixelHeight(), 1136);
    Color bar = image->pixel(20, 20);  // the demo's red title bar
    EXPECT_GT(bar.red, 0.8);
    EXPECT_LT(bar.green, 0.4);
    fs::remove(shot);
}

TEST(WindowTests, TheWindowScaleFitsTheDisplayUpToTheDrawingScale) {
    struct Case {
        Size usable;
        double preferred;
        double scale;
    } cases[] = {
        {{1280, 1024}, 2, 13 / 8.0},  // the whole screen shows on a common display, 520x923
        {{2560, 1600}, 2, 2},         // never larger than drawn
        {{800, 1200}, 2, 2},         {{1920, 1080}, 1, 1}, {{200, 200}, 2, 0.25},  // a tiny display still gets a window
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(SdlBackend::fittingScale({320, 568}, c.usable, c.preferred), c.scale)
            << c.usable.width << "x" << c.usable.height;
}

TEST(WindowTests, ATurnedWindowStaysWholeOnTheDisplay) {
    const Size portrait{320, 568}, landscape{568, 320};
    struct Case {
        const char* name;
        Rect window;
        Size was, now;
        Rect usable;
        Rect turned;
    } cases[] = {
        // The portrait window centred on a 1280x1024 display turns into 923x520 about its
        // centre (kept at its left edge, it ran 23 pixels off the right one).
        {"centred", {380, 50, 520, 923}, portrait, landscape, {0, 0, 1280, 1024}, {179, 252, 923, 520}},
        {"near the right edge", {700, 50, 520, 923}, portrait, landscape, {0, 0, 1280, 1024}, {357, 252, 923, 520}},
        {"at the left edge", {0, 0, 520, 923}, portrait, landscape, {0, 0, 1280, 1024}, {0, 202, 923, 520}},
        {"a panel on top", {380, 58, 520, 923}, portrait, landscape, {0, 40, 1280, 984}, {179, 260, 923, 520}},
        // Drawn at 2 on a display too narrow for 1136 pixels: smaller, not off the edge, and
        // still in the frame's proportion (1000 pixels would be 563.4 high).
        {"too wide at its scale", {100, 0, 640, 1136}, portrait, landscape, {0, 0, 1000, 1200}, {0, 288, 994, 560}},
        // Back to portrait from a landscape window at the right edge.
        {"upright again", {320, 252, 923, 520}, landscape, portrait, {0, 0, 1280, 1024}, {522, 51, 520, 923}},
        // A window the user made of another proportion turns into the frame's own.
        {"resized by hand", {380, 50, 541, 960}, portrait, landscape, {0, 0, 1280, 1024}, {189, 270, 923, 520}},
    };
    for (const auto& c : cases) {
        const Rect turned = SdlBackend::turnedWindowFrame(c.window, c.was, c.now, c.usable);
        EXPECT_EQ(turned, c.turned) << c.name << ": " << turned.x() << "," << turned.y() << " " << turned.width() << "x"
                                    << turned.height();
        EXPECT_GE(turned.x(), c.usable.x()) << c.name;
        EXPECT_GE(turned.y(), c.usable.y()) << c.name;
        EXPECT_LE(turned.maxX(), c.usable.maxX()) << c.name;
        EXPECT_LE(turned.maxY(), c.usable.maxY()) << c.name;
        EXPECT_EQ(turned.width() * c.now.height, turned.height() * c.now.width)
            << c.name << ": not the frame's proportion";
    }
}

class TextSink : public View {
public:
    using View::View;
    std::string typed;
    bool canBecomeFirstResponder() const override { return true; }
    void insertText(const std::string& text) override { typed += text; }
    void deleteBackward() override {
        if (!typed.empty()) typed.pop_back();
    }
};

void push(SDL_Event event) { SDL_PushEvent(&event); }

// `windowId` 0 for coordinates in the frame's own pixels; a window's id for coordinates in
// that window's pixels, as real clicks come.
void mouse(Uint32 type, int x, int y, Uint32 windowId = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.windowID = windowId;
        e.motion.x = x;
        e.motion.y = y;
        e.motion.state = SDL_BUTTON_LMASK;
    } else {
        e.button.windowID = windowId;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    push(e);
}

// Inside the virtual display: mouse, keyboard and window events reach the tree and the
// application.
TEST(WindowTests, InputReachesTheTreeAndTheApplication) {
    if (!underXvfb()) {
        EXPECT_TRUE(passesUnderXvfb());
        return;
    }
    Application::shared().resetForTesting();
    auto window = make<Window>();
    auto target = make<TextSink>(Rect{0, 0, 320, 568});
    window->addSubview(target);
    window->makeKeyAndVisible();
    int taps = 0;
    target->addGestureRecognizer(make<TapGestureRecognizer>([&](GestureRecognizer&) { ++taps; }));
    target->becomeFirstResponder();

    SdlBackend backend(2);
    auto opened = backend.open("test");
    ASSERT_TRUE(opened) << opened.error().message;
    EXPECT_EQ(Application::shared().state(), ApplicationState::Active);

    mouse(SDL_MOUSEBUTTONDOWN, 200, 400);  // pixels: (100, 200) in points
    mouse(SDL_MOUSEBUTTONUP, 200, 400);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "好a");
    push(text);
    SDL_Event erase{};
    erase.type = SDL_KEYDOWN;
    erase.key.keysym.sym = SDLK_BACKSPACE;
    push(erase);
    backend.pumpOnce(0);
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(target->typed, "好");

    SDL_Event minimised{};
    minimised.type = SDL_WINDOWEVENT;
    minimised.window.event = SDL_WINDOWEVENT_MINIMIZED;
    push(minimised);
    backend.pumpOnce(0);
    EXPECT_EQ(Application::shared().state(), ApplicationState::Background);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    EXPECT_FALSE(backend.pumpOnce(0));
    EXPECT_EQ(Application::shared().state(), ApplicationState::Terminated);
    auto shot = backend.windowScreenshot();
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->pixelWidth(), 640);
}

// Escape presses back once per press: a held key's repeats do not close one screen after
// another.
TEST(WindowTests, EscapePressesBackOncePerPress) {
    if (!underXvfb()) {
        EXPECT_TRUE(passesUnderXvfb());
        return;
    }
    Application::shared().resetForTesting();
    auto window = make<Window>();
    window->makeKeyAndVisible();
    SdlBackend backend(2);
    auto opened = backend.open("test");
    ASSERT_TRUE(opened) << opened.error().message;
    int backs = 0;
    backend.setBackHandler([&] { return ++backs > 0; });
    auto escape = [](Uint8 repeat) {
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.keysym.sym = SDLK_ESCAPE;
        key.key.repeat = repeat;
        push(key);
    };
    escape(0);
    escape(1);
    escape(1);
    backend.pumpOnce(0);
    EXPECT_EQ(backs, 1) << "a held Escape went back more than once";
    escape(0);
    backend.pumpOnce(0);
    EXPECT_EQ(backs, 2);
}

// Ctrl+drag pinches as two fingers do: they start a spread apart, and the scale follows the
// drag. The second finger once started a point from the press, so a drag of three points
// was already a scale of four, past anything the camera's zoom takes.
TEST(WindowTests, ACtrlDragPinchesAsTwoFingersDo) {
    if (!underXvfb()) {
        EXPECT_TRUE(passesUnderXvfb());
        return;
    }
    struct Case {
        const char* name;
        double pressX;  // points, on the line y = 200
        std::vector<double> dragX;
        std::vector<double> scales;  // the pinch's scale after each step of the drag
    } cases[] = {
        // On the left half the resting finger lies 100 points to the right of the press.
        {"spread on the left half", 50, {25, 10}, {1.5, 1.8}},
        {"pinched in on the left half", 50, {75, 60}, {0.5, 0.8}},
        // On the right half it lies to the left, on the screen.
        {"spread on the right half", 270, {295}, {1.5}},
    };
    for (const auto& c : cases) {
        Application::shared().resetForTesting();
        auto window = make<Window>();
        auto surface = make<View>(Rect{0, 0, 320, 568});
        window->addSubview(surface);
        window->makeKeyAndVisible();
        std::vector<double> seen;
        bool ended = false;
        surface->addGestureRecognizer(make<PinchGestureRecognizer>([&](GestureRecognizer& recognizer) {
            auto& pinch = static_cast<PinchGestureRecognizer&>(recognizer);
            if (pinch.state() == GestureState::Ended) ended = true;
            seen.push_back(pinch.scale());
        }));
        SdlBackend backend(2);
        auto opened = backend.open("test");
        ASSERT_TRUE(opened) << opened.error().message;
        SDL_SetModState(KMOD_CTRL);
        mouse(SDL_MOUSEBUTTONDOWN, int(c.pressX * 2), 400);
        backend.pumpOnce(0);
        for (std::size_t k = 0; k < c.dragX.size(); ++k) {
            mouse(SDL_MOUSEMOTION, int(c.dragX[k] * 2), 400);
            backend.pumpOnce(0);
            ASSERT_FALSE(seen.empty()) << c.name << ": no pinch after step " << k;
            EXPECT_NEAR(seen.back(), c.scales[k], 0.01) << c.name << ", step " << k;
        }
        mouse(SDL_MOUSEBUTTONUP, int(c.dragX.back() * 2), 400);
        backend.pumpOnce(0);
        SDL_SetModState(KMOD_NONE);
        EXPECT_TRUE(ended) << c.name;
    }
}

// On a 1280x1024 display the window once came to 541x960 pixels, a little wider than the
// frame's proportion: the frame, fitted in, left the window's last column black, a dark
// line down the right edge of every white page. Each edge of a white screen is white.
TEST(WindowTests, AWhiteScreenIsWhiteToEveryEdgeOfTheWindow) {
    if (!underXvfb()) {
        EXPECT_TRUE(passesUnderXvfb("1280x1024"));
        return;
    }
    Application::shared().resetForTesting();
    auto window = make<Window>();
    window->setBackgroundColor(Color::whiteColor());
    window->makeKeyAndVisible();
    SdlBackend backend(2);
    auto opened = backend.open("test");
    ASSERT_TRUE(opened) << opened.error().message;
    backend.pumpOnce(0);
    const Size shown = backend.windowSize();
    EXPECT_EQ(shown.width * 568, shown.height * 320) << shown.width << "x" << shown.height;
    auto shot = backend.windowScreenshot();
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->pixelWidth(), int(shown.width));
    ASSERT_EQ(shot->pixelHeight(), int(shown.height));
    auto dark = [](const Color& c) { return c.red < 0.9 || c.green < 0.9 || c.blue < 0.9; };
    int darkOnEdges = 0;
    for (int y = 0; y < shot->pixelHeight(); ++y)
        for (int x : {0, shot->pixelWidth() - 1}) darkOnEdges += dark(shot->pixel(x, y));
    for (int x = 0; x < shot->pixelWidth(); ++x)
        for (int y : {0, shot->pixelHeight() - 1}) darkOnEdges += dark(shot->pixel(x, y));
    EXPECT_EQ(darkOnEdges, 0) << "dark pixels along the window's edges";
}

// On a 1280×1024 display the window shows the whole screen, status bar to tab bar, drawn
// at scale 2 and shown smaller; a click lands on the point it shows.
TEST(WindowTests, OnA1280By1024DisplayTheWholeScreenShowsAndTakesClicks) {
    if (!underXvfb()) {
        EXPECT_TRUE(passesUnderXvfb("1280x1024"));
        return;
    }
    Application::shared().resetForTesting();
    auto window = make<Window>();
    auto bottom = make<View>(Rect{0, 520, 320, 48});  // where the tab bar lies
    window->addSubview(bottom);
    window->makeKeyAndVisible();
    int taps = 0;
    bottom->addGestureRecognizer(make<TapGestureRecognizer>([&](GestureRecognizer&) { ++taps; }));

    SdlBackend backend(2);
    auto opened = backend.open("test");
    ASSERT_TRUE(opened) << opened.error().message;
    Size shown = backend.windowSize();
    EXPECT_LE(shown.height, 1024);
    EXPECT_NEAR(shown.width / shown.height, 320.0 / 568, 0.01);
    EXPECT_EQ(backend.renderer().scale(), 2);

    // A click near the window's bottom edge, in the window's own pixels.
    Uint32 id = SDL_GetWindowID(SDL_GetMouseFocus() ? SDL_GetMouseFocus() : SDL_GetWindowFromID(1));
    mouse(SDL_MOUSEBUTTONDOWN, int(shown.width / 2), int(shown.height - 10), id);
    mouse(SDL_MOUSEBUTTONUP, int(shown.width / 2), int(shown.height - 10), id);
    for (int i = 0; i < 10; ++i) backend.pumpOnce(0.01);
    EXPECT_EQ(taps, 1);
}

}  // namespace
}  // namespace platform
