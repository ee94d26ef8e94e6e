#include "platform/backend/SdlBackend.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <string>

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/DisplayRotation.h"
#include "platform/ui/Responder.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"

namespace platform {
namespace {
constexpr double kFrameInterval = 1.0 / 60;
constexpr int kMouseTouch = 1;
constexpr int kMirrorTouch = 2;

// The largest scale up to `scale` at which both sides of `points` come to whole pixels. At
// any other the window's sides are not in the frame's proportion, and the frame, fitted
// into the window, leaves a line of the window's black ground along one edge.
double wholePixelScale(Size points, double scale) {
    const long step = std::gcd(std::lround(points.width), std::lround(points.height));
    return step > 0 ? std::floor(scale * double(step) + 1e-9) / double(step) : scale;
}
}  // namespace

constexpr double kWindowFrame = 64;  // title bar and borders the window manager adds

SdlBackend::SdlBackend(double scale, double windowScale)
    : scale_(scale),
      windowScale_(windowScale),
      renderer_(Screen::bounds().size, scale),
      back_([] { return Application::shared().goBack(); }) {}

double SdlBackend::fittingScale(Size points, Size usable, double preferred) {
    if (points.width <= 0 || points.height <= 0) return preferred;
    double fit = std::min((usable.width - kWindowFrame) / points.width, (usable.height - kWindowFrame) / points.height);
    return std::clamp(wholePixelScale(points, fit), 0.25, preferred);
}

Size SdlBackend::windowSize() const {
    int w = 0, h = 0;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
    return {double(w), double(h)};
}

SdlBackend::~SdlBackend() {
    if (texture_) SDL_DestroyTexture(texture_);
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    if (window_) {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

bool SdlBackend::hasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
        if (const char* value = std::getenv(name); value && *value) return true;
    return false;
}

Result<void> SdlBackend::open(const std::string& title) {
    auto failed = [](OpenError code, const char* what) {
        return Error{"sdl", code, std::string(what) + ": " + SDL_GetError()};
    };
    if (!hasDisplay()) return Error{"sdl", kNoDisplay, "no display: DISPLAY and WAYLAND_DISPLAY are unset"};
    // With only an X display named, SDL tries no other: past an X display that cannot be
    // opened it went on to Wayland's default socket, and the Wayland library, without a
    // session's runtime folder, wrote its own error to the terminal before ours.
    auto named = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    const bool onlyX = !named("SDL_VIDEODRIVER") && !named("WAYLAND_DISPLAY");
    if (onlyX) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    const bool video = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (onlyX) SDL_SetHint(SDL_HINT_VIDEODRIVER, nullptr);
    if (!video && onlyX)
        return Error{"sdl", kNoVideo,
                     std::string("no window: DISPLAY ") + std::getenv("DISPLAY") + " could not be opened (" +
                         SDL_GetError() + ")"};
    if (!video) return failed(kNoVideo, "no video");
    if (auto shows = ensureDriverThatShows(); !shows) return shows;
    const Size points = Screen::bounds().size;
    int w = int(std::lround(points.width * scale_));
    int h = int(std::lround(points.height * scale_));
    double windowScale = windowScale_;
    if (windowScale <= 0) {
        SDL_Rect usable{0, 0, w, h};
        windowScale = SDL_GetDisplayUsableBounds(0, &usable) == 0
                          ? fittingScale(points, {double(usable.w), double(usable.h)}, scale_)
                          : scale_;
    }
    // Our frames are drawn in memory and handed over through the software renderer, whose
    // window surface SDL would otherwise present through a hidden GL renderer: that loads
    // (and at exit unloads) the GL driver for nothing. An SDL_FRAMEBUFFER_ACCELERATION set in
    // the environment still wins.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               int(std::lround(points.width * windowScale)),
                               int(std::lround(points.height * windowScale)), SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
    if (!window_) return failed(kNoWindow, "no window");
    sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!sdlRenderer_) return failed(kNoRenderer, "no renderer");
    // The frame keeps its pixels and shape whatever the window's size; SDL maps the mouse
    // back into the frame's pixels.
    SDL_RenderSetLogicalSize(sdlRenderer_, w, h);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    texture_ = SDL_CreateTexture(sdlRenderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!texture_) return failed(kNoTexture, "no texture");
    SDL_StartTextInput();
    Application::shared().becomeActive();
    present();
    return {};
}

bool SdlBackend::driverShowsNothing(const std::string& driver) {
    // SDL's own stand-ins: "offscreen" and "dummy" draw into memory, "evdev" reads input only.
    return driver == "offscreen" || driver == "dummy" || driver == "evdev";
}

Result<void> SdlBackend::ensureDriverThatShows() {
    auto current = [] {
        const char* name = SDL_GetCurrentVideoDriver();
        return std::string(name ? name : "");
    };
    const std::string fallback = current();
    if (!driverShowsNothing(fallback)) return {};
    // SDL falls back on a driver that shows nothing when the display it was given cannot be
    // opened (an X server not accepting yet, a Wayland socket without its runtime folder):
    // the app would then run for ever with no window. One more try through the X display by
    // name either opens it or says why not; past that the start stops with the reason.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    std::string why;
    const char* named = std::getenv("SDL_VIDEODRIVER");
    const char* display = std::getenv("DISPLAY");
    if (named && *named) {
        why = "SDL_VIDEODRIVER names it";
    } else if (display && *display) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
        const bool opened = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        why = std::string("DISPLAY ") + display + " could not be opened: " + SDL_GetError();
        SDL_SetHint(SDL_HINT_VIDEODRIVER, nullptr);
        if (opened && !driverShowsNothing(current())) return {};
        if (opened) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    } else {
        why = "no X display is set and the Wayland one could not be opened";
    }
    return Error{"sdl", kNoShowingDriver,
                 "SDL chose its \"" + fallback + "\" video driver, which shows no window (" + why + ")"};
}

