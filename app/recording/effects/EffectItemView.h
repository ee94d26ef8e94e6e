#pragma once
// One square thumbnail of the effect strip: a picture button over a frame, with a check
// mark while it is the chosen one. Its tag is its button's tag too, so the button's tag
// names the item. Main thread only.

#include <memory>

#include "platform/graphics/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"

namespace tavo {

class EffectItemView : public platform::View {
    TAVO_OBJECT(EffectItemView, platform::View)
public:
    static constexpr double kSide = 54;

    EffectItemView();
    explicit EffectItemView(const platform::Rect& frame);

    const std::shared_ptr<platform::Button>& icon() const { return icon_; }
    const std::shared_ptr<platform::ImageView>& checkMark() const { return checkMark_; }

    void setImage(std::shared_ptr<platform::Image> image);
    bool selected() const { return selected_; }
    void setSelected(bool selected);
    void setTag(int tag) override;

protected:
    void assembleSubviews() override;

private:
    std::shared_ptr<platform::Button> icon_;  // owned (subviews, both)
    std::shared_ptr<platform::ImageView> checkMark_;
    bool selected_ = false;
};

}  // namespace tavo
