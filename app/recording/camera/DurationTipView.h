#pragma once
// The length of a short clip in a small tip that rides on the end of the top bar's
// progress fill, turned with the phone. Its place assumes the 15-second short clip on the
// 320-point bar, whatever the screen. Main thread only.

#include <memory>
#include <string>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace tavo {

class DurationTipView : public platform::View {
    TAVO_OBJECT(DurationTipView, platform::View)
public:
    static constexpr double kTop = 80;

    DurationTipView();

    float duration() const { return duration_; }
    int direction() const { return direction_; }
    const std::shared_ptr<platform::Label>& label() const { return label_; }
    const std::shared_ptr<platform::ImageView>& backgroundView() const { return background_; }

    // Seconds recorded and the way the phone is held; shows "mm:ss" and moves the tip.
    void setDuration(float duration, int direction);

    // "%02d:%02d" of the whole seconds.
    static std::string durationText(float seconds);

protected:
    void assembleSubviews() override;

private:
    void layout();

    std::shared_ptr<platform::ImageView> background_;  // owned (subviews, both)
    std::shared_ptr<platform::Label> label_;
    float duration_ = 0;
    int direction_ = 1;
};

}  // namespace tavo
