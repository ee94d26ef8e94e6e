/*
 * Lays out a sheet of buttons, slides it up inside its own overlay window and runs the chosen
 * button's block. An index follows the order of adding and identifies a button wherever build()
 * places it. show() builds the views, so a button added while the sheet is up appears at the next
 * showing. Button taps, outside taps and back end in dismissWithClickedButtonIndex, and window_
 * being set marks the sheet as shown.
 */
#include "platform/ui/ActionSheet.h"

#include "platform/ui/TapGestureRecognizer.h"

namespace platform {
namespace {
constexpr double kMargin = 8;
const Color kTint = Color::rgb255(0, 122, 255);
const Color kDestructive = Color::rgb255(255, 59, 48);
const Color kSheetHairline = Color::white(0.82);
const Color kGroup = Color::white(0.97);
}  // namespace

ActionSheet::ActionSheet() = default;
ActionSheet::ActionSheet(std::string title) : title_(std::move(title)) {}

int ActionSheet::add(std::string title, Block block) {
    buttons_.push_back({std::move(title), std::move(block)});
    return int(buttons_.size()) - 1;
}

int ActionSheet::addButtonWithTitle(std::string title, Block block) { return add(std::move(title), std::move(block)); }

int ActionSheet::setDestructiveButtonTitle(std::string title, Block block) {
    // A second call moves the role: the earlier button stays in the sheet as a plain one, since
    // only the last index is kept.
    destructiveIndex_ = add(std::move(title), std::move(block));
    return destructiveIndex_;
}

int ActionSheet::setCancelButtonTitle(std::string title, Block block) {
    cancelIndex_ = add(std::move(title), std::move(block));
    return cancelIndex_;
}

// Stacks title, destructive button, plain buttons and cancel from y = 0. For a width of 320, no
// title, two plain buttons and cancel, the first group is 304 wide and 88 high, cancel starts at
// 96 and the sheet is 148 high.
void ActionSheet::build(double width) {
    // Iterates over a copy, because removing a subview changes the list.
    for (auto& sub : std::vector(subviews())) sub->removeFromSuperview();
    buttonViews_.assign(buttons_.size(), nullptr);
    groups_.clear();
    double inner = width - 2 * kMargin;
    double y = 0;
    double groupTop = 0;
    if (!title_.empty()) {
        auto label = make<Label>();
        label->setText(title_);
        label->setFont(Font::systemFont(13));
        label->setTextColor(Color::white(0.56));
        label->setTextAlignment(TextAlignment::Center);
        label->setNumberOfLines(0);
        label->setLineBreakMode(LineBreakMode::WordWrap);
        double h = std::ceil(label->sizeThatFits({inner - 24, 0}).height) + 24;
        label->setFrame({kMargin + 12, y, inner - 24, h});
        addSubview(label);
        y += h;
    }
    auto makeButton = [&](int i) {
        auto button = make<Button>(Rect{kMargin, y, inner, kButtonHeight});
        button->setTitle(buttons_[i].title);
        button->setFont(i == cancelIndex_ ? Font::boldSystemFont(20) : Font::systemFont(20));
        button->setTitleColor(i == destructiveIndex_ ? kDestructive : kTint);
        button->addTarget(
            this,
            [weak = weakFromThis<ActionSheet>(), i](Control&) {
                if (auto self = weak.lock()) self->dismissWithClickedButtonIndex(i, true);
            },
            ControlEventTouchUpInside);
        addSubview(button);
        buttonViews_[i] = button;
        y += kButtonHeight;
    };
    if (destructiveIndex_ >= 0) makeButton(destructiveIndex_);
    for (int i = 0; i < int(buttons_.size()); ++i)
        if (i != cancelIndex_ && i != destructiveIndex_) makeButton(i);
    if (y > groupTop) groups_.push_back({kMargin, groupTop, inner, y - groupTop});
    if (cancelIndex_ >= 0) {
        y += kMargin;
        groups_.push_back({kMargin, y, inner, kButtonHeight});
        makeButton(cancelIndex_);
    }
    y += kMargin;
    setFrame({0, 0, width, y});
}

void ActionSheet::show() {
    if (window_) return;
    auto overlay = make<OverlayWindow>();
    window_ = overlay;
    Rect screen = overlay->bounds();
    // Places the sheet just below the screen without animation, so that the slide has a starting
    // point: on a screen 568 high, a sheet of 148 goes from y 568 to 420.
    View::performWithoutAnimation([&] {
        build(screen.width());
        setFrame(frame().offsetBy(0, screen.height()));
    });
    overlay->addSubview(sharedFromThis<View>());
    // A tap on the dimmed screen cancels, and so does back.
    auto weak = weakFromThis<ActionSheet>();
    overlay->addGestureRecognizer(make<TapGestureRecognizer>([weak](GestureRecognizer& r) {
        auto self = weak.lock();
        // The recognizer sits on the whole overlay, so the bounds test, made in the sheet's own
        // coordinates, leaves out taps on the sheet itself.
        if (self && !self->bounds().contains(r.locationInView(self.get()))) self->cancelFromOutside();
    }));
    overlay->setBackHandler([weak] {
        if (auto self = weak.lock()) self->cancelFromOutside();
    });
    overlay->open(true);
    double height = frame().height();
    View::animate(kSlideDuration, [&] { setFrame({0, screen.height() - height, screen.width(), height}); });
}

void ActionSheet::cancelFromOutside() {
    if (window_) dismissWithClickedButtonIndex(cancelIndex_, true);
}

void ActionSheet::dismissWithClickedButtonIndex(int index, bool animated) {
    // Taking window_ out first makes a second dismissal return at once, even while the sheet is
    // still sliding away.
    auto overlay = std::move(window_);
    if (!overlay) return;
    auto self = sharedFromThis<ActionSheet>();
    // An index out of range, such as -1 when there is no cancel button, closes the sheet without
    // running a block.
    Block block = index >= 0 && index < int(buttons_.size()) ? buttons_[index].block : nullptr;
    setUserInteractionEnabled(false);
    if (animated) View::animate(kSlideDuration, [&] { setFrame(frame().offsetBy(0, frame().height())); });
    // The closure holds the sheet and overlay until closing ends, and taps are then allowed again
    // so that the sheet can be shown once more.
    overlay->close(animated, [self, overlay] {
        self->removeFromSuperview();
        self->setUserInteractionEnabled(true);
    });
    if (block) block();
}

void ActionSheet::draw(GraphicsContext& context, const Rect& rect) {
    for (auto& group : groups_) {
        context.addRoundedRect(group, 12);
        context.setColor(kGroup);
        cairo_fill(context.cairo());
    }
    // A hairline goes above each button except one at the top of a group, such as cancel. The
    // first button under a title does get one.
    for (auto& b : buttonViews_)
        if (b && b->frame().y() > 0.5) {
            bool groupTop = false;
            for (auto& g : groups_) groupTop = groupTop || std::abs(g.y() - b->frame().y()) < 0.5;
            if (!groupTop)
                context.fillRect({b->frame().x(), b->frame().y() - 0.25, b->frame().width(), 0.5}, kSheetHairline);
        }
}

}  // namespace platform
