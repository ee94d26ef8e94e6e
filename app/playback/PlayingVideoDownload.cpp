// The download of the playing video, shared by the embedded and the full-screen player.
#include "app/playback/PlayingVideoDownload.h"

#include "app/kit/ShellKeys.h"
#include "app/playback/PlaybackTexts.h"
#include "app/player/PlayListManager.h"
#include "app/records/DownloadItem.h"
#include "app/services/AlertPresenter.h"
#include "app/services/Tools.h"
#include "app/services/Video.h"
#include "app/services/WWANManager.h"
#include "app/transfer/DataManager.h"
#include "app/transfer/TransferTexts.h"

namespace tavo {

void PlayingVideoDownload::queue(bool wwan) {
    // Read afresh on each call, so after the cellular question it is the video the list plays when
    // the user answers.
    auto video = PlayListManager::sharedInstance()->playingVideo();
    if (!video) return;
    auto item = DownloadItem::initWithVideo(*video, PlayListManager::sharedInstance()->videoType());
    DataManager::sharedInstance()->insertDownloadItem(item, wwan);
}

void PlayingVideoDownload::start(std::function<void()> holdPlayback, std::function<void()> releasePlayback) {
    auto video = PlayListManager::sharedInstance()->playingVideo();
    if (!video) return;
    auto offline = DataManager::sharedInstance();
    if (offline->isVideoAlreadyDownload(video->flvid().value_or(""))) {
        Tools::showToastInWindow(transfer::kAlreadyDownloadedToast);
        return;
    }
    // A video without this value ends the call silently; a value other than "y" brings the toast.
    if (!video->m_download()) return;
    if (*video->m_download() != "y") {
        Tools::showToastInWindow(playback::kNoDownloadToast);
        return;
    }
    // No question is due, so the item is queued at once, not marked as waiting.
    if (!WWANManager::sharedInstance()->isPlayerDownloadShouldShowDialog()) {
        queue(false);
        return;
    }
    // Checked before playback is held: a refused item returns here and leaves nothing to release.
    if (!offline->checkItem(*DownloadItem::initWithVideo(*video, PlayListManager::sharedInstance()->videoType())))
        return;
    // From here on playback is held, and each of the two answers below must release it.
    holdPlayback();
    AlertPresenter::present(AlertPrompt{
        shell::kNoticeTitle,
        playback::kDownloadCellularQuestion,
        playback::kDownloadCellularContinue,
        playback::kDownloadCellularLater,
        [releasePlayback] {
            // The first answer stores the choice before it queues the item.
            WWANManager::sharedInstance()->savePlayerDownloadState(false);
            releasePlayback();
            queue(false);
        },
        [releasePlayback] {
            // The second answer leaves the stored choice alone and still queues the item, marked
            // as waiting.
            releasePlayback();
            queue(true);
        },
    });
}

}  // namespace tavo
