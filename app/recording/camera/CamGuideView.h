#pragma once
// The first-use guide of short clips: a hand pressing over the picture between two tips,
// turned with the phone. It takes no touches. Main thread only.

#include <memory>

#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"

namespace tavo {

class CamGuideView : public platform::View {
    TAVO_OBJECT(CamGuideView, platform::View)
public:
    static constexpr double kWidth = 145;
    static constexpr double kHeight = 280;

    // The point is not used: the guide places itself by the direction.
    explicit CamGuideView(platform::Point point = {});

    // Kept for callers to come; nothing in the app calls it yet.
    const std::shared_ptr<platform::ImageView>& tipB() const { return tipB_; }
    int direction() const { return direction_; }
    void setDirection(int direction);

protected:
    void assembleSubviews() override;

private:
    std::shared_ptr<platform::ImageView> tipA_;  // owned (subviews, all three)
    std::shared_ptr<platform::ImageView> hand_;
    std::shared_ptr<platform::ImageView> tipB_;
    int direction_ = 0;
};

}  // namespace tavo
