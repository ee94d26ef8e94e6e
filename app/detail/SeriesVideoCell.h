#pragma once
// A row of a TV play's episodes: small numbered buttons, six a row (nine in the 4-inch
// panel). The playing episode shows pressed and cannot be tapped again unless it is the
// last of the series; the newest episode of a series still being updated shows the new
// pictures. The buttons are made anew on every fill. Main thread only.

#include <memory>

#include "app/detail/VideoRelatedCell.h"

namespace tavo {

class SeriesVideoCell : public VideoRelatedCell {
    TAVO_OBJECT(SeriesVideoCell, VideoRelatedCell)
public:
    SeriesVideoCell();

    // Removes every button of the row.
    void resetCell() override;
    void reloadCellWithVideos(const Videos& videos, platform::IndexPath indexPath,
                              platform::TableView& tableView) override;
    // One episode button for a record, in the row's layout.
    std::shared_ptr<platform::Button> buttonWithVideo(const std::shared_ptr<Video>& video);
};

}  // namespace tavo
