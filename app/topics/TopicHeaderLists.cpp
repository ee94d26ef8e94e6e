/*
 * Fills the area under a topic header with one view: participants, points or a line of text.
 * Showing a list first copies the data manager's current lists, and later taps are resolved
 * against that copy rather than the manager.
 */
#include "app/topics/TopicHeaderLists.h"

#include "app/topics/VQTopicUserListView.h"
#include "platform/ui/Label.h"

namespace tavo {

using namespace platform;

void TopicHeaderLists::show(VQTopicHeaderView& header, const VQTopicDetailInfoDataManager& data, bool collect,
                            std::weak_ptr<VQTopicPointViewDelegate> pointDelegate) {
    // Both lists are taken whichever is shown, since isEmpty() looks at both. The points are
    // written into the existing vector, so holders of points() see the new content.
    users_ = data.userlistArray();
    *points_ = data.pointArray();
    if (collect) {
        auto list = VQTopicUserListView::initWithPoint({0, 0});
        list->setUserListWith(users_);
        header.addUserListViewOrPointView(list);
        return;
    }
    auto points = VQTopicPointView::initWithPoint({0, 0});
    points->setShowCount(kShownPoints);
    points->setDelegate(std::move(pointDelegate));
    points->setPointWith(*points_);
    header.addUserListViewOrPointView(points);
}

void TopicHeaderLists::showText(VQTopicHeaderView& header, const std::string& text) {
    auto label = make<Label>(Rect{0, 0, 280, 80});
    label->setText(text);
    label->setTextAlignment(TextAlignment::Center);
    label->setFont(Font::boldSystemFont(12));
    label->setTextColor(Color::rgb255(104, 104, 104));
    label->setBackgroundColor(Color::clear());
    header.addUserListViewOrPointView(label);
}

std::shared_ptr<VQTopicPoint> TopicHeaderLists::shownPoint(std::int64_t clicked) const {
    // Of two points, entry 2 gives null; of five, entry 3 does too, being past the shown three.
    if (clicked < 0 || static_cast<std::size_t>(clicked) >= points_->size() || clicked >= kShownPoints) return nullptr;
    return (*points_)[static_cast<std::size_t>(clicked)];
}

}  // namespace tavo
