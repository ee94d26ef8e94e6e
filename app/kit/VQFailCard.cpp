/*
 * Draws the failure card and puts it on a covering control. A subclass calls assembleCard first
 * and addLine for each text, then passes the card to showCard; dismissTagged later finds the
 * control by tag alone, so no pointer to it has to be kept.
 */
#include "app/kit/VQFailCard.h"

#include "platform/graphics/BundleImages.h"
#include "platform/ui/ImageView.h"

namespace tavo {

using namespace platform;

void VQFailCard::assembleCard() {
    // Only the origin of the requested frame survives, which is why callers may pass an empty one.
    setFrame({frame().origin.x, frame().origin.y, kWidth, kHeight});
    setBackgroundColor(Color::whiteColor());
    auto picture = imageNamed("loading_fail.png");
    auto pictureView = make<ImageView>(Rect{{0, 0}, picture->size()});
    pictureView->setImage(picture);
    addSubview(pictureView);
}

std::shared_ptr<Label> VQFailCard::addLine(std::string text, double y) {
    // Lines are 12 high, so the first spans y 136 to 148 and the second 158 to 170, ending exactly
    // at the card's bottom edge.
    auto label = make<Label>(Rect{0, y, kWidth, 12});
    label->setText(std::move(text));
    label->setFont(Font::boldSystemFont(12));
    label->setTextColor(Color::white(189 / 255.0));
    label->setBackgroundColor(Color::clear());
    label->setTextAlignment(TextAlignment::Center);
    addSubview(label);
    return label;
}

std::shared_ptr<Control> VQFailCard::showCard(View& view, std::shared_ptr<VQFailCard> card, int tag, const Rect& frame,
                                              double lift, Control::Action action) {
    // With interaction off the card takes no touches, so a tap on it reaches the control
    // underneath.
    card->setUserInteractionEnabled(false);
    auto control = make<Control>(frame);
    control->setTag(tag);
    control->setBackgroundColor(Color::whiteColor());
    // Without an action the control still covers the view but answers no touch.
    if (action) control->addTarget(&view, std::move(action), ControlEventTouchDown);
    Point centre = control->center();
    card->setCenter({centre.x, centre.y - lift});
    control->addSubview(card);
    view.addSubview(control);
    return control;
}

void VQFailCard::dismissTagged(View& view, int tag) {
    // Does nothing when no view carries the tag.
    if (auto tagged = view.viewWithTag(tag)) tagged->removeFromSuperview();
}

}  // namespace tavo
