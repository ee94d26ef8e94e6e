#pragma once
// The only row of a topic's video table while there is nothing to list: a status view in
// the loading, no-content or no-network state. A tap on the no-content or no-network state
// turns it to loading at once and asks the delegate to load the videos again. Main thread
// only.

#include <memory>

#include "app/kit/VQStatusView.h"
#include "platform/ui/TableView.h"

namespace tavo {

class VQTopicLoadingCellDelegate {
public:
    virtual ~VQTopicLoadingCellDelegate() = default;
    virtual void noContentRefreshData() = 0;
};

class VQTopicLoadingCell : public platform::TableViewCell {
    TAVO_OBJECT(VQTopicLoadingCell, platform::TableViewCell)
public:
    static constexpr const char* kIdentifier = "SeriesTopicLoadingCellIdentifier";

    VQTopicLoadingCell() : VQTopicLoadingCell(platform::TableViewCellStyle::Default, kIdentifier) {}
    VQTopicLoadingCell(platform::TableViewCellStyle style, std::string reuseIdentifier)
        : platform::TableViewCell(style, std::move(reuseIdentifier)) {}
    // A cell whose status view shows the loading state and hooks its tap.
    static std::shared_ptr<VQTopicLoadingCell> initWithStyle(platform::TableViewCellStyle style,
                                                             std::string reuseIdentifier);

    static std::shared_ptr<VQTopicLoadingCell> topicLoadingCellWithTableView(platform::TableView& table);
    static double getDefaultHeight() { return 465; }

    const std::shared_ptr<VQStatusView>& statusView() const { return statusView_; }
    std::shared_ptr<VQTopicLoadingCellDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<VQTopicLoadingCellDelegate> delegate) { delegate_ = std::move(delegate); }

private:
    std::shared_ptr<VQStatusView> statusView_;            // owned by the cell
    std::weak_ptr<VQTopicLoadingCellDelegate> delegate_;  // not owned: the table's data source
};

}  // namespace tavo
