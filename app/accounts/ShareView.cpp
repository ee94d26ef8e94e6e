/*
 * Places the share targets and the panel around them from a table of fixed layouts, one for each
 * supported width. freshUI reads the view's own bounds, so the owner must set the frame first; it
 * then looks up the layout for that width and positions the outlets that are connected, skipping
 * missing ones. Outlets come in by name through the table bound in the constructor, and button
 * actions leave by name through forwardedAction.
 */
#include "app/accounts/ShareView.h"

#include <array>
#include <cmath>
#include <optional>

#include "platform/graphics/Image.h"
#include "platform/ui/InterfaceLoader.h"

namespace tavo {

using platform::Color;
using platform::Rect;

namespace {

// One layout of the target panel for one width.
struct TargetLayout {
    double width;
    double panelHeight;
    Color panelColor;
    double slotTop;
    double secondRowTop;  // 0: one row
    platform::Size slotSize;
    std::array<double, 6> slotLefts;  // QQ, moments, chat, microblog, Moxtel, Moxtel friends
    Rect tip;
    Color tipColor;
    Rect smallClose;
    const char* closeNormal;
    const char* closePressed;
};

const Color kLandscapePanel = Color::rgb255(29, 29, 30);

// The numbers depend on each other. In the 320 layout the first row ends at 60 + 80 = 140, before
// the second starts at 160, and that one ends at 240, within the panel height of 250.
const std::array<TargetLayout, 3> kLayouts{{
    {568,
     115,
     kLandscapePanel,
     33,
     0,
     {56, 80},
     {50, 133, 215, 297, 380, 462},
     {15, 10, 99, 16},
     Color::white(1),
     {525, 0, 39, 39},
     "share_close_normal.png",
     "share_close_press.png"},
    {480,
     115,
     kLandscapePanel,
     33,
     0,
     {50, 80},
     {42, 110, 177, 244, 312, 379},
     {15, 10, 99, 16},
     Color::white(1),
     {437, 0, 39, 39},
     "share_close_normal.png",
     "share_close_press.png"},
    {320,
     250,
     Color::white(1),
     60,
     160,
     {56, 80},
     {35, 132, 229, 35, 132, 229},
     {20, 20, 99, 16},
     Color::rgb255(135, 135, 135),
     {272, 9, 39, 39},
     "share_close1_normal.png",
     "share_close1_press.png"},
}};

// Comparing doubles exactly works because the caller floors the width and the table holds whole
// numbers: 320.5 finds the 320 layout, while 375 finds none and gives null.
const TargetLayout* layoutForWidth(double width) {
    for (const auto& layout : kLayouts)
        if (layout.width == width) return &layout;
    return nullptr;
}

}  // namespace

platform::InterfaceAction forwardedAction(const std::weak_ptr<platform::InterfaceOwner>& target,
                                          std::string_view name) {
    // The name is copied because the view passed in may not outlive this call. The owner is locked
    // for the length of the tap, so it stays alive while its action runs, and an empty action is
    // skipped.
    return [target, name = std::string(name)](platform::View* sender) {
        auto owner = target.lock();
        if (!owner) return;
        if (auto action = owner->actionNamed(name)) action(sender);
    };
}

ShareView::ShareView() {
    outlets_.bind("closeButton", closeButton_);
    outlets_.bind("shareViewPanel", shareViewPanel_);
    outlets_.bind("shareViewItem", shareViewItem_);
    outlets_.bind("tipLabel", tipLabel_);
    outlets_.bind("smallCloseButton", smallCloseButton_);
    outlets_.bind("qqBackView", qqBackView_);
    outlets_.bind("weiXinFriendCircleBackView", weiXinFriendCircleBackView_);
    outlets_.bind("weiXinFriendBackView", weiXinFriendBackView_);
    outlets_.bind("sinaWeiboBackView", sinaWeiboBackView_);
    outlets_.bind("moxtelBackView", moxtelBackView_);
    outlets_.bind("moxtelFriendBackView", moxtelFriendBackView_);
}

bool ShareView::setOutlet(const std::string& name, const std::shared_ptr<platform::View>& view) {
    return outlets_.set(name, view);
}

platform::InterfaceAction ShareView::actionNamed(std::string_view name) { return forwardedAction(actionTarget_, name); }

void ShareView::freshUI() {
    const double width = std::floor(bounds().width());
    const double height = std::floor(bounds().height());
    const TargetLayout* layout = layoutForWidth(width);
    if (!layout) return;
    if (closeButton_) closeButton_->setFrame({0, 0, width, height});
    if (shareViewPanel_) {
        // Held to the bottom edge: in a view 460 high the portrait panel of 250 starts at 210.
        shareViewPanel_->setFrame({0, height - layout->panelHeight, width, layout->panelHeight});
        shareViewPanel_->setBackgroundColor(layout->panelColor);
    }
    // Must keep the order of slotLefts, since both are read with the same index.
    const std::array<platform::View*, 6> slots{qqBackView_.get(),           weiXinFriendCircleBackView_.get(),
                                               weiXinFriendBackView_.get(), sinaWeiboBackView_.get(),
                                               moxtelBackView_.get(),       moxtelFriendBackView_.get()};
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (!slots[i]) continue;
        // With two rows the first three slots stay on top and the last three go down: at width 320
        // slot 3 gets 160. A secondRowTop of 0 keeps all six at slotTop.
        const double top = layout->secondRowTop > 0 && i >= 3 ? layout->secondRowTop : layout->slotTop;
        slots[i]->setFrame({layout->slotLefts[i], top, layout->slotSize.width, layout->slotSize.height});
    }
    if (tipLabel_) {
        tipLabel_->setFrame(layout->tip);
        tipLabel_->setTextColor(layout->tipColor);
    }
    if (smallCloseButton_) {
        smallCloseButton_->setFrame(layout->smallClose);
        smallCloseButton_->setImage(platform::InterfaceLoader::image(platform::Value(layout->closeNormal)));
        smallCloseButton_->setImage(platform::InterfaceLoader::image(platform::Value(layout->closePressed)),
                                    platform::ControlStateHighlighted);
    }
}

}  // namespace tavo
