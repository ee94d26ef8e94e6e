/*
 * Lays out a title bar from fixed coordinates for a 320 by 44 area, whatever frame it is given.
 * The setters keep the members and the subviews in step: a view being replaced leaves the bar
 * before the new one is added. The image-button calls build a button, hand it to the left or right
 * setter by position name, and return it.
 */
#include "app/kit/CustomNavigationBar.h"

#include "platform/graphics/BundleImages.h"

namespace tavo {

using namespace platform;

namespace {
// Half of the 320-wide background and half of the 44-point height.
constexpr Point kTitleCenter{160, 22};

// A 40-wide button at 275 ends at 315, leaving the same 5 points as on the left; one at 232 ends
// at 272, just short of the right button. Names must match exactly, case included.
double buttonX(std::string_view position) {
    if (position == "left") return 5;
    if (position == "right") return 275;
    return 232;
}
}  // namespace

std::shared_ptr<CustomNavigationBar> CustomNavigationBar::initWithFrame(const Rect& frame) {
    auto bar = make<CustomNavigationBar>();
    bar->setFrame(frame);
    bar->setBackgroundColor(Color::clear());
    auto background = make<ImageView>(Rect{0, 0, 320, kHeight});
    background->setImage(imageNamed("actionbar_bg"));
    bar->setBackgroundView(background);
    return bar;
}

void CustomNavigationBar::setBackgroundView(std::shared_ptr<ImageView> view) {
    if (backgroundView_ == view) return;
    if (backgroundView_) backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(view);
    // Index 0 puts the picture behind the buttons and title, even when it is set after they were
    // added.
    if (backgroundView_) insertSubview(backgroundView_, 0);
}

void CustomNavigationBar::setLeftBtn(std::shared_ptr<Button> button) { replaceButton(leftBtn_, std::move(button)); }

void CustomNavigationBar::setRightBtn(std::shared_ptr<Button> button) { replaceButton(rightBtn_, std::move(button)); }

void CustomNavigationBar::replaceButton(std::shared_ptr<Button>& slot, std::shared_ptr<Button> button) {
    // Passing the button already held does not take it out; passing null removes the old one and
    // leaves the slot empty.
    if (slot && slot != button) slot->removeFromSuperview();
    slot = std::move(button);
    if (slot) addSubview(slot);
}

void CustomNavigationBar::setTitleView(std::shared_ptr<View> view) {
    if (titleView_ != view) {
        if (titleView_) titleView_->removeFromSuperview();
        titleView_ = std::move(view);
    }
    if (!titleView_) return;
    // Runs even when the same view is set again, so a title whose size has changed can be
    // recentred that way.
    titleView_->setCenter(kTitleCenter);
    if (titleView_->superview().get() != this) addSubview(titleView_);
}

std::shared_ptr<Button> CustomNavigationBar::setNormalImage(std::shared_ptr<Image> normal,
                                                            std::shared_ptr<Image> selected, std::string_view position,
                                                            const void* target, ControlsUtil::Action touchAction) {
    return addImageButton(40, std::move(normal), std::move(selected), position, target, std::move(touchAction));
}

std::shared_ptr<Button> CustomNavigationBar::homeVCSetNormalImage(std::shared_ptr<Image> normal,
                                                                  std::shared_ptr<Image> selected,
                                                                  std::string_view position, const void* target,
                                                                  ControlsUtil::Action touchAction) {
    return addImageButton(78, std::move(normal), std::move(selected), position, target, std::move(touchAction));
}

std::shared_ptr<Button> CustomNavigationBar::addImageButton(double width, std::shared_ptr<Image> normal,
                                                            std::shared_ptr<Image> selected, std::string_view position,
                                                            const void* target, ControlsUtil::Action touchAction) {
    auto button = ControlsUtil::buttonWithFrame({buttonX(position), 0, width, kHeight}, std::move(normal),
                                                std::move(selected), target, std::move(touchAction));
    if (position == "left")
        setLeftBtn(button);
    else if (position == "right")
        setRightBtn(button);
    // For a position other than left or right this is the only add; the bar keeps no member for
    // such a button, so a later call does not take it out.
    addSubview(button);
    return button;
}

}  // namespace tavo
