#pragma once
// The embedded player's load-failure overlay: a warning and a reload button over the
// picture. Reload retries the current item after a failed file (code 3) and starts the
// play sequence over after anything else, then has the page reload what it shows.

#include <cstdint>
#include <memory>

#include "platform/ui/Button.h"
#include "platform/ui/InterfaceOwner.h"
#include "platform/ui/Label.h"

namespace platform {
class ViewController;
}

namespace tavo {

class VideoDetailViewController;

class PlayLoadingException : public platform::View, public platform::InterfaceOwner {
    TAVO_OBJECT(PlayLoadingException, platform::View)
public:
    PlayLoadingException();
    // A new overlay from the interface file "PlayLoadingException"; null when it cannot be read.
    static std::shared_ptr<PlayLoadingException> load();

    void initUI();
    std::int32_t errorcode() const { return errorcode_; }
    void setErrorcode(std::int32_t code) { errorcode_ = code; }
    // Keeps the screen only when it is the video page.
    void initVC(const std::shared_ptr<platform::ViewController>& controller);
    std::shared_ptr<VideoDetailViewController> detailVC() const { return detailVC_.lock(); }
    void clickReloadBtn();

    const std::shared_ptr<platform::Label>& warnL() const { return warnL_; }
    const std::shared_ptr<platform::Button>& reloadBtn() const { return reloadBtn_; }

    bool setOutlet(const std::string& name, const std::shared_ptr<platform::View>& view) override {
        return outlets_.set(name, view);
    }
    platform::InterfaceAction actionNamed(std::string_view name) override { return outlets_.action(name); }

private:
    platform::OutletTable outlets_;
    std::shared_ptr<platform::Label> warnL_;  // outlets, owned through the tree
    std::shared_ptr<platform::Button> reloadBtn_;
    std::int32_t errorcode_ = 0;
    std::weak_ptr<VideoDetailViewController> detailVC_;
};

}  // namespace tavo
