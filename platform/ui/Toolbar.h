#pragma once
// A 44-point bar of items, left to right: fixed items as wide as they need (or their set
// width), flexible spaces sharing what is left. Background: a picture when set, else a
// light fill with a hairline on top. Each item shows as a button that runs its action.

#include <memory>
#include <vector>

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"

namespace platform {

class Toolbar : public View {
    TAVO_OBJECT(Toolbar, View)
public:
    static constexpr double kHeight = 44;

    Toolbar();
    explicit Toolbar(const Rect& frame);

    const std::vector<std::shared_ptr<BarButtonItem>>& items() const { return items_; }
    void setItems(std::vector<std::shared_ptr<BarButtonItem>> items, bool animated = false);
    void setBackgroundImage(std::shared_ptr<Image> image);
    void setTintColor(const Color& color);
    // The button that shows an item (null for spaces and items it does not hold).
    std::shared_ptr<Button> buttonForItem(const BarButtonItem* item) const;

    void layoutSubviews() override;
    void draw(GraphicsContext& context, const Rect& rect) override;

protected:
    void assembleSubviews() override;

private:
    void rebuild();
    void refresh(std::size_t index);

    std::vector<std::shared_ptr<BarButtonItem>> items_;
    std::vector<std::shared_ptr<Button>> buttons_;  // subviews, one per item (null for spaces)
    std::shared_ptr<ImageView> background_;         // subview
    Color tint_;
};

}  // namespace platform
