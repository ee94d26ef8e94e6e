#pragma once
// One tag of the tag editor's grid (136 × 30): the tag's text as a button that chooses it,
// and a delete badge at its right end shown in edit mode. A tag that cannot be edited (the
// always-chosen one) ignores edit mode and choosing alike. The view's tag number is its
// buttons' too, so a button names its place in the grid. Main thread only.

#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/View.h"

namespace tavo {

class TagView : public platform::View {
    TAVO_OBJECT(TagView, platform::View)
public:
    static constexpr double kWidth = 136;
    static constexpr double kHeight = 30;
    static constexpr double kDeleteSide = 30;

    explicit TagView(std::string tag = {});

    const std::string& text() const { return text_; }
    const std::shared_ptr<platform::Button>& textBtn() const { return textBtn_; }
    const std::shared_ptr<platform::Button>& deleteBtn() const { return deleteBtn_; }

    bool canEdit() const { return canEdit_; }
    void setCanEdit(bool canEdit);
    bool editing() const { return editing_; }
    void setEditing(bool editing);
    bool seleted() const { return seleted_; }
    void setSeleted(bool seleted);
    void setTag(int tag) override;

protected:
    void assembleSubviews() override;

private:
    std::string text_;
    std::shared_ptr<platform::Button> textBtn_;  // owned (subviews, both)
    std::shared_ptr<platform::Button> deleteBtn_;
    bool canEdit_ = true;
    bool editing_ = false;
    bool seleted_ = false;
};

}  // namespace tavo
