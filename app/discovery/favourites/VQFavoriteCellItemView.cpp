/*
 * Builds one tile of the favourites list in code, with its frames worked out from the screen
 * width. The factory constructs the tile and then runs the build step, so a tile made by its
 * constructor alone has no subviews. Subviews are added from bottom to top: picture button, mask,
 * delete button, title. The mask and delete button start hidden and the title starts empty.
 */
#include "app/discovery/favourites/VQFavoriteCellItemView.h"

#include "app/kit/ControlsUtil.h"
#include "app/kit/tiles/VideoTileKeys.h"
#include "platform/graphics/BundleImages.h"
#include "platform/ui/Screen.h"

namespace tavo {

using namespace platform;

namespace {

// The picture keeps the site's 16:9 within the tile's margins.
constexpr double kFavouriteTileInset = 8;
constexpr double kFavouritePictureTop = 8;
constexpr double kFavouriteTitleGap = 6;

}  // namespace

std::shared_ptr<VQFavoriteCellItemView> VQFavoriteCellItemView::sharedFavoriteCellItemView() {
    auto tile = make<VQFavoriteCellItemView>();
    tile->build();
    return tile;
}

void VQFavoriteCellItemView::build() {
    double width = Screen::bounds().width() / 2;
    setFrame({0, 0, width, kDefaultHeight});
    // On a screen 320 wide the tile is 160 wide and the picture 144 by 81. It ends at y 89, the
    // title starts at 95, and two title lines of 29 end at 124, inside the 134 of the tile.
    Rect picture{kFavouriteTileInset, kFavouritePictureTop, width - 2 * kFavouriteTileInset,
                 (width - 2 * kFavouriteTileInset) * 9 / 16};
    vPlayBtn_ = make<Button>(picture);
    vPlayBtn_->setTag(kPlayTag);
    // A picture of another shape fills the frame and is cut, as in every list of pictures,
    // rather than stretched out of shape.
    vPlayBtn_->setContentMode(ContentMode::ScaleAspectFill);
    addSubview(vPlayBtn_);
    vMaskView_ = make<View>(picture);
    vMaskView_->setBackgroundColor(Color::black().withAlpha(0.4));
    vMaskView_->setUserInteractionEnabled(false);
    vMaskView_->setHidden(true);
    addSubview(vMaskView_);
    vDeleteBtn_ = ControlsUtil::buttonWithFrame(picture, imageNamed(tiles::kDeleteNormal),
                                                imageNamed(tiles::kDeletePressed), nullptr, nullptr);
    vDeleteBtn_->setTag(kDeleteTag);
    vDeleteBtn_->setHidden(true);
    addSubview(vDeleteBtn_);
    vTitleLabel_ = ControlsUtil::labelWithFrame(
        {kFavouriteTileInset, picture.maxY() + kFavouriteTitleGap, picture.width(), kOneLineTitleHeight}, "",
        Color::white(92 / 255.0), Font::boldSystemFont(12), Color::clear());
    // Two lines are allowed, but the frame above holds one, so a longer title also needs a taller
    // frame.
    vTitleLabel_->setNumberOfLines(2);
    addSubview(vTitleLabel_);
}

}  // namespace tavo
