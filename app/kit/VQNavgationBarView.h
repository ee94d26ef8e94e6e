#pragma once
// The title bar that comes from the interface file "VQNavgationBarView": a background
// picture, a back button, a right button and a title label. Screens set the title text
// and the buttons' actions.

#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/InterfaceOwner.h"
#include "platform/ui/Label.h"

namespace tavo {

class VQNavgationBarView : public platform::View, public platform::InterfaceOwner {
    TAVO_OBJECT(VQNavgationBarView, platform::View)
public:
    VQNavgationBarView();
    // A new bar from the interface file on every call (not a shared one); null when the
    // file cannot be read.
    static std::shared_ptr<VQNavgationBarView> sharedNavgationBarView();

    const std::shared_ptr<platform::ImageView>& backgroundView() const { return backgroundView_; }
    void setBackgroundView(std::shared_ptr<platform::ImageView> view) { backgroundView_ = std::move(view); }
    const std::shared_ptr<platform::Button>& backBtn() const { return backBtn_; }
    void setBackBtn(std::shared_ptr<platform::Button> button) { backBtn_ = std::move(button); }
    const std::shared_ptr<platform::Button>& rightBtn() const { return rightBtn_; }
    void setRightBtn(std::shared_ptr<platform::Button> button) { rightBtn_ = std::move(button); }
    const std::shared_ptr<platform::Label>& titleLabel() const { return titleLabel_; }
    void setTitleLabel(std::shared_ptr<platform::Label> label) { titleLabel_ = std::move(label); }

    bool setOutlet(const std::string& name, const std::shared_ptr<platform::View>& view) override;
    platform::InterfaceAction actionNamed(std::string_view name) override { return outlets_.action(name); }
    void awakeFromInterface() override;

private:
    platform::OutletTable outlets_;
    std::shared_ptr<platform::ImageView> backgroundView_;  // owned through the tree; outlets
    std::shared_ptr<platform::Button> backBtn_;
    std::shared_ptr<platform::Button> rightBtn_;
    std::shared_ptr<platform::Label> titleLabel_;
};

}  // namespace tavo
