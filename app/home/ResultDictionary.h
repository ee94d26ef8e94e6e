#pragma once
// A dictionary carried as a broadcast's object: the home feed's answers travel as the
// notification's object, not its user info.

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

namespace tavo {

class ResultDictionary : public platform::Object {
    TAVO_OBJECT(ResultDictionary, platform::Object)
public:
    ResultDictionary() = default;
    explicit ResultDictionary(platform::Dictionary value) : value_(std::move(value)) {}

    const platform::Dictionary& value() const { return value_; }

private:
    platform::Dictionary value_;  // fixed at creation
};

}  // namespace tavo
