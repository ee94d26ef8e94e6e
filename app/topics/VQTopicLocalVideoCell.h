#pragma once
// The first row of a collect topic's screen when the signed-in user has videos of their own
// for it in the topic-video store: a paging strip of cards (one per page, each with the
// video's upload or review state), the user's avatar and nickname, and the title of the
// card in view. A tap on a card opens the screen where the user manages that video. The
// row reports the card in view to its delegate, which hands it back on the next reload;
// right after the user queued a new upload it shows the first card instead. Laid out by
// the interface file "VQTopicLocalVideoCell". Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/records/VQTopicItem.h"
#include "app/topics/VQTopicLocalVideoItemView.h"
#include "platform/store/StoreObject.h"
#include "platform/ui/InterfaceOwner.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

namespace tavo {

class TopicLocalVideoCellDelegate {
public:
    virtual ~TopicLocalVideoCellDelegate() = default;
    virtual void locatedInVideoWithVmd5(const std::string& vmd5) = 0;
};

class VQTopicLocalVideoCell : public platform::TableViewCell,
                              public platform::InterfaceOwner,
                              public VQTopicLocalVideoItemViewDelegate,
                              public platform::ScrollViewDelegate {
    TAVO_OBJECT(VQTopicLocalVideoCell, platform::TableViewCell)
public:
    using Videos = std::vector<std::shared_ptr<platform::StoreObject>>;

    static constexpr const char* kReuseIdentifier = "VQTopicLocalVideoCellIdentifier";
    static constexpr const char* kInterfaceName = "VQTopicLocalVideoCell";
    static constexpr double kDefaultHeight = 269;
    static constexpr double kPageWidth = 295;
    static constexpr double kCardGap = 5;
    static constexpr double kFirstCardX = 15;
    static constexpr double kTrailingSpace = 25;
    static constexpr const char* kFromTopicKey = "FromTopicTableView";
    static constexpr const char* kAvatarPlaceholder = "headpic_default.png";

    VQTopicLocalVideoCell();

    static std::shared_ptr<VQTopicLocalVideoCell> topicLocalVideoCellWithTableView(platform::TableView& tableView);
    static double getDefaultHeight() { return kDefaultHeight; }

    void reloadCellWithVideos(const Videos& videos, const platform::IndexPath& indexPath,
                              platform::TableView* tableView, const std::optional<std::string>& vmd5OflocatedVideo);
    void clickWithItemButton(platform::Button& button) override;
    static void didStatusChangeWithVideo(const platform::StoreObject& video, VQTopicLocalVideoItemView& itemView);
    // The state text of a store status; none for a status the row does not know.
    static std::optional<std::string> statusText(std::int64_t status);
    void scrollViewDidScroll(platform::ScrollView& scrollView) override { pageControlChangeWithScrollView(scrollView); }
    void scrollViewDidEndDecelerating(platform::ScrollView& scrollView) override {
        pageControlChangeWithScrollView(scrollView);
    }
    void pageControlChangeWithScrollView(platform::ScrollView& scrollView);
    void userInfoChangeWithIndex(std::size_t index);

    const Videos& localVideos() const { return localVideos_; }
    std::shared_ptr<TopicLocalVideoCellDelegate> topicDelegate() const { return topicDelegate_.lock(); }
    void setTopicDelegate(std::weak_ptr<TopicLocalVideoCellDelegate> delegate) { topicDelegate_ = std::move(delegate); }
    const std::shared_ptr<VQTopicItem>& topicItem() const { return topicItem_; }
    void setTopicItem(std::shared_ptr<VQTopicItem> item) { topicItem_ = std::move(item); }
    const std::shared_ptr<platform::ScrollView>& contentScrollView() const { return contentScrollView_; }
    const std::shared_ptr<platform::ImageView>& userHeaderImageView() const { return userHeaderImageView_; }
    const std::shared_ptr<platform::Label>& userNameLabel() const { return userNameLabel_; }
    const std::shared_ptr<platform::Label>& videoTitleLabel() const { return videoTitleLabel_; }
    // The cards, in the strip's order.
    const std::vector<std::shared_ptr<VQTopicLocalVideoItemView>>& itemViews() const { return itemViews_; }

    bool setOutlet(const std::string& name, const std::shared_ptr<platform::View>& view) override {
        return outlets_.set(name, view);
    }
    platform::InterfaceAction actionNamed(std::string_view) override { return {}; }

    // Every part of the interface file is connected.
    bool isWhole() const;
    const std::shared_ptr<platform::View>& rowView() const { return rowView_; }

private:
    Videos localVideos_;
    std::weak_ptr<TopicLocalVideoCellDelegate> topicDelegate_;  // not owned: the table's data source
    std::shared_ptr<VQTopicItem> topicItem_;
    std::vector<std::shared_ptr<VQTopicLocalVideoItemView>> itemViews_;
    std::shared_ptr<platform::View> rowView_;  // parts from the interface file
    std::shared_ptr<platform::ScrollView> contentScrollView_;
    std::shared_ptr<platform::ImageView> userHeaderImageView_;
    std::shared_ptr<platform::Label> userNameLabel_;
    std::shared_ptr<platform::Label> videoTitleLabel_;
    platform::OutletTable outlets_;
};

}  // namespace tavo
