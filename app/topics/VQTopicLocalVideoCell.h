#pragma once
// Interim form until the local topic videos row lands: the count and the newest title of the user's own videos.

#include <memory>
#include <string>
#include <vector>

#include "app/topics/VQTopicItem.h"
#include "app/topics/VQTopicVideoManager.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

namespace tavo {

class TopicLocalVideoCellDelegate {
public:
    virtual ~TopicLocalVideoCellDelegate() = default;
    virtual void locatedInVideoWithVmd5(const std::string& vmd5) = 0;
};

class VQTopicLocalVideoCell : public platform::TableViewCell {
    TAVO_OBJECT(VQTopicLocalVideoCell, platform::TableViewCell)
public:
    VQTopicLocalVideoCell();
    void build();

    static std::shared_ptr<VQTopicLocalVideoCell> topicLocalVideoCellWithTableView(platform::TableView& table);
    static double getDefaultHeight() { return 269; }
    void reloadCellWithVideos(const std::vector<VQTopicVideoManager::Row>& videos, platform::IndexPath indexPath,
                              platform::TableView& table, const std::string& vmd5OflocatedVideo);

    void setTopicItem(std::shared_ptr<VQTopicItem> item) { topicItem_ = std::move(item); }
    void setTopicDelegate(std::weak_ptr<TopicLocalVideoCellDelegate> delegate) { topicDelegate_ = std::move(delegate); }
    const std::shared_ptr<platform::Label>& videoTitleLabel() const { return videoTitleLabel_; }

private:
    std::shared_ptr<VQTopicItem> topicItem_;
    std::weak_ptr<TopicLocalVideoCellDelegate> topicDelegate_;  // not owned
    std::shared_ptr<platform::Label> countLabel_;
    std::shared_ptr<platform::Label> videoTitleLabel_;
};

}  // namespace tavo
