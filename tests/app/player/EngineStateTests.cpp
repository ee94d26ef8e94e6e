// The engine's state part: which failures a delegate set later still hears, and in what order
// a new delegate is told the state.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/player/EngineState.h"

namespace tavo::testing {
namespace {

class Recorder : public VideoPlayerDelegate {
public:
    std::vector<std::string> heard;
    void onPlayerEnterIdleState() override { heard.push_back("idle"); }
    void onPlayerEnterLoadingState() override { heard.push_back("loading"); }
    void onPlayerEnterPlayState() override { heard.push_back("play"); }
    void onPlaybackTimeChange(double seconds) override {
        heard.push_back("time " + std::to_string(static_cast<int>(seconds)));
    }
    void onPlayFailed(std::int32_t code) override { heard.push_back("failed " + std::to_string(code)); }
};

// A failed video item leaves the state as it was: a delegate set afterwards (the page once
// its push is over, the full-screen player) hears that state and then the failure, not a
// state alone to wait on.
TEST(EngineStateTest, ALaterDelegateHearsOnlyTheFailuresOfACycleThatCouldNotLoadOrPlay) {
    struct Case {
        const char* name;
        std::int32_t state;  // when the failure comes
        std::int32_t code;
        std::vector<std::string> later;  // what a delegate set afterwards hears
    };
    const std::vector<Case> cases = {
        {"no network", EngineState::kIdle, EngineState::kFailNoNetwork, {"idle", "failed 0", "time 7"}},
        {"no play information", EngineState::kIdle, EngineState::kFailPlayInfo, {"idle", "failed 1", "time 7"}},
        {"nothing playable", EngineState::kIdle, EngineState::kFailNoPlayableFile, {"idle", "failed 2", "time 7"}},
        {"an item failed while loading",
         EngineState::kLoading,
         EngineState::kFailItem,
         {"loading", "failed 3", "time 7"}},
        {"an item failed once playing", EngineState::kPlaying, EngineState::kFailItem, {"play", "failed 3", "time 7"}},
        {"left at the prompt", EngineState::kIdle, EngineState::kFailLeftAtPrompt, {"idle", "time 7"}},
        {"no network while loading", EngineState::kLoading, EngineState::kFailNoNetwork, {"loading", "time 7"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EngineState states;
        auto first = std::make_shared<Recorder>();
        states.setDelegate(first);
        states.set(c.state);
        states.fail(c.code);
        EXPECT_EQ(first->heard, std::vector<std::string>{"failed " + std::to_string(c.code)});

        auto later = std::make_shared<Recorder>();
        states.setDelegate(later);
        states.tell(7);
        EXPECT_EQ(later->heard, c.later);
    }
}

TEST(EngineStateTest, ANewCycleForgetsTheFailureAndEnteringAStateAnnouncesIt) {
    EngineState states;
    auto recorder = std::make_shared<Recorder>();
    states.setDelegate(recorder);
    states.failIdle(EngineState::kFailPlayInfo);
    states.forgetFailure();
    states.enter(EngineState::kPlaying);
    states.set(EngineState::kIdle);
    states.tell(0);
    EXPECT_EQ(recorder->heard, (std::vector<std::string>{"failed 1", "play", "idle", "time 0"}));
}

}  // namespace
}  // namespace tavo::testing
