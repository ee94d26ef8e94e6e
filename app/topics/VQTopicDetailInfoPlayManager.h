#pragma once
// Plays a topic's videos inside its list, one at a time: after every scroll the row
// nearest the top of the screen gets the one inline player, a row that leaves the upper
// band stops, and the shared play list follows the shown tab's videos so that the engine
// plays the chosen one. Whether a chosen video starts by itself follows the cellular
// reminder: with the reminder on, only on Wi-Fi at opening and after the user started a
// video by hand; with it off, always. The choice after a scroll runs once on a later turn
// of the main run loop, however many scroll ends asked for it. Main thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "app/topics/VQTopicDetailInfoPlayManagerDelegate.h"
#include "app/topics/VQTopicPlayer.h"
#include "platform/foundation/Object.h"
#include "platform/ui/ScrollView.h"

namespace tavo {

class Video;
class VQTopicDetailInfoTableView;

class VQTopicDetailInfoPlayManager : public platform::Object, public TopicPlayerDelegate {
    TAVO_OBJECT(VQTopicDetailInfoPlayManager, platform::Object)
public:
    static constexpr int kTopicPlayList = 7;
    // The playing index of a list that holds no attached video.
    static constexpr int kIndexNotFound = 0x7fffffff;

    VQTopicDetailInfoPlayManager() = default;
    ~VQTopicDetailInfoPlayManager() override;

    void clearDelegates();
    void bindTopicDetailInfoTableView(std::weak_ptr<VQTopicDetailInfoTableView> table) {
        detailInfoTableView_ = std::move(table);
    }

    void scrollViewDidScroll(platform::ScrollView& scrollView);
    void scrollViewDidEndDragging(platform::ScrollView& scrollView, bool willDecelerate);
    void scrollViewDidEndDecelerating(platform::ScrollView& scrollView);

    void autoPlaySettingChangeWhenGotoTopicDetail();
    void autoPlaySettingChangeWithPlaying(bool playing);

    // Detaches the player from its row and stops the engine; nothing when no video is attached.
    void stopPlayer();
    // Attaches the player to the list of the shown tab and starts the attached video.
    void reloadPlayer();
    // Chooses the row to play.
    void refreshPlayer();

    // TopicPlayerDelegate.
    void isVideoSliderMoving(bool moving) override;
    void topicPlayerState(std::int32_t state) override;

    std::shared_ptr<VQTopicDetailInfoPlayManagerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<VQTopicDetailInfoPlayManagerDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<VQTopicPlayer>& topicPlayer() const { return topicPlayer_; }
    const std::shared_ptr<Video>& playingVideo() const { return playingVideo_; }
    bool isAutoPlay() const { return isAutoPlay_; }
    void setIsAutoPlay(bool autoPlay) { isAutoPlay_ = autoPlay; }

private:
    void scheduleRefreshPlayer();
    std::vector<std::shared_ptr<Video>> sectionVideos() const;
    bool startsByItself() const;

    std::weak_ptr<VQTopicDetailInfoPlayManagerDelegate> delegate_;   // not owned: the table
    std::weak_ptr<VQTopicDetailInfoTableView> detailInfoTableView_;  // not owned: the same table
    std::shared_ptr<VQTopicPlayer> topicPlayer_;                     // made on first need, kept
    std::shared_ptr<Video> playingVideo_;                            // attached video, or null
    bool isAutoPlay_ = false;
};

}  // namespace tavo
