#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/backend/SdlBackend.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Application.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Window.h"

namespace platform {
namespace {
namespace fs = std::filesystem;

bool haveXvfb() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

// Runs one test of this binary again inside a virtual X display.
int runUnderXvfb(const std::string& filter) {
    std::string self = fs::read_symlink("/proc/self/exe").string();
    std::string command = "TAVO_UNDER_XVFB=1 xvfb-run -a -s '-screen 0 800x1200x24' " + self +
                          " --gtest_filter=" + filter + " >/dev/null 2>&1";
    return std::system(command.c_str());
}

bool underXvfb() { return std::getenv("TAVO_UNDER_XVFB") != nullptr; }

// Opens the demo in a real SDL window and reads back what the window shows.
TEST(WindowTests, WindowOpensUnderXvfbAndShowsTheScreen) {
    if (underXvfb()) GTEST_SKIP();
    if (!haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    fs::path shot = fs::temp_directory_path() / ("tavo-window-" + std::to_string(::getpid()) + ".png");
    std::string command = std::string("xvfb-run -a -s '-screen 0 800x1200x24' ") + TAVO_UI_DEMO +
                          " --screenshot " + shot.string() + " --exit >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    auto image = Image::fromFile(shot);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelWidth(), 640);
    EXPECT_EQ(image->pixelHeight(), 1136);
    Color bar = image->pixel(20, 20);  // the demo's red title bar
    EXPECT_GT(bar.red, 0.8);
    EXPECT_LT(bar.green, 0.4);
    fs::remove(shot);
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

void mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.state = SDL_BUTTON_LMASK;
    } else {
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
        if (!haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
        EXPECT_EQ(runUnderXvfb("WindowTests.InputReachesTheTreeAndTheApplication"), 0);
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
    std::string error;
    ASSERT_TRUE(backend.open("test", &error)) << error;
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

}  // namespace
}  // namespace platform
