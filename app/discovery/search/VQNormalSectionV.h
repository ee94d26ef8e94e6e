#pragma once
// The sort bar of the search results: all, hottest, latest, longest (codes 100 to 103,
// the buttons' tags). The search screen sets the highlight.

#include <memory>
#include <string>

#include "app/discovery/search/VQNormalSectionVDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/View.h"

namespace tavo {

class VQNormalSectionV : public platform::View {
    TAVO_OBJECT(VQNormalSectionV, platform::View)
public:
    static constexpr int kAll = 100;
    static constexpr int kHot = 101;
    static constexpr int kFresh = 102;
    static constexpr int kDuration = 103;
    static constexpr double kHeight = 45;

    static std::shared_ptr<VQNormalSectionV> fromInterface();
    // The text a code is sent as ("all", "times", "save_time", "totaltime"); "" for others.
    static std::string sortText(int code);

    void initUI();
    // With a sender its tag becomes the sort; without one (a swipe) the sort stays.
    void didClickSortBtn(platform::Button* sender);
    std::shared_ptr<platform::Button> buttonForSort(int code) const;

    int currentSort() const { return currentSort_; }
    void setCurrentSort(int sort) { currentSort_ = sort; }
    void setDelegate(std::weak_ptr<VQNormalSectionVDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<platform::Button>& allBtn() const { return allBtn_; }
    const std::shared_ptr<platform::Button>& hotBtn() const { return hotBtn_; }
    const std::shared_ptr<platform::Button>& freshBtn() const { return freshBtn_; }
    const std::shared_ptr<platform::Button>& durationBtn() const { return durationBtn_; }

private:
    std::shared_ptr<platform::Button> allBtn_;  // owned by the tree
    std::shared_ptr<platform::Button> hotBtn_;
    std::shared_ptr<platform::Button> freshBtn_;
    std::shared_ptr<platform::Button> durationBtn_;
    int currentSort_ = kAll;
    std::weak_ptr<VQNormalSectionVDelegate> delegate_;  // the search screen
};

}  // namespace tavo
