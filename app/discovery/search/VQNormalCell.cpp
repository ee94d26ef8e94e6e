/*
 * Fills a row of two video tiles: the parity of a position picks the tile, and updatePos then
 * loads one video's data into it. The parent controller has to be set before filling, because each
 * fill hands it on to the tile for its taps.
 */
#include "app/discovery/search/VQNormalCell.h"

#include "app/kit/FadeInPicture.h"
#include "app/services/RecordValue.h"
#include "platform/graphics/BundleImages.h"

namespace tavo {

using namespace platform;

void VQNormalCell::setVideoCellAtPoss(std::size_t position, const Dictionary& video) {
    if (!cellL_) cellL_ = VQNormalDetailCell::fromInterface();
    if (!cellR_) cellR_ = VQNormalDetailCell::fromInterface();
    // Position 6 takes the left tile at x 8 and position 7 the right one at x 165; at a width of
    // 147 the left ends at 155, leaving a gap of 10.
    auto& tile = position % 2 == 1 ? cellR_ : cellL_;
    Rect frame = tile->frame();
    tile->setFrame({position % 2 == 1 ? kRightX : kLeftX, frame.y(), frame.width(), frame.height()});
    tile->setTag(static_cast<int>(position));
    updatePos(*tile, video);
    if (!tile->superview()) contentView()->addSubview(tile);
}

void VQNormalCell::updatePos(VQNormalDetailCell& tile, const Dictionary& video) {
    tile.setParentVC(parentVC_);
    tile.initUI();
    tile.setVideo(Video::videoWithDictionary(video));
    const std::string title = stringWithObject(video.get("title")).value_or("");
    tile.titleL()->setText(VQNormalDetailCell::titleText(title, tile.titleL()->frame().width()));
    FadeInPicture::setImageWithURL(tile.videoIconIV(), stringWithObject(video.get("mimg")).value_or(""),
                                   imageNamed(VQNormalDetailCell::kPlaceholder), VQNormalDetailCell::kFadeDuration);
}

}  // namespace tavo
