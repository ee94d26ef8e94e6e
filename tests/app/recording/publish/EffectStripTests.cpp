// The effect strip as the camera screen uses it: lists of thumbnails that reuse their items,
// the chosen item's mark, scrolling the chosen one into sight, taps on items reported by
// index, and folding the strip away from its handle bar.

#include <gtest/gtest.h>

#include <memory>
#include <numbers>
#include <vector>

#include "app/recording/effects/EffectOptionsView.h"
#include "platform/graphics/BundleImages.h"
#include "tests/platform/ui/Finger.h"
#include "tests/platform/ui/UiTestWorld.h"

namespace tavo::testing {
namespace {

using platform::Rect;

// Records what the strip reports and chooses nothing in return, so a change of the selection seen
// in a test came from the test's own calls. Taps keep their order.
class StripRecorder : public EffectOptionsViewDelegate {
public:
    void effectOptionsViewBarAction(EffectOptionsView&) override { ++folds; }
    void didSelectedIndex(EffectOptionsView&, int index) override { taps.push_back(index); }
    int folds = 0;
    std::vector<int> taps;
};

class EffectStripTest : public platform::testing::UiTestWorld {
protected:
    void SetUp() override {
        UiTestWorld::SetUp();
        // The strip's top is at 568 - 80 - 84 = 404. It must be in the window, because taps are
        // sent to window points.
        strip = platform::make<EffectOptionsView>(Rect{0, 568 - 80 - 84, 320, 84});
        strip->setDelegate(recorder);
        window->addSubview(strip);
    }

    // Each picture gets its own shade from i / 20.0, which keeps the colour parts within 0 to 1
    // for the lengths used here: 18 pictures end at 17 / 20 = 0.85.
    static std::vector<std::shared_ptr<platform::Image>> pictures(int count) {
        std::vector<std::shared_ptr<platform::Image>> list;
        for (int i = 0; i < count; ++i)
            list.push_back(platform::Image::filled({54, 54}, 2, platform::Color::rgb(i / 20.0, 0.5, 1 - i / 20.0)));
        return list;
    }
    // Counts by type, so other subviews of the scroll view do not add to the number.
    int itemViews() const {
        int count = 0;
        for (const auto& view : strip->scrollView()->subviews())
            if (std::dynamic_pointer_cast<EffectItemView>(view)) ++count;
        return count;
    }
    // Taps the window point at the item's middle, so the item must be scrolled into sight. A
    // missing item fails the test but returns from this helper alone; the calling test runs on.
    void tapItem(int index) {
        auto item = strip->itemAt(index);
        ASSERT_TRUE(item);
        tap(item->convertPointToView(item->bounds().center(), nullptr));
    }

