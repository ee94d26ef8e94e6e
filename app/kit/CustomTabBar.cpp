/*
 * Lays out a background picture and a row of tagged buttons, then turns a tap into a selected
 * state and a message to the delegate. The constructor only makes the views; assembleSubviews puts
 * them into the bar. A button's tag is its place in buttons_, so a tap and a call to
 * selectTabAtIndex speak of the same index.
 */
#include "app/kit/CustomTabBar.h"

#include <array>

#include "app/kit/ControlsUtil.h"
#include "platform/graphics/BundleImages.h"

namespace tavo {

using platform::Button;
using platform::ControlStateSelected;

namespace {

// x of the tab buttons; the centre button sits between the second and the third.
constexpr std::array<double, 4> kButtonX{2, 60, 216, 274};
constexpr double kButtonTop = 4;
constexpr double kButtonWidth = 44;
// Spans x 128 to 192, which leaves 24 points to the second tab button (ending at 104) and 24 to
// the third (starting at 216).
const platform::Rect kCenterButtonFrame{128, 4, 64, 44};

// A value that is not text gives a null image instead of a lookup.
std::shared_ptr<platform::Image> imageOf(const platform::Value& set, const char* key) {
    const platform::Value& name = set[key];
    return name.isText() ? platform::imageNamed(name.text()) : nullptr;
}

}  // namespace

CustomTabBar::CustomTabBar(const platform::Rect& frame, const platform::Array& buttonImages) : View(frame) {
    setBackgroundColor(platform::Color::clear());
    backgroundView_ = platform::make<platform::ImageView>(bounds());
    backgroundView_->setBackgroundColor(platform::Color::clear());
    backgroundView_->setImage(platform::imageNamed("bottom_bg.png"));

    // Image sets past the fourth are ignored, because kButtonX has no place for them.
    for (std::size_t i = 0; i < buttonImages.size() && i < kButtonX.size(); ++i) {
        const platform::Value& set = buttonImages[i];
        auto button = ControlsUtil::buttonWithFrame(
            {kButtonX[i], kButtonTop, kButtonWidth, frame.height() - 4}, imageOf(set, kNormalImageKey),
            imageOf(set, kHighlightedImageKey), this,
            [this](platform::Control& sender) { tabBarButtonClicked(static_cast<Button&>(sender)); });
        button->setImage(imageOf(set, kSelectedImageKey), ControlStateSelected);
        button->setExclusiveTouch(true);
        button->setTag(static_cast<int>(i));
        buttons_.push_back(button);
    }
}

void CustomTabBar::assembleSubviews() {
    // The background goes in first so that it lies behind the buttons.
    addSubview(backgroundView_);
    for (const auto& button : buttons_) addSubview(button);
}

// Clears every button before marking one, so at most one is selected. An index past the last
// button leaves none selected and all of them tappable.
void CustomTabBar::selectTabAtIndex(unsigned index) {
    for (const auto& button : buttons_) {
        button->setSelected(false);
        button->setUserInteractionEnabled(true);
    }
    if (index < buttons_.size()) {
        buttons_[index]->setSelected(true);
        buttons_[index]->setUserInteractionEnabled(false);
    }
}

void CustomTabBar::tabBarButtonClicked(Button& button) {
    auto index = static_cast<unsigned>(button.tag());
    // The bar is updated first, so the delegate finds the new selection already in place.
    selectTabAtIndex(index);
    if (auto receiver = delegate()) receiver->didSelectIndex(*this, index);
}

std::shared_ptr<Button> CustomTabBar::addCenterButtonWithNormalImage(std::shared_ptr<platform::Image> normal,
                                                                     std::shared_ptr<platform::Image> highlighted,
                                                                     std::function<void()> touchAction) {
    auto button = ControlsUtil::buttonWithFrame(kCenterButtonFrame, std::move(normal), std::move(highlighted), this,
                                                [action = std::move(touchAction)](platform::Control&) {
                                                    if (action) action();
                                                });
    // Not added to buttons_, so selecting a tab never changes this button and the tab indices stay
    // as they are.
    addSubview(button);
    return button;
}

void CustomTabBar::setBackgroundImage(std::shared_ptr<platform::Image> image) {
    backgroundView_->setImage(std::move(image));
}

}  // namespace tavo
