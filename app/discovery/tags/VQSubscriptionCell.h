#pragma once
// A row of two tag chips. The chips are made on first use; the row's page decides whether
// they add or delete (its table's tag), and their taps go to the page.

#include <memory>

#include "app/discovery/tags/VQSubscriptionTagView.h"
#include "app/records/VQSubscriptionTag.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

namespace tavo {

class VQSubscriptionBaseView;

class VQSubscriptionCell : public platform::TableViewCell {
    TAVO_OBJECT(VQSubscriptionCell, platform::TableViewCell)
public:
    static constexpr const char* kIdentifier = "VQSubscriptionCellIdentifier";
    static constexpr double kChipY = 7;
    static constexpr double kFirstChipX = 15;

    VQSubscriptionCell() : TableViewCell(platform::TableViewCellStyle::Default, kIdentifier) {}
    static std::shared_ptr<VQSubscriptionCell> cellForTableView(platform::TableView& table);
    static double getDefaultHeight() { return 38; }
    // Rows for `count` tags, two a row.
    static std::size_t rowsFor(std::size_t count) { return (count + 1) / 2; }

    void bindBaseTableView(const std::shared_ptr<VQSubscriptionBaseView>& page) { baseView_ = page; }
    // The first chip shown, the second hidden.
    void resetCell();
    void reloadCellWithVideos(const VQSubscriptionTag::List& tags, platform::IndexPath path,
                              platform::TableView& table);
    void tagToView(VQSubscriptionTagView& chip, const std::shared_ptr<VQSubscriptionTag>& tag,
                   platform::TableView& table);

    const std::shared_ptr<VQSubscriptionTagView>& itemView1() const { return itemView1_; }
    const std::shared_ptr<VQSubscriptionTagView>& itemView2() const { return itemView2_; }

private:
    std::shared_ptr<VQSubscriptionTagView> chipAt(std::shared_ptr<VQSubscriptionTagView>& chip, double x);

    std::weak_ptr<VQSubscriptionBaseView> baseView_;    // the page the row belongs to
    std::shared_ptr<VQSubscriptionTagView> itemView1_;  // owned by the tree; made on first use
    std::shared_ptr<VQSubscriptionTagView> itemView2_;
};

}  // namespace tavo
