#pragma once
// Interim form until the topic header lands: banner, title, description, join and prize buttons, and the slot.

#include <functional>
#include <memory>

#include "app/topics/VQTopicItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace tavo {

class VQTopicHeaderView : public platform::View {
    TAVO_OBJECT(VQTopicHeaderView, platform::View)
public:
    VQTopicHeaderView() = default;
    // Builds all parts.
    void init();

    void setViewHeightChangedBlock(std::function<void()> block) { viewHeightChangedBlock_ = std::move(block); }
    void setDescriptionOpen(bool open);
    void setBaseUIWith(const std::shared_ptr<VQTopicItem>& item);
    const std::shared_ptr<platform::View>& userListViewOrPointView() const { return slot_; }
    void addUserListViewOrPointView(const std::shared_ptr<platform::View>& view);
    void addParticipateTarget(const void* target, platform::Control::Action action);
    void addAwardTarget(const void* target, platform::Control::Action action);

    const std::shared_ptr<platform::Button>& participateButton() const { return participateBtn_; }
    const std::shared_ptr<platform::Button>& awardButton() const { return awardBtn_; }

private:
    std::function<void()> viewHeightChangedBlock_;
    std::shared_ptr<platform::ImageView> bannerIV_;
    std::shared_ptr<platform::Label> titleL_;
    std::shared_ptr<platform::Label> descriptionL_;
    std::shared_ptr<platform::Label> participantsTitleL_;
    std::shared_ptr<platform::Button> participateBtn_;
    std::shared_ptr<platform::Button> awardBtn_;
    std::shared_ptr<platform::View> slot_;
};

}  // namespace tavo
