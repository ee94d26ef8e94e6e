#pragma once
// One point of the points screen: a speech bubble (a 274 × 45 button carrying the bubble
// picture, taking the taps) holding the point's title and its number of agreements in
// brackets, on the left or the right of the row. Main thread only.

#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

namespace tavo {

class VQTopicPointCell : public platform::TableViewCell {
    TAVO_OBJECT(VQTopicPointCell, platform::TableViewCell)
public:
    static constexpr const char* kReuseIdentifier = "VQTopicPointCell";
    static constexpr double kBubbleWidth = 274, kBubbleHeight = 45, kBubbleY = 11;
    static constexpr double kLeftX = 10, kRightX = 36;
    static constexpr double kTextInset = 18, kTextRoom = 36;

    VQTopicPointCell();

    // Tags the cell and its bubble alike.
    void setTag(int tag) override;
    // The bubble's touch-up-inside.
    void addTarget(platform::Control::Action action);
    // The bubble picture and its side: "left" at x 10, any other side at x 36.
    void setBGImage(std::shared_ptr<platform::Image> image, const std::string& style);
    // The title, then "(number)" directly after it; a title too long for the bubble is
    // shortened so that the number always shows.
    void setTitle(const std::string& title, const std::string& number);
    void setTitleColor(const platform::Color& color);
    void setEnabled(bool enabled);

    const std::shared_ptr<platform::Button>& contentBtn() const { return contentBtn_; }
    const std::shared_ptr<platform::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<platform::Label>& numberLabel() const { return numberLabel_; }

private:
    std::shared_ptr<platform::Button> contentBtn_;  // owned subview
    std::shared_ptr<platform::Label> titleLabel_;   // inside the button
    std::shared_ptr<platform::Label> numberLabel_;  // inside the button
};

}  // namespace tavo
