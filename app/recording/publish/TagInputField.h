#pragma once
// The tag editor's input field: a text field whose right end holds an accessory view (the
// send button), always shown, that the text keeps clear of. Main thread only.

#include <memory>

#include "platform/ui/TextField.h"

namespace tavo {

class TagInputField : public platform::TextField {
    TAVO_OBJECT(TagInputField, platform::TextField)
public:
    explicit TagInputField(const platform::Rect& frame);

    const std::shared_ptr<platform::View>& rightView() const { return rightView_; }
    // Placed at the right end, vertically centred.
    void setRightView(std::shared_ptr<platform::View> view);

    platform::Rect textRectForBounds(const platform::Rect& bounds) const override;

private:
    std::shared_ptr<platform::View> rightView_;  // owned subview
};

}  // namespace tavo
