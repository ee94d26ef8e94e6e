/*
 * Builds the panel's buttons from a list of points and hands taps to the delegate. setPointWith
 * lays the whole panel out anew, while updatePointWith rebuilds one button in place; both use
 * buttonWithFrame, which adds the labels to a plainButton. The tag links these steps: it is
 * kTagBase plus the slot's index, set on building, searched for on updating and turned back into
 * an index on a tap.
 */
#include "app/topics/VQTopicPointView.h"

#include <cmath>

#include "app/topics/TopicsTexts.h"
#include "platform/graphics/BundleImages.h"
#include "platform/graphics/TextLayout.h"
#include "platform/ui/Label.h"

namespace tavo {

using namespace platform;

namespace {

constexpr double kTextInset = 7;
const Font& pointFont() {
    static const Font font = Font::boldSystemFont(12);
    return font;
}
Color agreedGrey() { return Color::rgb255(219, 219, 219); }

std::shared_ptr<Label> pointLabel(const Rect& frame, const std::string& text, const Color& color) {
    auto label = make<Label>(frame);
    label->setText(text);
    label->setFont(pointFont());
    label->setTextColor(color);
    label->setBackgroundColor(Color::clear());
    label->setUserInteractionEnabled(false);
    return label;
}

// Any agreement mark but 0 shows the point grey, its button off.
bool agreeingIsClosed(const VQTopicPoint& point) { return integerValueOfText(point.point_agreed().value_or("")) != 0; }

}  // namespace

std::shared_ptr<VQTopicPointView> VQTopicPointView::initWithPoint(Point point) {
    auto view = make<VQTopicPointView>();
    view->setFrame({point.x, point.y, kWidth, kHeight});
    return view;
}

const std::vector<Rect>& VQTopicPointView::slots() {
    static const std::vector<Rect> frames{{0, 0, 139, 30}, {142, 0, 138, 30}, {0, 36, 201, 30}, {204, 36, 76, 30}};
    return frames;
}

Color VQTopicPointView::getColorWithAgreedPoint(const VQTopicPoint& point) {
    return agreeingIsClosed(point) ? agreedGrey() : Color::rgb255(164, 215, 223);
}

std::shared_ptr<Button> VQTopicPointView::plainButton(const Rect& frame) {
    auto button = make<Button>(frame);
    auto normal = imageNamed("tips_bg_normal");
    auto pressed = imageNamed("tips_bg_pressed");
    // A picture that is not found is skipped and the button still works. The 5-point edges stay
    // unstretched, so one picture fits slots of different widths.
    if (normal) button->setBackgroundImage(normal->resizable({5, 5, 5, 5}));
    if (pressed) {
        button->setBackgroundImage(pressed->resizable({5, 5, 5, 5}), ControlStateHighlighted);
        button->setBackgroundImage(pressed->resizable({5, 5, 5, 5}), ControlStateSelected);
    }
    button->addTarget(
        this,
        [weak = weakFromThis<VQTopicPointView>()](Control& sender) {
            // The weak reference keeps the button, a subview of this view, from owning the view in
            // turn.
            auto self = weak.lock();
            if (auto* tapped = dynamic_cast<Button*>(&sender); self && tapped) self->buttonAction(*tapped);
        },
        ControlEventTouchUpInside);
    return button;
}

std::shared_ptr<Button> VQTopicPointView::buttonWithFrame(const Rect& frame, const VQTopicPoint& point) {
    auto button = plainButton(frame);
    const std::string title = point.point_title().value_or("");
    const std::string count = "(" + point.point_num().value_or("") + ")";
    const Color color = getColorWithAgreedPoint(point);
    const double width = frame.width(), height = frame.height();
    // Text that fits between the insets goes into one label; a slot 139 wide leaves 125 for it.
    // Longer text needs two labels, so that the shortening hits the title and not the count.
    if (TextLayout::measure(title + count, pointFont()).width < width - 2 * kTextInset) {
        button->addSubview(pointLabel({kTextInset, 0, width - 2 * kTextInset, height}, title + count, color));
    } else {
        const double countWidth = TextLayout::measure(count, pointFont()).width;
        // In a slot 139 wide with a count of 20, this gives trunc(139 - 7 - 20 - 1) - 8 = 103, so
        // the count runs from 110 to 130 and stays clear of the right edge.
        const double titleWidth = std::trunc(width - kTextInset - countWidth - 1) - 8;
        auto titleLabel = pointLabel({kTextInset, 0, titleWidth, height}, title, color);
        titleLabel->setLineBreakMode(LineBreakMode::TruncateTail);
        button->addSubview(titleLabel);
        button->addSubview(pointLabel({kTextInset + titleWidth, 0, countWidth, height}, count, color));
    }
    button->setEnabled(!agreeingIsClosed(point));
    return button;
}

void VQTopicPointView::setPointWith(const std::vector<std::shared_ptr<VQTopicPoint>>& points) {
    // The loop runs over a copy of the list, since removing a view changes the original.
    for (auto subviews = this->subviews(); const auto& view : subviews) view->removeFromSuperview();
    std::size_t shown = 0;
    // A negative showCount counts as 0. With the default of 3 and five points, slots 0 to 2 show
    // points and the more button takes slot 3 with tag 13; with two points it takes slot 2.
    const auto limit = static_cast<std::size_t>(std::max<std::int64_t>(showCount_, 0));
    for (; shown < points.size() && shown < limit && shown < slots().size(); ++shown) {
        auto button = buttonWithFrame(slots()[shown], *points[shown]);
        button->setTag(static_cast<int>(shown) + kTagBase);
        addSubview(button);
    }
    // Four points with a showCount of 4 fill the panel, which leaves no slot for the more button.
    if (shown >= slots().size()) return;
    auto more = plainButton(slots()[shown]);
    more->setTitle(topics::kMorePoints);
    more->setFont(pointFont());
    more->setTitleColor(Color::rgb255(128, 128, 128));
    more->setTag(static_cast<int>(shown) + kTagBase);
    addSubview(more);
}

// The index must be that of a point, because the more button's tag would match just as well. An
// index without a button changes nothing. The new button goes in above the old one before that is
// removed, so it takes over its place in the order of subviews.
void VQTopicPointView::updatePointWith(const VQTopicPoint& point, std::int64_t index) {
    const int tag = static_cast<int>(index) + kTagBase;
    for (auto subviews = this->subviews(); const auto& old : subviews) {
        if (old->tag() != tag) continue;
        auto button = buttonWithFrame(old->frame(), point);
        button->setTag(tag);
        insertSubviewAbove(button, old.get());
        old->removeFromSuperview();
        return;
    }
}

void VQTopicPointView::buttonAction(Button& button) {
    // Greys the labels that buttonWithFrame added. The button's own title label is left out, so
    // the more button keeps its colour.
    for (const auto& view : button.subviews())
        if (auto label = objectCast<Label>(view); label && label != button.titleLabel())
            label->setTextColor(agreedGrey());
    if (auto delegate = this->delegate()) delegate->vqTopicPointView(*this, button.tag() - kTagBase);
}

}  // namespace tavo
