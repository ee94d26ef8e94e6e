#pragma once
// The topic screen's title bar as its table scrolls: the camera button shows once the
// header of a collecting topic is scrolled past, the topic's title once the header's
// title is, in a width that fits it.

#include "app/records/VQTopicItem.h"

namespace tavo {

class VQTopicNewDetailViewController;

class TopicDetailTitleBar {
public:
    // The camera button shows past this offset, the topic's title past the other.
    static constexpr int kCameraOffset = 185;
    static constexpr int kTitleOffset = 85;

    // Sets the screen's bar for the table's vertical content offset `offsetY`.
    static void follow(VQTopicNewDetailViewController& screen, const VQTopicItem* topic, double offsetY);
};

}  // namespace tavo
