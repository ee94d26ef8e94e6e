#pragma once
// A one-line label that, when its text is wider than itself, scrolls the text in a loop:
// two copies a gap apart slide by one text width and gap, pause, and slide again. Narrow
// texts stand still. Used for the player's title.

#include <memory>
#include <string>

#include "platform/ui/Label.h"

namespace tavo {

class AutoScrollLabel : public platform::View {
    TAVO_OBJECT(AutoScrollLabel, platform::View)
public:
    enum Direction { kScrollRight = 0, kScrollLeft = 1 };

    AutoScrollLabel() : AutoScrollLabel(platform::Rect{}) {}
    explicit AutoScrollLabel(const platform::Rect& frame);

    const std::string& text() const { return text_; }
    // A new text stands still at the start until the next scroll().
    void setText(std::string text);
    void setFont(const platform::Font& font);
    void setTextColor(const platform::Color& color);
    double labelSpacing() const { return labelSpacing_; }
    void setLabelSpacing(double points) { labelSpacing_ = points; }
    double pauseInterval() const { return pauseInterval_; }
    void setPauseInterval(double seconds) { pauseInterval_ = seconds; }
    Direction scrollDirection() const { return direction_; }
    void setScrollDirection(Direction direction) { direction_ = direction; }
    double scrollSpeed() const { return scrollSpeed_; }  // points per second
    void setScrollSpeed(double speed) { scrollSpeed_ = speed; }

    // Starts (or restarts) the loop when the text is wider than the label.
    void scroll();
    bool isScrolling() const { return scrolling_; }
    double textWidth() const;

    std::string displayedText() const override { return text_; }

protected:
    void assembleSubviews() override;
    void layoutSubviews() override;

private:
    void placeAtStart();
    void runOnce(unsigned generation);

    std::shared_ptr<platform::Label> first_;  // owned subviews: the text and its copy
    std::shared_ptr<platform::Label> second_;
    std::string text_;
    double labelSpacing_ = 20;
    double pauseInterval_ = 1.5;
    double scrollSpeed_ = 30;
    Direction direction_ = kScrollLeft;
    bool scrolling_ = false;
    unsigned generation_ = 0;  // a newer text or scroll ends the older loop
};

}  // namespace tavo
