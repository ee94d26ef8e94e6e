/*
 * Builds topic rows from a layout and fills their picture. The constructor ties outlet names to
 * the members that setOutlet later fills, so a member stays null when its layout has no such part;
 * cellWithLayout wraps a layout in a cell, and setImageWithURL does nothing until the picture
 * outlet is set.
 */
#include "app/topics/VQTopicCell.h"

#include "platform/graphics/BundleImages.h"
#include "platform/services/ImageViewLoading.h"
#include "platform/ui/Animation.h"

namespace tavo {

using namespace platform;

VQTopicCell::VQTopicCell() : TableViewCell(TableViewCellStyle::Default, kReuseIdentifier) {
    setSelectionStyle(TableViewCellSelectionStyle::None);
    outlets_.bind("titleLabel", titleLabel_);
    outlets_.bind("topicImageView", topicImageView_);
    outlets_.bind("cooperateLabel", cooperateLabel_);
    outlets_.bind("gotoPBButton", gotoPBButton_);
    outlets_.bind("topicTypeIV", topicTypeIV_);
    outlets_.bind("topicHeaderTypeIV", topicHeaderTypeIV_);
}

std::shared_ptr<VQTopicCell> VQTopicCell::cellWithLayout(const std::shared_ptr<View>& layout) {
    auto cell = make<VQTopicCell>();
    if (!layout) return cell;
    // The cell takes the layout's size before the layout goes in; afterwards the layout follows
    // the width of the content view and keeps its own height.
    cell->setFrame({0, 0, layout->frame().width(), layout->frame().height()});
    cell->contentView()->setFrame(cell->bounds());
    layout->setAutoresizingMask(AutoresizingFlexibleWidth);
    cell->contentView()->addSubview(layout);
    return cell;
}

void VQTopicCell::setImageWithURL(const std::string& address, const std::string& placeholder) {
    if (!topicImageView_) return;
    // The callback holds the view weakly, so a load that ends late does not keep a discarded row's
    // picture view alive.
    std::weak_ptr<ImageView> weakView = topicImageView_;
    ImageViewLoading::setImageWithURL(topicImageView_, address, placeholder.empty() ? nullptr : imageNamed(placeholder),
                                      [weakView](const ImageLoadResult& result) {
                                          auto view = weakView.lock();
                                          // Only a picture with cache type None fades; a cached
                                          // one appears at once, and a failed load leaves nothing
                                          // to animate.
                                          if (!view || !result.image || result.cacheType != ImageCacheType::None)
                                              return;
                                          auto fade = make<Transition>();
                                          fade->type = TransitionType::Fade;
                                          fade->duration = kFadeDuration;
                                          fade->curve = TimingCurve::linear();
                                          view->layer()->addAnimation(fade, kFadeKey);
                                      });
}

}  // namespace tavo
