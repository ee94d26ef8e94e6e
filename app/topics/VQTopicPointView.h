#pragma once
// The points panel of a discussion topic's header (280 × 66 points): up to `showCount`
// point buttons, each with the point's title and count, and a "更多观点 >" button in the
// next of four fixed slots. A tap greys the button's text at once and reports its index:
// a point's index, or, for the more button, the number of point buttons.

#include <cstdint>
#include <memory>
#include <vector>

#include "app/records/VQTopicPoint.h"
#include "platform/ui/Button.h"

namespace tavo {

class VQTopicPointView;

class VQTopicPointViewDelegate {
public:
    virtual ~VQTopicPointViewDelegate() = default;
    virtual void vqTopicPointView(VQTopicPointView& view, std::int64_t clicked) = 0;
};

class VQTopicPointView : public platform::View {
    TAVO_OBJECT(VQTopicPointView, platform::View)
public:
    static constexpr double kWidth = 280;
    static constexpr double kHeight = 66;
    static constexpr int kTagBase = 10;

    VQTopicPointView() : View(platform::Rect{0, 0, kWidth, kHeight}) {}
    static std::shared_ptr<VQTopicPointView> initWithPoint(platform::Point point);

    std::shared_ptr<platform::Button> buttonWithFrame(const platform::Rect& frame, const VQTopicPoint& point);
    static platform::Color getColorWithAgreedPoint(const VQTopicPoint& point);
    void setPointWith(const std::vector<std::shared_ptr<VQTopicPoint>>& points);
    void updatePointWith(const VQTopicPoint& point, std::int64_t index);
    void buttonAction(platform::Button& button);

    std::shared_ptr<VQTopicPointViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<VQTopicPointViewDelegate> delegate) { delegate_ = std::move(delegate); }
    std::int64_t showCount() const { return showCount_; }
    void setShowCount(std::int64_t count) { showCount_ = count; }
    // The four slots, in order.
    static const std::vector<platform::Rect>& slots();

private:
    std::shared_ptr<platform::Button> plainButton(const platform::Rect& frame);

    std::weak_ptr<VQTopicPointViewDelegate> delegate_;  // not owned: the table
    std::int64_t showCount_ = 3;
};

}  // namespace tavo
