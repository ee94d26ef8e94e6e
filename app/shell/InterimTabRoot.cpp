/*
 * Builds a plain white screen with a centred title and resizes it when the tab container reports a
 * new height.
 */
#include "app/shell/InterimTabRoot.h"

namespace tavo {

InterimTabRoot::InterimTabRoot(std::string interfaceName, std::string title)
    : VQBaseViewController(std::move(interfaceName)) {
    setTitle(std::move(title));
}

void InterimTabRoot::viewDidLoad() {
    VQBaseViewController::viewDidLoad();
    const auto& root = view();
    root->setBackgroundColor(platform::Color::whiteColor());
    // The label takes the title once, here, so the constructor must have set it before the view
    // loads.
    titleLabel_ = platform::make<platform::Label>(
        platform::Rect{0, statusBarOffset(), root->bounds().width(), 44});
    titleLabel_->setText(title());
    titleLabel_->setTextAlignment(platform::TextAlignment::Center);
    titleLabel_->setFont(platform::Font::boldSystemFont(18));
    titleLabel_->setAutoresizingMask(platform::AutoresizingFlexibleWidth);
    root->addSubview(titleLabel_);
}

// Origin and width are kept, and the label's mask stretches only its width.
void InterimTabRoot::containerSizeHeightChanged(float height) {
    const auto& root = view();
    auto frame = root->frame();
    root->setFrame({frame.x(), frame.y(), frame.width(), height});
}

}  // namespace tavo
