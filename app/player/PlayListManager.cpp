/*
 * Holds what is playing and the list around it, and loads that list page by page with the call
 * that fits its kind. doRequestData labels a page request as first or later;
 * protocolFinishWithResult reads that label to replace or extend the list, then tells the
 * delegate. The kind picks the call and the page size, so it has to be set before a page is asked
 * for. At index -1 playback hangs on the start video alone, so the list can be replaced without
 * disturbing it.
 */
#include "app/player/PlayListManager.h"

#include "app/kit/ShellKeys.h"
#include "app/player/PlaybackKeys.h"
#include "app/services/ProtocolTools.h"
#include "app/services/ServiceKeys.h"
#include "app/services/Tools.h"
#include "app/services/Video.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Singleton.h"

namespace tavo {

using platform::Dictionary;
using platform::Value;

namespace {

// A video without an id is no episode of anything: two absent ids match nothing.
bool sameVideoId(const Video& a, const Video& b) { return a.flvid() && a.flvid() == b.flvid(); }

}  // namespace

std::shared_ptr<PlayListManager> PlayListManager::sharedInstance() {
    return platform::sharedInstance<PlayListManager>();
}

PlayListManager::PlayListManager() {
    // The API client keeps its no-network toast to itself while downloads play.
    ProtocolTools::setOfflinePlayingCheck([] { return sharedInstance()->isOffline(); });
}

// Made on first use rather than in the constructor, because the delegate is a shared pointer to
// this object, which exists only once construction is over.
ProtocolTools& PlayListManager::protocolUtils() {
    if (!protocolUtils_) {
        protocolUtils_ = ProtocolTools::sharedProtocolTools();
        protocolUtils_->setDelegate(std::static_pointer_cast<ProtocolToolsDelegate>(sharedFromThis<PlayListManager>()));
    }
    return *protocolUtils_;
}

// page_ stays as it was until refresh sets it to 0, so a newly set up list is refreshed before
// requestMore is called.
void PlayListManager::initPlayListManagerWithStartVideo(std::shared_ptr<Video> start, int index,
                                                        const std::optional<Videos>& list, int total, int videoType) {
    // An answer for the old list would otherwise be added to the new one, since the answers carry
    // no mark of the list they were asked for.
    cancelAllRequest();
    videoType_ = videoType;
    if (list) playList_ = *list;
    playingItemIndex_ = index;
    totalcount_ = total;
    startVideo_ = std::move(start);
    // A series ignores the caller's index: given an empty list, the start video becomes item 0 and
    // plays until a page arrives and checkCurrentPlayIndex looks for it there.
    if (isSeries()) {
        playingItemIndex_ = 0;
        playList_.push_back(startVideo_);
    } else if (isSingle()) {
        playingItemIndex_ = -1;
    }
    // Only a TV play whose start video says "n" counts as still being updated; a missing value
    // counts as finished.
    isUpdateFinished_ = !(isTVPLAY() && startVideo_ && startVideo_->finished() == "n");
}

std::shared_ptr<Video> PlayListManager::playingVideo() const {
    if (playingItemIndex_ == -1) return startVideo_;
    if (playingItemIndex_ < 0 || static_cast<std::size_t>(playingItemIndex_) >= playList_.size()) return nullptr;
    return playList_[static_cast<std::size_t>(playingItemIndex_)];
}

void PlayListManager::setPlayingItemIndex(int index) {
    playingItemIndex_ = index;
    // Only a real item can become the start video; anything else would leave the player
    // without a video and ask for the related list of nothing.
    if (isSingle() && index >= 0 && static_cast<std::size_t>(index) < playList_.size()) {
        // Comes before the index turns to -1: doRequestData asks for the related videos of
        // playingVideo, which at this point is the chosen list item, while startVideo_ is still
        // the previous one.
        refresh();  // the related list of the chosen item, which plays now
        startVideo_ = playList_[static_cast<std::size_t>(index)];
        // The item now plays as the start video, so clearing the list when the new page arrives
        // does not take it away.
        playingItemIndex_ = -1;
    }
    if (auto listener = delegate()) listener->onPlayingVideoChanged();
}

// Example: at index 3 the candidate is 4, or 2 in a TV play still being updated; at index 0 of the
// latter it is -1, so there is no next item.
std::optional<int> PlayListManager::nextIndex() const {
    if (playList_.empty()) return std::nullopt;
    // A TV play still being updated lists its newest episode first.
    int candidate = (!isUpdateFinished_ && isTVPLAY()) ? playingItemIndex_ - 1 : playingItemIndex_ + 1;
    if (candidate < 0 || static_cast<std::size_t>(candidate) >= playList_.size()) return std::nullopt;
    return candidate;
}

std::shared_ptr<Video> PlayListManager::nextPlayItem() const {
    auto index = nextIndex();
    return index ? playList_[static_cast<std::size_t>(*index)] : nullptr;
}

std::shared_ptr<Video> PlayListManager::next() {
    auto index = nextIndex();
    if (!index) return nullptr;
    // In a single list this turns the index back to -1, so playingVideo then answers the new start
    // video rather than a list item.
    setPlayingItemIndex(*index);
    return playingVideo();
}

void PlayListManager::refresh() {
    if (isOffline()) {
        if (auto listener = delegate()) listener->onPlayListRequestSuccess();
        return;
    }
    // The first page starts the list over: a page still on its way belongs to the old one
    // (the related list of the video that played before, in a single list).
    cancelAllRequest();
    // The old items stay in the list until the answer comes, so a failed refresh leaves them in
    // place.
    page_ = 0;
    doRequestData(0, pageSize());
}

void PlayListManager::requestMore() {
    if (isOffline()) {
        if (auto listener = delegate()) listener->onPlayListAllDataFetched();
        return;
    }
    // After two pages of 30 the start is 60; with page_ at 0 it is 0, which doRequestData labels
    // as a refresh.
    doRequestData(pageSize() * page_, pageSize());
}

void PlayListManager::cancelAllRequest() {
    if (protocolUtils_) protocolUtils_->cancelAllProtocolRequest();
}

void PlayListManager::clear() {
    cancelAllRequest();
    playingItemIndex_ = -1;
    startVideo_.reset();
    playList_.clear();
}

void PlayListManager::setStartVideo(std::shared_ptr<Video> video) {
    // Setting the same object again must not add it to a series a second time.
    if (video == startVideo_) return;
    startVideo_ = std::move(video);
    if (isSeries()) {
        playingItemIndex_ = 0;
        playList_.push_back(startVideo_);
    } else if (!isOffline()) {
        playingItemIndex_ = -1;
    }
}

void PlayListManager::setStartVideo(std::shared_ptr<Video> video, int videoType) {
    videoType_ = videoType;
    setStartVideo(std::move(video));
}

void PlayListManager::doRequestData(int start, int number) {
    const Value type(start == 0 ? playback::kRefreshRequest : playback::kMoreRequest);
    const Value startText(std::to_string(start));
    const Value numberText(std::to_string(number));
    if (isSingle()) {
        auto playing = playingVideo();
        protocolUtils().getRelatedVideosWithFlvid(valueOfText(playing ? playing->flvid() : std::nullopt), startText,
                                                  numberText,
                                                  {{"protocol", playback::kRelatedVideosProtocol}, {"type", type}}, 0);
    } else if (isAlbum()) {
        protocolUtils().getVideoListWithAID(Value(startVideo_ ? Video::getAlbumID(*startVideo_) : std::string()),
                                            startText, numberText,
                                            {{"protocol", playback::kVideoListProtocol}, {"type", type}}, 0);
    } else if (isTVPLAY() || isVarietyShow()) {
        protocolUtils().getVideoListWithMID(valueOfText(startVideo_ ? startVideo_->opera_id() : std::nullopt),
                                            startText, numberText,
                                            {{"protocol", playback::kVideoListProtocol}, {"type", type}}, 0);
    } else if (isFav()) {
        protocolUtils().getCollectVideosWithStart(startText, numberText,
                                                  {{"protocol", playback::kCollectVideosProtocol}, {"type", type}}, 1);
    } else if (isTopic()) {
        protocolUtils().getTopicVideolistWithStart(
            startText, numberText, valueOfText(topicID_),
            {{"protocol", playback::kTopicVideoListProtocol}, {"start", "0"}, {"type", type}}, 1);
    } else if (isCloud()) {
        protocolUtils().getPlayListWithStart(
            start, number, {{"protocol", playback::kPlayListProtocol}, {"start", "0"}, {"type", type}});
    }
}

void PlayListManager::protocolFinishWithResult(const Dictionary& result, const Dictionary& userInfo) {
    auto listener = delegate();
    const Value& data = result.get("data");
    if (!data.isArray() && !data.isDictionary()) {
        if (listener) listener->onPlayListRequestFailedForNoContent();
        return;
    }
    totalcount_ = static_cast<std::int32_t>(result.get("num").integerValue());
    Videos videos = Video::videosWithDictionary(data).value_or(Videos{});
    // With a total of 0 the old items are kept even on a refresh.
    if (userInfo.get("type").text() == playback::kRefreshRequest && totalcount_ != 0) playList_.clear();
    const Value& finished = result.get("config")["finished"];
    // An answer without this entry leaves the flag alone; with it, anything but "n" means
    // finished.
    if (!finished.isNil()) isUpdateFinished_ = finished.stringValue() != "n";
    playList_.insert(playList_.end(), videos.begin(), videos.end());
    // A total of 0 does not count as a page, yet the delegate then hears no content, success and
    // all data fetched in turn, as the list size is never below 0.
    if (totalcount_ != 0) {
        ++page_;
    } else if (listener) {
        listener->onPlayListRequestFailedForNoContent();
    }
    if (isSeries()) checkCurrentPlayIndex();
    if (listener) listener->onPlayListRequestSuccess();
    if (totalcount_ != 0 && videos.empty() && listener) listener->onPlayListPageFinal();
    if (static_cast<std::int64_t>(playList_.size()) >= totalcount_ && listener) listener->onPlayListAllDataFetched();
}

void PlayListManager::protocolErrorWithResult(const Value& result, const Dictionary&) {
    if (result[keys::kNetworkResultType].integerValue() == NetworkTools::kTimedOut) {
        Tools::showToastInWindow(shell::kLoadFailedRetry);
    } else {
        Tools::showToastInWindow(platform::Bundle::main()->localizedString(playback::kNoNetworkTextKey));
    }
    if (auto listener = delegate()) listener->onPlayListRequestFailed();
}

// Finds the start video in the loaded list of a series. The search runs only while the index is 0,
// which is what the setup gives; a choice made elsewhere in the list stays. A start video at
// position 2 makes the delegate hear three changes, for -1, -1 and 2; with no match the index
// remains -1 and the start video plays from outside the list.
void PlayListManager::checkCurrentPlayIndex() {
    if (playingItemIndex_ != 0 || playList_.empty() || !startVideo_) return;
    for (std::size_t position = 0; position < playList_.size(); ++position) {
        Video& item = *playList_[position];
        if (!sameVideoId(item, *startVideo_)) {
            setPlayingItemIndex(-1);
            continue;
        }
        setPlayingItemIndex(static_cast<int>(position));
        // playingVideo answers the list's item from now on, so it takes over what only the start
        // video knew.
        if (!item.textid()) item.setTextid(startVideo_->textid());
        if (!item.cid()) item.setCid(startVideo_->cid());
        if (!item.m_download()) item.setM_download(startVideo_->m_download());
        return;
    }
}

}  // namespace tavo
