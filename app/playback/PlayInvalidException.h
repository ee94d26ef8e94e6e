#pragma once
// The notice that an invalid video was skipped, naming the video that plays instead. The
// player shows it for at most three seconds.

#include <memory>

#include "platform/ui/InterfaceOwner.h"
#include "platform/ui/Label.h"

namespace tavo {

class PlayInvalidException : public platform::View, public platform::InterfaceOwner {
    TAVO_OBJECT(PlayInvalidException, platform::View)
public:
    PlayInvalidException() { outlets_.bind("nextTitleL", nextTitleL_); }
    // A new notice from the interface file "PlayInvalidException"; null when it cannot be read.
    static std::shared_ptr<PlayInvalidException> load();

    // Names the play list's next item, when there is one.
    void initUI();
    const std::shared_ptr<platform::Label>& nextTitleL() const { return nextTitleL_; }

    bool setOutlet(const std::string& name, const std::shared_ptr<platform::View>& view) override {
        return outlets_.set(name, view);
    }
    platform::InterfaceAction actionNamed(std::string_view name) override { return outlets_.action(name); }

private:
    platform::OutletTable outlets_;
    std::shared_ptr<platform::Label> nextTitleL_;  // outlet, owned through the tree
};

}  // namespace tavo
