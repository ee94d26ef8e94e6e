#pragma once
// The header above a topic's videos: the banner with the title, the kind tag and the join
// button; the expandable description box; and the participants box with its title, the
// prize button and a slot that holds the avatar strip, the points panel or a text while
// they load. It works out its own height from its content, animates the change and reports
// it, growth at once and shrinking once the animation ended, so that the table can lay
// itself out again. Built in code. Main thread only.
//
// The prize button shows only for a prize address the in-app browser may open (http or
// https): an address from the site never opens a file, a script or another app.

#include <functional>
#include <memory>
#include <string>

#include "app/records/VQTopicItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace tavo {

class VQTopicHeaderView : public platform::View {
    TAVO_OBJECT(VQTopicHeaderView, platform::View)
public:
    using HeightChangedBlock = std::function<void(double change)>;

    static constexpr double kWidth = 320;
    static constexpr double kFirstHeight = 348;
    static constexpr double kBannerHeight = 151;
    static constexpr double kLayoutDuration = 0.3;
    static constexpr double kLineUnit = 14;
    static constexpr double kOpenWrapWidth = 275;
    static constexpr int kMostLinesForExtra = 11;

    VQTopicHeaderView() : View(platform::Rect{0, 0, kWidth, kFirstHeight}) {}
    // A header with its first layout.
    static std::shared_ptr<VQTopicHeaderView> headerView();

    void init();
    void setViewHeightChangedBlock(HeightChangedBlock block) { heightChanged_ = std::move(block); }
    void setDescriptionOpen(bool open);
    void openOrHideDescription(platform::View* sender);
    void setBaseUIWith(const VQTopicItem& topic);
    const std::shared_ptr<platform::View>& userListViewOrPointView() const { return slotView_; }
    void addUserListViewOrPointView(const std::shared_ptr<platform::View>& view);
    void addParticipateTarget(const void* target, platform::Control::Action action);
    void addAwardTarget(const void* target, platform::Control::Action action);
    void layoutDynamicSubviews();

    const std::shared_ptr<platform::ImageView>& banner() const { return banner_; }
    const std::shared_ptr<platform::ImageView>& kindTag() const { return kindTag_; }
    const std::shared_ptr<platform::Button>& joinButton() const { return joinButton_; }
    const std::shared_ptr<platform::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<platform::View>& descriptionBox() const { return descriptionBox_; }
    const std::shared_ptr<platform::Label>& descriptionLabel() const { return descriptionLabel_; }
    const std::shared_ptr<platform::Button>& showAllButton() const { return showAllButton_; }
    const std::shared_ptr<platform::ImageView>& arrow() const { return arrow_; }
    const std::shared_ptr<platform::View>& participantsBox() const { return participantsBox_; }
    const std::shared_ptr<platform::Label>& participantsTitle() const { return participantsTitle_; }
    const std::shared_ptr<platform::Button>& prizeButton() const { return prizeButton_; }
    const std::shared_ptr<platform::Label>& prizeLabel() const { return prizeLabel_; }

private:
    std::shared_ptr<platform::ImageView> banner_;  // owned subviews
    std::shared_ptr<platform::ImageView> kindTag_;
    std::shared_ptr<platform::Button> joinButton_;
    std::shared_ptr<platform::Label> titleLabel_;
    std::shared_ptr<platform::View> descriptionBox_;
    std::shared_ptr<platform::Label> descriptionLabel_;
    std::shared_ptr<platform::Button> showAllButton_;
    std::shared_ptr<platform::ImageView> arrow_;
    std::shared_ptr<platform::View> participantsBox_;
    std::shared_ptr<platform::Label> participantsTitle_;
    std::shared_ptr<platform::Button> prizeButton_;
    std::shared_ptr<platform::Label> prizeLabel_;
    std::shared_ptr<platform::View> slotView_;
    HeightChangedBlock heightChanged_;
};

}  // namespace tavo
