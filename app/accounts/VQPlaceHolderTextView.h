#pragma once
// A text view that shows a grey placeholder as its own text while it is empty. The view
// tells its own placeholder from the user's text: the first change while the placeholder
// shows takes the placeholder out and gives the user's text back its colour. While the
// placeholder shows, the cursor stays at the beginning and only pasting is offered. Made
// from interface files. Main thread.

#include <string>
#include <string_view>

#include "platform/ui/TextView.h"

namespace tavo {

class VQPlaceHolderTextView : public platform::TextView {
    TAVO_OBJECT(VQPlaceHolderTextView, platform::TextView)
public:
    // How long the cursor moves wait on the run loop.
    static constexpr double kCursorDelay = 0.01;

    VQPlaceHolderTextView();

    const std::string& placeholder() const { return placeholder_; }
    // Shows the placeholder at once when the view shows the placeholder already or is empty.
    void setPlaceholder(std::string placeholder);
    int originalCorrection() const { return originalCorrection_; }
    const platform::Color& placeholderColor() const { return placeholderColor_; }
    void setPlaceholderColor(const platform::Color& color) { placeholderColor_ = color; }
    const platform::Color& originalTextColor() const { return originalTextColor_; }
    const std::string& lastText() const { return lastText_; }
    bool isUsingPlaceholder() const { return usingPlaceholder_; }
    bool isSettingPlaceholder() const { return settingPlaceholder_; }

    // Pass the value on and keep it for when the user's text returns.
    void setTextColor(const platform::Color& color);
    // Kept for callers to come; nothing in the app calls it yet.
    void setAutocorrectionType(int type);
    // The autocorrection the view applies now (off while the placeholder shows).
    int autocorrectionType() const { return autocorrectionType_; }
    // While the placeholder shows the cursor goes to the beginning instead.
    void setSelectedRange(platform::TextRange range);
    // Only "paste" while the placeholder shows.
    // Kept for callers to come; nothing in the app calls it yet.
    bool canPerformAction(std::string_view action) const;

    void didBeginEditing();
    void didEndEditing();
    void textDidChange() override;
    void layoutSubviews() override;

    void setupPlaceholder();
    void sendCursorToBeginning();
    void sendCursorToEnd();

protected:
    void didBecomeFirstResponder() override;
    void didResignFirstResponder() override;

private:
    void handleChange();
    void cursorToBeginning();
    void cursorToEnd();
    void restoreUserLook();

    std::string placeholder_;  // main thread, as all below
    int originalCorrection_ = 0;
    int autocorrectionType_ = 0;
    platform::Color placeholderColor_;
    platform::Color originalTextColor_;
    std::string lastText_;
    bool usingPlaceholder_ = false;
    bool settingPlaceholder_ = false;
};

}  // namespace tavo
