/*
 * Checks alerts, action sheets, toasts, progress overlays and toolbars as a user meets them: a
 * driver finds views by their text, taps them and moves simulated time on, and the tests then look
 * at which blocks ran and what is still on screen. Text is often matched by a part of it. An alert
 * can outlive the test that shows it, so the fixture dismisses those still active before the base
 * world is taken down. Pixels and positions converted to window coordinates cover the look and the
 * layout.
 */
#include <string>
#include <vector>

#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Driver.h"
#include "platform/ui/Toast.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/Label.h"
#include "tests/platform/ui/UiTestWorld.h"

namespace platform::testing {
namespace {

class DialogTests : public UiTestWorld {
protected:
    void TearDown() override {
        // Alerts wait for one another, so one left over here could hold back the first alert of a
        // later test.
        for (auto& alert : AlertView::activeAlerts()) alert->dismiss(false);
        // Runs work still queued while the window and renderer exist.
        RunLoop::main().drain();
        UiTestWorld::TearDown();
    }
    Driver driver{renderer};
};

TEST_F(DialogTests, AnAlertRunsTheBlockOfTheTappedButton) {
    std::vector<std::string> ran;
    auto alert = make<AlertView>("温馨提示", "您确定要在2G/3G网络下缓存吗？");
    alert->setCancelButtonTitle("继续缓存", [&] { ran.push_back("cancel"); });
    alert->addButtonWithTitle("稍后再说", [&] { ran.push_back("later"); });
    alert->show();
    ASSERT_TRUE(driver.waitForText("温馨提示", 1));
    frame();
    EXPECT_TRUE(driver.tapText("稍后再说"));
    // The block has run already, before any time is given to the closing animation; the alert is
    // gone only after the advance below.
    EXPECT_EQ(ran, (std::vector<std::string>{"later"}));
    driver.advance(0.5);
    EXPECT_FALSE(alert->isVisible());
    EXPECT_FALSE(driver.findText("温馨提示"));
    EXPECT_TRUE(AlertView::activeAlerts().empty());
}

TEST_F(DialogTests, TheDialogCoversTheScreenAndASecondOneWaitsItsTurn) {
    int under = 0;
    // Fills the screen under the dialogs, so a tap that gets through anywhere is counted.
    auto button = make<Button>(Rect{0, 0, 320, 568});
    button->addTarget(
        nullptr, [&](Control&) { ++under; }, ControlEventTouchUpInside);
    window->addSubview(button);
    auto first = make<AlertView>("第一个", "");
    first->addButtonWithTitle("好");
    auto second = make<AlertView>("第二个", "");
    second->addButtonWithTitle("好");
    first->show();
    second->show();
    driver.advance(0.3);
    EXPECT_TRUE(driver.findText("第一个"));
    EXPECT_FALSE(driver.findText("第二个"));
    // The corner lies outside the card, on the dimmed area around it.
    driver.tap({10, 10});
    EXPECT_EQ(under, 0) << "the dimmed screen takes no touches";
    first->dismiss(true);
    driver.advance(0.5);
    EXPECT_TRUE(driver.findText("第二个"));
    // Closing without animation frees the screen at once, so the tap on the next line reaches the
    // button with no time in between.
    second->dismiss(false);
    driver.tap({10, 10});
    EXPECT_EQ(under, 1);
}

TEST_F(DialogTests, TheAppearanceGivesEveryDialogItsLook) {
    auto& look = AlertView::appearance();
    // A copy, not a second reference: the look is shared by all dialogs and must be put back at
    // the end.
    auto saved = look;
    const Color paper = Color::rgb255(250, 240, 200);
    const Color grey = Color::rgb255(92, 92, 92);
    // The order is top, left, bottom, right, so the title must start at x = 35.
    look.contentInsets = {27, 35, 33, 35};
    look.backgroundImage = Image::filled({44, 44}, 2, paper)->resizable({22, 22, 22, 22});
    look.otherButtonBackground = Image::filled({10, 10}, 2, Color::rgb255(30, 120, 30))->resizable({4, 4, 4, 4});
    look.title = {Font::boldSystemFont(18), grey, grey, {0, -1}};
    auto alert = make<AlertView>("标题", "消息");
    alert->addButtonWithTitle("确定");
    alert->show();
    driver.advance(0.5);
    auto title = std::dynamic_pointer_cast<Label>(driver.findText("标题"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->font(), Font::boldSystemFont(18));
    EXPECT_EQ(title->textColor(), grey);
    EXPECT_EQ(title->frame().x(), 35) << "the content insets place the text";
    // Three points in from the corner is well inside the insets of 27 and 35, so just the card's
    // background is drawn there.
    Point corner = alert->convertPointToView({3, 3}, nullptr);
    EXPECT_TRUE(near(pixelAt(corner.x, corner.y), paper, 0.03)) << "the background picture fills the card";
    auto button = driver.findText("确定");
    Point inButton = button->convertPointToView({2, 2}, nullptr);
    EXPECT_TRUE(near(pixelAt(inButton.x, inButton.y), Color::rgb255(30, 120, 30), 0.03));
    look = saved;
}

TEST_F(DialogTests, ANoteSetApartByBlanksStartsItsOwnLineWhenTheMessageWraps) {
    const std::string question = "确定清除应用缓存吗？     （不会删除已下载的视频）";
    // The message would need 400 points and has 250, so it wraps, and the run of blanks becomes a
    // line break. At 240 it fits and is returned unchanged.
    EXPECT_EQ(AlertView::shownMessage(question, 400, 250), "确定清除应用缓存吗？\n（不会删除已下载的视频）");
    EXPECT_EQ(AlertView::shownMessage(question, 240, 250), question) << "one line keeps its blanks";
    EXPECT_EQ(AlertView::shownMessage("a b  c", 400, 250), "a b\nc") << "a single blank is no gap";

    // On a card: the question's line, then the whole note on the next one.
    auto alert = make<AlertView>("", question);
    alert->addButtonWithTitle("确定");
    alert->show();
    driver.advance(0.5);
    auto message = std::dynamic_pointer_cast<Label>(driver.findText("确定清除应用缓存吗？\n（不会删除已下载的视频）"));
    ASSERT_TRUE(message);
    // Only the label shows the line break; the alert still returns the text it was given.
    EXPECT_EQ(alert->message(), question);
    const double line = message->font().lineHeight();
    // The tolerance of half a line tells two lines from one or three.
    EXPECT_NEAR(message->frame().height(), 2 * line, line / 2) << "two lines, the note unbroken";
    alert->dismiss(false);
}

TEST_F(DialogTests, DismissingRunsNoButtonBlock) {
    bool ran = false;
    bool gone = false;
    auto alert = make<AlertView>("提示", "内容");
    alert->setCancelButtonTitle("知道了", [&] { ran = true; });
    alert->setDidDismissBlock([&] { gone = true; });
    alert->show();
    // Dismissed from code before any time has passed: the dismiss block runs, the cancel button's
    // block does not.
    alert->dismiss(true);
    driver.advance(0.5);
    EXPECT_FALSE(ran);
    EXPECT_TRUE(gone);
}

TEST_F(DialogTests, ActionSheetCancelsOnATapOutside) {
    std::vector<int> ran;
    auto sheet = make<ActionSheet>("分享到");
    sheet->addButtonWithTitle("微博", [&] { ran.push_back(0); });
    sheet->setDestructiveButtonTitle("删除", [&] { ran.push_back(1); });
    sheet->setCancelButtonTitle("取消", [&] { ran.push_back(2); });
    sheet->show();
    driver.advance(0.5);
    frame();
    EXPECT_TRUE(driver.findText("删除"));
    // Cancel sits below the other buttons, compared in window coordinates because the buttons may
    // have different parents.
    EXPECT_GT(driver.findText("取消")->convertPointToView({0, 0}, nullptr).y,
              driver.findText("微博")->convertPointToView({0, 0}, nullptr).y);
    // A tap above the sheet counts as choosing cancel, so its block runs and the others do not.
    driver.tap({160, 100});
    EXPECT_EQ(ran, (std::vector<int>{2}));
    driver.advance(0.5);
    EXPECT_FALSE(sheet->isVisible());
}

TEST_F(DialogTests, AToastGoesAwayAfterItsDuration) {
    auto toast = Toast::show("网络连接失败，请检查网络", window, {.duration = 2.5});
    ASSERT_TRUE(toast);
    EXPECT_EQ(ProgressOverlay::forView(*window), toast);
    // Just short of the 2.5 seconds; the later 0.5 takes the total to 2.9, which also covers the
    // fading out.
    driver.advance(2.4);
    EXPECT_TRUE(driver.findText("网络连接失败"));
    driver.advance(0.5);
    EXPECT_FALSE(driver.findText("网络连接失败"));
    EXPECT_FALSE(toast->superview()) << "a toast leaves its view once hidden";
    // Without text or without a view to hold it, no toast is made and the result is empty.
    EXPECT_FALSE(Toast::show("", window));
    EXPECT_FALSE(Toast::show("文字", nullptr));
}

TEST_F(DialogTests, AToastLetsTouchesThroughUnlessItCatchesThem) {
    int taps = 0;
    auto button = make<Button>(Rect{0, 0, 320, 568});
    button->addTarget(
        nullptr, [&](Control&) { ++taps; }, ControlEventTouchUpInside);
    window->addSubview(button);
    Toast::show("穿透", window);
    driver.tap({160, 300});
    EXPECT_EQ(taps, 1);
    Toast::show("拦住", window, {.duration = 0, .catchesTouches = true});
    driver.tap({160, 300});
    EXPECT_EQ(taps, 1);
    // Both toasts are counted, so the second one had not replaced the first. Hiding without
    // animation lets the next tap through immediately.
    EXPECT_EQ(ProgressOverlay::hideAllFor(*window, false), 2);
    driver.tap({160, 300});
    EXPECT_EQ(taps, 2);
}

TEST_F(DialogTests, ProgressOverlayHidesAfterADelayAndMovesByItsOffset) {
    auto overlay = ProgressOverlay::showAddedTo(window, false);
    overlay->setLabelText("内容加载中...");
    overlay->setYOffset(-17);
    bool done = false;
    overlay->setCompletion([&] { done = true; });
    // Hides after one second, and no time passes until the advance below, so both positions are
    // measured while the overlay is still showing.
    overlay->hide(true, 1.0);
    frame();
    auto label = driver.findText("内容加载中");
    ASSERT_TRUE(label);
    double raised = label->convertPointToView({0, 0}, nullptr).y;
    overlay->setYOffset(0);
    frame();
    // A negative offset raises the content: going from -17 to 0 moves the label down by 17 points.
    EXPECT_NEAR(label->convertPointToView({0, 0}, nullptr).y - raised, 17, 0.5);
    driver.advance(1.5);
    EXPECT_TRUE(done);
    EXPECT_TRUE(overlay->isHidden());
}

TEST_F(DialogTests, ToolbarItemsRunTheirActions) {
    auto bar = make<Toolbar>(Rect{0, 524, 320, 44});
    int back = 0;
    int share = 0;
    bar->setItems({BarButtonItem::withTitle("后退", [&](BarButtonItem&) { ++back; }), BarButtonItem::flexibleSpace(),
                   BarButtonItem::withTitle("分享", [&](BarButtonItem&) { ++share; })});
    window->addSubview(bar);
    frame();
    EXPECT_TRUE(driver.tapText("分享"));
    EXPECT_EQ(share, 1);
    // The flexible space takes the width the two titles leave, which sends the second one to the
    // right end of the 320-point bar.
    EXPECT_GT(driver.findText("分享")->convertPointToView({0, 0}, nullptr).x, 240) << "the space pushes it right";
    bar->items()[0]->setEnabled(false);
    // The result of the tap is ignored, since what counts is that a disabled item's action does
    // not run.
    driver.tapText("后退");
    EXPECT_EQ(back, 0);
}

}  // namespace
}  // namespace platform::testing
