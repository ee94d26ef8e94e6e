#pragma once
// The embedded player's two play buttons, from its interface file: the small one in the
// bottom panel, whose picture tells what a press will do, and the large play symbol over
// a paused picture. Main thread only.

#include <memory>

#include "platform/ui/Button.h"
#include "platform/ui/InterfaceOwner.h"

namespace tavo {

class PlayerPlayButtons {
public:
    // Binds the buttons to their outlet names; the part must then stay in place.
    void bind(platform::OutletTable& outlets);

    const std::shared_ptr<platform::Button>& small() const { return small_; }
    const std::shared_ptr<platform::Button>& large() const { return large_; }

    // Paused: a press plays, and the large symbol shows.
    void showPlay();
    // Playing or on its way: a press pauses, and the large symbol goes.
    void showPause();
    void setSmallHidden(bool hidden);
    void setLargeHidden(bool hidden);

private:
    void setPictures(const char* normal, const char* pressed);

    std::shared_ptr<platform::Button> small_;
    std::shared_ptr<platform::Button> large_;
};

}  // namespace tavo
