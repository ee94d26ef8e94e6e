#include "app/services/ActiveClientTool.h"

#include "app/services/ServiceKeys.h"
#include "app/services/StorageTools.h"

namespace tavo {
using platform::Value;

void ActiveClientTool::activeClient() {
    if (StorageTools::valueForKey(keys::kHasActive) == Value(keys::kHasActiveYes)) return;
    protocolTools()->activeClientWithUserInfo(userInfoNamed(keys::kActiveClient));
}

// An answer that refuses the request (a non-zero "error"."code") is no activation: it is
// tried again at the next activation, as a failure would be.
void ActiveClientTool::protocolFinishWithResult(const platform::Dictionary& result, const platform::Dictionary&) {
    if (result.get(keys::kError).dictionary().get(keys::kCode).integerValue() != 0) return;
    StorageTools::saveValueWithKey(keys::kHasActive, Value(keys::kHasActiveYes));
}

}  // namespace tavo
