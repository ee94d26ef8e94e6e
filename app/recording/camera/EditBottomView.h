#pragma once
// The bar that replaces the camera's bottom bar while a sticker is being edited: a
// cancel and a save button either side of the mode's name. It fills what the square
// picture leaves below it. Main thread only.

#include <memory>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace tavo {

class EditBottomView : public platform::View {
    TAVO_OBJECT(EditBottomView, platform::View)
public:
    EditBottomView();

    // The bar's height on the current screen (80 or 168 points).
    static double barHeight();

    const std::shared_ptr<platform::Button>& cancelBtn() const { return cancelBtn_; }
    const std::shared_ptr<platform::Button>& saveBtn() const { return saveBtn_; }
    const std::shared_ptr<platform::Label>& titleLabel() const { return titleLabel_; }

    void rotateToOrientation(int orientation);

protected:
    void assembleSubviews() override;

private:
    std::shared_ptr<platform::Label> titleLabel_;  // owned (subviews, all three)
    std::shared_ptr<platform::Button> cancelBtn_;
    std::shared_ptr<platform::Button> saveBtn_;
};

}  // namespace tavo
