/*
 * Checks how a text field works with its delegate, the keyboard and composed input. The fixture
 * puts one field with a recording delegate into the window, and a KeyboardLog, made by the tests
 * that need it, collects the keyboard notifications sent from then on. Focus starts by a tap or a
 * direct call, text arrives through the driver or the field's own methods, and the run loop is
 * advanced where a keyboard animation has to end. Several checks use fixed positions in these
 * logs, so an extra call or notification shifts them.
 */
#include <string>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Driver.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/TextField.h"
#include "tests/platform/ui/UiTestWorld.h"

namespace platform::testing {
namespace {

// Records keyboard notifications in the order they arrive. The callbacks append to names,
// endFrames and durations together, so one index describes one notification in all three. They
// hold the address of this object, so it must not be copied or moved while subscribed.
class KeyboardLog {
public:
    KeyboardLog() {
        for (const char* name :
             {kKeyboardWillShowNotification, kKeyboardDidShowNotification, kKeyboardWillHideNotification,
              kKeyboardDidHideNotification, kKeyboardWillChangeFrameNotification, kKeyboardDidChangeFrameNotification})
            subscriptions.push_back(
                NotificationCenter::defaultCenter().addObserver(this, name, nullptr, [this](const Notification& n) {
                    names.push_back(n.name);
                    endFrames.push_back(rectFromValue(n.userInfo.get(kKeyboardFrameEndKey)));
                    durations.push_back(n.userInfo.get(kKeyboardAnimationDurationKey).doubleValue());
                }));
    }
    std::vector<std::string> names;
    std::vector<Rect> endFrames;
    std::vector<double> durations;
    // Declared last and so destroyed first, ahead of the vectors the callbacks write to.
    std::vector<Subscription> subscriptions;
};

// Refuses digits, records what it was asked.
class DigitlessDelegate : public TextFieldDelegate {
public:
    std::vector<std::string> calls;
    bool mayBegin = true;
    bool textFieldShouldBeginEditing(TextField&) override {
        calls.push_back("shouldBegin");
        return mayBegin;
    }
    void textFieldDidBeginEditing(TextField&) override { calls.push_back("didBegin"); }
    void textFieldDidEndEditing(TextField&) override { calls.push_back("didEnd"); }
    bool shouldChangeCharactersInRange(TextField&, TextRange r, const std::string& s) override {
        // Logs location, length and new text before deciding, so refused changes appear as well. A
        // deletion comes through with an empty text.
        calls.push_back("change " + std::to_string(r.location) + "," + std::to_string(r.length) + " '" + s + "'");
        return s.find_first_of("0123456789") == std::string::npos;
    }
    bool textFieldShouldReturn(TextField& field) override {
        calls.push_back("return");
        // Gives up focus from inside the callback, so "didEnd" follows "return" in the log.
        field.resignFirstResponder();
        return true;
    }
};

class TextInputTests : public UiTestWorld {
protected:
    void SetUp() override {
        // Must come first, since the window used below belongs to the base fixture.
        UiTestWorld::SetUp();
        field = make<TextField>(Rect{20, 100, 280, 31});
        field->setBorderStyle(TextBorderStyle::RoundedRect);
        field->setPlaceholder("Nickname");
        field->setDelegate(delegate);
        window->addSubview(field);
    }
    std::shared_ptr<TextField> field;
    std::shared_ptr<DigitlessDelegate> delegate = std::make_shared<DigitlessDelegate>();
};

TEST_F(TextInputTests, TapBeginsEditingAndShowsTheKeyboard) {
    KeyboardLog log;
    Driver driver(renderer);
    ASSERT_TRUE(driver.tapText("Nickname"));
    EXPECT_TRUE(field->isFirstResponder());
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"shouldBegin", "didBegin"}));
    EXPECT_EQ(log.names,
              (std::vector<std::string>{kKeyboardWillChangeFrameNotification, kKeyboardWillShowNotification}));
    // Index 1 is the will-show notification. The keyboard takes the lowest 216 points of the
    // 568-point screen, so its top is at 352.
    EXPECT_EQ(log.endFrames[1], (Rect{0, 568 - 216, 320, 216}));
    EXPECT_EQ(log.durations[1], 0.25);
    RunLoop::main().advance(0.3);
    EXPECT_EQ(log.names.back(), kKeyboardDidChangeFrameNotification);
    // A full show gives four entries: will change, will show, did show, did change. The hide test
    // relies on this count.
    EXPECT_EQ(log.names[2], kKeyboardDidShowNotification);
    EXPECT_TRUE(Keyboard::shared().isVisible());
}

