#pragma once
// The root of a view tree on the screen, and the touch dispatcher of its tree.
//
// A touch is hit-tested once, when it begins; it then goes to the same view and to the
// gesture recognisers of that view and its ancestors (nearest first) until it ends.
// Recognisers see each phase before the view; a recogniser that begins cancels the touch
// for the view (cancelsTouchesInView) and fails the other recognisers on it. A view
// without multipleTouchEnabled gets only its first finger (its recognisers get all). An
// exclusive-touch view takes no second touch and lets no other view start one while it
// tracks. Visible windows are drawn back to front; a touch goes to the frontmost window
// that has a view under it.

#include <map>
#include <memory>
#include <vector>

#include "platform/ui/View.h"

namespace platform {

class ViewController;

// Window levels: windows draw and take touches back to front by level.
inline constexpr double kWindowLevelNormal = 0;
inline constexpr double kWindowLevelStatusBar = 1000;
inline constexpr double kWindowLevelAlert = 2000;

class Window : public View {
    TAVO_OBJECT(Window, View)
public:
    Window();
    explicit Window(const Rect& frame);
    ~Window() override;

    void makeKeyAndVisible();
    // Shows it without taking the key status (overlays, the status bar).
    void makeVisible();
    // The screen whose view fills the window. It hears its appearance when the window is
    // shown (or at once when the window already shows); a replaced root hears it leave.
    const std::shared_ptr<ViewController>& rootViewController() const { return root_; }
    void setRootViewController(std::shared_ptr<ViewController> controller);
    // The screen the user sees: the top of what the root presents, else the root's visible one.
    std::shared_ptr<ViewController> visibleViewController() const;
    // "Back" from the keyboard or the driver, here: the screen the user sees, then the
    // screens that contain it, each in turn. False when none took it.
    virtual bool handleBack();
    bool isVisible() const;
    bool isKeyWindow() const;
    static std::shared_ptr<Window> keyWindow();
    // Visible windows, back to front (by level, then by showing order).
    static std::vector<std::shared_ptr<Window>> visibleWindows();
    double windowLevel() const { return level_; }
    void setWindowLevel(double level) { level_ = level; }

    // A touch at `point` in this window's coordinates.
    void sendTouch(int id, TouchPhase phase, Point point);
    // A touch at a screen point, routed to the frontmost window that takes it.
    static void sendScreenTouch(int id, TouchPhase phase, Point point);
    std::size_t activeTouchCount() const { return touches_.size(); }

    // Called by a recogniser that has just begun or recognised.
    void recognizerRecognized(GestureRecognizer& recognizer);

private:
    void deliver(TouchPhase phase, const std::shared_ptr<Touch>& touch);
    bool exclusiveBlocks(const std::shared_ptr<View>& target) const;

    void showRoot();

    std::shared_ptr<ViewController> root_;           // owned
    std::map<int, std::shared_ptr<Touch>> touches_;  // active touches by id
    double level_ = 0;
    double lastTapTime_ = -1;
    Point lastTapPoint_;
    int lastTapCount_ = 0;
};

}  // namespace platform
