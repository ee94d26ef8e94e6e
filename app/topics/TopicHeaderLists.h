#pragma once
// The list under a topic's header: the participants of a collecting topic or the first
// points of a discussion, as the data manager last read them, or a line of text in their
// place. The points are shared with the points screen it opens.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/records/VQTopicPoint.h"
#include "app/records/VQTopicUser.h"
#include "app/topics/VQTopicDetailInfoDataManager.h"
#include "app/topics/VQTopicHeaderView.h"
#include "app/topics/VQTopicPointView.h"

namespace tavo {

class TopicHeaderLists {
public:
    using Points = std::shared_ptr<std::vector<std::shared_ptr<VQTopicPoint>>>;
    // The points the header shows; a tap past them opens the points screen.
    static constexpr int kShownPoints = 3;

    // Takes the data manager's lists and shows the participants (`collect`) or the points,
    // whose taps go to `pointDelegate`.
    void show(VQTopicHeaderView& header, const VQTopicDetailInfoDataManager& data, bool collect,
              std::weak_ptr<VQTopicPointViewDelegate> pointDelegate);
    // A line of text in the list's place.
    static void showText(VQTopicHeaderView& header, const std::string& text);
    bool isEmpty() const { return users_.empty() && points_->empty(); }
    const Points& points() const { return points_; }
    // The shown point a tap on entry `clicked` agrees to; null when the tap opens the points screen.
    std::shared_ptr<VQTopicPoint> shownPoint(std::int64_t clicked) const;

private:
    std::vector<std::shared_ptr<VQTopicUser>> users_;
    Points points_ = std::make_shared<std::vector<std::shared_ptr<VQTopicPoint>>>();
};

}  // namespace tavo
