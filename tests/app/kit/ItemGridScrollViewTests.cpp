// The item grid's scroll view: every item that shows has its view at its place, views are
// made only near what shows and go when their items leave that range, whatever the count.

#include <gtest/gtest.h>

#include "app/kit/ItemGridScrollView.h"

namespace tavo::testing {
namespace {

using platform::Point;
using platform::Rect;

// One layout to try: the grid, how many items it has and where the view is scrolled to. The name
// becomes the ending of the test's name.
struct GridCase {
    const char* name;
    ItemGrid grid;
    std::size_t count;
    Point offset;
};

class ItemGridScrollViewTest : public ::testing::TestWithParam<GridCase> {
protected:
    std::shared_ptr<ItemGridScrollView> gridOver(const GridCase& c) {
        auto view = platform::make<ItemGridScrollView>(Rect{0, 0, 300, 200});
        // Roomier than the grids below need, whose farthest item starts at y = 20 + 86 * 100,000 =
        // 8,600,020, so each offset used lies inside the content.
        view->setContentSize({10'000'000, 10'000'000});
        view->setItems(c.count, c.grid, [](std::size_t index, const Rect& frame) {
            auto item = platform::make<platform::View>(frame);
            item->setTag(static_cast<int>(index) + 1);
            return item;
        });
        return view;
    }
};

TEST_P(ItemGridScrollViewTest, ItemsThatShowAreMadeAtTheirPlacesAndOnlyThoseNearby) {
    const GridCase& c = GetParam();
    auto view = gridOver(c);
    view->setContentOffset(c.offset);
    const Rect shown = view->bounds();
    // Every view of the item within a view's size of what shows lies in this rectangle.
    const Rect nearby{shown.x() - 2 * shown.width(), shown.y() - 2 * shown.height(), 5 * shown.width(),
                      5 * shown.height()};
    std::size_t showing = 0;
    // Goes through the whole count, not just the part in view, so a view left behind far away is
    // found too. An item without a view gives null.
    for (std::size_t index = 0; index < c.count; ++index) {
        const Rect frame = c.grid.frameOf(index);
        auto item = view->itemView(index);
        if (frame.intersects(shown)) {
            ++showing;
            ASSERT_TRUE(item) << index;
            EXPECT_EQ(item->frame(), frame) << index;
            EXPECT_EQ(item->superview(), view) << index;
        }
        // At offset {0, 0} the nearby rectangle runs from -600 to 900 across and from -400 to 600
        // down.
        if (item) {
            EXPECT_TRUE(frame.intersects(nearby)) << index;
        }
    }
    // Guards against an offset that shows no items, where the checks on showing items would pass
    // without having run.
    EXPECT_GT(showing, 0u);
    // Near what shows: at most the items of nine views' area, however many there are.
    const double itemArea = c.grid.step.width * (c.grid.step.height > 0 ? c.grid.step.height : c.grid.item.height);
    // For the 71 by 86 grid this allows 540,000 / 6,106 + 30, about 118 views out of 400,000
    // items. A strip has a step height of 0, so its item height is used to avoid dividing by zero.
    EXPECT_LE(static_cast<double>(view->madeItemCount()), 9 * shown.width() * shown.height() / itemArea + 30);
}

// A grid lists its first item's origin, the step, the item size and the items per row. With
// 400,001 items in rows of four, the last item stands alone in its row, and the offset of 86 *
// 99,999 brings it into view.
INSTANTIATE_TEST_SUITE_P(
    Grids, ItemGridScrollViewTest,
    ::testing::Values(GridCase{"GridAtTheTop", {{34, 20}, {71, 86}, {41, 56}, 4}, 400'000, {0, 0}},
                      GridCase{"GridFarDown", {{34, 20}, {71, 86}, {41, 56}, 4}, 400'000, {0, 86.0 * 50'000}},
                      GridCase{"GridAtItsEnd", {{34, 20}, {71, 86}, {41, 56}, 4}, 400'001, {0, 86.0 * 99'999}},
                      GridCase{"StripAtItsStart", {{16, 0}, {62, 0}, {54, 72}, 100'000}, 100'000, {0, 0}},
                      GridCase{"StripFarOn", {{16, 0}, {62, 0}, {54, 72}, 100'000}, 100'000, {62.0 * 70'000, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ItemGridScrollViewItemsTest, ItemsLeavingTheRangeGoAndNewItemsReplaceTheOld) {
    auto view = platform::make<ItemGridScrollView>(Rect{0, 0, 300, 200});
    view->setContentSize({300, 1'000'000});
    const ItemGrid rows{{0, 0}, {0, 50}, {300, 40}, 1};
    view->setItems(10'000, rows, [](std::size_t, const Rect& frame) { return platform::make<platform::View>(frame); });
    // Holding the pointer keeps the view alive after it leaves the grid, so its missing superview
    // can be checked.
    auto first = view->itemView(0);
    ASSERT_TRUE(first);
    // Rows are 50 apart, so offset 250,000 puts row 5,000 at the top and row 0 far out of range.
    view->setContentOffset({0, 50.0 * 5'000});
    EXPECT_FALSE(view->itemView(0));
    EXPECT_EQ(first->superview(), nullptr);
    auto middle = view->itemView(5'000);
    ASSERT_TRUE(middle);

    // New items do not move the scroll position, so neither row is made until the offset goes back
    // to 0.
    view->setItems(2, rows, [](std::size_t, const Rect& frame) { return platform::make<platform::View>(frame); });
    EXPECT_EQ(view->madeItemCount(), 0u) << "neither of two items is near row 5000";
    EXPECT_EQ(middle->superview(), nullptr);
    view->setContentOffset({0, 0});
    EXPECT_EQ(view->madeItemCount(), 2u);
}

}  // namespace
}  // namespace tavo::testing
