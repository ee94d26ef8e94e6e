/*
 * Shows one participant as a square picture with a ring image over it and a name below. The
 * setters use subviews that initWithPoint creates, so a view made in another way must not receive
 * a name or picture.
 */
#include "app/topics/VQTopicUserView.h"

#include "platform/graphics/BundleImages.h"
#include "platform/services/ImageViewLoading.h"

namespace tavo {

using namespace platform;

std::shared_ptr<VQTopicUserView> VQTopicUserView::initWithPoint(Point point) {
    auto view = make<VQTopicUserView>();
    view->setFrame({point.x, point.y, kWidth, kHeight});
    view->assemble();
    return view;
}

void VQTopicUserView::assemble() {
    setBackgroundColor(Color::whiteColor());
    avatar_ = make<ImageView>(Rect{0, 0, kWidth, kWidth});
    avatar_->setContentMode(ContentMode::ScaleAspectFill);
    // Aspect fill lets a picture that is not square reach past its frame; clipping cuts off what
    // would spill over the neighbouring views.
    avatar_->setClipsToBounds(true);
    // Stands in until a participant's own picture is loaded.
    avatar_->setImage(imageNamed("roundavatar_default"));
    addSubview(avatar_);
    auto ring = make<ImageView>(Rect{0, 0, kWidth, kWidth});
    ring->setImage(imageNamed("roundavatar_bg"));
    // Added after the avatar so that it is drawn on top of it.
    addSubview(ring);
    nameLabel_ = make<Label>(Rect{0, 60, kWidth, 12});
    nameLabel_->setFont(Font::boldSystemFont(11));
    nameLabel_->setTextColor(Color::rgb255(181, 181, 181));
    nameLabel_->setTextAlignment(TextAlignment::Center);
    nameLabel_->setBackgroundColor(Color::clear());
    addSubview(nameLabel_);
}

void VQTopicUserView::setImageWithURL(const std::string& address) {
    ImageViewLoading::setImageWithURL(avatar_, address, nullptr);
}

void VQTopicUserView::setName(const std::string& name) { nameLabel_->setText(name); }

}  // namespace tavo
