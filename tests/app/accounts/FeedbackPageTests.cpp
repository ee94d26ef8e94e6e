// The feedback page against the in-process stand-in server: what it sends, when it counts
// an answer as accepted, and how its text view keeps the placeholder apart from the text.

#include <gtest/gtest.h>

#include "SettingsWorld.h"
#include "app/accounts/AccountKeys.h"
#include "app/accounts/SettingViewController.h"
#include "app/accounts/VQFeedbackTextLimit.h"
#include "app/accounts/VQFeedbackViewController.h"
#include "platform/foundation/RunLoop.h"
#include "server/Fault.h"
#include "server/Site.h"

namespace tavo {
namespace {

using platform::Dictionary;
using platform::Value;

// Puts the feedback page above the settings page, so that an accepted submission has a screen to
// return to. The server keeps earlier feedback, so the tests look only at what was added since
// setup.
class FeedbackPageTest : public testing::SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        launchToMain();
        // A fatal assertion inside launchToMain() leaves only that function, so SetUp has to stop
        // by itself before it pushes screens into an app that did not come up.
        if (HasFatalFailure()) return;
        settings = push(platform::make<SettingViewController>());
        page = push(platform::make<VQFeedbackViewController>());
        sentBefore = server_->site().clientApi().feedbacks().size();
    }
    // Focus comes first, as when the user taps the field, and the text is then inserted. Calling
    // it again on the same page adds to the form instead of starting a new one.
    void typeText(const std::string& text) {
        page->vTextView()->becomeFirstResponder();
        page->vTextView()->insertText(text);
    }
    // The button is disabled while a request is under way, so its return to enabled marks the
    // answer. When the page refuses the text itself the wait can end at once. The 0.6 seconds of
    // app time come before callers look at the toasts and the top screen.
    void submitAndWaitForAnswer() {
        page->vSubmitBtn()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
        ASSERT_TRUE(waitFor([&] { return page->vSubmitBtn()->isEnabled(); }));
        driver_->advance(0.6);
    }
    std::vector<Dictionary> sent() const {
        auto all = server_->site().clientApi().feedbacks();
        // With three entries before the test and four now, this returns only the fourth.
        return {all.begin() + static_cast<std::ptrdiff_t>(sentBefore), all.end()};
    }

    std::shared_ptr<SettingViewController> settings;
    std::shared_ptr<VQFeedbackViewController> page;
    std::size_t sentBefore = 0;
};

TEST_F(FeedbackPageTest, OpensWithTheSuggestionChosenAnEmptyCounterAndTheGreyPlaceholder) {
    EXPECT_EQ(page->selectedCategory(), 0);
    EXPECT_TRUE(page->checkBox(0)->isSelected());
    EXPECT_TRUE(page->titleButton(0)->isSelected());
    // The placeholder is the text view's actual text while the field is empty, so the counter must
    // not count it, and isUsingPlaceholder() is what tells it from typed words.
    EXPECT_EQ(page->vTextNumberLabel()->text(), "0/150");
    EXPECT_TRUE(page->vTextView()->isUsingPlaceholder());
    EXPECT_EQ(page->vTextView()->text(), accounts::kFeedbackPlaceholder);
    EXPECT_EQ(page->vTextView()->textColor(), page->vTextView()->placeholderColor());
}

TEST_F(FeedbackPageTest, ExactlyOneCategoryIsChosenWhicheverControlIsPressed) {
    page->checkWithButton(*page->titleButton(4));
    // The second press on the same title must not switch the choice off, since one category always
    // has to be chosen.
    page->checkWithButton(*page->titleButton(4));
    EXPECT_EQ(page->selectedCategory(), 4);
    for (int category = 0; category < VQFeedbackViewController::kCategoryCount; ++category) {
        EXPECT_EQ(page->checkBox(category)->isSelected(), category == 4) << category;
        EXPECT_EQ(page->titleButton(category)->isSelected(), category == 4) << category;
    }
    // A check box and its title are two controls for one choice, so pressing the box of category 1
    // also has to clear both controls of category 4.
    page->checkWithButton(*page->checkBox(1));
    EXPECT_EQ(page->selectedCategory(), 1);
    EXPECT_FALSE(page->checkBox(4)->isSelected());
}

TEST_F(FeedbackPageTest, TypedTextLeavesThePlaceholderAndTakesTheUsersColour) {
    typeText("闪");
    EXPECT_FALSE(page->vTextView()->isUsingPlaceholder());
    EXPECT_EQ(page->vTextView()->text(), "闪");
    EXPECT_EQ(page->vTextView()->textColor(), page->vTextView()->originalTextColor());
    EXPECT_NE(page->vTextView()->textColor(), page->vTextView()->placeholderColor());
    EXPECT_EQ(page->vTextNumberLabel()->text(), "1/150");
}

TEST_F(FeedbackPageTest, OnlySpacesWithTheSuggestionAskForWordsAndSendNothing) {
    // Blanks and a tab count as no text. For the suggestion, the category chosen at opening, that
    // stops the form before anything is sent.
    typeText("   \t ");
    submitAndWaitForAnswer();
    EXPECT_TRUE(toasted(accounts::kFeedbackEmptySuggestionText));
    EXPECT_TRUE(sent().empty());
}

TEST_F(FeedbackPageTest, AnotherCategoryGoesOutWithoutText) {
    page->checkWithButton(*page->titleButton(4));
    typeText("  ");
    submitAndWaitForAnswer();
    ASSERT_EQ(sent().size(), 1u);
    // The content is the category's title and a semicolon with nothing after it, so the typed
    // blanks are dropped and not sent along.
    EXPECT_EQ(sent()[0].get("content").stringValue(), page->titleButton(4)->titleForState(0) + ";");
}

