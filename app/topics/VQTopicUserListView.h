#pragma once
// The avatar strip of a collect topic's header (280 × 72 points): the participants side by
// side in a horizontal scroll view, with arrows at the ends that show, when there are more
// participants than fit, which way there is more to see. A participant's view exists only
// while it is within a strip's width of what shows (ItemGridScrollView).

#include <memory>
#include <vector>

#include "app/kit/ItemGridScrollView.h"
#include "app/records/VQTopicUser.h"
#include "platform/ui/ImageView.h"

namespace tavo {

class VQTopicUserListView : public platform::View, public platform::ScrollViewDelegate {
    TAVO_OBJECT(VQTopicUserListView, platform::View)
public:
    static constexpr double kWidth = 280;
    static constexpr double kHeight = 72;
    static constexpr double kItemPitch = 62;
    static constexpr double kArrowWidth = 8;

    VQTopicUserListView() : View(platform::Rect{0, 0, kWidth, kHeight}) {}
    static std::shared_ptr<VQTopicUserListView> initWithPoint(platform::Point point);

    void setUserListWith(const std::vector<std::shared_ptr<VQTopicUser>>& users);
    void scrollViewDidScroll(platform::ScrollView& scrollView) override;

    const std::shared_ptr<ItemGridScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<platform::ImageView>& leftArrow() const { return leftArrow_; }
    const std::shared_ptr<platform::ImageView>& rightArrow() const { return rightArrow_; }
    bool usesArrows() const { return usesArrows_; }

private:
    void assemble();

    std::shared_ptr<ItemGridScrollView> scrollView_;  // owned subviews
    std::shared_ptr<platform::ImageView> leftArrow_;
    std::shared_ptr<platform::ImageView> rightArrow_;
    bool usesArrows_ = false;
};

}  // namespace tavo
