#pragma once
// The embedded player's end screen once the play list is exhausted: the buffering backdrop,
// the logo and a replay button over the whole player. Main thread only.

#include <functional>
#include <memory>

#include "platform/ui/View.h"

namespace tavo {

class PlayerEndScreen {
public:
    // Builds the screen hidden, on top of `host`; the replay button runs `replay`.
    PlayerEndScreen(platform::View& host, std::function<void()> replay);

    const std::shared_ptr<platform::View>& view() const { return view_; }
    void setHidden(bool hidden) { view_->setHidden(hidden); }

private:
    std::shared_ptr<platform::View> view_;
};

}  // namespace tavo
