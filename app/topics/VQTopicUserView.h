#pragma once
// One participant in a topic header's avatar strip: a round avatar under its frame and the
// name below (54 × 72 points).

#include <memory>
#include <string>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace tavo {

class VQTopicUserView : public platform::View {
    TAVO_OBJECT(VQTopicUserView, platform::View)
public:
    static constexpr double kWidth = 54;
    static constexpr double kHeight = 72;

    VQTopicUserView() : View(platform::Rect{0, 0, kWidth, kHeight}) {}
    static std::shared_ptr<VQTopicUserView> initWithPoint(platform::Point point);

    // The picture shows only once it arrived: no placeholder, and none after a failure.
    void setImageWithURL(const std::string& address);
    void setName(const std::string& name);

    const std::shared_ptr<platform::ImageView>& avatar() const { return avatar_; }
    const std::shared_ptr<platform::Label>& nameLabel() const { return nameLabel_; }

private:
    void assemble();

    std::shared_ptr<platform::ImageView> avatar_;  // owned subviews
    std::shared_ptr<platform::Label> nameLabel_;
};

}  // namespace tavo
