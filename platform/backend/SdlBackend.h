#pragma once
// The desktop window: an SDL2 window showing the screen's points, drawn at a scale (2 by
// default: 640×1136 pixels for the 568-point screen). The window opens at a size that fits
// the display (on a 1280×1024 display the whole 568-point screen shows, at about 1.7 pixels
// a point), or at the scale asked for; it can be resized, and the picture keeps its shape
// (bands fill the rest) and takes the mouse where it shows. The left mouse button is one
// finger (with Ctrl held, a second finger mirrors it about the press point, for pinches);
// typed text (after input-method composition) goes to the first responder and Backspace
// erases; Escape presses back. A screen turned to landscape inside the portrait screen (see
// DisplayRotation) turns the window with it, on the display, and the mouse follows; back
// upright the window goes back where it was. Closing the window terminates the application,
// minimising it sends the application to the background, restoring makes it active.
//
// The loop: handle window events, run one turn of the main run loop (waiting at most
// until its next timer or the next frame; only the timers due when the events were read
// run, so input is never overtaken by a timer that fell due after it), draw a frame when
// something changed or an animation runs, present it. Main thread only.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Error.h"
#include "platform/ui/Renderer.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace platform {

class SdlBackend {
public:
    // `windowScale` 0: the largest scale up to `scale` at which the window fits the display.
    explicit SdlBackend(double scale = 2, double windowScale = 0);
    ~SdlBackend();
    SdlBackend(const SdlBackend&) = delete;  // owns the window
    SdlBackend& operator=(const SdlBackend&) = delete;

    // Whether there is a display to open a window on: an X or Wayland one in the
    // environment, or a video driver named for SDL (SDL_VIDEODRIVER). Without one SDL
    // falls back on drivers that show nothing.
    static bool hasDisplay();
    // Whether SDL's video driver of this name shows nothing (draws into memory, or none).
    static bool driverShowsNothing(const std::string& driver);
    // A mouse is one finger: Ctrl+drag adds a second, resting as the mouse's mirror image
    // about this centre, so that the two start `kPinchStartSpread` points apart as two
    // fingers on glass do, and a pinch's scale moves as far as the drag, not from a near
    // zero spread (where a few points made it 4).
    static constexpr double kPinchStartSpread = 100;
    static Point pinchCentreFor(Point press, Size screen);
    // Why a window could not be opened: an Error of the "sdl" domain with one of these codes
    // and a message that names the step and SDL's own words.
    enum OpenError : int { kNoDisplay = 1, kNoVideo, kNoWindow, kNoRenderer, kNoTexture, kNoShowingDriver };
    // Opens the window, or says why it could not.
    Result<void> open(const std::string& title);
    bool isOpen() const { return window_ != nullptr; }

    // One pass of the loop; false once the window was closed.
    bool pumpOnce(double maxWait);
    // Passes until the window closes or the run loop is stopped.
    void run();
    void stop() { running_ = false; }

    // Escape presses back (a held key once): the application's topmost window by default.
    void setBackHandler(std::function<bool()> handler) { back_ = std::move(handler); }
    Renderer& renderer() { return renderer_; }
    // Reads back what the window shows now.
    std::shared_ptr<Image> windowScreenshot();
    // The window's size now, in pixels.
    Size windowSize() const;

    // The scale at which `points` fit in `usable` (the display less its panels), leaving
    // room for the window's frame; never above `preferred`, never below a quarter. Both
    // sides come to whole pixels, so the window keeps the frame's exact proportion.
    static double fittingScale(Size points, Size usable, double preferred);
    // Where a window showing `was` points at `window` goes when it turns to show `now`
    // points on a display whose usable part (less the window's borders) is `usable`: the
    // same pixels a point unless that no longer fits, about the same centre, moved as
    // little as it takes to lie on the display. Whole pixels, in the frame's exact proportion.
    static Rect turnedWindowFrame(Rect window, Size was, Size now, Rect usable);

private:
    // With the video subsystem up: keeps a driver that shows a window, and refuses one that
    // shows nothing (SDL's fallbacks), after one more try through the X display by name.
    Result<void> ensureDriverThatShows();
    Point mirrored(Point finger) const;
    void handle(const SDL_Event& event);
    void present();
    // Window pixels to screen points, through the turn the window shows.
    Point toPoints(int x, int y) const;
    // The part of the window's display it may lie on, less its borders.
    Rect usableForWindow() const;
    // Turns the window when the screen shown turns (see DisplayRotation).
    void followRotation();
    void copyFrame();

    double scale_;
    double windowScale_;
    Renderer renderer_;
    SDL_Window* window_ = nullptr;         // owned
    SDL_Renderer* sdlRenderer_ = nullptr;  // owned
    SDL_Texture* texture_ = nullptr;       // owned; the frame uploaded each time it changes
    bool mouseDown_ = false;
    bool pinching_ = false;
    Point pinchCentre_;  // the Ctrl+drag's second finger is the mouse's mirror image about it
    bool running_ = true;
    int shownTurns_ = 0;                 // the quarter turn the window shows (DisplayRotation::current())
    std::optional<Rect> portraitFrame_;  // where the window was before it turned, to go back to
    std::function<bool()> back_;
};

}  // namespace platform
