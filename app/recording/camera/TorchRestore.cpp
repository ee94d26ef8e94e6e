/*
 * Keeps one flag, the torch owed, across a camera switch; both calls only answer whether to act,
 * and the caller works the light.
 */
#include "app/recording/camera/TorchRestore.h"

namespace tavo {

bool TorchRestore::beforeSwitch(bool torchOn, bool backCamera) {
    if (!torchOn || !backCamera) return false;
    owed_ = true;
    return true;
}

bool TorchRestore::afterSwitch(bool hasTorch, bool torchOn) {
    // The debt outlasts switches to cameras without a torch and is cleared by the first one that
    // has it.
    if (hasTorch && owed_) {
        owed_ = false;
        return true;
    }
    if (!hasTorch && torchOn) {
        owed_ = true;
        return true;
    }
    return false;
}

}  // namespace tavo
