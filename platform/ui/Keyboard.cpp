/*
 * Slides an optional input view and accessory view in and out at the bottom of the key window and
 * announces each move through notifications. The keyboard's frame is never stored: it is worked
 * out from the visible flag and the two views, so showing and hiding both read the old frame,
 * change that state, place the views, then post old and new frames. Hiding is put off through the
 * main run loop, which lets a following show cancel it.
 */
#include "platform/ui/Keyboard.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Singleton.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace platform {

Value rectToValue(const Rect& r) {
    return Dictionary{{"x", r.x()}, {"y", r.y()}, {"width", r.width()}, {"height", r.height()}};
}

Rect rectFromValue(const Value& v) {
    return {v["x"].doubleValue(), v["y"].doubleValue(), v["width"].doubleValue(), v["height"].doubleValue()};
}

Keyboard& Keyboard::shared() { return *sharedInstance<Keyboard>(); }

// Hidden means the same size, moved just below the screen. On a 568-point screen, a 200-point
// input view with a 44-point accessory gives height 244, so y is 324 when visible and 568 when
// hidden.
Rect Keyboard::frameFor(bool visible) const {
    Rect screen = Screen::bounds();
    double height =
        (inputView_ ? inputView_->frame().height() : kHeight) + (accessoryView_ ? accessoryView_->frame().height() : 0);
    return {0, visible ? screen.height() - height : screen.height(), screen.width(), height};
}

Rect Keyboard::frame() const { return frameFor(visible_); }

void Keyboard::show(std::shared_ptr<View> inputView, std::shared_ptr<View> accessoryView) {
    if (pendingHide_) pendingHide_->invalidate();
    pendingHide_.reset();
    // Must be read before the views and the flag change, as frame() depends on all three.
    Rect from = frame();
    inputView_ = std::move(inputView);
    accessoryView_ = std::move(accessoryView);
    visible_ = true;
    place(true);
    post(kKeyboardWillShowNotification, kKeyboardDidShowNotification, from, frame());
}

void Keyboard::hide() {
    if (!visible_ || pendingHide_) return;
    // Wait for the end of this turn: focus moving to another field shows it again.
    pendingHide_ = RunLoop::main().after(0, [this] {
        // Cleared first, or the check at the top of hide() would turn away every later hide.
        pendingHide_.reset();
        Rect from = frame();
        visible_ = false;
        place(true);
        post(kKeyboardWillHideNotification, kKeyboardDidHideNotification, from, frame());
    });
}

void Keyboard::post(const char* will, const char* did, const Rect& from, const Rect& to) {
    Dictionary info{{kKeyboardFrameBeginKey, rectToValue(from)},
                    {kKeyboardFrameEndKey, rectToValue(to)},
                    {kKeyboardAnimationDurationKey, kAnimationDuration},
                    {kKeyboardAnimationCurveKey, int(AnimationCurve::EaseInOut)}};
    auto& center = NotificationCenter::defaultCenter();
    center.post(kKeyboardWillChangeFrameNotification, nullptr, info);
    center.post(will, nullptr, info);
    RunLoop::main().after(kAnimationDuration, [info, did] {
        auto& c = NotificationCenter::defaultCenter();
        c.post(did, nullptr, info);
        c.post(kKeyboardDidChangeFrameNotification, nullptr, info);
    });
}

void Keyboard::place(bool animated) {
    auto window = Window::keyWindow();
    // With no custom views there is nothing to draw, but the callers still post frames based on
    // kHeight.
    if (!inputView_ && !accessoryView_) {
        if (host_) host_->removeFromSuperview();
        return;
    }
    if (!window) return;
    if (!host_) host_ = make<View>();
    Rect hidden = window->convertRectFromView(frameFor(false), nullptr);
    Rect shown = window->convertRectFromView(frameFor(true), nullptr);
    // A host new to this window starts below the screen, so the animation slides it up.
    if (host_->superview() != window) {
        host_->setFrame(hidden);
        window->addSubview(host_);
    }
    window->bringSubviewToFront(host_.get());
    // Loops over a copy, because removing a view changes the host's own list.
    for (auto& sub : std::vector(host_->subviews())) sub->removeFromSuperview();
    double y = 0;
    if (accessoryView_) {
        accessoryView_->setFrame({0, 0, shown.width(), accessoryView_->frame().height()});
        host_->addSubview(accessoryView_);
        y = accessoryView_->frame().height();
    }
    if (inputView_) {
        inputView_->setFrame({0, y, shown.width(), inputView_->frame().height()});
        host_->addSubview(inputView_);
    }
    Rect target = visible_ ? shown : hidden;
    auto host = host_;
    if (animated)
        View::animate(kAnimationDuration, [&] { host->setFrame(target); });
    else
        host->setFrame(target);
}

}  // namespace platform
