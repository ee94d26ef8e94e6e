#pragma once
// The one play list of the process: the video a player was opened with (the start video),
// the list it belongs to, the index of the item that plays (-1: the start video, outside
// the list), the list's total on the server and its kind, which says where the list comes
// from and how it pages. Every entry that opens a player sets it up first; the engine plays
// `playingVideo`; the page under the player pages it and moves through it. It loads pages
// with its own API client and tells one delegate what happened. Main thread only.
//
// Kinds: -1 offline downloads, 0 and 1 a single video with its related videos, 2 a TV
// play, 3 a variety show, 5 a local recording or unpublished upload, 6 favourites, 7 a
// topic's videos, 9 the cloud list, 10 an album. 2, 3 and 10 are series; a TV play pages
// by 108 items, every other kind by 30.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/player/PlayListManagerDelegate.h"
#include "app/services/ProtocolToolsDelegate.h"
#include "app/services/RecordValue.h"
#include "platform/foundation/Object.h"

namespace tavo {

class ProtocolTools;
class Video;

class PlayListManager : public platform::Object, public ProtocolToolsDelegate {
    TAVO_OBJECT(PlayListManager, platform::Object)
public:
    using Videos = std::vector<std::shared_ptr<Video>>;

    static constexpr int kTVPlayPageSize = 108;
    static constexpr int kPageSize = 30;

    static std::shared_ptr<PlayListManager> sharedInstance();
    PlayListManager();

    // Sets up what is played; a missing `list` keeps the list as it was. Pages still on
    // their way for the list set up before are dropped. The delegate is not told.
    void initPlayListManagerWithStartVideo(std::shared_ptr<Video> start, int index, const std::optional<Videos>& list,
                                           int total, int videoType);

    // The start video at index -1, else the list item at the index; null outside the list.
    std::shared_ptr<Video> playingVideo() const;
    // Plays item `index`. In a single list the item becomes the start video and its related
    // list is loaded.
    void setPlayingItemIndex(int index);
    // The item after the playing one (before it, for a TV play still being updated), or null.
    std::shared_ptr<Video> nextPlayItem() const;
    // Moves to that item and answers the new playing video; null without moving.
    std::shared_ptr<Video> next();

    void refresh();           // the first page again
    void requestMore();       // the next page
    void clear();             // index -1, no start video, empty list, no page on its way
    void cancelAllRequest();  // drops the pages on their way
    // A new start video: a series plays it from the list's end, anything else (but an
    // offline list) plays it outside the list.
    void setStartVideo(std::shared_ptr<Video> video);
    // The same, for a list of kind `videoType`.
    // Kept for callers to come; nothing in the app calls it yet.
    void setStartVideo(std::shared_ptr<Video> video, int videoType);

    bool isSingle() const { return videoType_ == 0 || videoType_ == 1; }
    bool isSeries() const { return videoType_ == 2 || videoType_ == 3 || videoType_ == 10; }
    bool isTVPLAY() const { return videoType_ == 2; }
    bool isVarietyShow() const { return videoType_ == 3; }
    bool isOffline() const { return videoType_ == -1; }
    bool isUnUpload() const { return videoType_ == 5; }
    bool isFav() const { return videoType_ == 6; }
    bool isTopic() const { return videoType_ == 7; }
    bool isCloud() const { return videoType_ == 9; }
    bool isAlbum() const { return videoType_ == 10; }

    const MaybeText& topicID() const { return topicID_; }
    void setTopicID(MaybeText topicId) { topicID_ = std::move(topicId); }
    std::shared_ptr<PlayListManagerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<PlayListManagerDelegate> delegate) { delegate_ = std::move(delegate); }
    const Videos& playList() const { return playList_; }
    void setPlayList(Videos list) { playList_ = std::move(list); }
    const std::shared_ptr<Video>& startVideo() const { return startVideo_; }
    std::int32_t videoType() const { return videoType_; }
    void setVideoType(std::int32_t type) { videoType_ = type; }
    std::int32_t playingItemIndex() const { return playingItemIndex_; }
    std::int32_t totalcount() const { return totalcount_; }
    void setTotalcount(std::int32_t total) { totalcount_ = total; }
    bool isUpdateFinished() const { return isUpdateFinished_; }
    void setIsUpdateFinished(bool finished) { isUpdateFinished_ = finished; }
    std::int32_t page() const { return page_; }

    void protocolFinishWithResult(const platform::Dictionary& result, const platform::Dictionary& userInfo) override;
    void protocolErrorWithResult(const platform::Value& result, const platform::Dictionary& userInfo) override;

private:
    int pageSize() const { return isTVPLAY() ? kTVPlayPageSize : kPageSize; }
    void doRequestData(int start, int number);
    void checkCurrentPlayIndex();
    std::optional<int> nextIndex() const;
    ProtocolTools& protocolUtils();

    MaybeText topicID_;                                // the topic of a topic list; main thread
    std::weak_ptr<PlayListManagerDelegate> delegate_;  // not owned: the page showing the list
    Videos playList_;                                  // owned; the list as loaded so far
    std::shared_ptr<Video> startVideo_;                // the video the player was opened with
    std::int32_t videoType_ = 0;
    std::int32_t playingItemIndex_ = -1;
    std::int32_t totalcount_ = 0;                   // "num" of the last answer, or the caller's total
    bool isUpdateFinished_ = true;                  // false while a TV play is still being updated
    std::shared_ptr<ProtocolTools> protocolUtils_;  // owned, made on first request; delegate = this
    std::int32_t page_ = 0;                         // pages loaded since the last refresh
};

}  // namespace tavo