TEST_F(TextInputTests, DelegateVetoesChangesWithUtf16Ranges) {
    field->becomeFirstResponder();
    Driver driver(renderer);
    driver.type("好a");
    driver.type("7");
    field->deleteBackward();
    EXPECT_EQ(field->text(), "好");
    field->insertText("😀");
    field->deleteBackward();  // both halves of the pair go together
    EXPECT_EQ(field->text(), "好");
    // Skips "shouldBegin" and "didBegin", which becomeFirstResponder() put at the front.
    std::vector<std::string> changes(delegate->calls.begin() + 2, delegate->calls.end());
    // Ranges count UTF-16 units: "好" takes one and the emoji two, so deleting the emoji asks for
    // range 1,2. The refused "7" leaves the text at length 2, and the next deletion therefore
    // starts at 1.
    EXPECT_EQ(changes, (std::vector<std::string>{"change 0,0 '好a'", "change 2,0 '7'", "change 1,1 ''",
                                                 "change 1,0 '😀'", "change 1,2 ''"}));
}

TEST_F(TextInputTests, ReturnEndsEditingAndHidesTheKeyboard) {
    KeyboardLog log;
    field->becomeFirstResponder();
    RunLoop::main().advance(0.3);
    // The newline acts as the return key: the delegate is asked, and it resigns the field.
    field->insertText("\n");
    EXPECT_FALSE(field->isFirstResponder());
    RunLoop::main().advance(0.3);
    EXPECT_FALSE(Keyboard::shared().isVisible());
    EXPECT_EQ(delegate->calls.back(), "didEnd");
    // Entries 0 to 3 came from the show, so the hide starts at 4. Its end frame has y 568, just
    // below the screen.
    EXPECT_EQ(log.names[4], kKeyboardWillChangeFrameNotification);
    EXPECT_EQ(log.names[5], kKeyboardWillHideNotification);
    EXPECT_EQ(log.endFrames[5].y(), 568);
    EXPECT_EQ(log.names.back(), kKeyboardDidChangeFrameNotification);
}

TEST_F(TextInputTests, FocusMovingBetweenFieldsKeepsTheKeyboardUp) {
    auto other = make<TextField>(Rect{20, 200, 280, 31});
    window->addSubview(other);
    field->becomeFirstResponder();
    RunLoop::main().advance(0.3);
    // Created once the keyboard is up, so it records just the change of focus: one more will-show
    // and no hide.
    KeyboardLog log;
    other->becomeFirstResponder();
    RunLoop::main().advance(0.3);
    EXPECT_EQ(std::count(log.names.begin(), log.names.end(), kKeyboardWillHideNotification), 0);
    EXPECT_EQ(std::count(log.names.begin(), log.names.end(), kKeyboardWillShowNotification), 1);
}

TEST_F(TextInputTests, RefusedBeginLeavesItAlone) {
    KeyboardLog log;
    delegate->mayBegin = false;
    tap({160, 115});
    EXPECT_FALSE(field->isFirstResponder());
    // The veto has to come before the keyboard starts to move, so not even a will-change
    // notification is sent.
    EXPECT_TRUE(log.names.empty());
}

TEST_F(TextInputTests, CustomInputViewTakesTheKeyboardsPlace) {
    auto faces = make<View>(Rect{0, 0, 320, 216});
    faces->setBackgroundColor(Color::rgb(1, 0, 0));
    field->setInputView(faces);
    field->becomeFirstResponder();
    RunLoop::main().advance(0.3);
    // y 500 lies in the area from 352 to 568 that the keyboard would cover; it turns white again
    // once the field resigns.
    EXPECT_TRUE(near(pixelAt(160, 500), Color::rgb(1, 0, 0)));
    field->resignFirstResponder();
    RunLoop::main().advance(0.6);
    EXPECT_TRUE(near(pixelAt(160, 500), Color::whiteColor()));
}

TEST_F(TextInputTests, ComposedTextShowsAtTheCaretUntilCommitted) {
    field->becomeFirstResponder();
    field->insertText("ab");
    field->setSelectedRange({1, 0});
    // Marked text appears at the caret, after "a", but stays out of text() until it is committed.
    field->setMarkedText("ni");
    EXPECT_EQ(field->displayedText(), "anib");
    EXPECT_EQ(field->text(), "ab");
    field->insertText("你");  // the input method commits
    EXPECT_EQ(field->text(), "a你b");
    EXPECT_EQ(field->markedText(), "");
    // The length is 0 because "ni" was never part of the text, so the commit counts as a plain
    // insertion at 1.
    EXPECT_EQ(delegate->calls.back(), "change 1,0 '你'");
}

TEST_F(TextInputTests, SecureEntryShowsBullets) {
    field->setSecureTextEntry(true);
    field->setText("abc");
    // One bullet stands for each of the three characters.
    EXPECT_EQ(field->displayedText(), "\u2022\u2022\u2022");
}

}  // namespace
}  // namespace platform::testing
