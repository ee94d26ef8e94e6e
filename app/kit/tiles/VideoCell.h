#pragma once
// A table row of video tiles: two landscape tiles (style 1) or three portrait tiles
// (style 2) side by side, tagged 1 to itemCount from the left. A reused row keeps its
// tiles when style and count stay, and only refills them. Taps and deletions go to the
// delegate with the tile's index within the row.

#include <cstdint>
#include <memory>
#include <string>

#include "app/kit/tiles/VideoCellDelegate.h"
#include "platform/ui/TableViewCell.h"

namespace tavo {

class Video;
class VideoItemView;

class VideoCell : public platform::TableViewCell {
    TAVO_OBJECT(VideoCell, platform::TableViewCell)
public:
    // Where tile i sits: x = leftMargin + (width + gap) · i, y = kTileTop.
    struct Geometry {
        double leftMargin, width, gap, height;
    };
    static constexpr double kTileTop = 8;

    VideoCell(platform::TableViewCellStyle style, std::string reuseIdentifier);
    static std::shared_ptr<VideoCell> initWithStyle(platform::TableViewCellStyle style, std::string reuseIdentifier);

    static std::uint32_t itemCountForStyle(std::uint32_t style) { return style == 1 ? 2 : 3; }
    static Geometry geometryForStyle(std::uint32_t style);

    void setStyle(std::uint32_t style, std::uint32_t itemCount);
    void setCellWith(const Video& video, std::uint32_t index);
    void setEdit(bool edit);
    void itemCheck(platform::Control& sender);
    void itemDelete(platform::Control& sender);

    std::uint32_t style() const { return style_; }
    std::uint32_t itemCount() const { return itemCount_; }
    bool edit() const { return edit_; }
    std::shared_ptr<VideoCellDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<VideoCellDelegate> delegate) { delegate_ = std::move(delegate); }
    // Tile `index` (from 0), or null.
    std::shared_ptr<VideoItemView> tileAt(std::uint32_t index) const;

private:
    std::uint32_t style_ = 0;
    std::uint32_t itemCount_ = 0;
    bool edit_ = false;
    std::weak_ptr<VideoCellDelegate> delegate_;  // the host's data source; main thread
};

}  // namespace tavo
