#pragma once
// The sticker edit's bar in place of the bottom bar: made when an edit begins, its cancel and
// save buttons calling back, set below the effect strip, and let go when the edit ends.
// Main thread only.

#include <functional>
#include <memory>

#include "app/recording/camera/EditBottomView.h"

namespace tavo {

class CameraEditBar {
public:
    // On `screen`, below `strip` when there is one, turned for `orientation`.
    void show(platform::View& screen, platform::View* strip, int orientation, std::function<void()> cancel,
              std::function<void()> save);
    void remove();
    const std::shared_ptr<EditBottomView>& view() const { return bar_; }

private:
    std::shared_ptr<EditBottomView> bar_;  // owned by the view tree while shown
};

}  // namespace tavo
