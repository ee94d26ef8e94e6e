#pragma once
// A picture with a title under it and a transparent control over both that takes the
// taps. The picture comes by address through the remote-image loader; one that had to be
// fetched from the network fades in, one the loader already held shows at once. Giving
// the tile another address drops the answer of the one before, so a reused tile never
// shows its previous picture.

#include <memory>
#include <string>

#include "platform/ui/Control.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace tavo {

class IconAndTitleItemView : public platform::View {
    TAVO_OBJECT(IconAndTitleItemView, platform::View)
public:
    static constexpr double kFadeDuration = 1.3;
    static constexpr const char* kFadeKey = "fade";

    IconAndTitleItemView() = default;
    static std::shared_ptr<IconAndTitleItemView> initWithFrame(const platform::Rect& frame);

    void addTarget(const void* target, platform::Control::Action action);
    void setImageWithURL(const std::string& url);
    void setTag(int tag) override;

    const std::shared_ptr<platform::ImageView>& icon() const { return icon_; }
    const std::shared_ptr<platform::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<platform::Image>& placeholderImage() const { return placeholderImage_; }
    void setPlaceholderImage(std::shared_ptr<platform::Image> image) { placeholderImage_ = std::move(image); }
    const std::shared_ptr<platform::Control>& control() const { return control_; }

protected:
    // Adds the picture, the title and the control; subclasses add theirs after.
    virtual void buildSubviews();
    // The one road to a built tile of any kind.
    template <typename Tile>
    static std::shared_ptr<Tile> makeWithFrame(const platform::Rect& frame) {
        auto tile = platform::make<Tile>();
        tile->setFrame(frame);
        static_cast<IconAndTitleItemView&>(*tile).buildSubviews();
        return tile;
    }

private:
    std::shared_ptr<platform::ImageView> icon_;          // owned subview; main thread
    std::shared_ptr<platform::Label> titleLabel_;        // owned subview
    std::shared_ptr<platform::Image> placeholderImage_;  // shown while a picture loads
    std::shared_ptr<platform::Control> control_;         // owned subview, above the others
};

}  // namespace tavo
