#pragma once
// The title header of the guide's first three sections; the history's carries a clear
// button while a history is stored.

#include <memory>

#include "app/discovery/search/SearchGuideDelegates.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace tavo {

class VQSearchGuideSectionV : public platform::View {
    TAVO_OBJECT(VQSearchGuideSectionV, platform::View)
public:
    static constexpr double kHeight = 44;

    static std::shared_ptr<VQSearchGuideSectionV> initSearchGuideV(const platform::Point& origin);
    // 0 history, 1 hot words, 2 recommended tags; any other section changes nothing.
    void updateUIWith(int section);
    // Removes the stored history, then tells the delegate.
    void didClickCleanBtn();

    void setDelegate(std::weak_ptr<SearchGuideSectionDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<platform::Label>& titleSectionL() const { return titleSectionL_; }
    const std::shared_ptr<platform::Button>& cleanSectionBtn() const { return cleanSectionBtn_; }

private:
    std::shared_ptr<platform::Label> titleSectionL_;  // owned by the tree
    std::shared_ptr<platform::Button> cleanSectionBtn_;
    std::weak_ptr<SearchGuideSectionDelegate> delegate_;  // the guide view
};

}  // namespace tavo
