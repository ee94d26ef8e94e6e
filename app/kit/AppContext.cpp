/*
 * Casts the platform application's delegate afresh at each call; nothing is cached here.
 */
#include "app/kit/AppContext.h"

#include "platform/ui/Application.h"

namespace tavo {

std::shared_ptr<AppContext> AppContext::shared() {
    return std::dynamic_pointer_cast<AppContext>(platform::Application::shared().delegate());
}

}  // namespace tavo
