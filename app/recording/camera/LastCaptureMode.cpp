/*
 * Reads and writes the capture mode in the user settings; load accepts a stored short-clip value
 * and answers the long clip for everything else, a null or absent value included.
 */
#include "app/recording/camera/LastCaptureMode.h"

#include "app/recording/camera/VQCaptureModeProtocol.h"
#include "platform/foundation/UserDefaults.h"

namespace tavo {

int LastCaptureMode::load() {
    constexpr int kShort = VQCaptureModeProtocol::kShortClip;
    auto stored = platform::UserDefaults::standard()->object(kKey);
    return !stored.isNilOrNull() && stored.intValue() == kShort ? kShort : VQCaptureModeProtocol::kLongClip;
}

void LastCaptureMode::store(int captureMode) {
    static_cast<void>(platform::UserDefaults::standard()->set(kKey, captureMode));
}

}  // namespace tavo
