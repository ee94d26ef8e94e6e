// The embedded player's finger: which direction a drag settles on, and that it keeps it.

#include <gtest/gtest.h>

#include <string>

#include "app/playback/PlayerTouchState.h"

namespace tavo::testing {
namespace {

using platform::Point;

TEST(PlayerTouchStateTest, ADragSettlesOnADirectionOnceFarEnough) {
    struct Case {
        const char* name;
        Point to;  // from (100, 90), threshold 10
        bool adPlays;
        const char* direction;
    };
    const Case cases[] = {
        {"short of the threshold", {109, 99}, false, "none"},
        {"sideways", {110, 95}, false, "horizontal"},
        {"sideways backwards", {90, 90}, false, "horizontal"},
        {"up", {105, 80}, false, "vertical"},
        {"down", {100, 100}, false, "vertical"},
        {"diagonal goes to the volume", {110, 100}, false, "vertical"},
        {"sideways during an ad", {130, 90}, true, "vertical"},
        {"short during an ad", {105, 90}, true, "none"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerTouchState touch;
        touch.begin = {100, 90};
        touch.settleDirection(c.to, 10, c.adPlays);
        EXPECT_EQ(touch.orientation, c.direction);
    }
}

TEST(PlayerTouchStateTest, TheDirectionHoldsForTheRestOfTheTouch) {
    PlayerTouchState touch;
    touch.begin = {100, 90};
    touch.settleDirection({120, 90}, 10, false);
    touch.settleDirection({120, 150}, 10, false);  // now far up and down too
    EXPECT_EQ(touch.orientation, std::string(PlayerTouchState::kHorizontal));
    touch.orientation = PlayerTouchState::kNone;  // a new touch
    touch.settleDirection({100, 60}, 10, false);
    EXPECT_EQ(touch.orientation, std::string(PlayerTouchState::kVertical));
}

}  // namespace
}  // namespace tavo::testing
