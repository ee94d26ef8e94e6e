#pragma once
// A lit torch across a camera switch: it goes out before the back camera is left and comes
// back on once a camera with a torch is in use again; a torch left on for a camera without
// one is put out and owed the same way.

namespace tavo {

class TorchRestore {
public:
    // Before the switch: the torch must go out.
    bool beforeSwitch(bool torchOn, bool backCamera);
    // After the switch: the torch must be toggled.
    bool afterSwitch(bool hasTorch, bool torchOn);

private:
    bool owed_ = false;
};

}  // namespace tavo
