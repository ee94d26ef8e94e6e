// The embedded player's download of the playing video, with the cellular-data question.
#include "app/playback/PlayListManager.h"
#include "app/playback/PlayerContainer.h"
#include "app/playback/VideoPlayer.h"
#include "app/services/AlertPresenter.h"
#include "app/services/Tools.h"
#include "app/services/Video.h"
#include "app/services/WWANManager.h"
#include "app/transfer/DataManager.h"
#include "app/transfer/DownloadItem.h"
#include "platform/services/Analytics.h"

namespace tavo {

namespace {
constexpr const char* kDownloadEvent = "downloadButtonPressed";
constexpr const char* kAlreadyDownloaded = "该视频已下载完成";
constexpr const char* kNoDownload = "此视频暂不提供缓存";
constexpr const char* kQuestionTitle = "温馨提示";
constexpr const char* kQuestionMessage = "您确定要在2G/3G网络下缓存吗？";
constexpr const char* kDownloadNow = "继续缓存";
constexpr const char* kDownloadLater = "稍后再说";
}  // namespace

// Builds the item from whatever video plays at the moment of the call. The dialog's answers come
// later, so they queue the video playing then; with none playing, nothing is queued.
void PlayerContainer::insertDownloadItem(bool wwan) {
    auto video = playingVideo();
    if (!video) return;
    auto item = DownloadItem::initWithVideo(*video, PlayListManager::sharedInstance()->videoType());
    DataManager::sharedInstance()->insertDownloadItem(item, wwan);
}

void PlayerContainer::downLoadButtonClicked() {
    platform::Analytics::sharedInstance()->event(kDownloadEvent);
    auto video = playingVideo();
    if (!video) return;
    auto queue = DataManager::sharedInstance();
    if (queue->isVideoAlreadyDownload(video->flvid().value_or(""))) {
        Tools::showToastInWindow(kAlreadyDownloaded);
        return;
    }
    // A video with no download mark ends here without a word; one whose mark is anything but "y"
    // gets the toast.
    if (!video->m_download()) return;
    if (*video->m_download() != "y") {
        Tools::showToastInWindow(kNoDownload);
        return;
    }
    if (!WWANManager::sharedInstance()->isPlayerDownloadShouldShowDialog()) {
        insertDownloadItem(false);
        return;
    }
    // This item serves only the queue's check and is dropped; insertDownloadItem builds its own.
    if (!queue->checkItem(*DownloadItem::initWithVideo(*video, PlayListManager::sharedInstance()->videoType()))) return;
    // Only a playing engine is paused, and kPlaying is noted so that resume knows to start it
    // again.
    if (engine_->state() == VideoPlayer::kPlaying) {
        engine_->pause();
        oldState_ = VideoPlayer::kPlaying;
    }
    // The dialog's answers hold the player until the dialog is gone.
    auto self = sharedFromThis<PlayerContainer>();
    auto resume = [self] {
        if (self->oldState_ == VideoPlayer::kPlaying) self->engine_->play();
    };
    AlertPresenter::present(AlertPrompt{
        kQuestionTitle,
        kQuestionMessage,
        kDownloadNow,
        kDownloadLater,
        [self, resume] {
            // Both answers resume playback and queue the video. They differ in the flag, false
            // here and true for the later answer, and only this one stores the dialog state,
            // before the item goes in.
            WWANManager::sharedInstance()->savePlayerDownloadState(false);
            resume();
            self->insertDownloadItem(false);
        },
        [self, resume] {
            resume();
            self->insertDownloadItem(true);
        },
    });
}

}  // namespace tavo
