#pragma once
// The failure card with a line of the caller's choosing (an empty list, a failure), and
// at the caller's wish a second, laid over a view on a white control tagged kTag that runs
// the caller's action on touch-down.

#include "app/kit/VQFailCard.h"

namespace tavo {

class VQErrorView : public VQFailCard {
    TAVO_OBJECT(VQErrorView, VQFailCard)
public:
    static constexpr int kTag = 12348765;

    VQErrorView() = default;
    static std::shared_ptr<VQErrorView> initWithFrame(const platform::Rect& frame, std::string text);
    const std::shared_ptr<platform::Label>& label() const { return label_; }

    static std::shared_ptr<platform::Control> showForView(platform::View& view, std::string text,
                                                          platform::Control::Action action);
    // The same with a second line under the first (what to do about it).
    static std::shared_ptr<platform::Control> showForView(platform::View& view, std::string text, std::string detail,
                                                          platform::Control::Action action);
    // Replaces an earlier message control; covers `view` from `location` down.
    static std::shared_ptr<platform::Control> showForView(platform::View& view, std::string text,
                                                          platform::Control::Action action, platform::Point location);
    static void dismissForView(platform::View& view);

private:
    std::shared_ptr<platform::Label> label_;  // owned subview
};

}  // namespace tavo
