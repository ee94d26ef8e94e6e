#pragma once
// The search results' sort bar: the `VQNormalSectionV` from its interface file, which of
// its four buttons is highlighted, and the choice of a sort on the bar's behalf (a swipe
// across the list). The bar reports its taps to the screen. Main thread only.

#include <memory>

#include "app/discovery/search/VQNormalSectionV.h"

namespace tavo {

class SearchSortBar {
public:
    // The bar built and reporting to `delegate`.
    explicit SearchSortBar(std::weak_ptr<VQNormalSectionVDelegate> delegate);

    // The button of `sort` alone highlighted; a sort other than "all" sends its analytics
    // event, each time.
    void changeSortBtnState(int sort);
    // The bar's own sort set to `sort` and highlighted, as a new search shows it.
    void showSort(int sort);
    // `sort` reported as if its button were tapped.
    void chooseSort(int sort);

    const std::shared_ptr<VQNormalSectionV>& normalSectionV() const { return normalSectionV_; }

private:
    std::shared_ptr<VQNormalSectionV> normalSectionV_;  // the results table's section header; main thread
};

}  // namespace tavo
