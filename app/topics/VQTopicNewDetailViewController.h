#pragma once
// Interim form until its subsystem lands: the topic screen keeps its topic and arrival type; it shows neither.

#include <memory>

#include "app/shell/InterimScreen.h"
#include "app/topics/VQTopicItem.h"

namespace tavo {

class VQTopicNewDetailViewController : public InterimScreen {
    TAVO_OBJECT(VQTopicNewDetailViewController, InterimScreen)
public:
    VQTopicNewDetailViewController() : InterimScreen("", "话题详情") {}

    const std::shared_ptr<VQTopicItem>& topicItem() const { return topicItem_; }
    void setTopicItem(std::shared_ptr<VQTopicItem> item) { topicItem_ = std::move(item); }
    // 1 when opened by a push, a web jump or a list item; 0 from the topic list.
    int topicDetailType() const { return topicDetailType_; }
    void setTopicDetailType(int type) { topicDetailType_ = type; }
    // Leaves the topic: the root navigation pops it, animated.
    void backToPreNav() { goBack(); }

private:
    std::shared_ptr<VQTopicItem> topicItem_;  // the shown topic; main thread
    int topicDetailType_ = 0;
};

}  // namespace tavo