Point SdlBackend::pinchCentreFor(Point press, Size screen) {
    // Towards the screen's middle, so that the resting finger lands on the screen.
    const double towardsMiddle = press.x <= screen.width / 2 ? 1 : -1;
    return press + Point{towardsMiddle * kPinchStartSpread / 2, 0};
}

Point SdlBackend::mirrored(Point finger) const { return pinchCentre_ + (pinchCentre_ - finger); }

Point SdlBackend::toPoints(int x, int y) const {
    return DisplayRotation::toScreen({x / scale_, y / scale_}, Screen::bounds().size, shownTurns_);
}

Rect SdlBackend::turnedWindowFrame(Rect window, Size was, Size now, Rect usable) {
    double scale = was.width > 0 ? window.width() / was.width : 1;
    if (now.width * scale > usable.width() || now.height * scale > usable.height())
        scale = std::clamp(std::min(usable.width() / now.width, usable.height() / now.height), 0.25, scale);
    scale = wholePixelScale(now, scale);
    const double width = std::round(now.width * scale), height = std::round(now.height * scale);
    const Point centre{window.x() + window.width() / 2, window.y() + window.height() / 2};
    // On the display where it fits; from its top left corner where it does not.
    auto onDisplay = [](double start, double length, double from, double room) {
        return std::max(from, std::min(start, from + room - length));
    };
    return {onDisplay(std::round(centre.x - width / 2), width, usable.x(), usable.width()),
            onDisplay(std::round(centre.y - height / 2), height, usable.y(), usable.height()), width, height};
}

Rect SdlBackend::usableForWindow() const {
    SDL_Rect usable{0, 0, 0, 0};
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0) SDL_GetDisplayBounds(display, &usable);
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0) top = left = bottom = right = 0;
    return {double(usable.x + left), double(usable.y + top), double(usable.w - left - right),
            double(usable.h - top - bottom)};
}

void SdlBackend::followRotation() {
    int turns = DisplayRotation::current();
    if (turns == shownTurns_) return;
    // The window turns with the screen it shows, keeping its size in pixels a point while
    // that fits the display, and stays on the display; back upright it goes back where it was.
    Size was = DisplayRotation::displaySize(Screen::bounds().size, shownTurns_);
    Size now = DisplayRotation::displaySize(Screen::bounds().size, turns);
    if (was != now) {
        int x = 0, y = 0;
        SDL_GetWindowPosition(window_, &x, &y);
        const Size size = windowSize();
        const Rect window{double(x), double(y), size.width, size.height};
        Rect target;
        if (turns == 0 && portraitFrame_) {
            target = *portraitFrame_;
            portraitFrame_.reset();
        } else {
            if (shownTurns_ == 0) portraitFrame_ = window;
            target = turnedWindowFrame(window, was, now, usableForWindow());
        }
        SDL_SetWindowSize(window_, int(target.width()), int(target.height()));
        SDL_SetWindowPosition(window_, int(target.x()), int(target.y()));
    }
    SDL_RenderSetLogicalSize(sdlRenderer_, int(std::lround(now.width * scale_)), int(std::lround(now.height * scale_)));
    shownTurns_ = turns;
}

void SdlBackend::copyFrame() {
    SDL_RenderClear(sdlRenderer_);
    if (shownTurns_ == 0) {
        SDL_RenderCopy(sdlRenderer_, texture_, nullptr, nullptr);
        return;
    }
    // The portrait frame, centred on the landscape picture, turned about its centre.
    const Size points = Screen::bounds().size;
    int w = int(std::lround(points.width * scale_)), h = int(std::lround(points.height * scale_));
    SDL_Rect target{(h - w) / 2, (w - h) / 2, w, h};
    SDL_RenderCopyEx(sdlRenderer_, texture_, nullptr, &target, -90.0 * shownTurns_, nullptr, SDL_FLIP_NONE);
}

