#pragma once
// Row and header heights of a topic's video table, the sort tabs of a collect topic as its
// one section header (made once; a tab change reloads the list from the loading row), the
// jump that puts the tabs back at the top after a first page arrived, and the table's
// scroll events, passed on to the detail table. Rows themselves open nothing when tapped.
// Main thread only.

#include <memory>

#include "app/topics/VQTopicTypeSectionView.h"
#include "platform/foundation/Object.h"
#include "platform/ui/TableView.h"

namespace tavo {

class VQTopicDetailInfoTableView;

class VQTopicDetailInfoTableViewDelegate : public platform::Object, public platform::TableViewDelegate {
    TAVO_OBJECT(VQTopicDetailInfoTableViewDelegate, platform::Object)
public:
    VQTopicDetailInfoTableViewDelegate() = default;

    void clearDelegates() { detailInfoTableView_.reset(); }
    void bindTopicDetailInfoTableView(std::weak_ptr<VQTopicDetailInfoTableView> table) {
        detailInfoTableView_ = std::move(table);
    }
    void scrollToSectionView();

    double heightForRowAtIndexPath(platform::TableView& table, platform::IndexPath path) override;
    double heightForHeaderInSection(platform::TableView& table, std::size_t section) override;
    std::shared_ptr<platform::View> viewForHeaderInSection(platform::TableView& table, std::size_t section) override;
    void scrollViewDidScroll(platform::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(platform::ScrollView& scrollView, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(platform::ScrollView& scrollView) override;

    const std::shared_ptr<VQTopicTypeSectionView>& sectionView() const { return sectionView_; }

private:
    bool isCollectTopic() const;
    // The tab view's report: a new sort (false) or the shown one again (true).
    void sortTypeChanged(unsigned sortType, bool refresh);

    std::weak_ptr<VQTopicDetailInfoTableView> detailInfoTableView_;  // not owned
    std::shared_ptr<VQTopicTypeSectionView> sectionView_;            // made once
    std::weak_ptr<platform::TableView> videoTableView_;              // not owned
};

}  // namespace tavo
