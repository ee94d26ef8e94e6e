/*
 * Lays out a row of tiles and turns their taps into delegate calls. setStyle creates the tiles and
 * must come first, since setCellWith and setEdit act on the tiles already there. Each tile's tag
 * is its index plus one; tileAt adds the one and the tap handlers take it off again.
 */
#include "app/kit/tiles/VideoCell.h"

#include "app/kit/tiles/VideoItemView.h"

namespace tavo {

using namespace platform;

VideoCell::VideoCell(TableViewCellStyle style, std::string reuseIdentifier)
    : TableViewCell(style, std::move(reuseIdentifier)) {}

std::shared_ptr<VideoCell> VideoCell::initWithStyle(TableViewCellStyle style, std::string reuseIdentifier) {
    auto cell = make<VideoCell>(style, std::move(reuseIdentifier));
    cell->setSelectionStyle(TableViewCellSelectionStyle::None);
    return cell;
}

VideoCell::Geometry VideoCell::geometryForStyle(std::uint32_t style) {
    // Style 2 puts its tiles at x = 10, 113 and 216, the last ending at 310. The other values put
    // two tiles at 8 and 165, ending at 312.
    if (style == 2) return {10, 94, 9, 162};
    return {8, 147, 10, 142};
}

void VideoCell::setStyle(std::uint32_t style, std::uint32_t itemCount) {
    if (style == style_ && itemCount == itemCount_) return;
    style_ = style;
    itemCount_ = itemCount;
    auto& content = contentView();
    // A copy, because removing a view changes the list being walked.
    auto old = content->subviews();
    for (const auto& view : old) view->removeFromSuperview();
    Geometry geometry = geometryForStyle(style);
    // The cell owns the tiles and they hold these handlers, so a strong pointer here would form a
    // cycle.
    std::weak_ptr<VideoCell> weak = weakFromThis<VideoCell>();
    for (std::uint32_t i = 0; i < itemCount; ++i) {
        auto tile = VideoItemView::initWithFrame(
            {geometry.leftMargin + (geometry.width + geometry.gap) * i, kTileTop, geometry.width, geometry.height});
        content->addSubview(tile);
        tile->setStyle(static_cast<int>(style));
        tile->setTag(static_cast<int>(i) + 1);
        tile->addTarget(this, [weak](Control& sender) {
            if (auto cell = weak.lock()) cell->itemCheck(sender);
        });
        tile->addDeleteTarget(this, [weak](Control& sender) {
            if (auto cell = weak.lock()) cell->itemDelete(sender);
        });
    }
}

std::shared_ptr<VideoItemView> VideoCell::tileAt(std::uint32_t index) const {
    return std::dynamic_pointer_cast<VideoItemView>(contentView()->viewWithTag(static_cast<int>(index) + 1));
}

void VideoCell::setCellWith(const Video& video, std::uint32_t index) {
    // An index without a tile is ignored.
    if (auto tile = tileAt(index)) tile->setWithVideo(video);
}

void VideoCell::setEdit(bool edit) {
    edit_ = edit;
    for (const auto& view : contentView()->subviews()) {
        if (auto tile = std::dynamic_pointer_cast<VideoItemView>(view)) tile->setEditing(edit);
    }
}

void VideoCell::itemCheck(Control& sender) {
    // The sender is the tile's control, which got its tag through the tile's setTag. Tag 3 reports
    // index 2.
    if (auto target = delegate()) target->selectedAtIndex(*this, static_cast<std::uint32_t>(sender.tag() - 1));
}

void VideoCell::itemDelete(Control& sender) {
    if (auto target = delegate()) target->deletedAtIndex(*this, static_cast<std::uint32_t>(sender.tag() - 1));
}

}  // namespace tavo
