/*
 * Sets a topic screen's navigation bar from one scroll offset, keeping no state, so each call
 * decides afresh from the offset and the topic. The camera button is settled first and does not
 * depend on the title. The title then switches between a fixed text and the topic's own, with a
 * frame chosen by topic type.
 */
#include "app/topics/TopicDetailTitleBar.h"

#include <cmath>
#include <limits>

#include "app/kit/VQNavgationBarView.h"
#include "app/topics/TopicsTexts.h"
#include "app/topics/VQTopicNewDetailViewController.h"

namespace tavo {

using namespace platform;

namespace {

constexpr double kNarrowTitleWidth = 140;

}  // namespace

void TopicDetailTitleBar::follow(VQTopicNewDetailViewController& screen, const VQTopicItem* topic, double offsetY) {
    const auto isType = [topic](const char* type) { return topic && topic->topic_type() == type; };
    // The fraction is dropped before comparing: 85.9 counts as 85 and keeps the fixed title, 86
    // shows the topic's.
    const auto y = static_cast<long long>(std::trunc(offsetY));
    screen.setNavigationBarCameraButtonHidden(!(y > kCameraOffset && isType(VQTopicItem::kCollectTopicType)));

    const std::string title = topic ? topic->title().value_or("") : "";
    auto bar = screen.navgationBar();
    if (title.empty() || !bar || !bar->titleLabel()) return;
    const double barHeight = bar->frame().height();
    if (y <= kTitleOffset) {
        screen.setNavigationBarTitleLabelFrame({90, 0, kNarrowTitleWidth, barHeight});
        screen.setNavigationBarTitle(topics::kDetailTitle);
        return;
    }
    if (isType(VQTopicItem::kCollectTopicType)) {
        auto measure = make<Label>();
        measure->setFont(bar->titleLabel()->font());
        measure->setText(title);
        // Measured without a width limit: a title 140 wide keeps the narrow frame, one of 141 gets
        // 200 points.
        const double width = measure->sizeThatFits({std::numeric_limits<double>::max(), barHeight}).width;
        screen.setNavigationBarTitleLabelFrame(width > kNarrowTitleWidth ? Rect{40, 0, 200, barHeight}
                                                                         : Rect{90, 0, kNarrowTitleWidth, barHeight});
    } else if (isType(VQTopicItem::kDiscussionTopicType)) {
        screen.setNavigationBarTitleLabelFrame({40, 0, 240, barHeight});
    } else {
        return;
    }
    screen.setNavigationBarTitle(title);
}

}  // namespace tavo
