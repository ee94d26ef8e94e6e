#pragma once
// A row of the search results: two video tiles, the left one for even positions and the
// right one for odd ones.

#include <memory>

#include "app/discovery/search/VQNormalDetailCell.h"
#include "platform/ui/TableViewCell.h"

namespace tavo {

class VQNormalCell : public platform::TableViewCell {
    TAVO_OBJECT(VQNormalCell, platform::TableViewCell)
public:
    static constexpr const char* kIdentifier = "VQNormalCell";
    static constexpr double kLeftX = 8;
    static constexpr double kRightX = 165;

    VQNormalCell() : TableViewCell(platform::TableViewCellStyle::Default, kIdentifier) {}

    void setVideoCellAtPos(std::size_t position, const platform::Dictionary& video) {
        setVideoCellAtPoss(position, video);
    }
    void setVideoCellAtPoss(std::size_t position, const platform::Dictionary& video);
    void updatePos(VQNormalDetailCell& tile, const platform::Dictionary& video);

    const std::shared_ptr<VQNormalDetailCell>& cellL() const { return cellL_; }
    const std::shared_ptr<VQNormalDetailCell>& cellR() const { return cellR_; }
    void setParentVC(std::weak_ptr<platform::ViewController> parent) { parentVC_ = std::move(parent); }

private:
    std::shared_ptr<VQNormalDetailCell> cellL_;  // owned by the tree; made once
    std::shared_ptr<VQNormalDetailCell> cellR_;
    std::weak_ptr<platform::ViewController> parentVC_;  // the search screen
};

}  // namespace tavo
