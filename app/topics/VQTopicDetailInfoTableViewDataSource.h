#pragma once
// The rows of a topic's video table: one loading row while the data manager has nothing
// to show; otherwise the user's own videos of the topic first (only on the latest tab,
// and only when there are any), then the tab's videos. The loading row's retry and the
// local-videos row's choice of card come back here. Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "app/topics/VQTopicLoadingCell.h"
#include "app/topics/VQTopicLocalVideoCell.h"
#include "platform/foundation/Object.h"
#include "platform/ui/TableView.h"

namespace tavo {

class VQTopicDetailInfoTableView;

class VQTopicDetailInfoTableViewDataSource : public platform::Object,
                                             public platform::TableViewDataSource,
                                             public VQTopicLoadingCellDelegate,
                                             public TopicLocalVideoCellDelegate {
    TAVO_OBJECT(VQTopicDetailInfoTableViewDataSource, platform::Object)
public:
    VQTopicDetailInfoTableViewDataSource() = default;

    void clearDelegates() { detailInfoTableView_.reset(); }
    void bindTopicDetailInfoTableView(std::weak_ptr<VQTopicDetailInfoTableView> table) {
        detailInfoTableView_ = std::move(table);
    }

    std::size_t numberOfSectionsInTableView(platform::TableView&) override { return 1; }
    std::size_t numberOfRowsInSection(platform::TableView& table, std::size_t section) override;
    std::shared_ptr<platform::TableViewCell> cellForRowAtIndexPath(platform::TableView& table,
                                                                   platform::IndexPath path) override;
    void noContentRefreshData() override;
    void locatedInVideoWithVmd5(const std::string& vmd5) override { vmd5OflocatedVideo_ = vmd5; }

    const std::optional<std::string>& vmd5OflocatedVideo() const { return vmd5OflocatedVideo_; }

private:
    std::shared_ptr<platform::TableViewCell> loadingCell(platform::TableView& table, unsigned status);

    std::weak_ptr<VQTopicDetailInfoTableView> detailInfoTableView_;  // not owned
    std::optional<std::string> vmd5OflocatedVideo_;  // the card the local-videos row shows, kept across reloads
};

}  // namespace tavo
