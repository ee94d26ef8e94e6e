#pragma once
// The full-screen top bar's title: one line that, when it is wider than the label, scrolls
// to the left in a loop, the next copy following `gap` points behind, with a pause at the
// start of every pass. Scroll direction 1 scrolls, 0 stops it (the player sets it to 1
// again when the application returns to the foreground). Main thread only.

#include <memory>
#include <string>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Label.h"

namespace tavo {

class VQFullScreenTitleLabel : public platform::View {
    TAVO_OBJECT(VQFullScreenTitleLabel, platform::View)
public:
    static constexpr double kSpeed = 30;  // points a second

    VQFullScreenTitleLabel() : VQFullScreenTitleLabel(platform::Rect{}) {}
    explicit VQFullScreenTitleLabel(const platform::Rect& frame);
    ~VQFullScreenTitleLabel() override;

    const std::string& text() const { return text_; }
    void setText(std::string text);
    void setFont(const platform::Font& font);
    void setTextColor(const platform::Color& color);
    double labelSpacing() const { return labelSpacing_; }
    void setLabelSpacing(double gap);
    double pauseInterval() const { return pauseInterval_; }
    void setPauseInterval(double seconds) { pauseInterval_ = seconds; }
    int scrollDirection() const { return scrollDirection_; }
    void setScrollDirection(int direction);

    // How far the text has scrolled in the current pass (0 while paused at the start).
    double offset() const { return offset_; }
    bool isScrolling() const { return timer_ != nullptr; }

    std::string displayedText() const override { return text_; }
    void layoutSubviews() override;

protected:
    void assembleSubviews() override;

private:
    void restart();
    void tick();
    double textWidth() const;

    std::shared_ptr<platform::Label> first_, second_;  // owned by the view tree
    std::shared_ptr<platform::Timer> timer_;           // while the text scrolls
    std::string text_;
    platform::Font font_ = platform::Font::systemFont(12);
    platform::Color color_ = platform::Color::black();
    double labelSpacing_ = 80;
    double pauseInterval_ = 1.0;
    int scrollDirection_ = 1;
    double offset_ = 0;
    double pausedUntil_ = 0;
};

}  // namespace tavo
