/*
 * Makes toolbar items through factories that fill the fields directly, when no change handler is
 * set yet, and changes them through setters that store the new value before calling changed(), so
 * a handler that reads the item back sees it.
 */
#include "platform/ui/BarButtonItem.h"

namespace platform {

std::shared_ptr<BarButtonItem> BarButtonItem::withTitle(std::string title, Action action) {
    auto item = make<BarButtonItem>();
    item->title_ = std::move(title);
    item->action_ = std::move(action);
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::withImage(std::shared_ptr<Image> image, Action action) {
    auto item = make<BarButtonItem>();
    item->image_ = std::move(image);
    item->action_ = std::move(action);
    return item;
}

// Keeps width_ at 0; the kind alone marks it as a space.
std::shared_ptr<BarButtonItem> BarButtonItem::flexibleSpace() {
    auto item = make<BarButtonItem>();
    item->kind_ = Kind::FlexibleSpace;
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::fixedSpace(double width) {
    auto item = make<BarButtonItem>();
    item->kind_ = Kind::FixedSpace;
    item->width_ = width;
    return item;
}

void BarButtonItem::setTitle(std::string title) {
    title_ = std::move(title);
    changed();
}

void BarButtonItem::setImage(std::shared_ptr<Image> image) {
    image_ = std::move(image);
    changed();
}

void BarButtonItem::setWidth(double width) {
    width_ = width;
    changed();
}

// The handler runs even when the value stays the same, as in the other setters here.
void BarButtonItem::setEnabled(bool enabled) {
    enabled_ = enabled;
    changed();
}

}  // namespace platform
