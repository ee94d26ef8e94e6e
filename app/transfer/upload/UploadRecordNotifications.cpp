/*
 * Broadcasts one record's event through the default notification center; a missing vmd5 goes out
 * as an empty string, while a missing topic is left out.
 */
#include "app/transfer/upload/UploadRecordNotifications.h"

#include "app/transfer/upload/UploadManager.h"
#include "platform/foundation/NotificationCenter.h"

namespace tavo {

void UploadRecordNotifications::post(const char* name, const MaybeText& vmd5, const MaybeText& topic) {
    platform::Dictionary info{{UploadManager::kVmd5Key, vmd5.value_or(std::string())}};
    if (topic) info.set(UploadManager::kTopicIdKey, *topic);
    platform::NotificationCenter::defaultCenter().post(name, nullptr, std::move(info));
}

}  // namespace tavo
