#include "app/services/StorageTools.h"

#include "app/services/ServiceKeys.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/RemoteImageLoader.h"

namespace tavo {

// The defaults log a write that fails and keep the value for this run: a setting has no
// better place to report to than that.
void StorageTools::saveValueWithKey(std::string_view key, platform::Value value) {
    (void)platform::UserDefaults::standard()->set(key, std::move(value));
}

platform::Value StorageTools::valueForKey(std::string_view key) {
    return platform::UserDefaults::standard()->object(key);
}

void StorageTools::removeValueForKey(std::string_view key) { (void)platform::UserDefaults::standard()->remove(key); }

void StorageTools::cleanCurrentUserInfo() {
    for (std::string_view key : {keys::kUserId, keys::kNickname, keys::kFaceUrl, keys::kUserHex})
        removeValueForKey(key);
    for (std::string_view key : keys::kEarlierUserKeys) removeValueForKey(key);
    // Pictures fetched for this user (their face, their lists) go with them.
    auto images = platform::RemoteImageLoader::sharedInstance();
    images->clearDisk();
    images->clearMemory();
}

}  // namespace tavo
