/*
 * Pastes text into a TextView and a TextField and compares the text, the selection and the range
 * the delegate was asked about. One Judge serves as delegate to both controls, so each row of the
 * table runs through the view first and the field second. A separate test covers line ends in a
 * field and a view that isn't editable.
 */
#include <string>

#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "tests/platform/ui/UiTestWorld.h"

namespace platform::testing {
namespace {

class Judge : public TextViewDelegate, public TextFieldDelegate {
public:
    // The answer to both change checks; the range and text are recorded before it is returned, so
    // a refused paste can be inspected too.
    bool accept = true;
    TextRange asked;
    std::string replacement;
    bool shouldChangeTextInRange(TextView&, TextRange range, const std::string& text) override {
        asked = range;
        replacement = text;
        return accept;
    }
    bool shouldChangeCharactersInRange(TextField&, TextRange range, const std::string& text) override {
        asked = range;
        replacement = text;
        return accept;
    }
};

using PasteTests = UiTestWorld;

// A code pasted at the caret: it goes where the caret is, replaces the selection, passes the
// change check with the range in UTF-16 units, and leaves the caret after itself.
TEST_F(PasteTests, PasteReplacesTheSelectionAtTheCaretThroughTheChangeCheck) {
    // Eight UTF-16 units long, which fixes the expected carets: pasted at 2 it ends at 10, and
    // pasted over {1, 2} it ends at 9. A refusal keeps both the text and the selection {1, 2}.
    const std::string code = "[`x_up`]";
    struct Case {
        const char* name;
        std::string text;
        TextRange selection;
        bool accept;
        std::string expected;
        TextRange asked;
        TextRange caret;
    } cases[] = {
        {"caret in the middle", "abcd", {2, 0}, true, "ab" + code + "cd", {2, 0}, {10, 0}},
        {"selection replaced", "abcd", {1, 2}, true, "a" + code + "d", {1, 2}, {9, 0}},
        {"after an emoji (two units)",
         "\xF0\x9F\x98\x80z",
         {2, 0},
         true,
         "\xF0\x9F\x98\x80" + code + "z",
         {2, 0},
         {10, 0}},
        {"refused", "abcd", {1, 2}, false, "abcd", {1, 2}, {1, 2}},
    };
    for (const auto& c : cases) {
        // A new judge for each row, so no range or replacement recorded by an earlier row can
        // satisfy the checks.
        auto judge = std::make_shared<Judge>();
        judge->accept = c.accept;
        auto view = make<TextView>(Rect{0, 0, 200, 80});
        auto field = make<TextField>(Rect{0, 100, 200, 30});
        window->addSubview(view);
        window->addSubview(field);
        view->setDelegate(judge);
        field->setDelegate(judge);
        view->setText(c.text);
        view->setSelectedRange(c.selection);
        view->paste(code);
        EXPECT_EQ(view->text(), c.expected) << c.name;
        EXPECT_EQ(judge->asked, c.asked) << c.name;
        EXPECT_EQ(judge->replacement, code) << c.name;
        EXPECT_EQ(view->selectedRange(), c.caret) << c.name;

        field->setText(c.text);
        field->setSelectedRange(c.selection);
        field->paste(code);
        EXPECT_EQ(field->text(), c.expected) << "field: " << c.name;
        EXPECT_EQ(field->selectedRange(), c.caret) << "field: " << c.name;
        view->removeFromSuperview();
        field->removeFromSuperview();
    }
}

TEST_F(PasteTests, AFieldPastesLineEndsAsSpacesAndAReadOnlyViewTakesNothing) {
    auto field = make<TextField>(Rect{0, 0, 200, 30});
    window->addSubview(field);
    // Each line end becomes one space, including the trailing one, so four characters stay four.
    field->paste("a\nb\r");
    EXPECT_EQ(field->text(), "a b ");
    auto view = make<TextView>(Rect{0, 40, 200, 80});
    window->addSubview(view);
    view->setEditable(false);
    view->paste("x");
    EXPECT_EQ(view->text(), "");
}

}  // namespace
}  // namespace platform::testing
