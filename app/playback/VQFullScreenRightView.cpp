/*
 * Keeps two stacked buttons in step so that at most one is marked open. The state lives in each
 * button's tag, and show sets tag and pictures together; toggle reads the tag to decide whether a
 * press opens or closes. The code changes only the buttons, so the caller has to show or remove
 * the panel itself.
 */
#include "app/playback/VQFullScreenRightView.h"

#include "platform/graphics/BundleImages.h"

namespace tavo {
namespace {

// A button's pictures: "<name>_mormal" for the normal state, "<name>_pressed" highlighted.
void show(platform::Button& button, int tag, const std::string& name) {
    button.setTag(tag);
    button.setImage(platform::imageNamed(name + "_mormal"), platform::ControlStateNormal);
    button.setImage(platform::imageNamed(name + "_pressed"), platform::ControlStateHighlighted);
}
constexpr const char* kBack = "right_ic_back";
constexpr const char* kMore = "right_ic_more";
constexpr const char* kLink = "right_ic_link";

// Opens `pressed` (back pictures) and resets `other`, or closes `pressed` again.
void toggle(platform::Button& pressed, const char* closedPictures, platform::Button& other, const char* otherPictures) {
    if (pressed.tag() == VQFullScreenRightView::kClosed) {
        show(pressed, VQFullScreenRightView::kOpen, kBack);
        // If details is open and related is pressed, related goes from 0 to -1 with the back
        // pictures, and details returns to 0 with its own.
        show(other, VQFullScreenRightView::kClosed, otherPictures);
    } else if (pressed.tag() == VQFullScreenRightView::kOpen) {
        // The other button needs no reset here, since opening this one already closed it.
        show(pressed, VQFullScreenRightView::kClosed, closedPictures);
    }
}

}  // namespace

void VQFullScreenRightView::assembleSubviews() {
    detailButton_ = platform::make<platform::Button>();
    relatedVideoButton_ = platform::make<platform::Button>();
    addSubview(detailButton_);
    addSubview(relatedVideoButton_);
    // Both buttons must exist by now. The call enters assembleIfNeeded again while assembly is
    // still running, so it relies on that nested call not building the parts a second time.
    freshRightView();
}

void VQFullScreenRightView::layoutSubviews() {
    assembleIfNeeded();
    const double half = bounds().height() / 2;
    detailButton_->setFrame({0, 0, bounds().width(), half});
    relatedVideoButton_->setFrame({0, half, bounds().width(), half});
}

void VQFullScreenRightView::freshDetailView() {
    assembleIfNeeded();
    toggle(*detailButton_, kMore, *relatedVideoButton_, kLink);
}

void VQFullScreenRightView::freshRelatedVideoView() {
    assembleIfNeeded();
    toggle(*relatedVideoButton_, kLink, *detailButton_, kMore);
}

void VQFullScreenRightView::freshRightView() {
    assembleIfNeeded();
    // Closes both whatever their tags were, unlike the two toggling methods.
    show(*detailButton_, kClosed, kMore);
    show(*relatedVideoButton_, kClosed, kLink);
}

}  // namespace tavo
