/*
 * Checks the view tree: order and ownership of subviews, the layers that mirror them,
 * autoresizing, layout passes, scrolling by bounds, and labels drawn and measured. Changes made
 * through the views are compared with what the layers, the hit test or the pixels then show. Drawn
 * tests attach their views to the fixture's window and render a frame at scale 2, so pixel
 * coordinates are twice the point coordinates. Small helpers build tagged views and read back
 * their order, and CountingView counts layout and window callbacks.
 */
#include <string>
#include <vector>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "tests/platform/ui/UiTestWorld.h"

namespace platform::testing {
namespace {

using ViewTreeTests = UiTestWorld;

std::vector<int> tags(const View& view) {
    std::vector<int> out;
    for (auto& v : view.subviews()) out.push_back(v->tag());
    return out;
}

std::shared_ptr<View> tagged(int tag, const Rect& frame = {}) {
    auto v = make<View>(frame);
    v->setTag(tag);
    return v;
}

// The view's sublayers, `standalone` left out, are its subviews' layers in their order.
bool layersFollowSubviews(const View& view, const std::shared_ptr<Layer>& standalone) {
    // Layers are compared by identity, and the two lists must match in length as well as order, so
    // a missing, doubled or left-over layer fails the check too.
    std::vector<Layer*> viewLayers, expected;
    for (auto& l : view.layer()->sublayers())
        if (l != standalone) viewLayers.push_back(l.get());
    for (auto& v : view.subviews()) expected.push_back(v->layer().get());
    return viewLayers == expected;
}

TEST_F(ViewTreeTests, SubviewsKeepOrderAndLayersFollow) {
    auto root = make<View>(Rect{0, 0, 100, 100});
    auto a = tagged(1), b = tagged(2), c = tagged(3);
    root->addSubview(a);
    root->addSubview(c);
    root->insertSubviewBelow(b, c.get());
    EXPECT_EQ(tags(*root), (std::vector<int>{1, 2, 3}));
    auto arrow = make<Layer>();  // a standalone sublayer stays where it was put
    root->layer()->addSublayer(arrow);
    auto d = tagged(4);
    // The standalone layer is by now among the sublayers, so subview positions and sublayer
    // positions no longer match one to one. The new view must still land right after the first in
    // both lists.
    root->insertSubviewAbove(d, a.get());
    EXPECT_EQ(tags(*root), (std::vector<int>{1, 4, 2, 3}));
    root->bringSubviewToFront(a.get());
    EXPECT_EQ(tags(*root), (std::vector<int>{4, 2, 3, 1}));
    root->sendSubviewToBack(c.get());
    EXPECT_EQ(tags(*root), (std::vector<int>{3, 4, 2, 1}));
    // Each view's layer sits in the same order among the sublayers.
    EXPECT_TRUE(layersFollowSubviews(*root, arrow));

    // Removal has to undo both links, the view's and its layer's. A layer left behind would still
    // be drawn.
    b->removeFromSuperview();
    EXPECT_EQ(tags(*root), (std::vector<int>{3, 4, 1}));
    EXPECT_FALSE(b->superview());
    EXPECT_FALSE(b->layer()->superlayer());
    // Moving a view to another parent takes it out of the first.
    auto other = make<View>();
    // No removal is called first: adding to a new parent does it, so a view has one superview at a
    // time.
    other->addSubview(a);
    EXPECT_EQ(tags(*root), (std::vector<int>{3, 4}));
    EXPECT_EQ(a->superview(), other);
}

TEST_F(ViewTreeTests, ViewWithTagSearchesDepthFirstIncludingItself) {
    auto root = tagged(7);
    auto child = tagged(1);
    auto grandchild = tagged(5);
    child->addSubview(grandchild);
    root->addSubview(child);
    // This second 5 sits nearer the root but after the child's branch. A depth-first search
    // reaches the grandchild first, while a search level by level would return this one.
    root->addSubview(tagged(5));
    EXPECT_EQ(root->viewWithTag(7), root);
    EXPECT_EQ(root->viewWithTag(5), grandchild);
    EXPECT_FALSE(root->viewWithTag(9));
    EXPECT_EQ(root->className(), "View");
    EXPECT_TRUE(make<Label>()->isKindOfClass("View"));
    // Interface files create views by class name.
    auto created = objectCast<View>(ClassRegistry::create("ImageView"));
    // Stops the test here if the registry made nothing, since the next line dereferences the
    // result.
    ASSERT_TRUE(created);
    EXPECT_EQ(created->className(), "ImageView");
    EXPECT_TRUE(ClassRegistry::isKindOf("Window", "Responder"));
}

TEST_F(ViewTreeTests, AutoresizingFollowsTheSuperviewsNewSize) {
    auto parent = make<View>(Rect{0, 0, 320, 400});
    // The parent grows by 160 across and 100 down, and the flexible parts share that in proportion
    // to their old sizes. Top margin 10 and height 50 split the 100 as 10:50, giving about 26.7
    // and 133.3. Side margins 10 and 210 split the 160 as 10:210, moving x to about 17.3. A single
    // flexible part takes all of it, so a width of 100 becomes 260.
    struct Case {
        const char* name;
        unsigned mask;
        Rect expected;
    } cases[] = {
        {"fixed", AutoresizingNone, {10, 10, 100, 50}},
        {"flexible width", AutoresizingFlexibleWidth, {10, 10, 260, 50}},
        {"flexible left margin", AutoresizingFlexibleLeftMargin, {170, 10, 100, 50}},
        {"flexible height and top",
         AutoresizingFlexibleHeight | AutoresizingFlexibleTopMargin,
         {10, 10 + 100 * 10.0 / 60, 100, 50 + 100 * 50.0 / 60}},
        {"both side margins",
         AutoresizingFlexibleLeftMargin | AutoresizingFlexibleRightMargin,
         {10 + 160 * 10.0 / 220, 10, 100, 50}},
    };
    std::vector<std::shared_ptr<View>> children;
    for (auto& c : cases) {
        auto v = make<View>(Rect{10, 10, 100, 50});
        v->setAutoresizingMask(c.mask);
        parent->addSubview(v);
        children.push_back(v);
    }
    // The children are added while the parent still has its old size, as their margins are
    // measured against that. Setting the frame is what resizes them.
    parent->setFrame({0, 0, 480, 500});
    for (std::size_t i = 0; i < children.size(); ++i) {
        Rect f = children[i]->frame();
        Rect e = cases[i].expected;
        EXPECT_NEAR(f.x(), e.x(), 1e-9) << cases[i].name;
        EXPECT_NEAR(f.y(), e.y(), 1e-9) << cases[i].name;
        EXPECT_NEAR(f.width(), e.width(), 1e-9) << cases[i].name;
        EXPECT_NEAR(f.height(), e.height(), 1e-9) << cases[i].name;
    }
}

class CountingView : public View {
public:
    using View::View;
    int layouts = 0;
    // Counts entering and leaving a window alike.
    int windowMoves = 0;
    void layoutSubviews() override { ++layouts; }
    void didMoveToWindow() override { ++windowMoves; }
};

TEST_F(ViewTreeTests, WindowMovesAreReportedOnlyWhenTheWindowChanges) {
    auto holder = make<View>();
    auto child = make<CountingView>();
    holder->addSubview(child);  // no window yet
    EXPECT_EQ(child->windowMoves, 0);
    window->addSubview(holder);
    EXPECT_EQ(child->windowMoves, 1);
    EXPECT_EQ(child->window(), window);
    auto other = make<View>();
    window->addSubview(other);
    // The holder changes parents but stays in the same window, so its child must hear nothing.
    other->addSubview(holder);  // same window
    EXPECT_EQ(child->windowMoves, 1);
    holder->removeFromSuperview();
    EXPECT_EQ(child->windowMoves, 2);
    EXPECT_FALSE(child->window());
}

// The way a banner drops its pages when given a new list (bench/views shows the cost
// stays linear in their number).
TEST_F(ViewTreeTests, RemovingSubviewsTakesThePickedOnesAwayAndKeepsTheRestInOrder) {
    auto root = make<View>(Rect{0, 0, 100, 100});
    window->addSubview(root);
    auto arrow = make<Layer>();  // a standalone sublayer is no subview's and stays
    root->layer()->addSublayer(arrow);
    // These pointers keep the removed views alive, so their links and counts can be checked after
    // the root has let them go.
    std::vector<std::shared_ptr<CountingView>> children;
    for (int i = 0; i < 10; ++i) {
        children.push_back(make<CountingView>());
        children.back()->setTag(i);
        root->addSubview(children.back());
    }
    // The predicate picks what to remove: tags 0, 2, 4, 6 and 8 go and the odd ones stay.
    root->removeSubviews([](const View& view) { return view.tag() % 2 == 0; });
    EXPECT_EQ(tags(*root), (std::vector<int>{1, 3, 5, 7, 9}));
    for (const auto& child : children) {
        const bool kept = child->tag() % 2 == 1;
        EXPECT_EQ(child->superview() == root, kept) << child->tag();
        EXPECT_EQ(child->layer()->superlayer() == root->layer(), kept) << child->tag();
        // Each child entered the window once. The removed ones also left it, which makes two,
        // while a removal that took the kept ones out and put them back would raise their count.
        EXPECT_EQ(child->windowMoves, kept ? 1 : 2) << child->tag();
    }
    EXPECT_TRUE(layersFollowSubviews(*root, arrow));

    root->removeSubviews();
    EXPECT_TRUE(root->subviews().empty());
    // Removing everything goes by subviews, not by sublayers, so the standalone layer is the one
    // thing left.
    EXPECT_EQ(root->layer()->sublayers(), (std::vector<std::shared_ptr<Layer>>{arrow}));
}

TEST_F(ViewTreeTests, LayoutRunsOnceBeforeTheNextFrame) {
    auto view = make<CountingView>(Rect{0, 0, 100, 100});
    window->addSubview(view);
    renderer.render();
    EXPECT_EQ(view->layouts, 1);
    // Two requests before a frame are merged into a single layout pass, so the count goes from 1
    // to 2, not to 3.
    view->setNeedsLayout();
    view->setNeedsLayout();
    EXPECT_TRUE(renderer.needsFrame());
    renderer.render();
    EXPECT_EQ(view->layouts, 2);
    view->setFrame({0, 0, 200, 100});  // a new size asks for layout too
    renderer.render();
    EXPECT_EQ(view->layouts, 3);
    // Nothing was marked since the last frame, so drawing again must not lay out again.
    renderer.render();
    EXPECT_EQ(view->layouts, 3);
}

TEST_F(ViewTreeTests, BoundsOriginScrollsTheSubviews) {
    auto scroller = make<View>(Rect{0, 0, 320, 200});
    scroller->setClipsToBounds(true);
    auto row = make<View>(Rect{0, 300, 320, 50});
    row->setBackgroundColor(Color::rgb(0, 0, 1));
    scroller->addSubview(row);
    window->addSubview(scroller);
    // The row's y of 300 less the bounds origin of 250 puts it at 50 to 100 in the window.
    // Drawing, hit testing and conversion must agree on that, which is why y = 60 is tested both
    // as a pixel and as a hit.
    scroller->setBounds({0, 250, 320, 200});  // scrolled down by 250
    EXPECT_TRUE(near(pixelAt(100, 60), Color::rgb(0, 0, 1)));
    EXPECT_EQ(window->hitTest({100, 60}, nullptr), row);
    EXPECT_EQ(row->convertPointToView({0, 0}, nullptr), (Point{0, 50}));
}

TEST_F(ViewTreeTests, LabelColoursForNormalAndHighlighted) {
    auto label = make<Label>(Rect{0, 0, 320, 60});
    label->setText("高亮");
    label->setFont(Font::boldSystemFont(40));
    label->setTextColor(Color::rgb(1, 0, 0));
    label->setHighlightedTextColor(Color::rgb(0, 0, 1));
    window->addSubview(label);
    // Draws a new frame on each call, so it sees the label's current colours. It scans 120 rows,
    // the label's 60 points at scale 2, and the tolerance of 0.1 leaves out most blended glyph
    // edges.
    auto inkOf = [&](const Color& wanted) {
        auto image = frame();
        int count = 0;
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 200; ++x)
                if (near(image->pixel(x, y), wanted, 0.1)) ++count;
        return count;
    };
    EXPECT_GT(inkOf(Color::rgb(1, 0, 0)), 200);
    label->setHighlighted(true);
    EXPECT_EQ(inkOf(Color::rgb(1, 0, 0)), 0);
    EXPECT_GT(inkOf(Color::rgb(0, 0, 1)), 200);
}

TEST_F(ViewTreeTests, LongTextStaysInsideItsLabel) {
    // A one-line text far wider than its label: truncated, clipped or cut, never drawn
    // over the neighbours.
    for (auto mode : {LineBreakMode::TruncateTail, LineBreakMode::Clip, LineBreakMode::WordWrap}) {
        auto label = make<Label>(Rect{0, 0, 60, 30});
        label->setFont(Font::systemFont(14));
        label->setText("很长很长很长很长很长很长的标题");
        label->setLineBreakMode(mode);
        window->addSubview(label);
        auto image = frame();
        int inside = 0, outside = 0;
        // Dark pixels count as ink on the white window. The label ends at pixel 120, twice its 60
        // points, and the bound of 121 allows one more column at the edge.
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 400; ++x)
                if (image->pixel(x, y).red < 0.5) ++(x < 121 ? inside : outside);
        EXPECT_GT(inside, 50) << int(mode);
        EXPECT_EQ(outside, 0) << int(mode);
        // Taken out so that its ink does not show in the frame of the next mode.
        label->removeFromSuperview();
    }
}

TEST_F(ViewTreeTests, LabelSizeThatFitsWrapsToTheWidth) {
    auto label = make<Label>(Rect{0, 0, 100, 20});
    label->setFont(Font::systemFont(12));
    label->setText("一二三四五六七八九十一二三四五");          // 15 glyphs, 180 points
    EXPECT_NEAR(label->sizeThatFits({100, 0}).width, 180, 1);  // one line: no wrapping
    // Zero lifts the limit on lines. Until here the label kept to one line, which is why its width
    // ran past the 100 points offered.
    label->setNumberOfLines(0);
    Size wrapped = label->sizeThatFits({100, 0});
    EXPECT_LE(wrapped.width, 100);
    // Each glyph is 12 points wide, so 8 fit into 100 and the other 7 need a second line.
    EXPECT_NEAR(wrapped.height, 2 * Font::systemFont(12).lineHeight(), 1);
    // Fits to the label's current width, still 100, so the result must equal the size measured
    // above.
    label->sizeToFit();
    EXPECT_EQ(label->frame().size, wrapped);
}

}  // namespace
}  // namespace platform::testing
