/*
 * Builds a grid entry from a label and a button that covers it, then fills the button with
 * pictures in two steps. The bundle pictures are set at once, and up to two image loads are
 * started whose results later overwrite them. The id of each running load is kept, with 0 for
 * none, so that new addresses or the end of the entry can cancel it.
 */
#include "app/home/ChannelItemView.h"

#include <utility>

#include "platform/services/RemoteImageLoader.h"

namespace tavo {

using namespace platform;

std::shared_ptr<ChannelItemView> ChannelItemView::initWithFrame(const Rect& frame) {
    auto item = make<ChannelItemView>();
    // The frame must be set before build, which lays out both subviews from the bounds.
    item->setFrame(frame);
    item->build();
    return item;
}

ChannelItemView::~ChannelItemView() {
    for (ImageLoadId load : {normalLoad_, pressedLoad_})
        if (load) RemoteImageLoader::sharedInstance()->cancel(load);
}

void ChannelItemView::build() {
    setBackgroundColor(Color::clear());
    double width = bounds().width();
    double height = bounds().height();

    // In an entry 41 wide and 56 high the title takes y 44 to 56. The button's bottom inset of 15
    // leaves a 41 by 41 square for the picture, which ends 3 above the title.
    titleLabel_ = make<Label>(Rect{0, height - kTitleHeight, width, kTitleHeight});
    titleLabel_->setTextAlignment(TextAlignment::Center);
    titleLabel_->setTextColor(Color::rgb255(120, 125, 140));
    titleLabel_->setHighlightedTextColor(Color::rgb255(178, 178, 191));
    titleLabel_->setFont(Font::boldSystemFont(11));
    titleLabel_->setBackgroundColor(Color::clear());
    addSubview(titleLabel_);

    // Covers the whole entry and is added after the label, so a touch on the title also lands on
    // the button.
    iconBtn_ = make<Button>(Rect{0, 0, width, height});
    iconBtn_->setBackgroundColor(Color::clear());
    // The picture keeps clear of the title below it.
    iconBtn_->setImageEdgeInsets({0, 0, 15, 0});
    iconBtn_->setExclusiveTouch(true);
    addSubview(iconBtn_);
}

void ChannelItemView::setImageNormal(std::shared_ptr<Image> normal, std::shared_ptr<Image> pressed, const void* target,
                                     Control::Action touchAction, const std::optional<std::string>& normalUrl,
                                     const std::optional<std::string>& pressedUrl) {
    if (target) iconBtn_->addTarget(target, std::move(touchAction), ControlEventTouchUpInside);
    iconBtn_->setImage(std::move(normal), ControlStateNormal);
    // The pressed picture serves two states, so it is passed on without a move here and again in
    // the next line.
    iconBtn_->setImage(pressed, ControlStateHighlighted);
    iconBtn_->setImage(pressed, ControlStateSelected);
    // New addresses replace the loads of earlier ones.
    auto loader = RemoteImageLoader::sharedInstance();
    loader->cancel(std::exchange(normalLoad_, 0));
    loader->cancel(std::exchange(pressedLoad_, 0));
    normalLoad_ = loadIcon(normalUrl, false);
    pressedLoad_ = loadIcon(pressedUrl, true);
}

// Returns the id of the started load, or 0 when there is no address and the current picture stays.
ImageLoadId ChannelItemView::loadIcon(const std::optional<std::string>& url, bool pressed) {
    if (!url || url->empty()) return 0;
    auto loader = RemoteImageLoader::sharedInstance();
    // An icon shows inside its button: no more of its pixels are decoded.
    const PictureFit place = pictureFitForPlace(iconBtn_->bounds().size);
    return loader->loadImage(*url, place,
                             [weak = weakFromThis<ChannelItemView>(), pressed](const ImageLoadResult& result) {
                                 // The loader may answer after the entry is gone; the weak handle
                                 // keeps the load from prolonging its life.
                                 auto self = weak.lock();
                                 if (!self) return;
                                 (pressed ? self->pressedLoad_ : self->normalLoad_) = 0;
                                 // The load's id is cleared before this check, so a failed load is
                                 // not cancelled later either.
                                 if (!result.image) return;
                                 if (pressed) {
                                     self->iconBtn_->setImage(result.image, ControlStateHighlighted);
                                     self->iconBtn_->setImage(result.image, ControlStateSelected);
                                 } else {
                                     self->iconBtn_->setImage(result.image, ControlStateNormal);
                                 }
                             });
}

void ChannelItemView::setText(std::string text) { titleLabel_->setText(std::move(text)); }

void ChannelItemView::setIsSeleted(bool selected) {
    isSeleted_ = selected;
    iconBtn_->setSelected(selected);
    titleLabel_->setHighlighted(selected);
}

void ChannelItemView::setTag(int tag) {
    // The button repeats the tag because a touch action receives only the button and must tell the
    // entry from it. The check covers a tag set before build has made the button.
    View::setTag(tag);
    if (iconBtn_) iconBtn_->setTag(tag);
}

}  // namespace tavo
