#pragma once
// The sort tabs above a collect topic's videos: the latest first (10001) or the most
// commented first (10004). A touch on the other tab selects it at once and reports
// (its sort, false); a touch on the tab already selected reports (the table's sort, true),
// a request to load the shown tab again. The tabs never change the sort value themselves:
// the table sets it. Its look comes from the interface file "VQTopicTypeSectionView".
// Main thread only.

#include <functional>
#include <memory>

#include "platform/ui/Button.h"
#include "platform/ui/InterfaceOwner.h"

namespace tavo {

class VQTopicTypeSectionView : public platform::View, public platform::InterfaceOwner {
    TAVO_OBJECT(VQTopicTypeSectionView, platform::View)
public:
    using SortTypeChangeBlock = std::function<void(unsigned sortType, bool refresh)>;

    static constexpr unsigned kSortLatest = 10001;
    static constexpr unsigned kSortMostComment = 10004;

    VQTopicTypeSectionView();
    // The first object of the interface file; a bare view with its two tabs when the file
    // cannot be read.
    static std::shared_ptr<VQTopicTypeSectionView> topicTypeSectionView();
    static double getSectionViewHeight() { return 39; }

    void setVideoSortType(unsigned sortType);
    unsigned videoSortType() const { return videoSortType_; }
    void changeSortTypeUI();
    void layoutPageControlView();
    void pageControlIndexChange(platform::Button& tab);
    void changeTopicVideoSortType(unsigned sortType);

    const SortTypeChangeBlock& sortTypeChangeBlock() const { return sortTypeChangeBlock_; }
    void setSortTypeChangeBlock(SortTypeChangeBlock block) { sortTypeChangeBlock_ = std::move(block); }
    const std::shared_ptr<platform::Button>& latestBtn() const { return latestBtn_; }
    const std::shared_ptr<platform::Button>& mostCommentBtn() const { return mostCommentBtn_; }

    bool setOutlet(const std::string& name, const std::shared_ptr<platform::View>& view) override {
        return outlets_.set(name, view);
    }
    platform::InterfaceAction actionNamed(std::string_view) override { return {}; }

private:
    platform::OutletTable outlets_;
    std::shared_ptr<platform::Button> latestBtn_;  // outlets, owned through the tree
    std::shared_ptr<platform::Button> mostCommentBtn_;
    unsigned videoSortType_ = 0;
    SortTypeChangeBlock sortTypeChangeBlock_;
};

}  // namespace tavo