void SdlBackend::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            Application::shared().terminate();
            running_ = false;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) Application::shared().enterBackground();
            if (e.window.event == SDL_WINDOWEVENT_RESTORED) Application::shared().becomeActive();
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                Layer::markChanged();
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button != SDL_BUTTON_LEFT || mouseDown_) break;
            mouseDown_ = true;
            {
                const Point press = toPoints(e.button.x, e.button.y);
                pinching_ = (SDL_GetModState() & KMOD_CTRL) != 0;
                pinchCentre_ = pinchCentreFor(press, Screen::bounds().size);
                Window::sendScreenTouch(kMouseTouch, TouchPhase::Began, press);
                if (pinching_) Window::sendScreenTouch(kMirrorTouch, TouchPhase::Began, mirrored(press));
            }
            break;
        case SDL_MOUSEMOTION:
            if (!mouseDown_) break;
            {
                Point p = toPoints(e.motion.x, e.motion.y);
                Window::sendScreenTouch(kMouseTouch, TouchPhase::Moved, p);
                if (pinching_) Window::sendScreenTouch(kMirrorTouch, TouchPhase::Moved, mirrored(p));
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
            mouseDown_ = false;
            {
                Point p = toPoints(e.button.x, e.button.y);
                Window::sendScreenTouch(kMouseTouch, TouchPhase::Ended, p);
                if (pinching_) Window::sendScreenTouch(kMirrorTouch, TouchPhase::Ended, mirrored(p));
            }
            pinching_ = false;
            break;
        case SDL_MOUSEWHEEL: {
            // A notch scrolls 40 points; the frontmost window with a scroll view there takes it.
            int x = 0, y = 0;
            SDL_GetMouseState(&x, &y);
            float fx = 0, fy = 0;
            SDL_RenderWindowToLogical(sdlRenderer_, x, y, &fx, &fy);
            Point p = toPoints(int(fx), int(fy));
            Point delta = DisplayRotation::toScreen({-e.wheel.x * 40.0, -e.wheel.y * 40.0}, {0, 0}, shownTurns_);
            auto windows = Window::visibleWindows();
            for (auto it = windows.rbegin(); it != windows.rend(); ++it)
                if (ScrollView::scrollWheel(**it, (*it)->convertFromSuperview(p), delta)) break;
            break;
        }
        case SDL_TEXTEDITING:
            if (auto responder = Responder::firstResponder()) responder->setMarkedText(e.edit.text);
            break;
        case SDL_TEXTINPUT:
            if (auto responder = Responder::firstResponder()) responder->insertText(e.text.text);
            break;
        case SDL_KEYDOWN:
            if (e.key.keysym.sym == SDLK_BACKSPACE) {
                if (auto responder = Responder::firstResponder()) responder->deleteBackward();
            } else if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) {
                // The return key reaches text inputs as a line feed, as a phone keyboard sends it.
                if (auto responder = Responder::firstResponder()) responder->insertText("\n");
            } else if (e.key.keysym.sym == SDLK_ESCAPE && back_ && !e.key.repeat) {
                // A held key is one back, as a phone's back button is: its repeats would
                // close one screen after another.
                back_();
            }
            break;
        default: break;
    }
}

void SdlBackend::present() {
    if (!window_) return;
    renderer_.render();
    followRotation();
    cairo_surface_t* s = renderer_.surface();
    SDL_UpdateTexture(texture_, nullptr, cairo_image_surface_get_data(s), cairo_image_surface_get_stride(s));
    copyFrame();
    SDL_RenderPresent(sdlRenderer_);
}

bool SdlBackend::pumpOnce(double maxWait) {
    if (!window_) return false;
    SDL_Event event;
    while (running_ && SDL_PollEvent(&event)) handle(event);
    if (!running_) return false;
    // A click was made on the screen the user saw then. When the turn's work keeps the
    // main thread busy, a timer may fall due before the next read of the input (the
    // player's panels hiding, say): it waits for that read, so a click already made is
    // not overtaken by a change it was made before.
    const double inputRead = Clock::current().monotonic();
    // Wait for work, but no longer than the next frame when something moves.
    double wait = maxWait;
    if (auto next = RunLoop::main().secondsUntilNextWork()) wait = std::min(wait, *next);
    if (renderer_.needsFrame()) wait = std::min(wait, kFrameInterval);
    RunLoop::main().runOnce(std::max(0.0, wait), inputRead);
    if (renderer_.needsFrame()) present();
    return running_;
}

void SdlBackend::run() {
    running_ = true;
    while (pumpOnce(kFrameInterval)) {}
}

std::shared_ptr<Image> SdlBackend::windowScreenshot() {
    if (!window_) return nullptr;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdlRenderer_, &w, &h);
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_surface_flush(s);
    // Read the window's own back buffer, drawn from the last frame just now.
    copyFrame();
    unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    SDL_RenderReadPixels(sdlRenderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, data, stride);
    SDL_RenderPresent(sdlRenderer_);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) row[x] |= 0xff000000u;  // a window has no transparency
    }
    cairo_surface_mark_dirty(s);
    auto image = Image::fromSurface(s, w / DisplayRotation::displaySize(Screen::bounds().size, shownTurns_).width);
    cairo_surface_destroy(s);
    return image;
}

}  // namespace platform
