#pragma once
// One tag chip: its name and an add or delete button (button tag 1002 or 1001).

#include <memory>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace tavo {

class VQSubscriptionTagView : public platform::View {
    TAVO_OBJECT(VQSubscriptionTagView, platform::View)
public:
    static constexpr int kDeleteTag = 1001;
    static constexpr int kAddTag = 1002;

    // A new chip each call.
    static std::shared_ptr<VQSubscriptionTagView> sharedSubscriptionTagView();
    static double getDefaultWidth() { return 143; }
    static double getDefaultHeight() { return 31; }

    void resetControlBtnWithTag(int tag);

    const std::shared_ptr<platform::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<platform::Button>& controlBtn() const { return controlBtn_; }
    const std::shared_ptr<platform::ImageView>& backgroundImageView() const { return backgroundImageView_; }

private:
    std::shared_ptr<platform::ImageView> backgroundImageView_;  // owned by the tree
    std::shared_ptr<platform::Label> nameLabel_;
    std::shared_ptr<platform::Button> controlBtn_;
};

}  // namespace tavo
