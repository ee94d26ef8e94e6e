/*
 * Shows the live camera picture under a title bar with a back button, on top of the base screen's
 * camera and preview. Frames go from the camera through a passthrough filter to the preview view.
 * That filter is made anew for each camera and taken down with it, which is why setupCamera and
 * uninstallCamera extend the base's versions.
 */
#include "app/recording/VQCameraViewController.h"

#include "app/kit/AppContext.h"
#include "app/services/Tools.h"
#include "platform/ui/Label.h"

namespace tavo {

VQCameraViewController::VQCameraViewController() { setTitle("拍摄"); }

void VQCameraViewController::viewDidLoad() {
    VQBaseCameraViewController::viewDidLoad();
    // The name is fixed, so checkMovieURL removes the previous movie before another recording is
    // prepared.
    setMovieURL(std::filesystem::path(Tools::localVideoPath()) / "video.mp4");
    const auto& root = view();
    // A shaded bar keeps the title and the way back readable over any picture.
    auto bar = platform::make<platform::View>(platform::Rect{0, 0, root->bounds().width(), 44});
    bar->setBackgroundColor(platform::Color{0, 0, 0, 0.35});
    root->addSubview(bar);
    auto label = platform::make<platform::Label>(platform::Rect{0, 0, root->bounds().width(), 44});
    label->setText(title());
    label->setTextColor(platform::Color::whiteColor());
    label->setTextAlignment(platform::TextAlignment::Center);
    root->addSubview(label);

    backButton_ = platform::make<platform::Button>(platform::Rect{5, 0, 60, 44});
    backButton_->setTitle("返回");
    backButton_->setTitleColor(platform::Color::whiteColor());
    // The screen owns the button, so a strong reference in its handler would keep both alive.
    backButton_->addTarget(this, [weak = weakFromThis<VQCameraViewController>()](platform::Control&) {
        if (auto self = weak.lock()) self->backOrCancel(nullptr);
    }, platform::ControlEventTouchUpInside);
    root->addSubview(backButton_);
}

void VQCameraViewController::setupCamera(int position) {
    VQBaseCameraViewController::setupCamera(position);
    const auto& camera = videoCamera();
    if (!camera) return;
    // The base's setupCamera has already called this class's uninstallCamera, so upright_ is empty
    // here and the filter is made in the new camera's context.
    if (!upright_) {
        auto made = platform::Filter::make<platform::Filter>(camera->context(),
                                                             platform::Filter::kPassthroughFragmentShader);
        if (!made) return;
        upright_ = std::move(*made);
        upright_->addTarget(previewView());
    }
    camera->addTarget(upright_);
}

void VQCameraViewController::uninstallCamera() {
    // The base goes first: the camera stops and lets go of its targets before the filter is
    // dropped.
    VQBaseCameraViewController::uninstallCamera();
    if (!upright_) return;
    upright_->removeAllTargets();
    upright_.reset();
}

void VQCameraViewController::backOrCancel(std::function<void()> completion) {
    if (auto app = AppContext::shared()) app->stack()->popViewController();
    dismissViewController(true, std::move(completion));
}

}  // namespace tavo
