#pragma once
// A one-line text input. A tap makes it first responder (when its delegate agrees); it
// then takes typed text and the erase key from the window backend or the driver, asking
// its delegate about every change with the range in UTF-16 units. A line feed is the
// return key: it asks textFieldShouldReturn and sends editing-did-end-on-exit. The
// keyboard shows while it edits (with its custom input view, if any).
//
// The caret is drawn steadily (no blinking), so an idle screen needs no frames.
// Main thread only.

#include <memory>
#include <string>

#include "platform/graphics/TextLayout.h"
#include "platform/ui/Control.h"
#include "platform/ui/TextBuffer.h"
#include "platform/ui/TextInputTraits.h"

namespace platform {

class TextField;

class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    virtual bool textFieldShouldBeginEditing(TextField& field) { return true; }
    virtual void textFieldDidBeginEditing(TextField& field) {}
    virtual bool textFieldShouldEndEditing(TextField& field) { return true; }
    virtual void textFieldDidEndEditing(TextField& field) {}
    virtual bool shouldChangeCharactersInRange(TextField& field, TextRange range, const std::string& replacement) {
        return true;
    }
    virtual bool textFieldShouldClear(TextField& field) { return true; }
    virtual bool textFieldShouldReturn(TextField& field) { return true; }
};

enum class TextBorderStyle { None, Line, Bezel, RoundedRect };
enum class TextFieldViewMode { Never, WhileEditing, UnlessEditing, Always };

inline constexpr const char* kTextFieldTextDidChangeNotification = "UITextFieldTextDidChangeNotification";

class TextField : public Control, public TextInputTraits {
    TAVO_OBJECT(TextField, Control)
public:
    TextField();
    explicit TextField(const Rect& frame);

    void setDelegate(std::weak_ptr<TextFieldDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<TextFieldDelegate> delegate() const { return delegate_.lock(); }

    const std::string& text() const { return buffer_.text(); }
    void setText(std::string text);
    const std::string& placeholder() const { return placeholder_; }
    void setPlaceholder(std::string placeholder);
    const Font& font() const { return font_; }
    void setFont(const Font& font);
    const Color& textColor() const { return textColor_; }
    void setTextColor(const Color& color);
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment alignment);
    bool isSecureTextEntry() const { return secure_; }
    void setSecureTextEntry(bool secure);
    TextBorderStyle borderStyle() const { return borderStyle_; }
    void setBorderStyle(TextBorderStyle style);
    TextFieldViewMode clearButtonMode() const { return clearMode_; }
    void setClearButtonMode(TextFieldViewMode mode);
    const std::shared_ptr<Image>& background() const { return background_; }
    void setBackground(std::shared_ptr<Image> image);
    bool isEditing() const { return isFirstResponder(); }

    TextRange selectedRange() const { return buffer_.selectedRange(); }
    void setSelectedRange(TextRange range);

    // The rectangles of the text and of the clear button (own coordinates).
    virtual Rect textRectForBounds(const Rect& bounds) const;
    Rect clearButtonRect() const;

    bool canBecomeFirstResponder() const override { return isEnabled(); }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    void insertText(const std::string& text) override;
    // Puts `text` in place of the selection, at the caret, as a paste: through the
    // delegate's shouldChangeCharactersInRange, the caret after it; line ends become spaces.
    void paste(const std::string& text);
    void deleteBackward() override;
    void setMarkedText(const std::string& text) override;
    const std::string& markedText() const { return buffer_.markedText(); }
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    std::string displayedText() const override;
    void draw(GraphicsContext& context, const Rect& rect) override;
    void addPicturesToDraw(std::vector<std::shared_ptr<Image>>& out) const override;

protected:
    void didBecomeFirstResponder() override;
    void didResignFirstResponder() override;

private:
    void change(TextRange range, const std::string& replacement);
    bool showsClearButton() const;
    std::string shownText() const;

    std::weak_ptr<TextFieldDelegate> delegate_;
    TextBuffer buffer_;
    std::string placeholder_;
    Font font_ = Font::systemFont(17);
    Color textColor_ = Color::black();
    TextAlignment alignment_ = TextAlignment::Left;
    TextBorderStyle borderStyle_ = TextBorderStyle::None;
    TextFieldViewMode clearMode_ = TextFieldViewMode::Never;
    std::shared_ptr<Image> background_;
    TextLayout layout_;  // kept between frames
    bool secure_ = false;
};

}  // namespace platform
