// The stall rules: when a progressive file counts as stalled, and when a stall during an ad
// is over.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/player/StallWatch.h"

namespace tavo::testing {
namespace {

// Stands for a time that is not known. Comparisons with it are false, so an unknown time can't
// meet a limit.
constexpr double kNaN = NAN;

struct Case {
    const char* name;
    StallWatch::Sample at;  // position, buffered, duration, running, playing
    bool expected;
};

// The limit of one second is included: 11 - 10 = 1 still counts as a stall. An unknown buffer end
// is no stall, while an unknown duration does not rule one out.
TEST(StallWatchTest, AStallIsAStoppedPlayerShortOfBufferWhileTheEnginePlays) {
    const std::vector<Case> cases = {
        {"less than a second ahead", {10, 10.5, 60, false, true}, true},
        {"exactly a second ahead", {10, 11, 60, false, true}, true},
        {"more than a second ahead", {10, 11.5, 60, false, true}, false},
        {"at the start", {0, 0, 60, false, true}, false},
        {"the player runs", {10, 10.5, 60, true, true}, false},
        {"the engine is paused", {10, 10.5, 60, false, false}, false},
        {"at the very end", {60, 60, 60, false, true}, false},
        {"no buffer end known", {10, kNaN, 60, false, true}, false},
        {"duration not known yet", {10, 10.5, kNaN, false, true}, true},
    };
    for (const auto& c : cases) EXPECT_EQ(StallWatch::isStalled(c.at), c.expected) << c.name;
}

// Exactly one second ahead is a stall and also the end of one. With 59.5 of 60 just half a second
// is left, but the buffer reaches the duration, so nothing more can come. An unknown duration
// can't be reached that way.
TEST(StallWatchTest, AStallIsOverWithASecondBufferedAheadOrEverythingBuffered) {
    const std::vector<Case> cases = {
        {"a second ahead", {10, 11, 60, false, true}, true},
        {"less than a second ahead", {10, 10.5, 60, false, true}, false},
        {"all buffered", {59.5, 60, 60, false, true}, true},
        {"duration not known yet", {10, 10.5, kNaN, false, true}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(StallWatch::isOver(c.at), c.expected) << c.name;
}

}  // namespace
}  // namespace tavo::testing
