/*
 * Builds a tile from a picture, a title and a clear control laid over them, then loads the picture
 * into it on request. The factory sets the frame before it calls buildSubviews, which sizes the
 * control from the tile's bounds. Set the placeholder before the address, because the load takes
 * it at the call.
 */
#include "app/kit/tiles/IconAndTitleItemView.h"

#include "platform/services/ImageViewLoading.h"
#include "platform/ui/Animation.h"

namespace tavo {

using namespace platform;

std::shared_ptr<IconAndTitleItemView> IconAndTitleItemView::initWithFrame(const Rect& frame) {
    return makeWithFrame<IconAndTitleItemView>(frame);
}

void IconAndTitleItemView::buildSubviews() {
    setBackgroundColor(Color::clear());
    icon_ = make<ImageView>();
    icon_->setContentMode(ContentMode::ScaleAspectFill);
    icon_->setClipsToBounds(true);
    addSubview(icon_);
    titleLabel_ = make<Label>();
    titleLabel_->setBackgroundColor(Color::clear());
    addSubview(titleLabel_);
    control_ = make<Control>();
    control_->setFrame(bounds());
    control_->setBackgroundColor(Color::clear());
    addSubview(control_);
}

void IconAndTitleItemView::addTarget(const void* target, Control::Action action) {
    control_->addTarget(target, std::move(action), ControlEventTouchUpInside);
}

void IconAndTitleItemView::setImageWithURL(const std::string& url) {
    // Held weakly, so a pending load's callback does not keep the picture view of a dropped tile
    // alive.
    std::weak_ptr<ImageView> weakIcon = icon_;
    ImageViewLoading::setImageWithURL(icon_, url, placeholderImage_, [weakIcon](const ImageLoadResult& result) {
        auto icon = weakIcon.lock();
        if (!icon || !result.image || result.cacheType != ImageCacheType::None) return;
        auto fade = make<Transition>();
        fade->type = TransitionType::Fade;
        fade->duration = kFadeDuration;
        fade->curve = TimingCurve::linear();
        icon->layer()->addAnimation(fade, kFadeKey);
    });
}

void IconAndTitleItemView::setTag(int tag) {
    View::setTag(tag);
    // The control is null until buildSubviews has run. It carries the tile's tag so a tap handler
    // can tell the tile from its sender.
    if (control_) control_->setTag(tag);
}

}  // namespace tavo
