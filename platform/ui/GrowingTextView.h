#pragma once
// A text input that grows with its text from minNumberOfLines to maxNumberOfLines lines,
// then scrolls. It wraps a TextView (internalTextView) and shows a placeholder while empty.
// Before its height changes the delegate hears willChangeHeight with the new height (the
// owner usually moves its bar so the bottom edge stays put); the frame then changes,
// animated over 0.1 s when animateHeightChange is set, and didChangeHeight follows.
//
// Proposed changes go through shouldChangeText: a deletion in an empty text is refused;
// a delegate that answers shouldChangeTextInRange decides; otherwise a line feed asks
// growingTextViewShouldReturn, and a yes ends editing and refuses the line feed.
// Subclasses add their own rules by overriding shouldChangeText. Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Label.h"
#include "platform/ui/TextView.h"

namespace platform {

class GrowingTextView;

// Operations whose answer is optional return nothing when the delegate has no opinion.
class GrowingTextViewDelegate {
public:
    virtual ~GrowingTextViewDelegate() = default;
    virtual bool growingTextViewShouldBeginEditing(GrowingTextView& view) { return true; }
    virtual void growingTextViewDidBeginEditing(GrowingTextView& view) {}
    virtual bool growingTextViewShouldEndEditing(GrowingTextView& view) { return true; }
    virtual void growingTextViewDidEndEditing(GrowingTextView& view) {}
    virtual std::optional<bool> shouldChangeTextInRange(GrowingTextView& view, TextRange range,
                                                        const std::string& replacement) {
        return std::nullopt;
    }
    virtual void growingTextViewDidChange(GrowingTextView& view) {}
    virtual void willChangeHeight(GrowingTextView& view, double height) {}
    virtual void didChangeHeight(GrowingTextView& view, double height) {}
    virtual std::optional<bool> growingTextViewShouldReturn(GrowingTextView& view) { return std::nullopt; }
    virtual void growingTextViewDidChangeSelection(GrowingTextView& view) {}
};

class GrowingTextView : public View {
    TAVO_OBJECT(GrowingTextView, View)
public:
    static constexpr double kHeightAnimationDuration = 0.1;

    GrowingTextView();
    explicit GrowingTextView(const Rect& frame);
    ~GrowingTextView() override;

    void setDelegate(std::weak_ptr<GrowingTextViewDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<GrowingTextViewDelegate> delegate() const { return delegate_.lock(); }
    const std::shared_ptr<TextView>& internalTextView() const { return textView_; }

    const std::string& text() const { return textView_->text(); }
    // Also tells the delegate growingTextViewDidChange, as typing would.
    void setText(std::string text);
    const std::string& placeholder() const { return placeholder_->text(); }
    void setPlaceholder(std::string text);
    void setPlaceholderColor(const Color& color) { placeholder_->setTextColor(color); }
    const Font& font() const { return textView_->font(); }
    void setFont(const Font& font);
    void setTextColor(const Color& color) { textView_->setTextColor(color); }
    void setReturnKeyType(ReturnKeyType type) { textView_->setReturnKeyType(type); }
    const EdgeInsets& contentInset() const { return inset_; }
    void setContentInset(const EdgeInsets& inset);
    int minNumberOfLines() const { return minLines_; }
    void setMinNumberOfLines(int lines);
    int maxNumberOfLines() const { return maxLines_; }
    void setMaxNumberOfLines(int lines);
    bool animateHeightChange() const { return animate_; }
    void setAnimateHeightChange(bool animate) { animate_ = animate; }
    TextRange selectedRange() const { return textView_->selectedRange(); }
    void setSelectedRange(TextRange range) { textView_->setSelectedRange(range); }
    bool hasText() const { return !text().empty(); }

    bool becomeFirstResponder() override { return textView_->becomeFirstResponder(); }
    bool resignFirstResponder() override { return textView_->resignFirstResponder(); }
    bool isFirstResponderNow() const { return textView_->isFirstResponder(); }

    void setFrame(const Rect& frame) override;
    void layoutSubviews() override;
    std::string displayedText() const override { return text().empty() ? placeholder() : text(); }

    // The check of every proposed change (see the class comment).
    virtual bool shouldChangeText(TextRange range, const std::string& replacement);
    // Fits the height to the text now.
    void refreshHeight();

protected:
    void assembleSubviews() override;

private:
    class Relay;
    double heightForLines(int lines) const;
    void textChanged();

    std::weak_ptr<GrowingTextViewDelegate> delegate_;
    std::shared_ptr<TextView> textView_;  // owned subview
    std::shared_ptr<Label> placeholder_;  // owned subview, shown while empty
    std::shared_ptr<Relay> relay_;        // the text view's delegate
    EdgeInsets inset_;
    int minLines_ = 1;
    int maxLines_ = 3;
    bool animate_ = true;
};

}  // namespace platform
