#pragma once
// The embedded player's seek badge, from its interface file: the time a finger or the
// slider seeks to, between a backward and a forward arrow that light up the way it moves.
// Main thread only.

#include <memory>
#include <string>

#include "platform/ui/ImageView.h"
#include "platform/ui/InterfaceOwner.h"
#include "platform/ui/Label.h"

namespace tavo {

class PlayerSeekBadge {
public:
    // Binds the badge's views to their outlet names; the badge must then stay in place.
    void bind(platform::OutletTable& outlets);
    // The time's look: large, white, with a shadow.
    void styleTime();

    const std::shared_ptr<platform::View>& view() const { return view_; }
    const std::shared_ptr<platform::Label>& time() const { return time_; }
    const std::shared_ptr<platform::ImageView>& leftArrow() const { return leftArrow_; }
    const std::shared_ptr<platform::ImageView>& rightArrow() const { return rightArrow_; }

    void showArrows(bool backwards);
    void setHidden(bool hidden);
    bool isShown() const { return view_ && !view_->isHidden(); }
    // Hides the badge; true when it showed, i.e. a seek was under way.
    bool hideIfShown();
    void setTime(const std::string& text);

private:
    std::shared_ptr<platform::View> view_;
    std::shared_ptr<platform::Label> time_;
    std::shared_ptr<platform::ImageView> leftArrow_;
    std::shared_ptr<platform::ImageView> rightArrow_;
};

}  // namespace tavo
