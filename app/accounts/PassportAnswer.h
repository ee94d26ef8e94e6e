#pragma once
// The "code" of a passport answer: a number, or a text read as one. Nothing when the
// answer is not a dictionary or its code is absent, null or of another kind.

#include <optional>

#include "platform/foundation/Value.h"

namespace tavo {

inline std::optional<int> passportCode(const platform::Value& answer) {
    if (!answer.isDictionary()) return std::nullopt;
    const platform::Value& code = answer["code"];
    if (!code.isNumber() && !code.isText()) return std::nullopt;
    return code.intValue();
}

}  // namespace tavo
