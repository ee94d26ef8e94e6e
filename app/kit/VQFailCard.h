#pragma once
// The 111 × 170 failure card that VQLoadingFailView and VQErrorView draw: the failure
// picture with grey bold lines under it, and the white touch-down control that carries
// such a card over a view and is found again by its tag.

#include <memory>
#include <string>

#include "platform/ui/Control.h"
#include "platform/ui/Label.h"

namespace tavo {

class VQFailCard : public platform::View {
    TAVO_OBJECT(VQFailCard, platform::View)
public:
    static constexpr double kWidth = 111;
    static constexpr double kHeight = 170;
    static constexpr double kFirstLineY = 136;
    static constexpr double kSecondLineY = 158;
    // How far above its control's centre a shown card sits.
    static constexpr double kLift = 25;

    VQFailCard() = default;

    // Lays `card` (user interaction off) on a new white control with `frame` and `tag`
    // whose touch-down runs `action`, centred `lift` points above the control's centre,
    // and adds the control to `view`.
    static std::shared_ptr<platform::Control> showCard(platform::View& view, std::shared_ptr<VQFailCard> card, int tag,
                                                       const platform::Rect& frame, double lift,
                                                       platform::Control::Action action);
    // The first view tagged `tag` in `view`'s tree leaves its superview.
    static void dismissTagged(platform::View& view, int tag);

protected:
    // The card's fixed size, white background and picture, whatever frame was asked.
    void assembleCard();
    std::shared_ptr<platform::Label> addLine(std::string text, double y);
};

}  // namespace tavo
