/*
 * Fills a row of picture tiles from the video list. A fill hides all tiles, settles how many the
 * width allows, and shows one tile for each video that falls to the row. fillTile then attaches
 * the video to the button, starts or cancels its picture load, and fits the title's height.
 */
#include "app/detail/SingleVideoCell.h"

#include "app/detail/DetailTexts.h"
#include "app/services/Tools.h"
#include "app/services/Video.h"
#include "platform/graphics/BundleImages.h"
#include "platform/graphics/TextLayout.h"
#include "platform/services/ButtonImageLoading.h"
#include "platform/ui/Animation.h"

namespace tavo {

using namespace platform;

namespace {

constexpr const char* kPlaceholder = "pic_list_horizontal";
constexpr const char* kDeletedPicture = "smallpic_del@2x";

}  // namespace

// Connects the outlets imageBtn1 to imageBtn3 and textLabel1 to textLabel3 to array places 0 to 2;
// the names must match those used in the cell's layout.
SingleVideoCell::SingleVideoCell() : VideoRelatedCell(kSingleVideoCellIdentifier) {
    for (std::size_t k = 0; k < 3; ++k) {
        outlets_.bind("imageBtn" + std::to_string(k + 1), imageBtns_[k]);
        outlets_.bind("textLabel" + std::to_string(k + 1), textLabels_[k]);
    }
}

void SingleVideoCell::resetCell() {
    for (std::size_t k = 0; k < 3; ++k) {
        if (imageBtns_[k]) imageBtns_[k]->setHidden(true);
        if (textLabels_[k]) textLabels_[k]->setHidden(true);
    }
}

void SingleVideoCell::reloadCellWithVideos(const Videos& videos, IndexPath indexPath, TableView& tableView) {
    VideoRelatedCell::reloadCellWithVideos(videos, indexPath, tableView);
    resetCell();
    Font font = titleFont();
    std::size_t perRow = 2;
    auto panelLook = [this] {
        if (Tools::isSystemVersionAtLeast7()) setBackgroundColor(Color::clear());
    };
    // This call has to come before the first item is worked out, because its callback for the
    // wider panel raises perRow to 3. Row 1 then holds videos 3 to 5 instead of 2 and 3.
    int layout = whichLayoutWithWidth(
        bounds().width(), nullptr, panelLook,
        [&] {
            panelLook();
            perRow = 3;
        },
        nullptr);
    Color titleColor = titleColorForLayout(layout);
    std::size_t first = indexPath.row * perRow;
    for (std::size_t tile = 0; tile < perRow; ++tile) {
        std::size_t item = first + tile;
        // Tiles past the end of the list stay hidden from resetCell: with five videos and two a
        // row, row 2 shows one tile.
        if (item >= videos.size()) break;
        fillTile(tile, videos[item], font, titleColor);
    }
}

void SingleVideoCell::fillTile(std::size_t tile, const std::shared_ptr<Video>& video, const Font& font,
                               const Color& titleColor) {
    const auto& button = imageBtns_[tile];
    const auto& label = textLabels_[tile];
    // A tile with a missing view or a null record is left hidden, since this test comes before
    // anything is shown.
    if (!button || !label || !video) return;
    button->setHidden(false);
    label->setHidden(false);
    setVideoOfButton(*button, video);
    bool deleted = Video::checkVideoisDelete(*video);
    if (deleted) {
        // The row's earlier video may still be loading into this button: that load goes.
        ButtonImageLoading::cancelBackgroundImageLoad(*button);
        button->setBackgroundImage(imageNamed(kDeletedPicture));
    } else {
        // The load may finish after the row is gone, so its callback holds the button weakly.
        std::weak_ptr<Button> weak = button;
        ButtonImageLoading::setBackgroundImageWithURL(
            button, video->mimg().value_or(""), ControlStateNormal, imageNamed(kPlaceholder),
            [weak](const ImageLoadResult& result) {
                auto shown = weak.lock();
                // Only a picture that came from no cache fades in; a cached one appears at once,
                // so scrolling back does not replay the fade.
                if (!shown || !result.image || result.cacheType != ImageCacheType::None) return;
                auto fade = make<Transition>();
                fade->type = TransitionType::Fade;
                fade->duration = kFadeDuration;
                shown->layer()->addAnimation(fade, kFadeKey);
            });
    }
    label->setFont(font);
    label->setTextColor(titleColor);
    std::string title = deleted ? detail::kDeletedVideoTitle : video->title().value_or("");
    label->setText(title);
    Rect frame = label->frame();
    // The title's measured width decides between one line and two: 150 points in a label 120 wide
    // gives the height 29, while 110 gives 14.5. The height is set on each fill because the reused
    // label keeps the one from its last title.
    bool wide = TextLayout::measure(title, font).width > frame.width();
    label->setFrame({frame.x(), frame.y(), frame.width(), wide ? kTwoLinesTitleHeight : kOneLineTitleHeight});
}

}  // namespace tavo
