/*
 * Makes the failure card with two fixed lines and shows or dismisses it through the shared base
 * code. Its tag differs from VQErrorView's, so dismissing one kind of card does not look for the
 * other.
 */
#include "app/kit/VQLoadingFailView.h"

#include "app/kit/ShellKeys.h"
#include "app/services/Tools.h"

namespace tavo {

using namespace platform;

std::shared_ptr<VQLoadingFailView> VQLoadingFailView::initWithFrame(const Rect& frame) {
    auto card = make<VQLoadingFailView>();
    card->setFrame(frame);
    card->assembleCard();
    card->addLine(shell::kPageLoadFailed, kFirstLineY);
    card->addLine(shell::kTapToRetry, kSecondLineY);
    return card;
}

std::shared_ptr<Control> VQLoadingFailView::showForView(View& view, Control::Action action) {
    return showCard(view, initWithFrame({}), kTag, view.bounds(), kLift, std::move(action));
}

std::shared_ptr<Control> VQLoadingFailView::showForView(View& view, Control::Action action, Point location) {
    double d = Tools::deltas();
    Size size = view.bounds().size;
    // The top moves down by d and the height shrinks by as much, so the bottom edge stays put:
    // location y 64 and d 20 in a view 480 high give y 84 and height 396.
    Rect frame{location.x, location.y + d, size.width - location.x, size.height - location.y - d};
    return showCard(view, initWithFrame({}), kTag, frame, kLift + d, std::move(action));
}

void VQLoadingFailView::dismissForView(View& view) { dismissTagged(view, kTag); }

}  // namespace tavo
