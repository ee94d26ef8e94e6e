#pragma once
// A row of a variety show's instalments: one wide button with the instalment's title. The playing
// instalment shows pressed and cannot be tapped again unless it is the last of the show; the
// newest instalment of a show still being updated shows the new pictures. The row keeps its
// one button and sets every state's picture on each fill, so a reused row never keeps a
// picture of the instalment it showed before. Main thread only.

#include <memory>

#include "app/detail/VideoRelatedCell.h"

namespace tavo {

class EntainmentVideoCell : public VideoRelatedCell {
    TAVO_OBJECT(EntainmentVideoCell, VideoRelatedCell)
public:
    EntainmentVideoCell();

    // Enables the button and empties its title.
    void resetCell() override;
    void reloadCellWithVideos(const Videos& videos, platform::IndexPath indexPath,
                              platform::TableView& tableView) override;

    const std::shared_ptr<platform::Button>& cellBtn() const { return cellBtn_; }

private:
    std::shared_ptr<platform::Button> cellBtn_;  // from the interface file
};

}  // namespace tavo
