/*
 * Keeps one value per button in a single process-wide store keyed by the button, which both
 * methods reach through attachments().
 */
#include "app/services/ButtonAdditional.h"

#include "app/services/AssociatedStorage.h"

namespace tavo {
namespace {
AssociatedStorage<platform::Value>& attachments() {
    static AssociatedStorage<platform::Value> storage;
    return storage;
}
}  // namespace

platform::Value ButtonAdditional::userInfo(const platform::Button& button) {
    // A button with nothing attached reads as a default Value.
    const platform::Value* value = attachments().find(button);
    return value ? *value : platform::Value();
}

void ButtonAdditional::setUserInfo(const platform::Button& button, platform::Value userInfo) {
    attachments().at(button) = std::move(userInfo);
}

}  // namespace tavo
