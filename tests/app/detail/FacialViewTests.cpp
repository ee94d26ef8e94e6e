/*
 * Exercises the emoticon keyboard through real taps and swipes on a test window and reads the
 * result from its panels, page number and delegate. Three tabs, tagged 100 to 102, each own a
 * panel, and a panel shows one page of 18 buttons at a time. A swipe changes the page with a
 * half-second slide, while a tab tap switches the panel and returns to page 0. A tapped emoticon
 * travels as a code to the delegate, which may paste it into a text view. Slides run on the run
 * loop, so tests advance it before touching the panel again.
 */
#include <gtest/gtest.h>

#include "app/detail/FacialView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/TextView.h"
#include "tests/platform/ui/Finger.h"
#include "tests/platform/ui/UiTestWorld.h"

namespace tavo {
namespace {

using platform::Button;
using platform::Rect;
using platform::View;

// Inserts each code where the composer's caret is, as the comment pages do.
class Composer : public FacialViewDelegate {
public:
    // Codes in the order they were tapped.
    std::vector<std::string> codes;
    // Stays null in tests that only look at the codes; then nothing is pasted.
    std::shared_ptr<platform::TextView> textView;
    void selectedFacialView(const std::string& code) override {
        codes.push_back(code);
        if (textView) textView->paste(code);
    }
};

// Puts a keyboard at the bottom of the window with a recording delegate. It is 300 points wide so
// that the sizes come out even: six columns of 50 and three tabs of 100.
class FacialViewTests : public platform::testing::UiTestWorld {
protected:
    void SetUp() override {
        UiTestWorld::SetUp();
        keyboard = platform::make<FacialView>(Rect{0, 352, 300, 216});
        keyboard->setDelegate(composer);
        window->addSubview(keyboard);
        // Frames have to be settled before a test works out where to tap.
        window->layoutIfNeeded();
    }
    // Keeps the order of the subviews, which the tests rely on as grid order: left to right, then
    // down.
    std::vector<std::shared_ptr<Button>> buttonsOf(int tab) {
        std::vector<std::shared_ptr<Button>> out;
        for (auto& v : keyboard->panelOf(tab)->subviews())
            if (auto b = std::dynamic_pointer_cast<Button>(v)) out.push_back(b);
        return out;
    }
    // Every name is followed by a space, the last one too, which is why the expected lists end in
    // one.
    std::string namesOnPanel(int tab) {
        std::string names;
        for (auto& b : buttonsOf(tab)) names += b->userInfo().stringValue() + " ";
        return names;
    }
    // Starts in the middle of the grid and ends at x 30 or 270 for the 120 points used here, so
    // the finger stays on the panel. A negative dx moves left, towards the next page.
    void swipe(double dx) {
        platform::testing::Finger finger(*clock);
        finger.drag({150, 420}, {150 + dx, 420}, 4);
    }
    // Converting to a null view gives window coordinates, which is what tap() needs.
    platform::Point centreOnScreen(const View& v) {
        return v.convertPointToView({v.bounds().width() / 2, v.bounds().height() / 2}, nullptr);
    }
    std::shared_ptr<FacialView> keyboard;
    std::shared_ptr<Composer> composer = std::make_shared<Composer>();
};

// Together the two pages hold 36 names in alphabetical order, 18 on each.
const char* const kPage0 =
    "awesome badluck bye contempt cute daze dive dizzy doubt drop excited fil good grief grievance grimace guise "
    "indecent ";
const char* const kPage1 =
    "jiong kiss laugh laughing lovely moving nosebleed proud rage revel scare shy sleep sleep2 snicker sorry trick up ";

TEST_F(FacialViewTests, ANewKeyboardShowsTheFirstPageOfTheFirstTabInAGrid) {
    EXPECT_EQ(keyboard->currentSelected(), FacialView::kTabClass);
    EXPECT_EQ(keyboard->currentPage(), 0);
    EXPECT_EQ(namesOnPanel(FacialView::kTabClass), kPage0);
    EXPECT_FALSE(keyboard->panelClassV()->isHidden());
    EXPECT_TRUE(keyboard->panelMomoV()->isHidden());
    EXPECT_TRUE(keyboard->panelMonkeyV()->isHidden());
    // The panel gets the 216 points less the 40 of the tab bar.
    EXPECT_EQ(keyboard->panelClassV()->frame(), (Rect{0, 0, 300, 176}));
    auto buttons = buttonsOf(FacialView::kTabClass);
    ASSERT_EQ(buttons.size(), 18u);
    // Column is k % 6 and row is k / 6 in whole numbers: button 7 sits in column 1, row 1, at x 50
    // and y 58.67. The tolerance is there because 176 / 3 has no exact value.
    for (std::size_t k = 0; k < buttons.size(); ++k) {
        Rect f = buttons[k]->frame();
        EXPECT_NEAR(f.x(), 50.0 * double(k % 6), 1e-9) << k;
        EXPECT_NEAR(f.y(), 176.0 / 3 * double(k / 6), 1e-9) << k;
        EXPECT_NEAR(f.width(), 50, 1e-9);
        EXPECT_NEAR(f.height(), 176.0 / 3, 1e-9);
        EXPECT_TRUE(buttons[k]->imageForState(platform::ControlStateNormal)) << k;
    }
    EXPECT_EQ(keyboard->classA(), keyboard->momoA());
    EXPECT_EQ(keyboard->classA(), keyboard->monkeyA());
    // The tab bar: three 100-point buttons along the bottom 40 points, above the panels.
    for (int i = 0; i < 3; ++i) {
        auto tab = std::dynamic_pointer_cast<Button>(keyboard->viewWithTag(100 + i));
        ASSERT_TRUE(tab);
        EXPECT_EQ(tab->frame(), (Rect{100.0 * i, 176, 100, 40}));
    }
}

// All three tabs hold the same emoticons, so no tab may promise a set of its own: each is a
// plain block of its colour, with no picture, no title and no current-tab mark, whichever
// tab is showing.
TEST_F(FacialViewTests, TheTabsArePlainRedGreenAndBlueBlocksWithoutPictures) {
    // In tag order, so colours[i] belongs to the tab tagged 100 + i.
    const platform::Color colours[] = {platform::Color::rgb(1, 0, 0), platform::Color::rgb(0, 1, 0),
                                       platform::Color::rgb(0, 0, 1)};
    for (int shown : {100, 101, 102}) {
        tap(centreOnScreen(*keyboard->viewWithTag(shown)));
        // Drawn again after each tap, so the pixels belong to the tab now showing.
        auto drawn = frame();
        for (int i = 0; i < 3; ++i) {
            auto tab = std::dynamic_pointer_cast<Button>(keyboard->viewWithTag(100 + i));
            ASSERT_TRUE(tab);
            EXPECT_EQ(tab->backgroundColor(), colours[i]) << "tab " << 100 + i;
            // A picture or title set for one state alone would appear only while the tab is
            // selected or pressed, so the states are checked one by one.
            for (unsigned state :
                 {platform::ControlStateNormal, platform::ControlStateSelected, platform::ControlStateHighlighted}) {
                EXPECT_FALSE(tab->imageForState(state)) << "tab " << 100 + i << " state " << state;
                EXPECT_FALSE(tab->backgroundImageForState(state)) << "tab " << 100 + i << " state " << state;
                EXPECT_EQ(tab->titleForState(state), "") << "tab " << 100 + i << " state " << state;
            }
            EXPECT_FALSE(tab->isSelected()) << "tab " << 100 + i << " with " << shown << " showing";
            // On screen the whole tab, edges and middle, is its colour and nothing else.
            for (double dx : {1.0, 50.0, 99.0})
                for (double dy : {1.0, 20.0, 39.0})
                    EXPECT_TRUE(platform::testing::near(pixelAt(*drawn, 100.0 * i + dx, 352 + 176 + dy), colours[i]))
                        << "tab " << 100 + i << " at " << dx << "," << dy << " with " << shown << " showing";
        }
    }
}

TEST_F(FacialViewTests, SwipesTurnPagesWithASlideFromTheMatchingSide) {
    swipe(-120);
    EXPECT_EQ(keyboard->currentPage(), 1);
    EXPECT_EQ(namesOnPanel(FacialView::kTabClass), kPage1);
    // The slide is found under the key "show" on the panel's layer; with no slide running the
    // lookup gives null.
    auto slide =
        std::dynamic_pointer_cast<platform::Transition>(keyboard->panelClassV()->layer()->animationForKey("show"));
    ASSERT_TRUE(slide);
    EXPECT_EQ(slide->type, platform::TransitionType::MoveIn);
    EXPECT_EQ(slide->direction, platform::TransitionDirection::FromRight);
    EXPECT_EQ(slide->duration, 0.5);
    // Just longer than the slide's 0.5 seconds, after which the animation must have left the
    // layer.
    platform::RunLoop::main().advance(0.6);
    EXPECT_FALSE(keyboard->panelClassV()->layer()->animationForKey("show"));

    swipe(-120);  // already on page 1: nothing, no slide
    EXPECT_EQ(keyboard->currentPage(), 1);
    EXPECT_FALSE(keyboard->panelClassV()->layer()->animationForKey("show"));

    swipe(120);
    EXPECT_EQ(keyboard->currentPage(), 0);
    EXPECT_EQ(namesOnPanel(FacialView::kTabClass), kPage0);
    slide = std::dynamic_pointer_cast<platform::Transition>(keyboard->panelClassV()->layer()->animationForKey("show"));
    ASSERT_TRUE(slide);
    EXPECT_EQ(slide->direction, platform::TransitionDirection::FromLeft);
    platform::RunLoop::main().advance(0.6);
    // Even turns go to page 1 and odd turns back to page 0, so the loop ends where it began. Still
    // finding 18 buttons shows that a page change replaces the old ones instead of piling new ones
    // on top.
    for (int i = 0; i < 6; ++i) {
        swipe(i % 2 ? 120 : -120);
        platform::RunLoop::main().advance(0.6);
    }
    EXPECT_EQ(buttonsOf(FacialView::kTabClass).size(), 18u);
}

TEST_F(FacialViewTests, TappingAnEmoticonSendsItsCode) {
    // "up" is the last emoticon of page 1, so the page is turned first and the slide given time to
    // end before the tap.
    swipe(-120);
    platform::RunLoop::main().advance(0.6);
    auto up = buttonsOf(FacialView::kTabClass).back();
    tap(centreOnScreen(*up));
    EXPECT_EQ(composer->codes, (std::vector<std::string>{"[`x_up`]"}));
}

TEST_F(FacialViewTests, TabsShowTheSameEmoticonsAndAlwaysLandOnTheFirstPage) {
    swipe(-120);
    platform::RunLoop::main().advance(0.6);
    // The first tap arrives from page 1 and must fall back to page 0. The last one hits the tab
    // that is already showing, which must change nothing.
    for (int tab : {101, 102, 100, 100}) {
        tap(centreOnScreen(*keyboard->viewWithTag(tab)));
        EXPECT_EQ(keyboard->currentSelected(), tab);
        EXPECT_EQ(keyboard->currentPage(), 0);
        EXPECT_EQ(namesOnPanel(tab), kPage0) << tab;
        for (int other : {100, 101, 102}) EXPECT_EQ(keyboard->panelOf(other)->isHidden(), other != tab) << tab;
    }
    keyboard->initFace(7, 0);  // another tab value shows nothing and changes nothing
    EXPECT_EQ(namesOnPanel(100), kPage0);
}

TEST_F(FacialViewTests, ADelegateThatTakesNothingLeavesTheTapWithoutEffect) {
    // Uses the base delegate class as it is. The composer is no longer connected, so its list has
    // to stay empty.
    keyboard->setDelegate(std::make_shared<FacialViewDelegate>());
    tap(centreOnScreen(*buttonsOf(100).front()));
    EXPECT_TRUE(composer->codes.empty());
}

// As the composer uses it: the keyboard replaces the system keyboard of a text view and
// its codes go in at the caret, replacing the selection.
TEST_F(FacialViewTests, AsTheInputViewItKeepsItsGeometryAndInsertsAtTheCaret) {
    // The keyboard from SetUp would otherwise remain in the window beside the one the text view
    // brings up.
    keyboard->removeFromSuperview();
    auto text = platform::make<platform::TextView>(Rect{10, 100, 300, 40});
    window->addSubview(text);
    composer->textView = text;
    auto faces = platform::make<FacialView>(Rect{0, 0, 300, 216});
    faces->setDelegate(composer);
    text->setInputView(faces);
    text->setText("你好世界");
    ASSERT_TRUE(text->becomeFirstResponder());
    // Gives the input view time to come up before its buttons are located and tapped.
    platform::RunLoop::main().advance(0.3);
    EXPECT_EQ(faces->frame().width(), 320);                 // the host's width ...
    EXPECT_EQ(faces->panelClassV()->frame().width(), 300);  // ... the grid keeps its own
    // Selects one character from index 2, the 世, which the code must replace.
    text->setSelectedRange({2, 1});
    auto awesome = std::dynamic_pointer_cast<Button>(faces->panelClassV()->subviews().front());
    tap(centreOnScreen(*awesome));
    EXPECT_EQ(text->text(), "你好[`x_awesome`]界");
    // The code is 13 characters long, so the caret moves from 2 to 15 with nothing selected.
    EXPECT_EQ(text->selectedRange(), (platform::TextRange{15, 0}));
    EXPECT_TRUE(text->isFirstResponder());
}

}  // namespace
}  // namespace tavo
