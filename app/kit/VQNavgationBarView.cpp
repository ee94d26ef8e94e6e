/*
 * Loads a title bar from its interface file and dresses it. The constructor ties four outlet names
 * to members, setOutlet fills those members by name, and awakeFromInterface then sets pictures on
 * the ones that were connected.
 */
#include "app/kit/VQNavgationBarView.h"

#include "platform/foundation/Log.h"
#include "platform/graphics/BundleImages.h"
#include "platform/ui/InterfaceLoader.h"

namespace tavo {

using namespace platform;

VQNavgationBarView::VQNavgationBarView() {
    // These names have to match the outlet names in the interface file, and renaming a member does
    // not change them.
    outlets_.bind("backgroundView", backgroundView_);
    outlets_.bind("backBtn", backBtn_);
    outlets_.bind("rightBtn", rightBtn_);
    outlets_.bind("titleLabel", titleLabel_);
}

std::shared_ptr<VQNavgationBarView> VQNavgationBarView::sharedNavgationBarView() {
    auto objects = InterfaceLoader::load("VQNavgationBarView", nullptr);
    if (!objects || objects->empty()) return nullptr;
    // The bar must be the file's first object; if that object is of another type, the result is
    // null as well.
    return std::dynamic_pointer_cast<VQNavgationBarView>(objects->front());
}

bool VQNavgationBarView::setOutlet(const std::string& name, const std::shared_ptr<View>& view) {
    return outlets_.set(name, view);
}

void VQNavgationBarView::awakeFromInterface() {
    // An outlet the file leaves unconnected stays null and is skipped. The right button gets no
    // picture here.
    if (backgroundView_) backgroundView_->setImage(imageNamed("actionbar_bg.png"));
    // Buttons take their pictures here: the file gives their places only.
    if (backBtn_) {
        backBtn_->setImage(imageNamed("actionbar_ic_back_normal"), ControlStateNormal);
        backBtn_->setImage(imageNamed("actionbar_ic_back_pressed"), ControlStateHighlighted);
    }
}

}  // namespace tavo
