/*
 * Offers three qualities as buttons whose look and behaviour follow a small state array.
 * showQualityView compares the engine's current and available qualities with the three names,
 * stores one state for each and picks the matching pictures; a later tap is judged by those stored
 * states, not by asking the engine again. Button tags, picture rows, quality names and states all
 * share the order super, high, standard, so a change to one has to be made in all of them.
 */
#include "app/playback/VQFullScreenQualityView.h"

#include <algorithm>

#include "app/player/VQFullScreenActionManager.h"
#include "app/player/VideoPlayer.h"
#include "platform/graphics/BundleImages.h"

namespace tavo {
namespace {

// Picture names by entry (super, high, standard) and state (available, current, unavailable).
constexpr const char* kPictures[3][3] = {
    {"bottom_definition_uc_normal", "bottom_definition_uc_present_pressed", "bottom_definition_uc_disadle"},
    {"bottom_definition_hd_normal", "bottom_definition_hd_present_pressed", "bottom_definition_hd_disadle"},
    {"bottom_definition_sd_normal", "bottom_definition_sd_present_pressed", "bottom_definition_sd_disadle"},
};
constexpr double kButtonWidth = 80, kButtonHeight = 44, kGap = 24;

}  // namespace

void VQFullScreenQualityView::assembleSubviews() {
    background_ = platform::make<platform::Button>();
    background_->setTag(kBackgroundTag);
    background_->setBackgroundColor(platform::Color::white(0, 0.6));
    addSubview(background_);
    int tag = kSuperTag;
    // The loop goes over the addresses of the members so that it can assign them; tags run 1, 2, 3
    // in this order.
    for (auto* button : {&wvgaButton_, &vgaButton_, &qvgaButton_}) {
        *button = platform::make<platform::Button>();
        (*button)->setTag(tag++);
        addSubview(*button);
    }
    // One handler serves all four buttons and tells them apart by tag.
    for (auto& button : {background_, wvgaButton_, vgaButton_, qvgaButton_})
        button->addTarget(
            this, [this](platform::Control& sender) { removeView(&sender); }, platform::ControlEventTouchUpInside);
}

void VQFullScreenQualityView::layoutSubviews() {
    assembleIfNeeded();
    background_->setFrame(bounds());
    // The row is 3 * 80 + 2 * 24 = 288 points wide. In a width of 568 the buttons start at x =
    // 140, 244 and 348.
    const double total = 3 * kButtonWidth + 2 * kGap;
    double x = (bounds().width() - total) / 2;
    const double y = (bounds().height() - kButtonHeight) / 2;
    for (auto& button : {wvgaButton_, vgaButton_, qvgaButton_}) {
        button->setFrame({x, y, kButtonWidth, kButtonHeight});
        x += kButtonWidth + kGap;
    }
}

std::array<std::string, 3> VQFullScreenQualityView::qualityTags() {
    if (VideoPlayer::sharedInstance()->playerType() != VideoPlayer::kProgressive) return {"m_wvga", "m_vga", "m_qvga"};
    return {"wvga", "vga", "qvga"};
}

void VQFullScreenQualityView::getQualityTags() {
    auto engine = VideoPlayer::sharedInstance();
    const auto& available = engine->qualities();
    const auto tags = qualityTags();
    // Starting from unavailable clears states left from an earlier showing.
    selectArray_ = {kUnavailable, kUnavailable, kUnavailable};
    for (std::size_t i = 0; i < tags.size(); ++i) {
        // The current quality is tested first, so it counts as current even if the available list
        // lacks it. With "vga" playing and "vga" and "qvga" available, the states are unavailable,
        // current, available.
        if (tags[i] == engine->quality())
            selectArray_[i] = kCurrent;
        else if (std::find(available.begin(), available.end(), tags[i]) != available.end())
            selectArray_[i] = kAvailable;
    }
}

void VQFullScreenQualityView::showQualityView() {
    assembleIfNeeded();
    getQualityTags();
    std::size_t entry = 0;
    for (auto& button : {wvgaButton_, vgaButton_, qvgaButton_}) {
        // The state is used directly as the picture column, so the Entry values must match the
        // column order.
        auto picture = platform::imageNamed(kPictures[entry][selectArray_[entry]]);
        button->setImage(picture, platform::ControlStateNormal);
        button->setImage(picture, platform::ControlStateHighlighted);
        ++entry;
    }
}

void VQFullScreenQualityView::removeView(platform::View* sender) {
    if (!sender) return;
    const int tag = sender->tag();
    if (tag == kBackgroundTag) {
        removeFromPicker();
        return;
    }
    if (tag < kSuperTag || tag > kStandardTag) return;
    const int state = selectArray_[std::size_t(tag - kSuperTag)];
    // A tap on an unavailable quality leaves the picker open. Before the first getQualityTags all
    // three are in this state.
    if (state == kUnavailable) return;
    // The picker closes before the engine switches; choosing the current quality just closes it.
    removeFromPicker();
    if (state == kAvailable) VideoPlayer::sharedInstance()->setQuality(qualityTags()[std::size_t(tag - kSuperTag)]);
}

void VQFullScreenQualityView::removeFromPicker() {
    removeFromSuperview();
    VQFullScreenActionManager::sharedInstance()->setIsQualityViewShow(false);
    // The handler runs last, when the view is off screen and the flag is already cleared.
    if (onClose_) onClose_();
}

}  // namespace tavo
