#pragma once
// One recommended-tag chip of the no-subscription cell: the tag's name and a "+" control
// that subscribes to it. The chip's view tag is 100 + i and the control's tag i, i being the
// tag's place in the cell's list.

#include <memory>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace tavo {

class UnSubTagView : public platform::View {
    TAVO_OBJECT(UnSubTagView, platform::View)
public:
    static constexpr int kFirstViewTag = 100;

    static std::shared_ptr<UnSubTagView> tagViewWithFrame(const platform::Rect& frame, int index);

    const std::shared_ptr<platform::Label>& tagNameLabel() const { return tagNameLabel_; }
    const std::shared_ptr<platform::Button>& addButton() const { return addButton_; }

private:
    std::shared_ptr<platform::Label> tagNameLabel_;  // owned by the view; main thread
    std::shared_ptr<platform::Button> addButton_;
};

}  // namespace tavo
