#pragma once
// The 48-point bar under the tab container: a background picture, up to four tab buttons
// at fixed places and the centre button between them. A selected tab's button takes no
// touches, so pressing the shown tab again does nothing.

#include <memory>
#include <string>
#include <vector>

#include "app/kit/CustomTabBarDelegate.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"

namespace tavo {

class CustomTabBar : public platform::View {
    TAVO_OBJECT(CustomTabBar, platform::View)
public:
    static constexpr double kHeight = 48;
    // Image-set keys of a tab ("seleted" is the spelling the sets have always used).
    static constexpr const char* kNormalImageKey = "normal";
    static constexpr const char* kHighlightedImageKey = "highlighted";
    static constexpr const char* kSelectedImageKey = "seleted";

    CustomTabBar() = default;
    // One button per image set (a dictionary of picture names), at most four.
    CustomTabBar(const platform::Rect& frame, const platform::Array& buttonImages);

    void selectTabAtIndex(unsigned index);
    void tabBarButtonClicked(platform::Button& button);
    // The camera button between the second and the third tab.
    std::shared_ptr<platform::Button> addCenterButtonWithNormalImage(std::shared_ptr<platform::Image> normal,
                                                                     std::shared_ptr<platform::Image> highlighted,
                                                                     std::function<void()> touchAction);
    void setBackgroundImage(std::shared_ptr<platform::Image> image);

    const std::shared_ptr<platform::ImageView>& backgroundView() const { return backgroundView_; }
    const std::vector<std::shared_ptr<platform::Button>>& buttons() const { return buttons_; }
    std::shared_ptr<CustomTabBarDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<CustomTabBarDelegate> delegate) { delegate_ = std::move(delegate); }

protected:
    void assembleSubviews() override;

private:
    std::shared_ptr<platform::ImageView> backgroundView_;     // owned subview
    std::vector<std::shared_ptr<platform::Button>> buttons_;  // owned subviews; tag = index
    std::weak_ptr<CustomTabBarDelegate> delegate_;            // the tab container
};

}  // namespace tavo
