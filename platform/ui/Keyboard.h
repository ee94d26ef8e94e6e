#pragma once
// The keyboard's place on the screen. There is no on-screen keyboard: typed text comes
// from the window backend to the first responder. What remains is the rectangle a phone
// keyboard would take (216 points at the bottom of the screen, plus an input accessory
// view above it), the notifications screens follow to move out of its way, and the custom
// input view a text view may put in the keyboard's place.
//
// Showing (a text input became first responder): "UIKeyboardWillChangeFrameNotification"
// and "UIKeyboardWillShowNotification" at once, "UIKeyboardDidShowNotification" and
// "UIKeyboardDidChangeFrameNotification" after the animation (0.25 s on the run loop).
// Hiding posts the hide pair the same way. A hide followed in the same run-loop turn by a
// show (focus moving from one field to another) posts only the show. userInfo: the frames
// before and after (kKeyboardFrameBeginKey, kKeyboardFrameEndKey, encoded by
// rectToValue), the duration and the curve (an AnimationCurve as an integer).
// The input view and accessory view are shown in the key window, sliding with the frame.
// Main thread only.

#include <memory>

#include "platform/foundation/Object.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Value.h"
#include "platform/ui/View.h"

namespace platform {

inline constexpr const char* kKeyboardWillShowNotification = "UIKeyboardWillShowNotification";
inline constexpr const char* kKeyboardDidShowNotification = "UIKeyboardDidShowNotification";
inline constexpr const char* kKeyboardWillHideNotification = "UIKeyboardWillHideNotification";
inline constexpr const char* kKeyboardDidHideNotification = "UIKeyboardDidHideNotification";
inline constexpr const char* kKeyboardWillChangeFrameNotification = "UIKeyboardWillChangeFrameNotification";
inline constexpr const char* kKeyboardDidChangeFrameNotification = "UIKeyboardDidChangeFrameNotification";
inline constexpr const char* kKeyboardFrameBeginKey = "UIKeyboardFrameBeginUserInfoKey";
inline constexpr const char* kKeyboardFrameEndKey = "UIKeyboardFrameEndUserInfoKey";
inline constexpr const char* kKeyboardAnimationDurationKey = "UIKeyboardAnimationDurationUserInfoKey";
inline constexpr const char* kKeyboardAnimationCurveKey = "UIKeyboardAnimationCurveUserInfoKey";

// A rectangle in a Value: a dictionary with "x", "y", "width" and "height".
Value rectToValue(const Rect& rect);
Rect rectFromValue(const Value& value);

class Keyboard : public Object {
public:
    static constexpr double kHeight = 216;
    static constexpr double kAnimationDuration = 0.25;

    static Keyboard& shared();

    bool isVisible() const { return visible_; }
    // Screen coordinates; below the screen while hidden.
    Rect frame() const;

    // By the text inputs: show for a new first responder (with its input and accessory
    // views, either may be null), and hide when it resigns.
    void show(std::shared_ptr<View> inputView, std::shared_ptr<View> accessoryView);
    void hide();

private:
    void post(const char* will, const char* did, const Rect& from, const Rect& to);
    void place(bool animated);
    Rect frameFor(bool visible) const;

    std::shared_ptr<View> inputView_;      // the caller's, shown in the key window
    std::shared_ptr<View> accessoryView_;  // the caller's, above the keyboard rectangle
    std::shared_ptr<View> host_;           // holds both; a subview of the key window
    std::shared_ptr<Timer> pendingHide_;
    bool visible_ = false;
};

}  // namespace platform
