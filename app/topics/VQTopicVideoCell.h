#pragma once
// A video row of a topic's screen, laid out by the interface file "VQTopicVideoCell": the
// poster (the slot the inline player plays in) with its play symbol, buffer icon and error
// overlay, the author, the relative upload time, the title, the play count, and the action
// bar of the topic's kind: vote, comment and share with their counts for a collect topic,
// comment and share for a discussion topic.
//
// Every button's tag is the table row, and the actions look the video up at that index of
// the row's own copy of the list (with an empty record in front when the table's first row
// shows the user's own videos). A vote changes the record and the row at once and is then
// handed to the table to send; it is never taken back here. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/records/VQTopicItem.h"
#include "app/topics/VQTopicLoadingView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/InterfaceOwner.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

namespace tavo {

class Video;

// The receiver of a video row's actions (the topic detail table).
class TopicCellDelegate {
public:
    virtual ~TopicCellDelegate() = default;
    virtual void shareWithVideo(const std::shared_ptr<Video>& video) = 0;
    virtual void commentWithVideo(const std::shared_ptr<Video>& video) = 0;
    virtual void voteTopicVideoWithVoteid(const std::string& voteId) = 0;
};

class VQTopicVideoCell : public platform::TableViewCell, public platform::InterfaceOwner {
    TAVO_OBJECT(VQTopicVideoCell, platform::TableViewCell)
public:
    static constexpr const char* kReuseIdentifier = "VQTopicVideoCellIdentifier";
    static constexpr const char* kInterfaceName = "VQTopicVideoCell";
    static constexpr double kDefaultHeight = 362;
    static constexpr double kFadeDuration = 1.3;
    static constexpr const char* kFadeKey = "fade";
    static constexpr platform::Point kLoadingPoint{145, 100};
    static constexpr const char* kVotedIcon = "ic_praise_release";
    static constexpr const char* kVoteIcon = "ic_praise_nomal";
    static constexpr const char* kAvatarPlaceholder = "roundavatar_default";

    VQTopicVideoCell();

    // A reused row of the table, or a new one from the interface file (null when the file
    // is broken).
    static std::shared_ptr<VQTopicVideoCell> topicVideoCellWithTableView(platform::TableView& tableView);
    static double getDefaultHeight() { return kDefaultHeight; }

    // Fills the row `indexPath.row`; an empty list leaves it as it was.
    void reloadCellWithVideos(const std::vector<std::shared_ptr<Video>>& videos, const platform::IndexPath& indexPath,
                              bool hasLocalVideos, platform::TableView* tableView);
    void resetLoadingV();
    void resetCellWithIndexPath(const platform::IndexPath& indexPath);
    void didClickVoteBtn(platform::View* sender);
    void didClickCommentBtn(platform::View* sender);
    void didClickShareBtn(platform::View* sender);
    void didClickShareBtn2(platform::View* sender) { didClickShareBtn(sender); }
    void didClickCommentBtn2(platform::View* sender) { didClickCommentBtn(sender); }
    void didClickPlayErrorBtn(platform::View* sender);
    static std::string formateTime(double uploadTime, double serverTime);
    void refreshBottomView(const Video& video);

    const std::shared_ptr<VQTopicItem>& topicItem() const { return topicItem_; }
    void setTopicItem(std::shared_ptr<VQTopicItem> item) { topicItem_ = std::move(item); }
    std::shared_ptr<TopicCellDelegate> topicDelegate() const { return topicDelegate_.lock(); }
    void setTopicDelegate(std::weak_ptr<TopicCellDelegate> delegate) { topicDelegate_ = std::move(delegate); }
    const std::vector<std::shared_ptr<Video>>& videolist() const { return videolist_; }

