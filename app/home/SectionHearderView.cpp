/*
 * Builds the bar over one feed section and turns a tap on its button into a delegate call carrying
 * that section's index. initWithFrame lays the button over the whole frame and the title above it,
 * setTag stores the index on the button, and action reads it back when the button fires. The tag
 * therefore has to be set again whenever a header is given to another section.
 */
#include "app/home/SectionHearderView.h"

#include "platform/graphics/BundleImages.h"

namespace tavo {

using namespace platform;

std::shared_ptr<SectionHearderView> SectionHearderView::initWithFrame(const Rect& frame) {
    auto header = make<SectionHearderView>();
    header->setFrame(frame);
    header->setBackgroundColor(Color::whiteColor());

    auto button = make<Button>(Rect{0, 0, frame.width(), frame.height()});
    button->setImage(imageNamed("icon_channel_normal.png"), ControlStateNormal);
    button->setImage(imageNamed("icon_channel_pressed.png"), ControlStateHighlighted);
    // The "more" picture sits at the header's right end whatever its width.
    button->setImageEdgeInsets({11, 8, 0, frame.width() - 311});
    button->setExclusiveTouch(true);
    // The header owns the button and the button keeps this closure, so a strong capture would keep
    // both alive forever.
    button->addTarget(
        header.get(),
        [weak = std::weak_ptr(header)](Control& sender) {
            if (auto self = weak.lock()) self->action(sender);
        },
        ControlEventTouchUpInside);
    header->bgBtn_ = button;
    header->addSubview(button);

    auto label = make<Label>(Rect{20, 11, 200, 16});
    label->setFont(Font::boldSystemFont(16));
    label->setTextColor(Color::rgb255(92, 92, 92));
    label->setBackgroundColor(Color::clear());
    header->titleLabel_ = label;
    header->addSubview(label);
    return header;
}

void SectionHearderView::setTitle(std::string title) { titleLabel_->setText(std::move(title)); }

void SectionHearderView::setTag(int tag) {
    View::setTag(tag);
    if (bgBtn_) bgBtn_->setTag(tag);
}

void SectionHearderView::action(Control& sender) {
    if (auto delegate = delegate_.lock()) delegate->selectedAtIndex(*this, static_cast<std::uint32_t>(sender.tag()));
}

}  // namespace tavo
