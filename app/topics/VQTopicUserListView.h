#pragma once
// Interim form until the participants strip lands: the participants' names in one line.

#include <memory>
#include <string>
#include <vector>

#include "app/topics/VQTopicUser.h"
#include "platform/ui/Label.h"

namespace tavo {

class VQTopicUserListView : public platform::View {
    TAVO_OBJECT(VQTopicUserListView, platform::View)
public:
    using platform::View::View;
    static std::shared_ptr<VQTopicUserListView> initWithPoint(platform::Point point) {
        auto view = platform::make<VQTopicUserListView>(platform::Rect{point.x, point.y, 280, 72});
        view->label_ = platform::make<platform::Label>(platform::Rect{10, 0, 260, 72});
        view->label_->setFont(platform::Font::systemFont(12));
        view->label_->setTextColor(platform::Color::rgb255(104, 104, 104));
        view->label_->setNumberOfLines(3);
        view->addSubview(view->label_);
        return view;
    }
    void setUserListWith(const std::vector<std::shared_ptr<VQTopicUser>>& users) {
        std::string names;
        for (const auto& user : users) names += (names.empty() ? "" : "、") + user->nickname().value_or("");
        label_->setText(names);
    }

private:
    std::shared_ptr<platform::Label> label_;  // owned by the view
};

}  // namespace tavo
