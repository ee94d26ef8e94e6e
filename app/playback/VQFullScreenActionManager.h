#pragma once
// Interim form until the players' flag board lands: the cellular prompt's flag alone.

#include <memory>

#include "platform/foundation/Object.h"

namespace tavo {

class VQFullScreenActionManager : public platform::Object {
    TAVO_OBJECT(VQFullScreenActionManager, platform::Object)
public:
    static std::shared_ptr<VQFullScreenActionManager> sharedInstance();

    // The engine's cellular prompt is on screen.
    bool isWWANDialogShow() const { return isWWANDialogShow_; }
    void setIsWWANDialogShow(bool showing) { isWWANDialogShow_ = showing; }

private:
    bool isWWANDialogShow_ = false;  // main thread
};

}  // namespace tavo
