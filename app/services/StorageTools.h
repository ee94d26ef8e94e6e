#pragma once
// The process-wide store of settings and sign-in state, over the platform's user defaults.
// Every save and removal is on disk before the call returns; saving no value (nil or null)
// removes the key, so a later read finds nothing rather than a marker.

#include <span>
#include <string_view>

#include "platform/foundation/Value.h"

namespace tavo {

class StorageTools {
public:
    static void saveValueWithKey(std::string_view key, platform::Value value);
    static platform::Value valueForKey(std::string_view key);  // nil when absent
    static void removeValueForKey(std::string_view key);
    // Removes the keys in one write: on disk they go all at once or not at all.
    static void removeValuesForKeys(std::span<const std::string_view> keys);
    // Forgets the signed-in user, the keys of earlier versions and the fetched pictures
    // (the disk clears on its own queue).
    // Kept for callers to come; nothing in the app calls it yet.
    static void cleanCurrentUserInfo();
};

}  // namespace tavo
