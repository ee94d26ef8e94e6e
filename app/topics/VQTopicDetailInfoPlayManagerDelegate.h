#pragma once
// What the auto-play manager asks of the topic detail table about its rows: which video
// may play now, stopping the player when its row left the upper band, hosting the player
// in the chosen row, and holding the list still while the player's seek drag runs.

#include <memory>

namespace tavo {

class Video;
class VQTopicPlayer;

class VQTopicDetailInfoPlayManagerDelegate {
public:
    virtual ~VQTopicDetailInfoPlayManagerDelegate() = default;
    // The video of the first playable row, or null.
    virtual std::shared_ptr<Video> existPlayableVideo() = 0;
    virtual void playingChangeWhenScrolling() = 0;
    virtual void layoutVisibleCellWithPlayerView(const std::shared_ptr<VQTopicPlayer>& player) = 0;
    virtual void isPlayerSliderMoving(bool moving) = 0;
};

}  // namespace tavo
