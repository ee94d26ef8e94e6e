/*
 * Lays participants out in one scrolling row and decides from their number whether the end arrows
 * are used. Building the strip and filling it are separate steps: the subviews must exist before a
 * user list is set. Item views come from a callback that the grid scroll view calls when it needs
 * them.
 */
#include "app/topics/VQTopicUserListView.h"

#include <algorithm>

#include "app/topics/VQTopicUserView.h"
#include "platform/graphics/BundleImages.h"

namespace tavo {

using namespace platform;

std::shared_ptr<VQTopicUserListView> VQTopicUserListView::initWithPoint(Point point) {
    auto view = make<VQTopicUserListView>();
    view->setFrame({point.x, point.y, kWidth, kHeight});
    view->assemble();
    return view;
}

// Kept out of the constructor because sharedFromThis works only once a shared pointer owns the
// view.
void VQTopicUserListView::assemble() {
    scrollView_ = make<ItemGridScrollView>(bounds());
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setShowsVerticalScrollIndicator(false);
    scrollView_->setDelegate(std::static_pointer_cast<ScrollViewDelegate>(sharedFromThis<VQTopicUserListView>()));
    addSubview(scrollView_);
    leftArrow_ = make<ImageView>(Rect{0, 29, kArrowWidth, 14});
    leftArrow_->setImage(imageNamed("ic_left_more"));
    leftArrow_->setHidden(true);
    addSubview(leftArrow_);
    rightArrow_ = make<ImageView>(Rect{kWidth - kArrowWidth, 29, kArrowWidth, 14});
    rightArrow_->setImage(imageNamed("ic_right_more"));
    rightArrow_->setHidden(true);
    addSubview(rightArrow_);
}

void VQTopicUserListView::setUserListWith(const std::vector<std::shared_ptr<VQTopicUser>>& users) {
    usesArrows_ = false;
    double inset = 0;
    // 280 / 62 is cut down to 4, so a fifth participant turns the arrows on and insets the row by
    // 8 + 8 = 16 points at both ends.
    const auto fitting = static_cast<std::size_t>(kWidth / kItemPitch);
    if (fitting < users.size()) {
        usesArrows_ = true;
        leftArrow_->setHidden(false);
        inset = kArrowWidth + 8;
    }
    // One row of every participant; their views are made as they scroll into range.
    const ItemGrid row{{inset, 0}, {kItemPitch, 0}, {VQTopicUserView::kWidth, VQTopicUserView::kHeight}, users.size()};
    // The block copies the user list, since it runs again during later scrolling, when the
    // caller's vector may be gone.
    scrollView_->setItems(users.size(), row, [users](std::size_t i, const Rect& frame) {
        auto item = VQTopicUserView::initWithPoint(frame.origin);
        item->setName(users[i]->nickname().value_or(""));
        item->setImageWithURL(users[i]->photo().value_or(""));
        return std::static_pointer_cast<View>(item);
    });
    // Five participants give 62 * 5 + 2 * 16 = 342 points. Four give only 248, which is raised to
    // the strip's width of 280.
    scrollView_->setContentSize(
        {std::max(kItemPitch * static_cast<double>(users.size()) + 2 * inset, kWidth), kHeight});
    bringSubviewToFront(leftArrow_.get());
    bringSubviewToFront(rightArrow_.get());
}

void VQTopicUserListView::scrollViewDidScroll(ScrollView& scrollView) {
    if (!usesArrows_) return;
    const double offset = scrollView.contentOffset().x;
    leftArrow_->setHidden(!(offset < kArrowWidth));
    rightArrow_->setHidden(!(scrollView.contentSize().width - offset - kWidth < kArrowWidth));
}

}  // namespace tavo
