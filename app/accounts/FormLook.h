#pragma once
// The look the sign-in forms share: the field frame picture and a text field that keeps
// its text off that frame's edges and offers a clear button while it is edited.

#include <memory>

#include "platform/graphics/Image.h"
#include "platform/ui/TextField.h"

namespace tavo {

// The field frame "logon_normal", stretched between its rounded corners to any width.
std::shared_ptr<platform::Image> formFieldBackground();

class FormTextField : public platform::TextField {
    TAVO_OBJECT(FormTextField, platform::TextField)
public:
    static constexpr double kTextInset = 10;

    FormTextField() { setClearButtonMode(platform::TextFieldViewMode::WhileEditing); }
    platform::Rect textRectForBounds(const platform::Rect& bounds) const override;
};

}  // namespace tavo
