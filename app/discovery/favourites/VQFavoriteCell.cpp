/*
 * Shows two videos side by side in one table row. reloadCellWithVideos hides both tiles, then
 * fills one for each video the row has, building a tile the first time it is needed and keeping it
 * for reuse. Taps and long presses are not handled here: they are passed to the list view that the
 * cell refers to weakly.
 */
#include "app/discovery/favourites/VQFavoriteCell.h"

#include "app/discovery/favourites/VQFavoriteBaseTableView.h"
#include "app/discovery/favourites/VQFavoriteCellItemView.h"
#include "app/kit/tiles/VideoTileKeys.h"
#include "app/services/Video.h"
#include "platform/graphics/BundleImages.h"
#include "platform/graphics/TextLayout.h"
#include "platform/services/ButtonImageLoading.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/Screen.h"

namespace tavo {

using namespace platform;

namespace {

const Color kFavouritePictureFrameGrey = Color::rgb(0.898, 0.898, 0.898);
constexpr double kFavouritePictureFadeIn = 0.8;

}  // namespace

VQFavoriteCell::VQFavoriteCell() : TableViewCell(TableViewCellStyle::Default, kReuseIdentifier) {
    setSelectionStyle(TableViewCellSelectionStyle::None);
}

// A recycled cell is found by the same identifier the constructor registers; the two have to agree
// or nothing would ever be reused.
std::shared_ptr<VQFavoriteCell> VQFavoriteCell::cellForTableView(TableView& table) {
    if (auto reused =
            std::dynamic_pointer_cast<VQFavoriteCell>(table.dequeueReusableCellWithIdentifier(kReuseIdentifier)))
        return reused;
    return make<VQFavoriteCell>();
}

// Index 0 is the left tile and any other index the right one. The tile is made once, so the
// handlers below are attached once and not again at each reuse.
std::shared_ptr<VQFavoriteCellItemView>& VQFavoriteCell::tileAt(std::size_t index) {
    auto& tile = index == 0 ? itemView1_ : itemView2_;
    if (tile) return tile;
    tile = VQFavoriteCellItemView::sharedFavoriteCellItemView();
    double width = Screen::bounds().width() / 2;
    // Each tile takes half the screen width: on a screen 320 wide, tile 1 starts at x 160 and is
    // 160 wide.
    tile->setFrame({index * width, 0, width, VQFavoriteCellItemView::kDefaultHeight});
    std::weak_ptr<VQFavoriteCell> weak = weakFromThis<VQFavoriteCell>();
    // The list is looked up at the moment of the tap, so it may be assigned after the tile was
    // built. Both buttons share this handler, which leaves the list to tell them apart by the
    // sender. The cast requires that it be attached to buttons only.
    auto report = [weak](Control& sender) {
        auto cell = weak.lock();
        auto list = cell ? cell->aBaseTableView_.lock() : nullptr;
        if (list) list->cellItemClickWithButton(static_cast<Button&>(sender));
    };
    tile->vPlayBtn()->addTarget(this, report, ControlEventTouchUpInside);
    tile->vDeleteBtn()->addTarget(this, report, ControlEventTouchUpInside);
    auto press = make<LongPressGestureRecognizer>();
    press->addTarget([weak](GestureRecognizer& recognizer) {
        auto cell = weak.lock();
        auto list = cell ? cell->aBaseTableView_.lock() : nullptr;
        if (list) list->cellGestureRecognizer(recognizer);
    });
    tile->vPlayBtn()->addGestureRecognizer(press);
    contentView()->addSubview(tile);
    return tile;
}

void VQFavoriteCell::reloadCellWithVideos(const std::vector<std::shared_ptr<Video>>& videos, IndexPath path,
                                          TableView& table) {
    // A reused cell still shows its former row. Hiding both tiles first keeps an old video from
    // lingering on the right when the list has an odd count.
    resetCell();
    for (std::size_t i = 0; i < 2; ++i) {
        // Row 2 takes positions 4 and 5; with five videos only position 4 exists, so the right
        // tile stays hidden.
        std::size_t position = path.row * 2 + i;
        if (position < videos.size() && videos[position]) videoToView(*tileAt(i), videos[position], table);
    }
}

void VQFavoriteCell::resetCell() {
    if (itemView1_) itemView1_->setHidden(true);
    if (itemView2_) itemView2_->setHidden(true);
}

void VQFavoriteCell::videoToView(VQFavoriteCellItemView& tile, const std::shared_ptr<Video>& video, TableView& table) {
    tile.setVideo(video);
    tile.setHidden(false);
    const auto& picture = tile.vPlayBtn();
    picture->setHidden(false);
    picture->layer()->setBorderWidth(0.5);
    picture->layer()->setBorderColor(kFavouritePictureFrameGrey);

    const std::string title = video->title().value_or("");
    const auto& label = tile.vTitleLabel();
    Rect frame = label->frame();
    // The title is measured as a single line against the label's width: 180 points of text in a
    // 150-point label gets the two-line height. The height is set in both cases, so a reused tile
    // shrinks back for a short title.
    bool wide = TextLayout::oneLineWidth(title, Font::named("Helvetica-Bold", 12), frame.width()) > frame.width();
    label->setFrame({frame.x(), frame.y(), frame.width(),
                     wide ? VQFavoriteCellItemView::kTwoLineTitleHeight : VQFavoriteCellItemView::kOneLineTitleHeight});
    label->setText(title);

    std::weak_ptr<Button> weakPicture = picture;
    ButtonImageLoading::setBackgroundImageWithURL(
        picture, video->bimg().value_or(""), ControlStateNormal, imageNamed(tiles::kLandscapePlaceholder),
        [weakPicture](const ImageLoadResult& result) {
            auto button = weakPicture.lock();
            // Only a picture that came from no cache fades in; cached ones appear at once, which
            // avoids flicker while scrolling. The weak handle covers a load that ends after the
            // tile is gone.
            if (!button || !result.image || result.cacheType != ImageCacheType::None) return;
            button->setAlpha(0);
            View::animate(kFavouritePictureFadeIn, [weakPicture] {
                if (auto shown = weakPicture.lock()) shown->setAlpha(1);
            });
        });

    // Edit mode is read from the table as the tile is filled. While editing, the picture button
    // takes no touches, so neither playing nor the long press fires and the delete button is what
    // responds.
    bool editing = table.isEditing();
    tile.vDeleteBtn()->setHidden(!editing);
    tile.vMaskView()->setHidden(!editing);
    picture->setUserInteractionEnabled(!editing);
}

}  // namespace tavo
