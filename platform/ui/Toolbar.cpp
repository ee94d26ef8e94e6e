/*
 * Shows bar items as a row of buttons laid out from left to right. items_ and buttons_ run in
 * parallel, with a null button for a space, so one index serves both. setItems() replaces the two
 * lists, and a later change in one item comes back through its change handler to refresh() for
 * that slot alone. The background is built on assembly, and rebuild() does nothing until it
 * exists.
 */
#include "platform/ui/Toolbar.h"

#include "platform/ui/Screen.h"

namespace platform {
namespace {
const Color kFill = Color::rgb255(248, 248, 248);
const Color kHairline = Color::rgb255(178, 178, 178);
const Color kTint = Color::rgb255(0, 122, 255);
constexpr double kItemPadding = 10;  // around a title or picture
constexpr double kEdge = 6;          // from the bar's ends
}  // namespace

Toolbar::Toolbar() : Toolbar(Rect{0, 0, Screen::bounds().width(), kHeight}) {}

Toolbar::Toolbar(const Rect& frame) : View(frame), tint_(kTint) { setBackgroundColor(kFill); }

void Toolbar::assembleSubviews() {
    background_ = make<ImageView>(bounds());
    background_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    addSubview(background_);
    rebuild();
}

void Toolbar::setItems(std::vector<std::shared_ptr<BarButtonItem>> items, bool animated) {
    // Old items may live on elsewhere, and their handlers carry indexes that would now refresh the
    // wrong slot.
    for (auto& item : items_) item->setChangeHandler(nullptr);
    items_ = std::move(items);
    // The handler holds the bar weakly, because the bar owns the item and a strong reference back
    // would keep both alive.
    for (std::size_t i = 0; i < items_.size(); ++i)
        items_[i]->setChangeHandler([weak = weakFromThis<Toolbar>(), i] {
            if (auto self = weak.lock()) self->refresh(i);
        });
    assembleIfNeeded();
    rebuild();
}

void Toolbar::setBackgroundImage(std::shared_ptr<Image> image) {
    assembleIfNeeded();
    // The fill gives way to a picture and returns when the image is null. The test has to come
    // before the image is moved from.
    setBackgroundColor(image ? Color::clear() : kFill);
    background_->setImage(std::move(image));
    setNeedsDisplay();
}

void Toolbar::setTintColor(const Color& color) {
    tint_ = color;
    for (std::size_t i = 0; i < buttons_.size(); ++i) refresh(i);
}

std::shared_ptr<Button> Toolbar::buttonForItem(const BarButtonItem* item) const {
    // Checks both sizes, since items_ is replaced before buttons_ is rebuilt.
    for (std::size_t i = 0; i < items_.size() && i < buttons_.size(); ++i)
        if (items_[i].get() == item) return buttons_[i];
    return nullptr;
}

void Toolbar::rebuild() {
    if (!background_) return;
    for (auto& button : buttons_)
        if (button) button->removeFromSuperview();
    buttons_.clear();
    for (auto& item : items_) {
        std::shared_ptr<Button> button;
        if (item->kind() == BarButtonItem::Kind::Item) {
            button = make<Button>();
            // The button's action does not keep its item alive; a tap after the item is gone does
            // nothing.
            std::weak_ptr<BarButtonItem> weak = item;
            button->addTarget(
                this,
                [weak](Control&) {
                    if (auto held = weak.lock()) held->perform();
                },
                ControlEventTouchUpInside);
            addSubview(button);
        }
        // Spaces push a null too, which keeps the indexes of both lists equal.
        buttons_.push_back(button);
    }
    for (std::size_t i = 0; i < buttons_.size(); ++i) refresh(i);
    setNeedsLayout();
}

void Toolbar::refresh(std::size_t index) {
    if (index >= buttons_.size() || !buttons_[index]) return;
    auto& item = items_[index];
    auto& button = buttons_[index];
    button->setTitle(item->title());
    button->setTitleColor(tint_);
    button->setTitleColor(tint_.withAlpha(0.3), ControlStateHighlighted);
    button->setTitleColor(Color::white(0.6), ControlStateDisabled);
    button->setFont(Font::systemFont(17));
    button->setImage(item->image());
    button->setEnabled(item->isEnabled());
    setNeedsLayout();
}

void Toolbar::layoutSubviews() {
    double height = bounds().height();
    std::vector<double> widths(items_.size(), 0);
    // With a 320-point bar, two buttons that fit in 40 and a flexible space between them, each
    // button takes 40 + 20 = 60 and used is 12 + 120 = 132. The space gets 188, so the second
    // button starts at 6 + 60 + 188 = 254 and ends 6 points before the edge.
    double used = 2 * kEdge;
    int flexible = 0;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        auto& item = items_[i];
        if (item->kind() == BarButtonItem::Kind::FlexibleSpace) {
            ++flexible;
            continue;
        }
        // A set width wins over the fitted one; a fixed space without a width takes no room.
        double w = item->width();
        if (w <= 0 && i < buttons_.size() && buttons_[i])
            w = buttons_[i]->sizeThatFits({0, height}).width + 2 * kItemPadding;
        widths[i] = w;
        used += w;
    }
    // When the items already overfill the bar, flexible spaces shrink to 0 instead of going
    // negative.
    double share = flexible ? std::max(0.0, bounds().width() - used) / flexible : 0;
    double x = kEdge;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        double w = items_[i]->kind() == BarButtonItem::Kind::FlexibleSpace ? share : widths[i];
        if (i < buttons_.size() && buttons_[i]) buttons_[i]->setFrame({x, 0, w, height});
        x += w;
    }
}

void Toolbar::draw(GraphicsContext& context, const Rect& rect) {
    if (background_ && background_->image()) return;
    context.fillRect({0, 0, bounds().width(), 0.5}, kHairline);
}

}  // namespace platform
