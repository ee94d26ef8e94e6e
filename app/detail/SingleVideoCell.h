#pragma once
// A row of the related-videos list: two tiles (three in the 4-inch panel), each a picture
// button with the video's title under it. A tap on a tile plays its video through the
// page. Rows are reused: every fill hides all tiles first, and a tile given another video
// drops the picture load it had (the deleted-video picture too), so it never shows the
// picture of the row it held before. Main thread only.

#include <array>
#include <memory>

#include "app/detail/VideoRelatedCell.h"
#include "platform/ui/Label.h"

namespace tavo {

class SingleVideoCell : public VideoRelatedCell {
    TAVO_OBJECT(SingleVideoCell, VideoRelatedCell)
public:
    static constexpr double kOneLineTitleHeight = 14.5, kTwoLinesTitleHeight = 29;
    static constexpr double kFadeDuration = 0.8;
    static constexpr const char* kFadeKey = "fade";

    SingleVideoCell();

    void resetCell() override;
    void reloadCellWithVideos(const Videos& videos, platform::IndexPath indexPath,
                              platform::TableView& tableView) override;

    const std::shared_ptr<platform::Button>& imageBtn1() const { return imageBtns_[0]; }
    const std::shared_ptr<platform::Button>& imageBtn2() const { return imageBtns_[1]; }
    const std::shared_ptr<platform::Button>& imageBtn3() const { return imageBtns_[2]; }
    const std::shared_ptr<platform::Label>& textLabel1() const { return textLabels_[0]; }
    const std::shared_ptr<platform::Label>& textLabel2() const { return textLabels_[1]; }
    const std::shared_ptr<platform::Label>& textLabel3() const { return textLabels_[2]; }

private:
    void fillTile(std::size_t tile, const std::shared_ptr<Video>& video, const platform::Font& font,
                  const platform::Color& titleColor);

    std::array<std::shared_ptr<platform::Button>, 3> imageBtns_;
    std::array<std::shared_ptr<platform::Label>, 3> textLabels_;
};

}  // namespace tavo