    std::shared_ptr<EffectOptionsView> strip;
    std::shared_ptr<StripRecorder> recorder = std::make_shared<StripRecorder>();
};

TEST_F(EffectStripTest, ItemsLineUpInTheScrollViewWithTagsFromTen) {
    strip->setImages(pictures(14));
    // Items are 54 wide with gaps of 5, one pitch being 59: 5 + 14 * 59 = 831, which includes the
    // gap after the last item.
    EXPECT_EQ(strip->scrollView()->contentSize().width, 831);
    EXPECT_EQ(strip->scrollView()->frame(), (Rect{0, 20, 320, 64}));
    // The handle is centred above the items: (320 - 66) / 2 = 127.
    EXPECT_EQ(strip->bar()->frame(), (Rect{127, 0, 66, 20}));
    for (int index : {0, 1, 13}) {
        auto item = strip->itemAt(index);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->frame(), (Rect{5 + 59.0 * index, 5, 54, 54}));
        EXPECT_EQ(item->tag(), index + 10);
        EXPECT_EQ(item->icon()->tag(), index + 10);
    }
    EXPECT_EQ(strip->selectedIndex(), -1);
}

// The chosen item is centred, then the offset is held between 0 and content width minus 320. Index
// 5 gives 5 + 295 - 133 = 167, where 133 is (320 - 54) / 2. Index 12 gives 580, cut to 831 - 320 =
// 511; index 2 gives -10, raised to 0.
TEST_F(EffectStripTest, ScrollingShowsTheChosenItem) {
    struct Case {
        int count, index;
        double offset;
    };
    const Case cases[] = {
        {14, 5, 167}, {14, 12, 511}, {14, 11, 511}, {14, 10, 462}, {14, 2, 0}, {14, 3, 49},
        {14, -1, 0},  {4, 3, 0},     {4, 2, 0},     {5, 3, 0},  // a list narrower than the strip stays at its start     {18, 14, 0 + 59 * 14 + 5 - 133},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.count << " items, index " << c.index);
        strip->setImages(pictures(c.count));
        strip->setSelectedIndex(c.index);
        // Comes last, since the offset depends on both the list's width and the chosen index.
        strip->setContentOffsetBySelectedIndex();
        EXPECT_EQ(strip->scrollView()->contentOffset().x, c.offset);
    }
}

TEST_F(EffectStripTest, ChoosingMovesTheMarkAndTheFrame) {
    strip->setImages(pictures(6));
    strip->setSelectedIndex(2);
    // The pointer is held across the next choice, to show that the old item itself loses its mark.
    auto chosen = strip->itemAt(2);
    EXPECT_TRUE(chosen->selected());
    EXPECT_FALSE(chosen->checkMark()->isHidden());
    EXPECT_EQ(chosen->icon()->backgroundImageForState(platform::ControlStateNormal),
              platform::imageNamed("stickers_bg_press"));
    strip->setSelectedIndex(4);
    EXPECT_FALSE(chosen->selected());
    EXPECT_TRUE(chosen->checkMark()->isHidden());
    EXPECT_EQ(chosen->icon()->backgroundImageForState(platform::ControlStateNormal),
              platform::imageNamed("stickers_bg_normal"));
    EXPECT_TRUE(strip->itemAt(4)->selected());
    // An index of -1 clears the choice without marking another item.
    strip->setSelectedIndex(-1);
    EXPECT_FALSE(strip->itemAt(4)->selected());
    EXPECT_EQ(strip->selectedIndex(), -1);
}

TEST_F(EffectStripTest, ShorterListsDropTheirLastItemsAndLongerOnesMakeThemAgain) {
    strip->setImages(pictures(18));
    // Held through the shortening so that the pointer comparison below can tell a reused item from
    // a new one.
    auto kept = strip->itemAt(3);
    strip->setImages(pictures(14));
    EXPECT_EQ(itemViews(), 14);
    EXPECT_EQ(strip->itemAt(14), nullptr);
    EXPECT_EQ(strip->itemAt(3), kept);  // reused, not made anew
    EXPECT_EQ(strip->scrollView()->contentSize().width, 831);
    strip->setImages(pictures(18));
    EXPECT_EQ(itemViews(), 18);
    ASSERT_TRUE(strip->itemAt(17));
    EXPECT_EQ(strip->itemAt(17)->frame().x(), 5 + 59 * 17);
    // A remade item answers taps like the others.
    strip->setImages(pictures(4));
    // Going from 4 to 5 pictures makes item 4 again. It spans x 241 to 295, so it can be tapped
    // without scrolling.
    strip->setImages(pictures(5));
    tapItem(4);
    EXPECT_EQ(recorder->taps, (std::vector<int>{4}));
}

TEST_F(EffectStripTest, ATapReportsTheIndexAndLeavesTheChoiceToTheDelegate) {
    strip->setImages(pictures(8));
    tapItem(0);
    tapItem(4);
    EXPECT_EQ(recorder->taps, (std::vector<int>{0, 4}));
    // Two taps were reported, yet nothing is chosen: selection changes through setSelectedIndex,
    // which the delegate may call.
    EXPECT_EQ(strip->selectedIndex(), -1);
    // Without a delegate a tap does nothing.
    strip->setDelegate({});
    tapItem(1);
    EXPECT_EQ(recorder->taps.size(), 2u);
}

TEST_F(EffectStripTest, OnlyATapOrADownwardSwipeOnTheHandleFoldsTheStrip) {
    // The middle of the 66 by 20 handle, in window points: 127 + 33 = 160 across and 404 + 10 =
    // 414 down.
    const platform::Point handle = strip->bar()->convertPointToView({33, 10}, nullptr);
    tap(handle);
    EXPECT_EQ(recorder->folds, 1);
    platform::testing::Finger finger(*clock);
    // The upward drag starts on the same point as the tap, so direction alone keeps the count at
    // 1.
    finger.drag(handle, {handle.x, handle.y - 60});
    EXPECT_EQ(recorder->folds, 1);
    finger.drag(handle, {handle.x, handle.y + 60});
    EXPECT_EQ(recorder->folds, 2);
}

TEST_F(EffectStripTest, ItemsTurnWithThePhone) {
    strip->setImages(pictures(3));
    strip->setDirection(4);
    // Code 4 turns the items a quarter turn, and code 1 below sets them upright again.
    EXPECT_EQ(strip->itemAt(2)->transform(), platform::AffineTransform::rotation(std::numbers::pi / 2));
    strip->setDirection(2);  // not a kept code: nothing turns
    EXPECT_EQ(strip->itemAt(2)->transform(), platform::AffineTransform::rotation(std::numbers::pi / 2));
    strip->setDirection(1);
    EXPECT_EQ(strip->itemAt(0)->transform(), platform::AffineTransform::identity());
    EXPECT_EQ(strip->direction(), 1);
}

}  // namespace
}  // namespace tavo::testing
