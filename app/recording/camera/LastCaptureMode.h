#pragma once
// The capture mode the camera opens in: the one last chosen, kept in the settings, or the
// long clip when none was (or when what is stored names no mode). Main thread only.

namespace tavo {

class LastCaptureMode {
public:
    static constexpr const char* kKey = "LastCaptureModeKey";

    static int load();
    // A setting that cannot be written keeps its value for this run; the log says why.
    static void store(int captureMode);
};

}  // namespace tavo