// Acceptance needs a code that is present and reads as zero, as a number or as the text "0".
// Simply converting to an integer could turn a missing code or "zero" into 0 and thank the user
// for feedback that the server did not take.
TEST_F(FeedbackPageTest, OnlyAnAnswerWithCodeZeroIsAnAcceptance) {
    struct Case {
        const char* what;
        std::optional<Value> answer;  // nothing: the server's own success
        bool accepted;
    } cases[] = {
        {"the server's success", std::nullopt, true},
        {"code 0 as a text", Value(Dictionary{{"error", Dictionary{{"code", "0"}, {"msg", ""}}}, {"num", 0}}), true},
        {"no error at all", Value(Dictionary{{"num", 0}, {"data", Value::null()}}), false},
        {"an error without a code", Value(Dictionary{{"error", Dictionary{{"msg", "ok"}}}, {"num", 0}}), false},
        {"a refusal", Value(Dictionary{{"error", Dictionary{{"code", 3}, {"msg", "busy"}}}, {"num", 0}}), false},
        {"a code that is no number", Value(Dictionary{{"error", Dictionary{{"code", "zero"}}}, {"num", 0}}), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Toasts pile up over the cases, so without this the first case's success would still be
        // found in the later ones.
        toasts.clear();
        if (c.answer) server_->site().clientApi().answerNextFeedbackWith(*c.answer);
        // A refused case leaves the page open, so these words go into the same form as the last
        // case's.
        typeText(std::string("问题：") + c.what);
        submitAndWaitForAnswer();
        EXPECT_EQ(toasted(accounts::kFeedbackSentText), c.accepted);
        EXPECT_EQ(toasted(accounts::kFeedbackFailedText), !c.accepted);
        EXPECT_EQ(topScreen() == page, !c.accepted);
        // Acceptance closed the page, so the next case needs a new one; after a refusal the old
        // one is still on top.
        if (c.accepted) page = push(platform::make<VQFeedbackViewController>());
    }
}

TEST_F(FeedbackPageTest, AFailedRequestKeepsTheFormAndEnablesTheButtonAgain) {
    // The fault applies to feedback requests only, and an HTML error page instead of a JSON answer
    // has to end like a refusal: the text is kept and the button works again.
    server_->faults().setForType("add_feedback", server::Fault::htmlPage(502));
    typeText("播放卡顿");
    submitAndWaitForAnswer();
    EXPECT_TRUE(toasted(accounts::kFeedbackFailedText));
    EXPECT_EQ(page->vTextView()->text(), "播放卡顿");
    EXPECT_TRUE(page->vSubmitBtn()->isEnabled());
    EXPECT_EQ(topScreen(), page);
}

TEST_F(FeedbackPageTest, WithoutNetworkNothingIsSentAndTheButtonStaysEnabled) {
    typeText("播放卡顿");
    setReachability(0);
    // The submission is called directly, without the button, and the half second afterwards gives
    // a wrongly started request time to show up at the server.
    page->parseContent();
    EXPECT_TRUE(toasted("网络连接失败，请检查网络"));
    EXPECT_TRUE(page->vSubmitBtn()->isEnabled());
    driver_->advance(0.5);
    EXPECT_TRUE(sent().empty());
}

TEST_F(FeedbackPageTest, TheTextStopsAt150UnitsOnWholeCharactersAndTheCounterFollows) {
    typeText(std::string(140, 'a'));
    // Twelve emoji need 48 units where ten are free, so two go in and the text stands at 148; a
    // third would reach 152. The two units left over still take "xx", and after that even a single
    // letter is turned away.
    page->vTextView()->paste(
        "👍🏽👍🏽👍🏽👍🏽👍🏽👍🏽👍🏽👍🏽👍🏽👍🏽👍🏽👍🏽");  // 4 units each
    EXPECT_EQ(page->vTextView()->text(), std::string(140, 'a') + "👍🏽👍🏽");
    EXPECT_EQ(page->vTextNumberLabel()->text(), "148/150");
    page->vTextView()->insertText("xx");
    EXPECT_EQ(page->vTextNumberLabel()->text(), "150/150");
    page->vTextView()->insertText("y");
    EXPECT_EQ(page->vTextNumberLabel()->text(), "150/150");
    EXPECT_EQ(VQFeedbackTextLimit::length(page->vTextView()->text()), 150u);
}

// Unlike the text view, this field refuses an insertion as a whole instead of cutting it: 97 + 4
// would be 101, so nothing goes in. With two letters it holds 99, the two-unit emoji would again
// make 101, and a single letter then fills it to exactly 100.
TEST_F(FeedbackPageTest, TheContactRefusesWhatWouldPassAHundredUnits) {
    auto field = page->vContactTextField();
    field->becomeFirstResponder();
    field->insertText(std::string(97, 'c'));
    field->insertText("👍🏽");  // four units: one past the limit
    EXPECT_EQ(field->text(), std::string(97, 'c'));
    field->insertText("cc");
    field->insertText("😀");  // two units: one past the limit
    EXPECT_EQ(field->text(), std::string(99, 'c'));
    field->insertText("d");
    EXPECT_EQ(field->text(), std::string(99, 'c') + "d");
    EXPECT_EQ(VQFeedbackTextLimit::length(field->text()), 100u);
}

}  // namespace
}  // namespace tavo
