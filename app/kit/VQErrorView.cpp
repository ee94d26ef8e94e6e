/*
 * Builds a failure card around the caller's text and hands it to the base's showCard, which wraps
 * it in a tagged control. The overloads differ in the area covered, in the second line, and in
 * whether an earlier control is removed first.
 */
#include "app/kit/VQErrorView.h"

namespace tavo {

using namespace platform;

std::shared_ptr<VQErrorView> VQErrorView::initWithFrame(const Rect& frame, std::string text) {
    auto card = make<VQErrorView>();
    card->setFrame(frame);
    card->assembleCard();
    // Only this first line is kept for label(); a detail line is reachable only as a subview.
    card->label_ = card->addLine(std::move(text), kFirstLineY);
    return card;
}

std::shared_ptr<Control> VQErrorView::showForView(View& view, std::string text, Control::Action action) {
    return showCard(view, initWithFrame({}, std::move(text)), kTag, view.bounds(), kLift, std::move(action));
}

std::shared_ptr<Control> VQErrorView::showForView(View& view, std::string text, Control::Action action,
                                                  Point location) {
    // The overloads without a location skip this step and add one more control per call, each
    // needing its own dismiss.
    dismissForView(view);
    Size size = view.bounds().size;
    // Reaches to the bottom right corner: location 0, 64 in a 320 × 480 view gives 320 × 416.
    Rect frame{location.x, location.y, size.width - location.x, size.height - location.y};
    return showCard(view, initWithFrame({}, std::move(text)), kTag, frame, kLift, std::move(action));
}

std::shared_ptr<Control> VQErrorView::showForView(View& view, std::string text, std::string detail,
                                                  Control::Action action) {
    auto card = initWithFrame({}, std::move(text));
    card->addLine(std::move(detail), kSecondLineY);
    return showCard(view, card, kTag, view.bounds(), kLift, std::move(action));
}

void VQErrorView::dismissForView(View& view) { dismissTagged(view, kTag); }

}  // namespace tavo
