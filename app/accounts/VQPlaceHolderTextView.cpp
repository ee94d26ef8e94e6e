/*
 * Keeps the placeholder as the view's real text and records in usingPlaceholder_ whose text is
 * showing. setupPlaceholder enters that state, and handleChange, run from textDidChange, leaves it
 * once the user's text comes in. Callers have to ask isUsingPlaceholder before they take text()
 * for the user's. Cursor moves go through the main run loop after a short delay.
 */
#include "app/accounts/VQPlaceHolderTextView.h"

#include "platform/foundation/Device.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Text.h"

namespace tavo {

namespace {

constexpr int kAutocorrectionNo = 1;  // the platform's "no" autocorrection type

}  // namespace

VQPlaceHolderTextView::VQPlaceHolderTextView()
    : placeholderColor_(platform::Color::white(0.67)), originalTextColor_(textColor()) {}

void VQPlaceHolderTextView::setPlaceholder(std::string placeholder) {
    placeholder_ = std::move(placeholder);
    // While the user's text shows, the new placeholder is only stored and appears the next time
    // the view is found empty.
    if (usingPlaceholder_ || text().empty()) setupPlaceholder();
}

void VQPlaceHolderTextView::setTextColor(const platform::Color& color) {
    platform::TextView::setTextColor(color);
    originalTextColor_ = color;
}

void VQPlaceHolderTextView::setAutocorrectionType(int type) {
    autocorrectionType_ = type;
    originalCorrection_ = type;
}

void VQPlaceHolderTextView::setSelectedRange(platform::TextRange range) {
    if (usingPlaceholder_) {
        sendCursorToBeginning();
        return;
    }
    platform::TextView::setSelectedRange(range);
}

bool VQPlaceHolderTextView::canPerformAction(std::string_view action) const {
    return !usingPlaceholder_ || action == "paste";
}

void VQPlaceHolderTextView::didBecomeFirstResponder() {
    platform::TextView::didBecomeFirstResponder();
    didBeginEditing();
}

void VQPlaceHolderTextView::didResignFirstResponder() {
    platform::TextView::didResignFirstResponder();
    didEndEditing();
}

void VQPlaceHolderTextView::didBeginEditing() {
    if (usingPlaceholder_) sendCursorToBeginning();
}

void VQPlaceHolderTextView::didEndEditing() {
    if (text().empty()) setupPlaceholder();
}

void VQPlaceHolderTextView::textDidChange() {
    handleChange();
    // The delegate and the observers hear of the change once the view has settled it.
    platform::TextView::textDidChange();
}

void VQPlaceHolderTextView::handleChange() {
    // Two changes are not the user's: one reported while setupPlaceholder sets the text, and one
    // that leaves the text equal to lastText_, which is the placeholder while it shows.
    if (settingPlaceholder_ || (usingPlaceholder_ && text() == lastText_)) return;
    if (text().empty()) {
        setupPlaceholder();
        return;
    }
    if (usingPlaceholder_) {
        usingPlaceholder_ = false;
        // The user typed into the placeholder (or into the empty text that stands for an
        // emptied one): from here on the text is theirs, in their colour.
        const auto found = placeholder_.empty() ? std::string::npos : text().find(placeholder_);
        restoreUserLook();
        if (found != std::string::npos) {
            std::string remaining = text();
            // With the placeholder "Hint" and an "a" typed before it, the text is "aHint" and "a"
            // remains. If the edit broke the placeholder up, it is not found and the text stays as
            // it is.
            remaining.erase(found, placeholder_.size());
            if (remaining == placeholder_) sendCursorToEnd();
            if (remaining.empty()) {
                setupPlaceholder();
                return;
            }
            setText(std::move(remaining));
        }
    }
    lastText_ = text();
}

void VQPlaceHolderTextView::layoutSubviews() {
    platform::TextView::layoutSubviews();
    if (platform::Device::current()->systemVersion() < "6.0" && usingPlaceholder_ && isFirstResponder()) setText("");
}

void VQPlaceHolderTextView::setupPlaceholder() {
    // The field is written directly so that originalCorrection_ keeps the caller's value for
    // restoreUserLook.
    autocorrectionType_ = kAutocorrectionNo;
    usingPlaceholder_ = true;
    settingPlaceholder_ = true;
    setText(placeholder_);
    settingPlaceholder_ = false;
    // The base class setter leaves originalTextColor_ alone. This class's own would replace the
    // user's colour with the placeholder's.
    platform::TextView::setTextColor(placeholderColor_);
    sendCursorToBeginning();
    lastText_ = placeholder_;
}

void VQPlaceHolderTextView::restoreUserLook() {
    platform::TextView::setTextColor(originalTextColor_);
    autocorrectionType_ = originalCorrection_;
}

void VQPlaceHolderTextView::sendCursorToBeginning() {
    platform::RunLoop::main().after(
        kCursorDelay,
        [weak = weakFromThis<VQPlaceHolderTextView>()] {
            // The task holds the view weakly, so a move that comes due after the view is gone does
            // nothing.
            if (auto self = weak.lock()) self->cursorToBeginning();
        },
        this);
}

void VQPlaceHolderTextView::sendCursorToEnd() {
    platform::RunLoop::main().after(
        kCursorDelay,
        [weak = weakFromThis<VQPlaceHolderTextView>()] {
            if (auto self = weak.lock()) self->cursorToEnd();
        },
        this);
}

// The base class setter is needed here: this class's own would answer with another delayed move
// while the placeholder shows, and the cursor would never be set.
void VQPlaceHolderTextView::cursorToBeginning() { platform::TextView::setSelectedRange({0, 0}); }

void VQPlaceHolderTextView::cursorToEnd() { platform::TextView::setSelectedRange({platform::utf16Length(text()), 0}); }

}  // namespace tavo
