#pragma once
// The frame drawn round a sticker being edited: a white 1-point rectangle 5 points inside
// its bounds, on a clear background.

#include "platform/ui/View.h"

namespace tavo {

class TeskGripViewBorderView : public platform::View {
    TAVO_OBJECT(TeskGripViewBorderView, platform::View)
public:
    static constexpr double kInset = 5;

    TeskGripViewBorderView();
    explicit TeskGripViewBorderView(const platform::Rect& frame);

    void draw(platform::GraphicsContext& context, const platform::Rect& rect) override;
};

}  // namespace tavo
