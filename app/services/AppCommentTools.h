#pragma once
// The rating prompt: asks the user at start to rate the program in the store, first at a
// start at least 7 days after the first check, then at most once per 7 days after each
// answer, and never again once the user chose to rate twice ("comment_time" 2) or the
// review page was opened three times ("comment_times" 3). Its state lives in the settings
// store. A new instance per call; an open dialog keeps its instance until it closes.
// Main thread.

#include <memory>

#include "platform/foundation/Object.h"

namespace tavo {

class AppCommentTools : public platform::Object {
    TAVO_OBJECT(AppCommentTools, platform::Object)
public:
    static std::shared_ptr<AppCommentTools> sharedAppCommentTools();

    void checkAppComment();
    // Counts the visit and opens the store's review page.
    void comment();
};

}  // namespace tavo
