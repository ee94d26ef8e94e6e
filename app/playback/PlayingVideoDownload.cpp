// The download of the playing video, shared by the embedded and the full-screen player.
#include "app/playback/PlayingVideoDownload.h"

#include "app/player/PlayListManager.h"
#include "app/records/DownloadItem.h"
#include "app/services/AlertPresenter.h"
#include "app/services/Tools.h"
#include "app/services/Video.h"
#include "app/services/WWANManager.h"
#include "app/transfer/DataManager.h"

namespace tavo {

namespace {
constexpr const char* kAlreadyDownloaded = "该视频已下载完成";
constexpr const char* kNoDownload = "此视频暂不提供缓存";
constexpr const char* kQuestionTitle = "温馨提示";
constexpr const char* kQuestionMessage = "您确定要在2G/3G网络下缓存吗？";
constexpr const char* kDownloadNow = "继续缓存";
constexpr const char* kDownloadLater = "稍后再说";
}  // namespace

void PlayingVideoDownload::queue(bool wwan) {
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
        Tools::showToastInWindow(kAlreadyDownloaded);
        return;
    }
    if (!video->m_download()) return;
    if (*video->m_download() != "y") {
        Tools::showToastInWindow(kNoDownload);
        return;
    }
    if (!WWANManager::sharedInstance()->isPlayerDownloadShouldShowDialog()) {
        queue(false);
        return;
    }
    if (!offline->checkItem(*DownloadItem::initWithVideo(*video, PlayListManager::sharedInstance()->videoType())))
        return;
    holdPlayback();
    AlertPresenter::present(AlertPrompt{
        kQuestionTitle,
        kQuestionMessage,
        kDownloadNow,
        kDownloadLater,
        [releasePlayback] {
            WWANManager::sharedInstance()->savePlayerDownloadState(false);
            releasePlayback();
            queue(false);
        },
        [releasePlayback] {
            releasePlayback();
            queue(true);
        },
    });
}

}  // namespace tavo
