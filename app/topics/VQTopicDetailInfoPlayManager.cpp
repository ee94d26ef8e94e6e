/*
 * Turns the end of a scroll into a decision about which video owns the inline player.
 * refreshPlayer asks the delegate for a candidate and compares it with the attached video; it then
 * either lets that one go on or runs stopPlayer and reloadPlayer to move over. reloadPlayer fills
 * the shared play list from the bound table's current section before starting anything. States
 * reported by the player flow back into isAutoPlay_ and so shape the next start.
 */
#include "app/topics/VQTopicDetailInfoPlayManager.h"

#include <algorithm>

#include "app/player/VideoPlayer.h"
#include "app/services/Tools.h"
#include "app/services/WWANManager.h"
#include "app/topics/VQTopicDetailInfoTableView.h"
#include "app/topics/VQTopicPlayListManager.h"
#include "platform/foundation/RunLoop.h"

namespace tavo {

using namespace platform;

// A queued closure holds only a weak pointer and would do nothing by now; this removes the entry
// still filed under this object's address.
VQTopicDetailInfoPlayManager::~VQTopicDetailInfoPlayManager() { RunLoop::main().cancelDelayedCalls(this); }

void VQTopicDetailInfoPlayManager::clearDelegates() {
    delegate_.reset();
    detailInfoTableView_.reset();
}

void VQTopicDetailInfoPlayManager::scrollViewDidScroll(ScrollView&) {
    if (auto receiver = delegate()) receiver->playingChangeWhenScrolling();
}

void VQTopicDetailInfoPlayManager::scrollViewDidEndDragging(ScrollView&, bool willDecelerate) {
    if (!willDecelerate) scheduleRefreshPlayer();
}

void VQTopicDetailInfoPlayManager::scrollViewDidEndDecelerating(ScrollView&) { scheduleRefreshPlayer(); }

void VQTopicDetailInfoPlayManager::scheduleRefreshPlayer() {
    RunLoop::main().after(
        0,
        [weak = weakFromThis<VQTopicDetailInfoPlayManager>()] {
            if (auto self = weak.lock()) self->refreshPlayer();
        },
        this);
}

// At opening the network kind decides; from then on topicPlayerState replaces the value with the
// user's last start or pause.
void VQTopicDetailInfoPlayManager::autoPlaySettingChangeWhenGotoTopicDetail() {
    isAutoPlay_ = WWANManager::sharedInstance()->getWWANState() ? Tools::isWifiNetWork() : true;
}

void VQTopicDetailInfoPlayManager::autoPlaySettingChangeWithPlaying(bool playing) {
    isAutoPlay_ = WWANManager::sharedInstance()->getWWANState() ? playing : true;
}

// Returns a copy, which reloadPlayer can move into the play list without emptying the section. A
// missing table, data manager or section gives an empty list.
std::vector<std::shared_ptr<Video>> VQTopicDetailInfoPlayManager::sectionVideos() const {
    auto table = detailInfoTableView_.lock();
    auto section = table && table->dataManager() ? table->dataManager()->currentSectionInfo() : nullptr;
    return section ? section->videos : std::vector<std::shared_ptr<Video>>{};
}

bool VQTopicDetailInfoPlayManager::startsByItself() const { return isAutoPlay_ && Tools::isNetworkAvailable(); }

void VQTopicDetailInfoPlayManager::refreshPlayer() {
    // The first queued call to run removes the others, so two scroll ends before the next turn
    // lead to one choice.
    RunLoop::main().cancelDelayedCalls(this);
    if (sectionVideos().empty()) return;
    auto receiver = delegate();
    auto candidate = receiver ? receiver->existPlayableVideo() : nullptr;
    if (playingVideo_ && candidate && playingVideo_->flvid() == candidate->flvid()) {
        if (VideoPlayer::sharedInstance()->state() != VideoPlayer::kPlaying && startsByItself())
            VideoPlayer::sharedInstance()->play();
        return;
    }
    // Must come before the assignment: stopPlayer returns at once when playingVideo_ is null, and
    // a null candidate would leave the old player running.
    stopPlayer();
    playingVideo_ = candidate;
    if (!receiver || !candidate) return;
    // Creates topicPlayer_ on first use, so it has to precede the layout call that passes it on.
    reloadPlayer();
    receiver->layoutVisibleCellWithPlayerView(topicPlayer_);
}

void VQTopicDetailInfoPlayManager::reloadPlayer() {
    auto playList = VQTopicPlayListManager::sharedInstance();
    if (!topicPlayer_) {
        topicPlayer_ = VQTopicPlayer::topicPlayer();
        // A broken interface file costs the player its overlays, not the video.
        if (!topicPlayer_) topicPlayer_ = make<VQTopicPlayer>();
        playList->setVideoType(kTopicPlayList);
    }
    // The list's next pages are asked for by this topic's id.
    if (auto table = detailInfoTableView_.lock(); table && table->topicItem())
        playList->setTopicID(table->topicItem()->topic_id());
    auto videos = sectionVideos();
    // Matches by pointer. With videos A, B, C and B attached the index is 1; it is worked out
    // before the list is moved away below.
    auto found = playingVideo_ ? std::find(videos.begin(), videos.end(), playingVideo_) : videos.end();
    const int index = found == videos.end() ? kIndexNotFound : static_cast<int>(found - videos.begin());
    playList->setPlayList(std::move(videos));
    playList->setPlayingItemIndex(index);
    topicPlayer_->setTopicPlayerDelegate(weakFromThis<VQTopicDetailInfoPlayManager>());
    topicPlayer_->viewWillAppear();
    // Before any row was chosen there is nothing to play: asking the engine now would
    // start a list without a current video.
    if (!playingVideo_) return;
    if (startsByItself())
        topicPlayer_->play();
    else
        topicPlayer_->playButtonWithPlay();
}

void VQTopicDetailInfoPlayManager::stopPlayer() {
    // The engine is shared, so without an attached video this must not stop what it may be playing
    // for others.
    if (!playingVideo_) return;
    playingVideo_.reset();
    if (topicPlayer_) {
        topicPlayer_->viewWillDisAppear();
        topicPlayer_->setTopicPlayerDelegate({});
        topicPlayer_->removeFromSuperview();
    }
    VideoPlayer::sharedInstance()->stop();
}

void VQTopicDetailInfoPlayManager::isVideoSliderMoving(bool moving) {
    if (auto receiver = delegate()) receiver->isPlayerSliderMoving(moving);
}

// Other states leave the setting alone. With the cellular reminder on, a pause makes the next
// chosen row go through playButtonWithPlay instead of play.
void VQTopicDetailInfoPlayManager::topicPlayerState(std::int32_t state) {
    if (state == VideoPlayer::kPlaying)
        autoPlaySettingChangeWithPlaying(true);
    else if (state == VideoPlayer::kPaused)
        autoPlaySettingChangeWithPlaying(false);
}

}  // namespace tavo
