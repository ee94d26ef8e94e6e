/*
 * Provides the frame of an upload list screen: title bar, back button, right swipe to go back, and
 * a right button that switches list editing on and off. The button's tag holds the mode and
 * decides what the next tap does. A tap changes the button and then the list from listView(),
 * while statusChangeToEdit changes the button alone. viewDidLoad creates the bar, so titles, the
 * list and the right button are to be set up after it.
 */
#include "app/uploads/VQMyUploadVideosViewController.h"

#include "platform/graphics/BundleImages.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SwipeGestureRecognizer.h"

namespace tavo {

using namespace platform;

void VQMyUploadVideosViewController::viewDidLoad() {
    VQBaseViewController::viewDidLoad();
    view()->setBackgroundColor(Color::whiteColor());
    initNavgationBarView();
    initBackGesture();
}

void VQMyUploadVideosViewController::initNavgationBarView() {
    navgationBar_ = VQNavgationBarView::sharedNavgationBarView();
    // The bar may be missing; the other methods check for that too, and the swipe still leads
    // back.
    if (!navgationBar_) return;
    const Rect bar = navgationBar_->frame();
    navgationBar_->setFrame({0, statusBarOffset(), bar.width(), bar.height()});
    // Captured weakly, as in the other handlers here, because the controller owns the views that
    // store them and a strong capture would keep it alive.
    navgationBar_->backBtn()->addTarget(
        this,
        [weak = weakFromThis<VQMyUploadVideosViewController>()](Control&) {
            if (auto self = weak.lock()) self->backToPreNav();
        },
        ControlEventTouchUpInside);
    view()->addSubview(navgationBar_);
}

void VQMyUploadVideosViewController::initBackGesture() {
    auto swipe =
        make<SwipeGestureRecognizer>([weak = weakFromThis<VQMyUploadVideosViewController>()](GestureRecognizer&) {
            if (auto self = weak.lock()) self->backToPreNav();
        });
    swipe->direction = SwipeDirectionRight;
    view()->addGestureRecognizer(swipe);
}

// Shared by the back button and the swipe; outside a navigation controller it does nothing.
void VQMyUploadVideosViewController::backToPreNav() {
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

void VQMyUploadVideosViewController::setTitleText(const std::string& title) {
    setTitle(title);
    if (navgationBar_) navgationBar_->titleLabel()->setText(title);
}

void VQMyUploadVideosViewController::placeList(const std::shared_ptr<VQUploadBaseTableView>& list) {
    const auto& root = view();
    // Without a bar, 44 points are still left free below the status bar: an offset of 20 puts the
    // list at 64.
    const double top = navgationBar_ ? navgationBar_->frame().maxY() : statusBarOffset() + 44;
    root->addSubview(list);
    // The list gets its place in the tree and its final frame before it loads its data.
    list->layoutSubviewsWithFrame({0, top, root->bounds().width(), root->bounds().height() - top});
    list->refreshData();
}

std::shared_ptr<Button> VQMyUploadVideosViewController::rightButton() const {
    return navgationBar_ ? navgationBar_->rightBtn() : nullptr;
}

void VQMyUploadVideosViewController::initNavigatorRightItem() {
    auto button = rightButton();
    if (!button) return;
    auto normal = imageNamed("actionbar_site_normal");
    // The button takes the size of its image, or 44 by 44 when the image cannot be loaded.
    const Size size = normal ? normal->size() : Size{44, 44};
    button->setFrame({kRightButtonLeft, 0, size.width, size.height});
    button->setTitle("");
    // The tag names what a tap will do, not the current state: kEditTag means the list is not
    // being edited, so the first tap starts editing.
    button->setTag(kEditTag);
    button->setHidden(false);  // the bar's interface file hides it until a screen uses it
    setRightButtonImages("actionbar_site_normal", "actionbar_shooting_site_press");
    button->addTarget(
        this,
        [weak = weakFromThis<VQMyUploadVideosViewController>()](Control& sender) {
            auto self = weak.lock();
            // The handler receives a plain Control, so the cast recovers the button; a sender of
            // another type is ignored.
            if (auto* pressed = dynamic_cast<Button*>(&sender); self && pressed)
                self->changeEditStatusWithBtn(*pressed);
        },
        ControlEventTouchUpInside);
}

void VQMyUploadVideosViewController::setRightButtonImages(const char* normal, const char* pressed) {
    auto button = rightButton();
    if (!button) return;
    button->setImage(imageNamed(normal), ControlStateNormal);
    button->setImage(imageNamed(pressed), ControlStateHighlighted);
}

// `isDelegate` is true when the change did not come from the button. The list is then left alone,
// since setting its edit state again would send the change back to where it began.
void VQMyUploadVideosViewController::changeToComplete(Button& button, bool isDelegate) {
    button.setTag(kCompleteTag);
    setRightButtonImages("actionbar_shooting_complete_normal", "actionbar_shooting_complete_press");
    if (!isDelegate)
        if (auto list = listView()) list->setEdit(true);
}

void VQMyUploadVideosViewController::changeToEdit(Button& button, bool isDelegate) {
    button.setTag(kEditTag);
    setRightButtonImages("actionbar_site_normal", "actionbar_shooting_site_press");
    if (!isDelegate)
        if (auto list = listView()) list->setEdit(false);
}

void VQMyUploadVideosViewController::changeEditStatusWithBtn(Button& button) {
    // Any tag other than kEditTag ends editing.
    if (button.tag() == kEditTag)
        changeToComplete(button, false);
    else
        changeToEdit(button, false);
}

// Brings the button in line with an editing state set elsewhere, so that the next tap goes the
// right way. Calling it twice with the same value gives the same result.
void VQMyUploadVideosViewController::statusChangeToEdit(bool editing) {
    auto button = rightButton();
    if (!button) return;
    if (editing)
        changeToComplete(*button, true);
    else
        changeToEdit(*button, true);
}

}  // namespace tavo
