#pragma once
// Interim form until the topic buffer icon lands: a hidden 33-point view that stops by hiding.

#include "platform/ui/View.h"

namespace tavo {

class VQTopicLoadingView : public platform::View {
    TAVO_OBJECT(VQTopicLoadingView, platform::View)
public:
    using platform::View::View;
    void startAnimating() { animating_ = true; }
    void stopAnimating() {
        animating_ = false;
        setHidden(true);
    }
    bool isAnimating() const { return animating_; }

private:
    bool animating_ = false;
};

}  // namespace tavo
