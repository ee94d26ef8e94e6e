#pragma once
// Interim form until the points panel lands: up to showCount point buttons and a more button, reporting taps by index.

#include <memory>
#include <string>
#include <vector>

#include "app/topics/VQTopicPoint.h"
#include "platform/ui/Button.h"

namespace tavo {

class VQTopicPointView;

class VQTopicPointViewDelegate {
public:
    virtual ~VQTopicPointViewDelegate() = default;
    virtual void vqTopicPointView(VQTopicPointView& view, int clicked) = 0;
};

class VQTopicPointView : public platform::View {
    TAVO_OBJECT(VQTopicPointView, platform::View)
public:
    using platform::View::View;
    static std::shared_ptr<VQTopicPointView> initWithPoint(platform::Point point) {
        return platform::make<VQTopicPointView>(platform::Rect{point.x, point.y, 280, 66});
    }
    void setPointWith(const std::vector<std::shared_ptr<VQTopicPoint>>& points) {
        for (const auto& subview : std::vector(subviews())) subview->removeFromSuperview();
        const std::size_t shown = std::min<std::size_t>(points.size(), static_cast<std::size_t>(showCount_));
        for (std::size_t i = 0; i < shown; ++i) addButton(i, title(*points[i]));
        addButton(shown, "更多观点 ›");
    }
    void updatePointWith(const std::shared_ptr<VQTopicPoint>& point, int index) {
        for (const auto& subview : subviews())
            if (auto button = std::dynamic_pointer_cast<platform::Button>(subview); button && button->tag() == index + 10)
                button->setTitle(title(*point));
    }
    std::shared_ptr<VQTopicPointViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<VQTopicPointViewDelegate> delegate) { delegate_ = std::move(delegate); }
    int showCount() const { return showCount_; }
    void setShowCount(int count) { showCount_ = count; }

private:
    static std::string title(const VQTopicPoint& point) {
        return point.point_title().value_or("") + " " + point.point_num().value_or("0");
    }
    void addButton(std::size_t index, const std::string& text) {
        auto button = platform::make<platform::Button>(
            platform::Rect{static_cast<double>(index % 2) * 140, static_cast<double>(index / 2) * 22, 136, 20});
        button->setTitle(text);
        button->setTitleColor(platform::Color::rgb255(92, 92, 92));
        button->titleLabel()->setFont(platform::Font::systemFont(12));
        button->setTag(static_cast<int>(index) + 10);
        button->addTarget(this, [this](platform::Control& sender) {
            if (auto receiver = delegate()) receiver->vqTopicPointView(*this, sender.tag() - 10);
        }, platform::ControlEventTouchUpInside);
        addSubview(button);
    }

    std::weak_ptr<VQTopicPointViewDelegate> delegate_;  // not owned
    int showCount_ = 3;
};

}  // namespace tavo
