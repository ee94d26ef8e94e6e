// The first step of a play cycle: a local file plays without asking anything, and only a
// cycle that can ask goes on to the cellular question or the request.

#include <gtest/gtest.h>

#include <vector>

#include "app/player/CycleOpening.h"

namespace tavo::testing {
namespace {

using Step = CycleOpening::Step;

struct OpeningCase {
    const char* name;
    CycleOpening::Situation situation;  // local file, network available, cellular prompt due
    Step expected;
};

TEST(CycleOpeningTest, ALocalFilePlaysFirstThenTheNetworkThenTheCellularQuestionDecide) {
    const std::vector<OpeningCase> cases = {
        {"a local file with no network", {true, false, true}, Step::kPlayLocal},
        {"a local file on a cellular network", {true, true, true}, Step::kPlayLocal},
        {"no network", {false, false, false}, Step::kFailNoNetwork},
        {"no network with the prompt due", {false, false, true}, Step::kFailNoNetwork},
        {"the prompt due", {false, true, true}, Step::kAskCellular},
        {"nothing in the way", {false, true, false}, Step::kRequest},
    };
    for (const auto& c : cases) EXPECT_EQ(CycleOpening::firstStep(c.situation), c.expected) << c.name;
}

}  // namespace
}  // namespace tavo::testing
