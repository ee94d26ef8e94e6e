#pragma once
// A scroll view over items at the places of a grid that makes an item's view only while the
// item lies within one view's size of what shows, and lets the view go once the item leaves
// that range: a server's list of 100,000 entries costs the main thread and the memory what
// a few screens of it cost, while the content keeps the size and the places of all of them.

#include <cstddef>
#include <functional>
#include <map>
#include <memory>

#include "platform/ui/ScrollView.h"

namespace tavo {

// Item i sits in row i / columns and column i % columns, at first + (column × step.width,
// row × step.height), of the size `item`.
struct ItemGrid {
    platform::Point first;
    platform::Size step;
    platform::Size item;
    std::size_t columns = 1;

    platform::Rect frameOf(std::size_t index) const;
};

class ItemGridScrollView : public platform::ScrollView {
    TAVO_OBJECT(ItemGridScrollView, platform::ScrollView)
public:
    // Makes the view of an item at its frame; the view is added to the scroll view.
    using ItemMaker = std::function<std::shared_ptr<platform::View>(std::size_t index, const platform::Rect& frame)>;

    ItemGridScrollView() = default;
    explicit ItemGridScrollView(const platform::Rect& frame) : ScrollView(frame) {}

    // Replaces the items: the views of the earlier ones go, those of the new ones in range
    // are made. The content size stays the caller's.
    void setItems(std::size_t count, const ItemGrid& grid, ItemMaker make);
    std::size_t itemCount() const { return count_; }
    // The view of an item while it is in range; null otherwise.
    std::shared_ptr<platform::View> itemView(std::size_t index) const;
    std::size_t madeItemCount() const { return made_.size(); }

    void setFrame(const platform::Rect& frame) override;

protected:
    void didScroll() override;

private:
    void showItemsInRange();

    std::size_t count_ = 0;  // main thread, as all fields
    ItemGrid grid_;
    ItemMaker make_;
    std::map<std::size_t, std::shared_ptr<platform::View>> made_;  // by index
};

}  // namespace tavo
