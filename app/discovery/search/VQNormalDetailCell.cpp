/*
 * Builds a video tile in code and reacts to its tap. fromInterface has to run first, since initUI
 * works on the views it creates; the video and parent set later are read only when the tap comes.
 */
#include "app/discovery/search/VQNormalDetailCell.h"

#include "app/kit/AppContext.h"
#include "platform/graphics/BundleImages.h"
#include "platform/graphics/TextLayout.h"

namespace tavo {

using namespace platform;

std::shared_ptr<VQNormalDetailCell> VQNormalDetailCell::fromInterface() {
    auto tile = make<VQNormalDetailCell>();
    tile->setFrame({0, 8, kWidth, kHeight});
    auto still = make<ImageView>(Rect{0, 0, kWidth, kPictureHeight});
    still->setImage(imageNamed(kPlaceholder));
    still->setContentMode(ContentMode::ScaleAspectFill);
    still->setClipsToBounds(true);
    tile->addSubview(still);
    tile->videoIconIV_ = make<ImageView>(Rect{0, 0, kWidth, kPictureHeight});
    tile->videoIconIV_->setContentMode(ContentMode::ScaleAspectFill);
    tile->videoIconIV_->setClipsToBounds(true);
    // The clear background lets the placeholder below show until a picture covers it.
    tile->videoIconIV_->setBackgroundColor(Color::clear());
    tile->addSubview(tile->videoIconIV_);
    tile->titleL_ = make<Label>(Rect{0, kPictureHeight + 4, kWidth, 34});
    tile->titleL_->setFont(Font::boldSystemFont(kTitleFontSize));
    tile->titleL_->setTextColor(Color::rgb255(92, 92, 92));
    tile->titleL_->setBackgroundColor(Color::clear());
    tile->addSubview(tile->titleL_);
    // Added last and as large as the tile, the button lies over picture and title and takes their
    // taps.
    tile->detailBtn_ = make<Button>(tile->bounds());
    tile->addSubview(tile->detailBtn_);
    return tile;
}

void VQNormalDetailCell::initUI() {
    // initUI runs on every fill of the tile, so the old target goes first; otherwise one tap would
    // play the video several times.
    detailBtn_->removeTarget(nullptr, ControlEventTouchUpInside);
    detailBtn_->addTarget(
        this,
        [weak = weakFromThis<VQNormalDetailCell>()](Control&) {
            if (auto self = weak.lock()) self->didClickDetailBtn();
        },
        ControlEventTouchUpInside);
    titleL_->setNumberOfLines(2);
    videoIconIV_->layer()->setBorderWidth(0.5);
    videoIconIV_->layer()->setBorderColor(Color::rgb255(229, 229, 229));
}

std::string VQNormalDetailCell::titleText(const std::string& title, double labelWidth) {
    const Size oneLine = TextLayout::measure(title, Font::boldSystemFont(kTitleFontSize), 0, 1);
    // At a label width of 147, a title measuring 100 gets the blank line and one of 200 wraps by
    // itself.
    return oneLine.width > labelWidth ? title : title + "\n ";
}

void VQNormalDetailCell::didClickDetailBtn() {
    auto app = AppContext::shared();
    if (app && video_) app->playVideo(video_, parentVC_.lock());
}

}  // namespace tavo
