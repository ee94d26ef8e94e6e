/*
 * Drives a growing text view by typing into its inner text view, then checks its height, its text
 * and the calls its owner receives. The fixture puts the view in the window, lets the first height
 * settle and clears the recorded heights before a test starts. Height and keyboard animations move
 * on when the main run loop is advanced by hand, so the tests advance it before they read a
 * settled frame.
 */
#include <string>
#include <vector>

#include "platform/ui/GrowingTextView.h"
#include "platform/ui/Keyboard.h"
#include "tests/platform/ui/UiTestWorld.h"

namespace platform::testing {
namespace {

class Owner : public GrowingTextViewDelegate {
public:
    std::vector<double> willHeights, didHeights;
    int changes = 0;
    int returns = 0;
    // Left empty, a typed newline goes on to growingTextViewShouldReturn; with true the newline is
    // inserted and that question is not asked.
    std::optional<bool> answer;  // what shouldChangeTextInRange says
    void willChangeHeight(GrowingTextView&, double h) override { willHeights.push_back(h); }
    void didChangeHeight(GrowingTextView&, double h) override { didHeights.push_back(h); }
    void growingTextViewDidChange(GrowingTextView&) override { ++changes; }
    std::optional<bool> shouldChangeTextInRange(GrowingTextView&, TextRange, const std::string&) override {
        return answer;
    }
    std::optional<bool> growingTextViewShouldReturn(GrowingTextView&) override {
        ++returns;
        return true;
    }
};

class TextViewTests : public UiTestWorld {
protected:
    void SetUp() override {
        UiTestWorld::SetUp();
        growing = make<GrowingTextView>(Rect{10, 300, 240, 36});
        growing->setMaxNumberOfLines(4);
        growing->setPlaceholder("Say something");
        growing->setDelegate(owner);
        window->addSubview(growing);
        window->layoutIfNeeded();
        growing->refreshHeight();
        RunLoop::main().advance(0.2);
        // The first layout may report a height of its own. Without this clearing, the check for
        // exactly one willHeights entry would count it too.
        owner->willHeights.clear();
        owner->didHeights.clear();
    }
    std::shared_ptr<GrowingTextView> growing;
    std::shared_ptr<Owner> owner = std::make_shared<Owner>();
};

TEST_F(TextViewTests, GrowsLineByLineUpToTheLimitWithAnimation) {
    double oneLine = growing->frame().height();
    ASSERT_TRUE(growing->becomeFirstResponder());
    growing->internalTextView()->insertText("a\nb");
    ASSERT_EQ(owner->willHeights.size(), 1u);
    EXPECT_GT(owner->willHeights[0], oneLine);
    EXPECT_TRUE(owner->didHeights.empty());  // after the animation
    RunLoop::main().advance(0.2);
    EXPECT_EQ(owner->didHeights, owner->willHeights);
    EXPECT_EQ(growing->frame().height(), owner->willHeights[0]);
    // This makes six lines, a to f, against a limit of four, so the height read next is already
    // the capped one and the seventh line must leave it alone.
    growing->internalTextView()->insertText("\nc\nd\ne\nf");
    RunLoop::main().advance(0.2);
    double four = growing->frame().height();
    growing->internalTextView()->insertText("\ng");
    RunLoop::main().advance(0.2);
    EXPECT_EQ(growing->frame().height(), four);  // scrolls from here
    EXPECT_GT(growing->internalTextView()->contentOffset().y, 0);
    growing->setText("");
    RunLoop::main().advance(0.2);
    EXPECT_EQ(growing->frame().height(), oneLine);
}

TEST_F(TextViewTests, ReturnAsksTheOwnerAndEndsEditing) {
    growing->becomeFirstResponder();
    growing->internalTextView()->insertText("hi");
    growing->internalTextView()->insertText("\n");
    EXPECT_EQ(owner->returns, 1);
    EXPECT_EQ(growing->text(), "hi");
    EXPECT_FALSE(growing->isFirstResponderNow());
}

TEST_F(TextViewTests, OwnersAnswerDecidesAndEmptyDeletesAreRefused) {
    growing->becomeFirstResponder();
    int before = owner->changes;
    // The text is empty here, so the delete must not reach the change callback. The count is
    // compared with an earlier reading because SetUp does not reset it.
    growing->internalTextView()->deleteBackward();
    EXPECT_EQ(owner->changes, before);
    owner->answer = false;
    growing->internalTextView()->insertText("x");
    EXPECT_EQ(growing->text(), "");
    owner->answer = true;
    growing->internalTextView()->insertText("\n");
    EXPECT_EQ(growing->text(), "\n");
    EXPECT_EQ(owner->returns, 0);
}

TEST_F(TextViewTests, SelectionAndReplacedInputView) {
    auto view = growing->internalTextView();
    growing->setText("hello");
    view->becomeFirstResponder();
    // The range is a start and a length: {1, 3} covers "ell", so "h" + "ey" + "o" remains and the
    // caret lands at 1 + 2 = 3 with nothing selected.
    view->setSelectedRange({1, 3});
    view->insertText("ey");
    EXPECT_EQ(view->text(), "heyo");
    EXPECT_EQ(view->selectedRange(), (TextRange{3, 0}));
    RunLoop::main().advance(0.3);
    auto faces = make<View>(Rect{0, 0, 320, 216});
    view->setInputView(faces);
    view->reloadInputViews();
    RunLoop::main().advance(0.3);
    EXPECT_TRUE(faces->window());
    // The 216-point input view rests on the bottom edge of the 568-point screen, which puts its
    // top at 352.
    EXPECT_EQ(faces->convertRectToView(faces->bounds(), nullptr).y(), 568 - 216);
    EXPECT_TRUE(Keyboard::shared().isVisible());
}

}  // namespace
}  // namespace platform::testing
