#pragma once
// The title bar a screen builds in code: a background picture, a left and a right
// button and a title view centred at (160, 22). The root navigation controller hides its
// own bar, so every screen draws one of these or a VQNavgationBarView.

#include <memory>
#include <string_view>

#include "app/kit/ControlsUtil.h"
#include "platform/ui/ImageView.h"

namespace tavo {

class CustomNavigationBar : public platform::View {
    TAVO_OBJECT(CustomNavigationBar, platform::View)
public:
    static constexpr double kHeight = 44;

    CustomNavigationBar() = default;
    static std::shared_ptr<CustomNavigationBar> initWithFrame(const platform::Rect& frame);

    const std::shared_ptr<platform::ImageView>& backgroundView() const { return backgroundView_; }
    void setBackgroundView(std::shared_ptr<platform::ImageView> view);
    const std::shared_ptr<platform::Button>& leftBtn() const { return leftBtn_; }
    void setLeftBtn(std::shared_ptr<platform::Button> button);
    const std::shared_ptr<platform::Button>& rightBtn() const { return rightBtn_; }
    void setRightBtn(std::shared_ptr<platform::Button> button);
    const std::shared_ptr<platform::View>& titleView() const { return titleView_; }
    void setTitleView(std::shared_ptr<platform::View> view);

    // An image button 40 wide at the x of `position` ("left" 5, "right" 275, other 232);
    // only "left" and "right" are kept as the bar's buttons.
    std::shared_ptr<platform::Button> setNormalImage(std::shared_ptr<platform::Image> normal,
                                                     std::shared_ptr<platform::Image> selected,
                                                     std::string_view position, const void* target,
                                                     ControlsUtil::Action touchAction);
    // The same, 78 wide (the home screen's left button).
    std::shared_ptr<platform::Button> homeVCSetNormalImage(std::shared_ptr<platform::Image> normal,
                                                           std::shared_ptr<platform::Image> selected,
                                                           std::string_view position, const void* target,
                                                           ControlsUtil::Action touchAction);

private:
    // Takes the previous button out of the bar and adds the new one.
    void replaceButton(std::shared_ptr<platform::Button>& slot, std::shared_ptr<platform::Button> button);
    std::shared_ptr<platform::Button> addImageButton(double width, std::shared_ptr<platform::Image> normal,
                                                     std::shared_ptr<platform::Image> selected,
                                                     std::string_view position, const void* target,
                                                     ControlsUtil::Action touchAction);

    std::shared_ptr<platform::ImageView> backgroundView_;  // owned subview
    std::shared_ptr<platform::Button> leftBtn_;            // owned subview
    std::shared_ptr<platform::Button> rightBtn_;           // owned subview
    std::shared_ptr<platform::View> titleView_;            // owned subview
};

}  // namespace tavo
