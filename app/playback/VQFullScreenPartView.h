#pragma once
// The base of the full-screen player's views that make their parts in code: a part read
// from outside is made first (the views build their parts once, when they first join the
// tree, are laid out or are asked for one).

#include <memory>

#include "platform/ui/View.h"

namespace tavo {

class VQFullScreenPartView : public platform::View {
    TAVO_OBJECT(VQFullScreenPartView, platform::View)
public:
    VQFullScreenPartView() = default;
    explicit VQFullScreenPartView(const platform::Rect& frame) : View(frame) {}

protected:
    template <typename T>
    const std::shared_ptr<T>& assembled(const std::shared_ptr<T>& part) {
        assembleIfNeeded();
        return part;
    }
};

}  // namespace tavo
