#include "app/transfer/UpdateManager.h"

#include "app/services/ServiceKeys.h"
#include "app/services/StorageTools.h"
#include "platform/foundation/Singleton.h"

namespace tavo {

namespace {
constexpr const char* kOldTicketKey = "LoginTicket";
constexpr const char* kOldUserIdKey = "LoginUserID";
constexpr const char* kOldDisplayNameKey = "LoginDisplayName";
constexpr const char* kOldWwanKey = "2G_3G_notification";
}  // namespace

std::shared_ptr<UpdateManager> UpdateManager::sharedInstance() { return platform::sharedInstance<UpdateManager>(); }

void UpdateManager::loginMigration() {
    platform::Value ticket = StorageTools::valueForKey(kOldTicketKey);
    platform::Value userId = StorageTools::valueForKey(kOldUserIdKey);
    if (ticket.isNil() || userId.isNil()) return;
    StorageTools::saveValueWithKey(keys::kUserId, userId);
    StorageTools::saveValueWithKey(keys::kUserHex, ticket);
    StorageTools::saveValueWithKey(keys::kNickname, StorageTools::valueForKey(kOldDisplayNameKey));
    for (const char* key : {kOldTicketKey, kOldUserIdKey, kOldDisplayNameKey}) StorageTools::removeValueForKey(key);
}

void UpdateManager::wwanMigration() {
    if (!StorageTools::valueForKey(keys::kWwan).isNil()) return;
    platform::Value old = StorageTools::valueForKey(kOldWwanKey);
    bool off = !old.isNil() && !old.boolValue();
    StorageTools::saveValueWithKey(keys::kWwan, off ? "NO" : "YES");
}

}  // namespace tavo
