#include "app/recording/VQCameraViewController.h"

#include "app/kit/AppContext.h"
#include "platform/ui/Label.h"

namespace tavo {

VQCameraViewController::VQCameraViewController() { setTitle("拍摄"); }

void VQCameraViewController::viewDidLoad() {
    VQBaseViewController::viewDidLoad();
    const auto& root = view();
    root->setBackgroundColor(platform::Color::black());
    auto label = platform::make<platform::Label>(platform::Rect{0, statusBarOffset(), root->bounds().width(), 44});
    label->setText(title());
    label->setTextColor(platform::Color::whiteColor());
    label->setTextAlignment(platform::TextAlignment::Center);
    root->addSubview(label);

    backButton_ = platform::make<platform::Button>(platform::Rect{5, statusBarOffset(), 60, 44});
    backButton_->setTitle("返回");
    backButton_->setTitleColor(platform::Color::whiteColor());
    backButton_->addTarget(this, [weak = weakFromThis<VQCameraViewController>()](platform::Control&) {
        if (auto self = weak.lock()) self->backOrCancel(nullptr);
    }, platform::ControlEventTouchUpInside);
    root->addSubview(backButton_);
}

void VQCameraViewController::backOrCancel(std::function<void()> completion) {
    if (auto app = AppContext::shared()) app->stack()->popViewController();
    dismissViewController(true, std::move(completion));
}

}  // namespace tavo
