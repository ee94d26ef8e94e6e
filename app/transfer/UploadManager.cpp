/*
 * Both ways in end in the same UploadCoreDataStorage save, and a null video returns before the
 * store is touched.
 */
#include "app/transfer/UploadManager.h"

#include "app/transfer/UploadCoreDataStorage.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Singleton.h"

namespace tavo {

std::shared_ptr<UploadManager> UploadManager::sharedUploadManager() {
    return platform::sharedInstance<UploadManager>();
}

void UploadManager::addToUploadQueueWithVideo(const std::shared_ptr<VQUploadVideo>& video) {
    if (!video) return;
    // Set before the save, so the row is written already waiting and with its time; queueing the
    // record again restarts that time.
    video->setStatus(VQUploadVideo::kWaiting);
    video->setSaved(true);
    video->setWaitingCreateDate(platform::Date::now());
    UploadCoreDataStorage::sharedUploadStorage()->saveOrInsertVideo(video);
}

void UploadManager::saveOrInsertVideo(const std::shared_ptr<VQUploadVideo>& video) {
    if (!video) return;
    UploadCoreDataStorage::sharedUploadStorage()->saveOrInsertVideo(video);
}

}  // namespace tavo
