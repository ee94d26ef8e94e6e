#pragma once
// A row of the favourites list: up to two tiles side by side, made on first use, which
// report their taps and long presses to the list the row is bound to.

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

namespace tavo {

class Video;
class VQFavoriteBaseTableView;
class VQFavoriteCellItemView;

class VQFavoriteCell : public platform::TableViewCell {
    TAVO_OBJECT(VQFavoriteCell, platform::TableViewCell)
public:
    static constexpr const char* kReuseIdentifier = "VQFavoriteCellIdentifier";
    static constexpr double kDefaultHeight = 134;

    VQFavoriteCell();
    // A reused row of the table, else a new one.
    static std::shared_ptr<VQFavoriteCell> cellForTableView(platform::TableView& table);
    static double getDefaultHeight() { return kDefaultHeight; }

    void bindBaseTableView(const std::shared_ptr<VQFavoriteBaseTableView>& list) { aBaseTableView_ = list; }
    // Shows videos 2·row and 2·row + 1 of `videos`, those that exist.
    void reloadCellWithVideos(const std::vector<std::shared_ptr<Video>>& videos, platform::IndexPath path,
                              platform::TableView& table);
    void resetCell();
    void videoToView(VQFavoriteCellItemView& tile, const std::shared_ptr<Video>& video, platform::TableView& table);

    const std::shared_ptr<VQFavoriteCellItemView>& itemView1() const { return itemView1_; }
    const std::shared_ptr<VQFavoriteCellItemView>& itemView2() const { return itemView2_; }

private:
    std::shared_ptr<VQFavoriteCellItemView>& tileAt(std::size_t index);

    std::shared_ptr<VQFavoriteCellItemView> itemView1_;      // owned subview, made on first use
    std::shared_ptr<VQFavoriteCellItemView> itemView2_;      // owned subview, made on first use
    std::weak_ptr<VQFavoriteBaseTableView> aBaseTableView_;  // the list the tiles report to
};

}  // namespace tavo
