#pragma once
// One entry of the channel grid: an icon button over a one-line title. The bundle
// pictures show at once; downloaded ones replace them when they arrive (a failed or
// impossible download leaves the bundle pictures). Selected: the pressed picture and the
// highlighted title colour.

#include <memory>
#include <optional>
#include <string>

#include "platform/services/ImageLoading.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace tavo {

class ChannelItemView : public platform::View {
    TAVO_OBJECT(ChannelItemView, platform::View)
public:
    static constexpr double kTitleHeight = 12;

    ChannelItemView() = default;
    ~ChannelItemView() override;
    ChannelItemView(const ChannelItemView&) = delete;  // image loads call back into it
    ChannelItemView& operator=(const ChannelItemView&) = delete;

    static std::shared_ptr<ChannelItemView> initWithFrame(const platform::Rect& frame);

    // `target` null: no action. An empty address loads nothing.
    void setImageNormal(std::shared_ptr<platform::Image> normal, std::shared_ptr<platform::Image> pressed,
                        const void* target, platform::Control::Action touchAction,
                        const std::optional<std::string>& normalUrl, const std::optional<std::string>& pressedUrl);
    void setText(std::string text);
    void setIsSeleted(bool selected);
    bool isSeleted() const { return isSeleted_; }
    void setTag(int tag) override;

    const std::shared_ptr<platform::Button>& iconBtn() const { return iconBtn_; }
    const std::shared_ptr<platform::Label>& titleLabel() const { return titleLabel_; }

private:
    void build();
    platform::ImageLoadId loadIcon(const std::optional<std::string>& url, bool pressed);

    std::shared_ptr<platform::Button> iconBtn_;    // owned subview; main thread, as all fields
    std::shared_ptr<platform::Label> titleLabel_;  // owned subview
    platform::ImageLoadId normalLoad_ = 0;         // the loader's running loads for the icons
    platform::ImageLoadId pressedLoad_ = 0;
    bool isSeleted_ = false;
};

}  // namespace tavo
