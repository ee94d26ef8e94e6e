#pragma once
// A multi-line text input that scrolls its text. Editing works as in TextField (first
// responder on a tap, typed text and the erase key, a delegate asked about every change
// with its UTF-16 range); a line feed is text here, and delegates that want a send key
// refuse it in shouldChangeTextInRange. The input view and accessory view may be
// replaced while it edits; reloadInputViews shows the change. Main thread only.

#include <memory>
#include <string>

#include "platform/graphics/TextLayout.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextBuffer.h"
#include "platform/ui/TextInputTraits.h"

namespace platform {

class TextView;

class TextViewDelegate : public ScrollViewDelegate {
public:
    virtual bool textViewShouldBeginEditing(TextView& view) { return true; }
    virtual void textViewDidBeginEditing(TextView& view) {}
    virtual bool textViewShouldEndEditing(TextView& view) { return true; }
    virtual void textViewDidEndEditing(TextView& view) {}
    virtual bool shouldChangeTextInRange(TextView& view, TextRange range, const std::string& replacement) {
        return true;
    }
    virtual void textViewDidChange(TextView& view) {}
    virtual void textViewDidChangeSelection(TextView& view) {}
};

inline constexpr const char* kTextViewTextDidChangeNotification = "UITextViewTextDidChangeNotification";

class TextView : public ScrollView, public TextInputTraits {
    TAVO_OBJECT(TextView, ScrollView)
public:
    TextView();
    explicit TextView(const Rect& frame);

    void setDelegate(std::weak_ptr<TextViewDelegate> delegate);
    std::shared_ptr<TextViewDelegate> textDelegate() const { return textDelegate_.lock(); }

    const std::string& text() const { return buffer_.text(); }
    void setText(std::string text);
    const Font& font() const { return font_; }
    void setFont(const Font& font);
    const Color& textColor() const { return textColor_; }
    void setTextColor(const Color& color);
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment alignment);
    bool isEditable() const { return editable_; }
    void setEditable(bool editable) { editable_ = editable; }
    const EdgeInsets& textContainerInset() const { return textInset_; }
    void setTextContainerInset(const EdgeInsets& inset);
    TextRange selectedRange() const { return buffer_.selectedRange(); }
    void setSelectedRange(TextRange range);
    // After the input or accessory view changed while editing.
    void reloadInputViews();
    // The height the text needs at the current width, insets included.
    double textHeight() const;
    // Shows the caret's line.
    void scrollToCaret();

    bool canBecomeFirstResponder() const override { return editable_; }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    void insertText(const std::string& text) override;
    // Puts `text` in place of the selection, at the caret, as a paste: through
    // shouldChangeText, the caret after it; line ends stay text. Editable views only.
    void paste(const std::string& text);
    void deleteBackward() override;
    void setMarkedText(const std::string& text) override;
    const std::string& markedText() const { return buffer_.markedText(); }
    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    std::string displayedText() const override { return text(); }
    void draw(GraphicsContext& context, const Rect& rect) override;
    void layoutSubviews() override;

protected:
    void didBecomeFirstResponder() override;
    void didResignFirstResponder() override;
    // Every proposed change goes through here; the default asks the delegate.
    virtual bool shouldChangeText(TextRange range, const std::string& replacement);
    virtual void textDidChange();

private:
    void change(TextRange range, const std::string& replacement);
    void relayoutText();
    Rect caretRect();

    std::weak_ptr<TextViewDelegate> textDelegate_;
    TextBuffer buffer_;
    Font font_ = Font::systemFont(16);
    Color textColor_ = Color::black();
    TextAlignment alignment_ = TextAlignment::Left;
    EdgeInsets textInset_{8, 5, 8, 5};
    TextLayout layout_;  // kept between frames
    bool editable_ = true;
};

}  // namespace platform
