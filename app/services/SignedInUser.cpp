/*
 * Reads three settings once per call, so a caller asks again after a sign-in or sign-out.
 */
#include "app/services/SignedInUser.h"

#include "app/services/ServiceKeys.h"
#include "app/services/StorageTools.h"

namespace tavo {

SignedInUser SignedInUser::current() {
    return {StorageTools::valueForKey(keys::kUserHex), StorageTools::valueForKey(keys::kUserId),
            StorageTools::valueForKey(keys::kLoginTime)};
}

}  // namespace tavo