    const std::shared_ptr<platform::View>& rowView() const { return rowView_; }
    const std::shared_ptr<platform::ImageView>& playerView() const { return playerView_; }
    const std::shared_ptr<platform::Button>& playBtn() const { return playBtn_; }
    const std::shared_ptr<VQTopicLoadingView>& loadingV() const { return loadingV_; }
    const std::shared_ptr<platform::View>& playErrorV() const { return playErrorV_; }
    const std::shared_ptr<platform::Label>& playErrorL() const { return playErrorL_; }
    const std::shared_ptr<platform::Button>& playErrorBtn() const { return playErrorBtn_; }
    const std::shared_ptr<platform::ImageView>& userIconIV() const { return userIconIV_; }
    const std::shared_ptr<platform::Label>& nicknameL() const { return nicknameL_; }
    const std::shared_ptr<platform::Label>& uploadTimeL() const { return uploadTimeL_; }
    const std::shared_ptr<platform::Label>& videoTitleLabel() const { return videoTitleLabel_; }
    const std::shared_ptr<platform::Label>& playTimesL() const { return playTimesL_; }
    const std::shared_ptr<platform::View>& bottomView() const { return bottomView_; }
    const std::shared_ptr<platform::Button>& btnVote() const { return btnVote_; }
    const std::shared_ptr<platform::ImageView>& ivVote() const { return ivVote_; }
    const std::shared_ptr<platform::Label>& voteTimesL() const { return voteTimesL_; }
    const std::shared_ptr<platform::Button>& btnComment() const { return btnComment_; }
    const std::shared_ptr<platform::Label>& commentTimesL() const { return commentTimesL_; }
    const std::shared_ptr<platform::Button>& btnShare() const { return btnShare_; }
    const std::shared_ptr<platform::View>& bottomView2() const { return bottomView2_; }
    const std::shared_ptr<platform::Button>& btnComment2() const { return btnComment2_; }
    const std::shared_ptr<platform::Label>& commentTimesL2() const { return commentTimesL2_; }
    const std::shared_ptr<platform::Button>& btnShare2() const { return btnShare2_; }

    bool setOutlet(const std::string& name, const std::shared_ptr<platform::View>& view) override {
        return outlets_.set(name, view);
    }
    platform::InterfaceAction actionNamed(std::string_view name) override { return outlets_.action(name); }

    // Every part of the interface file is connected.
    bool isWhole() const;

private:
    // The video a button's tag points at, or null.
    std::shared_ptr<Video> videoForSender(const platform::View* sender) const;
    // A row that now shows another video drops what belonged to the one before: an error
    // overlay and an inline player still hosted here.
    void forgetPreviousVideo(const std::shared_ptr<Video>& video);
    void setPosterWithURL(const std::string& address);

    std::shared_ptr<VQTopicItem> topicItem_;
    std::weak_ptr<TopicCellDelegate> topicDelegate_;
    std::vector<std::shared_ptr<Video>> videolist_;
    std::shared_ptr<Video> shownVideo_;  // the video the row shows now

    std::shared_ptr<platform::View> rowView_;  // parts from the interface file
    std::shared_ptr<platform::ImageView> playerView_;
    std::shared_ptr<platform::Button> playBtn_;
    std::shared_ptr<VQTopicLoadingView> loadingV_;  // made by the code, once
    std::shared_ptr<platform::View> playErrorV_;
    std::shared_ptr<platform::Label> playErrorL_;
    std::shared_ptr<platform::Button> playErrorBtn_;
    std::shared_ptr<platform::ImageView> userIconIV_;
    std::shared_ptr<platform::Label> nicknameL_;
    std::shared_ptr<platform::Label> uploadTimeL_;
    std::shared_ptr<platform::Label> videoTitleLabel_;
    std::shared_ptr<platform::Label> playTimesL_;
    std::shared_ptr<platform::View> bottomView_;
    std::shared_ptr<platform::Button> btnVote_;
    std::shared_ptr<platform::ImageView> ivVote_;
    std::shared_ptr<platform::Label> voteTimesL_;
    std::shared_ptr<platform::Button> btnComment_;
    std::shared_ptr<platform::Label> commentTimesL_;
    std::shared_ptr<platform::Button> btnShare_;
    std::shared_ptr<platform::View> bottomView2_;
    std::shared_ptr<platform::Button> btnComment2_;
    std::shared_ptr<platform::Label> commentTimesL2_;
    std::shared_ptr<platform::Button> btnShare2_;
    platform::OutletTable outlets_;
};

}  // namespace tavo
