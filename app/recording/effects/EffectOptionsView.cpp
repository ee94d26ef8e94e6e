/*
 * Lays out a handle bar above a horizontally scrolling row of items and turns touches into
 * delegate calls. The tag is the link throughout: an item gets its index plus kFirstItemTag,
 * itemAt finds it by that tag, and a tapped button's tag is turned back into the index. A tap
 * leaves the mark alone, which moves when setSelectedIndex is called. Scrolling is a separate step
 * that reads the selection and the item count, so it belongs after both are set.
 */
#include "app/recording/effects/EffectOptionsView.h"

#include <algorithm>

#include "app/recording/CamOrientation.h"
#include "platform/graphics/BundleImages.h"

namespace tavo {

using platform::GestureState;
using platform::Rect;

EffectOptionsView::EffectOptionsView(const Rect& frame)
    : View(frame),
      bar_(platform::make<platform::ImageView>(platform::imageNamed("stickers_packup_normal"))),
      background_(platform::make<platform::ImageView>(platform::imageNamed("stickers_overall_bg"))),
      scrollView_(platform::make<platform::ScrollView>(Rect{0, kBarHeight, 320, kStripHeight})) {
    setBackgroundColor(platform::Color::clear());
    // Centred in the 320-point strip: 127 + 66 / 2 = 160.
    bar_->setFrame({127, 0, 66, kBarHeight});
    bar_->setUserInteractionEnabled(true);
    background_->setFrame({0, kBarHeight, 320, kStripHeight});
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setShowsVerticalScrollIndicator(false);
    scrollView_->setBackgroundColor(platform::Color::clear());
}

EffectOptionsView::~EffectOptionsView() {
    if (tap_) bar_->removeGestureRecognizer(tap_.get());
    if (pan_) bar_->removeGestureRecognizer(pan_.get());
}

void EffectOptionsView::assembleSubviews() {
    addSubview(bar_);
    addSubview(background_);
    addSubview(scrollView_);
    // The strip holds both recognisers, so a strong reference in their handlers would be a cycle
    // that keeps it alive.
    auto weak = weakFromThis<EffectOptionsView>();
    tap_ = platform::make<platform::TapGestureRecognizer>([weak](platform::GestureRecognizer& tap) {
        if (auto self = weak.lock()) self->barTapped(tap);
    });
    tap_->numberOfTapsRequired = 1;
    tap_->numberOfTouchesRequired = 1;
    pan_ = platform::make<platform::PanGestureRecognizer>([weak](platform::GestureRecognizer& pan) {
        if (auto self = weak.lock()) self->barPanned(pan);
    });
    bar_->addGestureRecognizer(tap_);
    bar_->addGestureRecognizer(pan_);
}

// Matches the type as well as the tag, so another subview of the scroll view is passed over. Index
// −1 looks for tag 9, which no item carries, and gives null.
std::shared_ptr<EffectItemView> EffectOptionsView::itemAt(int index) const {
    for (const auto& view : scrollView_->subviews())
        if (view->tag() == index + kFirstItemTag)
            if (auto item = std::dynamic_pointer_cast<EffectItemView>(view)) return item;
    return nullptr;
}

std::shared_ptr<EffectItemView> EffectOptionsView::itemViewForIndex(int index) {
    auto item = platform::make<EffectItemView>(
        Rect{kItemInset + kItemStep * index, kItemInset, EffectItemView::kSide, EffectItemView::kSide});
    item->setTag(index + kFirstItemTag);
    auto weak = weakFromThis<EffectOptionsView>();
    item->icon()->addTarget(
        this,
        [weak](platform::Control& sender) {
            if (auto self = weak.lock()) self->itemViewAction(sender);
        },
        platform::ControlEventTouchUpInside);
    return item;
}

void EffectOptionsView::setImages(const std::vector<std::shared_ptr<platform::Image>>& images) {
    assembleIfNeeded();
    const int count = static_cast<int>(images.size());
    itemCount_ = count;
    // Items past the new list go; those before it are kept for their new pictures.
    std::vector<std::shared_ptr<platform::View>> surplus;
    // Collected first and removed afterwards, so that the list of subviews does not change while
    // it is being walked. With 3 new pictures, tags from 13 up go, which are the items from index
    // 3 on.
    for (const auto& view : scrollView_->subviews())
        if (std::dynamic_pointer_cast<EffectItemView>(view) && view->tag() >= count + kFirstItemTag)
            surplus.push_back(view);
    for (const auto& view : surplus) view->removeFromSuperview();
    for (int index = 0; index < count; ++index) {
        auto item = itemAt(index);
        if (!item) {
            item = itemViewForIndex(index);
            scrollView_->addSubview(item);
        }
        item->setImage(images[static_cast<std::size_t>(index)]);
    }
    // The extra inset leaves the same margin after the last item as before the first: 5 items end
    // at 295 and the content is 300 wide.
    scrollView_->setContentSize({kItemStep * count + kItemInset, scrollView_->bounds().height()});
}

void EffectOptionsView::itemViewAction(platform::Control& sender) {
    if (auto delegate = delegate_.lock()) delegate->didSelectedIndex(*this, sender.tag() - kFirstItemTag);
}

void EffectOptionsView::setSelectedIndex(int index) {
    if (index == selectedIndex_) return;
    if (auto old = itemAt(selectedIndex_)) old->setSelected(false);
    selectedIndex_ = index;
    if (auto chosen = itemAt(index)) chosen->setSelected(true);
}

// The first three items, and lists of up to four, show from the start. Further on the chosen item
// is centred: with a 320-point strip and item 5 of 10, the offset is 300 − 133 = 167, which puts
// the item's middle, 327, at 160. The last three items show the end of the list instead, here 595
// − 320 = 275.
void EffectOptionsView::setContentOffsetBySelectedIndex() {
    double offset = 0;
    if (selectedIndex_ > 2 && itemCount_ > 4) {
        const double width = scrollView_->bounds().width();
        if (selectedIndex_ < itemCount_ - 3)
            offset = kItemStep * selectedIndex_ + kItemInset - (width - EffectItemView::kSide) / 2;
        else  // the end of the list, but never before its start when it is narrower than the strip
            offset = std::max(0.0, scrollView_->contentSize().width - width);
    }
    scrollView_->setContentOffset({offset, 0}, false);
}

void EffectOptionsView::setDirection(int direction) {
    direction_ = direction;
    for (const auto& view : scrollView_->subviews())
        if (std::dynamic_pointer_cast<EffectItemView>(view)) CamOrientation::turn(*view, direction);
}

void EffectOptionsView::barTapped(platform::GestureRecognizer& tap) {
    if (tap.state() == GestureState::Ended || tap.state() == GestureState::Cancelled) askToFold();
}

// The speed at the moment of release decides, not the distance: y grows downwards, so a bar
// dragged down but moving up when let go does not fold the strip.
void EffectOptionsView::barPanned(platform::GestureRecognizer& pan) {
    if (pan.state() != GestureState::Ended && pan.state() != GestureState::Cancelled) return;
    // Only a swipe down folds the strip; up or sideways leaves it.
    if (static_cast<platform::PanGestureRecognizer&>(pan).velocityInView(this).y > 0) askToFold();
}

void EffectOptionsView::askToFold() {
    if (auto delegate = delegate_.lock()) delegate->effectOptionsViewBarAction(*this);
}

}  // namespace tavo
