#include "app/services/StorageTools.h"

#include <vector>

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

void StorageTools::removeValuesForKeys(std::span<const std::string_view> keys) {
    (void)platform::UserDefaults::standard()->remove(keys);
}

void StorageTools::cleanCurrentUserInfo() {
    std::vector<std::string_view> removed{keys::kUserId, keys::kNickname, keys::kFaceUrl, keys::kUserHex};
    removed.insert(removed.end(), keys::kEarlierUserKeys.begin(), keys::kEarlierUserKeys.end());
    removeValuesForKeys(removed);
    // Pictures fetched for this user (their face, their lists) go with them.
    auto images = platform::RemoteImageLoader::sharedInstance();
    images->clearDisk();
    images->clearMemory();
}

}  // namespace tavo
