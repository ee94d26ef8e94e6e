#pragma once
// A hint bubble over the camera picture, turned with the phone: type 1 asks to go on
// recording, type 2 shows how to start a long clip, type 0 is a two-line text bubble on
// how to record and switch modes. Main thread only.

#include <memory>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace tavo {

class CamHelpView : public platform::View {
    TAVO_OBJECT(CamHelpView, platform::View)
public:
    static constexpr int kTextBubble = 0;
    static constexpr int kContinueHint = 1;
    static constexpr int kLongModeStartHint = 2;

    CamHelpView();

    int type() const { return type_; }
    void setType(int type);
    int direction() const { return direction_; }
    // Turns the whole bubble and places it again.
    void setDirection(int direction);

    const std::shared_ptr<platform::ImageView>& backgroundView() const { return background_; }
    const std::shared_ptr<platform::Label>& label() const { return label_; }

protected:
    void assembleSubviews() override;

private:
    void layout();

    std::shared_ptr<platform::ImageView> background_;  // owned (subview)
    std::shared_ptr<platform::Label> label_;           // owned (a subview for the text bubble only)
    int type_ = kTextBubble;
    int direction_ = 0;
};

}  // namespace tavo
