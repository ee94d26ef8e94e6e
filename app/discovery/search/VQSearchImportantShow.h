#pragma once
// The stack of series cards above the search results (the results table's header). It
// shows the first card, then on "展开更多" the other cards it holds, then asks the search
// screen for the next ones; the button hides once every card of the search is shown.
// A card whose height changes (another source with another number of episodes) moves the
// cards below it, and the screen sets the stack again as its header. Main thread only.

#include <memory>

#include "app/discovery/search/VQSearchImportantShowDelegate.h"
#include "app/discovery/search/VQSearchTitleCell.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Button.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

namespace tavo {

class VQSearchImportantShow : public platform::View {
    TAVO_OBJECT(VQSearchImportantShow, platform::View)
public:
    static constexpr double kMoreButtonArea = 46;  // the button and its margins

    static std::shared_ptr<VQSearchImportantShow> fromInterface();

    void initUI();
    void reloadData();
    void addItem(std::size_t index);
    void didClickMoreBtn();

    void setCount(std::int64_t count) { count_ = count; }
    std::int64_t count() const { return count_; }
    platform::Array& array() { return array_; }
    const platform::Array& array() const { return array_; }
    void setDelegate(std::weak_ptr<VQSearchImportantShowDelegate> delegate) { delegate_ = std::move(delegate); }
    void setParentVC(std::weak_ptr<platform::ViewController> parent) { parentVC_ = std::move(parent); }
    // -1 while no card is shown.
    std::int64_t currentShowLastIndex() const { return currentShowLastIndex_; }
    double nextCellPos() const { return nextCellPos_; }
    const std::shared_ptr<platform::Button>& moreBtn() const { return moreBtn_; }
    std::vector<std::shared_ptr<VQSearchTitleCell>> cards() const;

private:
    void setHeight(double height);
    void placeMoreButton();
    void cardHeightChanged();

    platform::Array array_;  // the series dictionaries received
    std::int64_t count_ = 0;
    std::int64_t currentShowLastIndex_ = -1;
    double nextCellPos_ = 0;
    std::shared_ptr<platform::Button> moreBtn_;              // owned by the tree; made once
    std::weak_ptr<VQSearchImportantShowDelegate> delegate_;  // the search screen
    std::weak_ptr<platform::ViewController> parentVC_;       // likewise
};

}  // namespace tavo
