#pragma once
// Interim form until the topic video cell lands: poster, title, author and the vote, comment and share bar.

#include <memory>
#include <string>
#include <vector>

#include "app/services/Video.h"
#include "app/topics/VQTopicItem.h"
#include "app/topics/VQTopicLoadingView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

namespace tavo {

class TopicCellDelegate {
public:
    virtual ~TopicCellDelegate() = default;
    virtual void shareWithVideo(const std::shared_ptr<Video>& video) = 0;
    virtual void commentWithVideo(const std::shared_ptr<Video>& video) = 0;
    virtual void voteTopicVideoWithVoteid(const MaybeText& voteId) = 0;
};

class VQTopicVideoCell : public platform::TableViewCell {
    TAVO_OBJECT(VQTopicVideoCell, platform::TableViewCell)
public:
    VQTopicVideoCell();
    void build();

    static std::shared_ptr<VQTopicVideoCell> topicVideoCellWithTableView(platform::TableView& table);
    static double getDefaultHeight() { return 362; }
    void reloadCellWithVideos(const std::vector<std::shared_ptr<Video>>& videos, platform::IndexPath indexPath,
                              bool hasLocalVideos, platform::TableView& table);

    void setTopicItem(std::shared_ptr<VQTopicItem> item) { topicItem_ = std::move(item); }
    void setTopicDelegate(std::weak_ptr<TopicCellDelegate> delegate) { topicDelegate_ = std::move(delegate); }
    const std::shared_ptr<platform::Button>& playBtn() const { return playBtn_; }
    const std::shared_ptr<VQTopicLoadingView>& loadingV() const { return loadingV_; }
    const std::shared_ptr<platform::Button>& btnVote() const { return btnVote_; }
    const std::shared_ptr<platform::Button>& btnComment() const { return btnComment_; }
    const std::shared_ptr<platform::Button>& btnShare() const { return btnShare_; }

private:
    std::shared_ptr<Video> video() const { return video_; }
    void refreshBottomView();
    std::shared_ptr<platform::Button> barButton(double x, void (VQTopicVideoCell::*action)());
    void didClickVoteBtn();
    void didClickCommentBtn();
    void didClickShareBtn();

    std::shared_ptr<VQTopicItem> topicItem_;
    std::weak_ptr<TopicCellDelegate> topicDelegate_;  // not owned
    std::shared_ptr<Video> video_;                    // the row's video
    std::shared_ptr<platform::ImageView> playerView_;
    std::shared_ptr<platform::Button> playBtn_;
    std::shared_ptr<VQTopicLoadingView> loadingV_;
    std::shared_ptr<platform::Label> titleL_;
    std::shared_ptr<platform::Label> nicknameL_;
    std::shared_ptr<platform::Button> btnVote_;
    std::shared_ptr<platform::Button> btnComment_;
    std::shared_ptr<platform::Button> btnShare_;
};

}  // namespace tavo
