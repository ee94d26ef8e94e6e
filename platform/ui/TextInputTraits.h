#pragma once
// What text fields and text views share about their keyboard: the kind of keyboard and
// return key they ask for (kept for callers; there is no on-screen keyboard), and the
// custom input view and accessory view shown in the keyboard's place while they edit.

#include <memory>

#include "platform/ui/Keyboard.h"
#include "platform/ui/View.h"

namespace platform {

enum class KeyboardType { Default, AsciiCapable, NumbersAndPunctuation, Url, NumberPad, PhonePad, EmailAddress };
enum class ReturnKeyType { Default, Go, Google, Join, Next, Route, Search, Send, Done };

class TextInputTraits {
public:
    KeyboardType keyboardType() const { return keyboardType_; }
    void setKeyboardType(KeyboardType type) { keyboardType_ = type; }
    ReturnKeyType returnKeyType() const { return returnKeyType_; }
    void setReturnKeyType(ReturnKeyType type) { returnKeyType_ = type; }
    const std::shared_ptr<View>& inputView() const { return inputView_; }
    void setInputView(std::shared_ptr<View> view) { inputView_ = std::move(view); }
    const std::shared_ptr<View>& inputAccessoryView() const { return accessoryView_; }
    void setInputAccessoryView(std::shared_ptr<View> view) { accessoryView_ = std::move(view); }

protected:
    void showKeyboard() { Keyboard::shared().show(inputView_, accessoryView_); }
    void hideKeyboard() { Keyboard::shared().hide(); }

private:
    std::shared_ptr<View> inputView_;
    std::shared_ptr<View> accessoryView_;
    KeyboardType keyboardType_ = KeyboardType::Default;
    ReturnKeyType returnKeyType_ = ReturnKeyType::Default;
};

}  // namespace platform
