/*
 * Carries an outside profile across an account binding and writes the sign-in to storage once the
 * answer confirms it. hold() fills the two values, storeIfBound() uses them up together with the
 * answer, and forget() clears them. A later hold() replaces the earlier pair, so one binding is
 * tracked at a time.
 */
#include "app/accounts/PendingProfile.h"

#include <cstdint>

#include "app/accounts/AccountKeys.h"
#include "app/services/ServiceKeys.h"
#include "app/services/StorageTools.h"
#include "platform/foundation/Date.h"
#include "platform/services/OutsideServiceStandIn.h"

namespace tavo {

using platform::Dictionary;
using platform::Value;

namespace {

// The binding answer's "code": a number, or a text that is a whole number; -1 otherwise.
int bindingCodeOf(const Value& answer) {
    const Value& code = answer["code"];
    if (code.isNumber()) return code.intValue();
    // The text is wrapped in a one-key dictionary because codeOf looks a code up by its key. Text
    // it cannot read gives -1, which stores nothing.
    if (code.isText()) return platform::OutsideServiceStandIn::codeOf(Dictionary{{"code", code}}, "code").value_or(-1);
    return -1;
}

}  // namespace

void PendingProfile::hold(Value nickname, Value faceUrl) {
    nickname_ = std::move(nickname);
    faceUrl_ = std::move(faceUrl);
}

void PendingProfile::storeIfBound(const Value& answer) {
    if (bindingCodeOf(answer) == 1) {
        StorageTools::saveValueWithKey(keys::kOuterLogin, Value(accounts::kOuterLoginYes));
        // The outside profile first; the site's account wins where the answer names its own.
        if (!nickname_.isNilOrNull()) StorageTools::saveValueWithKey(keys::kNickname, nickname_);
        if (!faceUrl_.isNilOrNull()) StorageTools::saveValueWithKey(keys::kFaceUrl, faceUrl_);
        // Presence alone decides here: a key the answer lacks leaves storage as it is at this
        // point.
        for (std::string_view key : {keys::kUserId, keys::kUserHex, keys::kNickname, keys::kFaceUrl})
            if (answer.dictionary().contains(key)) StorageTools::saveValueWithKey(key, answer[key]);
        StorageTools::saveValueWithKey(keys::kLoginTime,
                                       Value(static_cast<std::int64_t>(platform::Date::now().timeIntervalSince1970)));
    }
    forget();
}

void PendingProfile::forget() {
    nickname_ = Value();
    faceUrl_ = Value();
}

}  // namespace tavo
