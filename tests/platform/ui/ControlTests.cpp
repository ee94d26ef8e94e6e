/*
 * Checks how buttons turn touches into control events and how they lay out and draw titles, images
 * and backgrounds. The fixture's addButton puts a button in the window and registers a named
 * target for five events, so a test can touch the screen and compare the recorded names in order.
 * Touches come from the driver, from a finger moved on the test clock, or straight from Window.
 * The layout and drawing tests read frames or pixels, and some of them hold a touch down while
 * they do so.
 */
#include <cairo.h>

#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Driver.h"
#include "tests/platform/ui/Finger.h"
#include "tests/platform/ui/UiTestWorld.h"

namespace platform::testing {
namespace {

class ControlTests : public UiTestWorld {
protected:
    // The default frame spans x 100 to 220 and y 200 to 244, so its centre is (160, 222), the
    // point the touch tests press.
    std::shared_ptr<Button> addButton(const std::string& title, Rect frame = {100, 200, 120, 44}) {
        auto button = make<Button>(frame);
        button->setTitle(title);
        button->setTitleColor(Color::black());
        window->addSubview(button);
        // The list takes its element type from the first entry, which is why that one spells out
        // std::pair. The fixture itself is registered as the target, which lets a test remove an
        // action again by passing this. Each closure owns a copy of its name.
        for (auto [event, name] : {std::pair{ControlEventTouchDown, "down"},
                                   {ControlEventTouchUpInside, "upInside"},
                                   {ControlEventTouchUpOutside, "upOutside"},
                                   {ControlEventTouchCancel, "cancel"},
                                   {ControlEventTouchDragExit, "exit"}})
            button->addTarget(
                this, [this, name = std::string(name)](Control&) { events.push_back(name); }, event);
        return button;
    }
    void drag(Point from, Point to, int steps = 10) { Finger(*clock).drag(from, to, steps); }
    std::vector<std::string> events;
};

TEST_F(ControlTests, DriverTapsAButtonByItsTitle) {
    auto button = addButton("Send");
    Driver driver(renderer);
    ASSERT_TRUE(driver.tapText("Send"));
    EXPECT_EQ(events, (std::vector<std::string>{"down", "upInside"}));
    EXPECT_FALSE(button->isHighlighted());
}

TEST_F(ControlTests, DragFarOffTheButtonDoesNotPressIt) {
    addButton("Send");
    // The finger lifts 206 points below the bottom edge at y = 244, so leaving is reported once
    // and the release counts as outside.
    drag({160, 222}, {160, 450});
    EXPECT_EQ(events, (std::vector<std::string>{"down", "exit", "upOutside"}));
}

TEST_F(ControlTests, SmallSlipOffTheEdgeStillPresses) {
    addButton("Send");
    // y = 270 is 26 points below the edge, yet no "exit" is sent: a touch that began on the button
    // is tracked with some margin around the frame.
    drag({160, 222}, {160, 270});
    EXPECT_EQ(events, (std::vector<std::string>{"down", "upInside"}));
}

TEST_F(ControlTests, HighlightFollowsTheFinger) {
    auto button = addButton("Send");
    Window::sendScreenTouch(1, TouchPhase::Began, {160, 222});
    EXPECT_TRUE(button->isHighlighted());
    // 156 points below the edge is beyond that margin, so the highlight goes although the finger
    // is still down.
    Window::sendScreenTouch(1, TouchPhase::Moved, {160, 400});
    EXPECT_FALSE(button->isHighlighted());
    // The same touch, id 1, comes back over the button and lights it up again without a new press.
    Window::sendScreenTouch(1, TouchPhase::Moved, {160, 230});
    EXPECT_TRUE(button->isHighlighted());
    Window::sendScreenTouch(1, TouchPhase::Ended, {160, 230});
    EXPECT_FALSE(button->isHighlighted());
}

TEST_F(ControlTests, DisabledButtonSendsNothing) {
    auto button = addButton("Send");
    button->setEnabled(false);
    tap({160, 222});
    EXPECT_TRUE(events.empty());
    // The state is a set of bits; exact equality means the tap left no highlighted bit beside the
    // disabled one.
    EXPECT_EQ(button->state(), unsigned(ControlStateDisabled));
}

TEST_F(ControlTests, RemovedTargetIsNotCalled) {
    auto button = addButton("Send");
    // Removes one pair of target and event; the same target's other four actions stay, so
    // "upInside" still arrives.
    button->removeTarget(this, ControlEventTouchDown);
    tap({160, 222});
    EXPECT_EQ(events, (std::vector<std::string>{"upInside"}));
    // A null target stands for all targets and clears the four actions that were left.
    button->removeTarget(nullptr);
    EXPECT_FALSE(button->hasActionsForControlEvents(ControlEventAllEvents));
}

// Title and colour fall back separately. The title is set for normal and selected, the colour for
// normal and highlighted, so a button that is both selected and highlighted takes "Following" from
// one state and white from the other.
TEST_F(ControlTests, TitleFallsBackByState) {
    auto button = addButton("Follow");
    button->setTitle("Following", ControlStateSelected);
    button->setTitleColor(Color::whiteColor(), ControlStateHighlighted);
    struct Case {
        bool selected, highlighted;
        const char* title;
        Color color;
    } cases[] = {
        {false, false, "Follow", Color::black()},
        {false, true, "Follow", Color::whiteColor()},
        {true, false, "Following", Color::black()},
        {true, true, "Following", Color::whiteColor()},
    };
    for (auto& c : cases) {
        button->setSelected(c.selected);
        button->setHighlighted(c.highlighted);
        EXPECT_EQ(button->displayedText(), c.title);
        EXPECT_EQ(button->titleLabel()->textColor(), c.color) << c.title << c.highlighted;
    }
}

TEST_F(ControlTests, ImageSitsLeftOfTheTitleAndMovesByItsInsets) {
    auto button = addButton("Play", {0, 0, 200, 40});
    button->setImage(Image::filled({20, 20}, 2, Color::rgb(1, 0, 0)));
    // Frames are valid only after layout, so it is forced before they are read.
    button->layoutIfNeeded();
    Rect image = button->imageView()->frame();
    Rect title = button->titleLabel()->frame();
    EXPECT_NEAR(image.maxX(), title.minX(), 1e-9);
    // Image and title are centred as one group: the middle of their joint span is 100 in a button
    // 200 wide.
    EXPECT_NEAR((image.minX() + title.maxX()) / 2, 100, 1e-9);
    EXPECT_NEAR(image.midY(), 20, 1e-9);

    button->setImageEdgeInsets({0, 0, 0, 10});  // right inset: moves left by half
    button->layoutIfNeeded();
    EXPECT_NEAR(button->imageView()->frame().minX(), image.minX() - 5, 1e-9);
}

TEST_F(ControlTests, PictureLargerThanItsRoomShrinksIntoIt) {
    // A 41 × 56 icon button whose picture keeps 15 points free at the bottom, given a
    // picture of twice its size (a downloaded icon at scale 1).
    auto button = addButton("", {0, 0, 41, 56});
    button->setImageEdgeInsets({0, 0, 15, 0});
    button->setImage(Image::filled({82, 82}, 1, Color::rgb(1, 0, 0)));
    button->layoutIfNeeded();
    // The bottom inset leaves 56 - 15 = 41 points of height, so the 82 × 82 picture is halved to
    // 41 × 41.
    EXPECT_EQ(button->imageView()->frame(), (Rect{0, 0, 41, 41}));
    EXPECT_EQ(pixelAt(20, 38), Color::rgb(1, 0, 0));  // drawn within its frame...
    EXPECT_NE(pixelAt(20, 46), Color::rgb(1, 0, 0));  // ...and not beyond it
}

TEST_F(ControlTests, PressedButtonDarkensItsPicture) {
    auto button = addButton("", {0, 0, 40, 40});
    button->setImage(Image::filled({40, 40}, 2, Color::whiteColor()));
    Color normal = pixelAt(20, 20);
    Window::sendScreenTouch(1, TouchPhase::Began, {20, 20});
    // Has to be read while the touch is down, since the darkening ends with the press.
    Color pressed = pixelAt(20, 20);
    Window::sendScreenTouch(1, TouchPhase::Ended, {20, 20});
    EXPECT_TRUE(near(normal, Color::whiteColor()));
    EXPECT_LT(pressed.red, 0.8);
    button->setAdjustsImageWhenHighlighted(false);
    Window::sendScreenTouch(1, TouchPhase::Began, {20, 20});
    EXPECT_TRUE(near(pixelAt(20, 20), Color::whiteColor()));
    Window::sendScreenTouch(1, TouchPhase::Ended, {20, 20});
}

TEST_F(ControlTests, StretchableBackgroundFillsTheButton) {
    auto button = addButton("", {0, 0, 200, 40});
    // Insets of 4 leave a 2 × 2 middle of the 10 × 10 picture to stretch. Both points sampled
    // below lie outside the picture's natural size.
    button->setBackgroundImage(Image::filled({10, 10}, 2, Color::rgb(0, 0, 1))->resizable({4, 4, 4, 4}));
    EXPECT_TRUE(near(pixelAt(190, 30), Color::rgb(0, 0, 1)));
    EXPECT_TRUE(near(pixelAt(100, 20), Color::rgb(0, 0, 1)));
}

TEST_F(ControlTests, AnAspectFillBackgroundIsCroppedNotStretched) {
    // A portrait picture, its top quarter red, in a landscape button.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 240, 320);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_rectangle(cr, 0, 0, 240, 80);
    cairo_fill(cr);
    cairo_destroy(cr);
    auto picture = Image::fromSurface(surface, 1);
    // Drops the local reference while the picture is still to be drawn, so the Image has to keep
    // the pixels alive itself.
    cairo_surface_destroy(surface);

    auto button = addButton("", {0, 0, 320, 201});
    button->setBackgroundImage(picture);
    EXPECT_TRUE(near(pixelAt(160, 2), Color::rgb(1, 0, 0)));  // stretched: the red band is on top
    // Filling scales by the larger of 320/240 and 201/320, about 1.33, which makes the picture 320
    // × 426.7. Centring it cuts about 112.8 points off the top, more than the red band's 106.7, so
    // no red remains.
    button->setContentMode(ContentMode::ScaleAspectFill);
    // Filled: the picture's middle shows, cut above and below; the red band is cut off.
    EXPECT_TRUE(near(pixelAt(160, 2), Color::whiteColor()));
    EXPECT_TRUE(near(pixelAt(2, 100), Color::whiteColor()));
    EXPECT_TRUE(near(pixelAt(318, 199), Color::whiteColor()));
}

}  // namespace
}  // namespace platform::testing
