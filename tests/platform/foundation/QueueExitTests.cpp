// The process's end while work runs on a global queue: the queues stop before the statics
// that work uses are destroyed, so the program ends cleanly (under AddressSanitizer a use of
// a destroyed static is a report and a failed status), and work blocked for good ends the
// exit after the grace instead of holding it for ever.

#include <gtest/gtest.h>

#include "platform/foundation/DispatchQueue.h"
#include "TemporaryHome.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestPaths.h"

namespace {

using platform::DispatchQueue;

constexpr double kChildTimeLimit = 30;  // seconds; a run takes about one

class QueueExitTest : public platform::testing::TemporaryHome {
protected:
    tavo::testing::ChildEnd runChild(const char* mode) {
        // A home path too long to sit inside the path object: its destruction frees memory.
        const std::string folder = (home / "home-of-the-exiting-program").string();
        return tavo::testing::runToEnd(tavo::testing::paths::kQueueExitChild, {folder, mode}, kChildTimeLimit);
    }
};

TEST_F(QueueExitTest, WorkRunningWhenMainReturnsEndsBeforeTheStaticsItUsesAndStartsNothingMore) {
    // Each run returns from main half a second before its work ends.
    for (int run = 1; run <= 3; ++run) {
        const auto end = runChild("running");
        ASSERT_TRUE(end.started);
        EXPECT_EQ(end.signal, 0) << "run " << run << ":\n" << end.output;
        EXPECT_EQ(end.exitStatus, 0) << "run " << run << ":\n" << end.output;
        // Nothing: no sanitizer's report, no follow-up, no main-queue work run after the end began.
        EXPECT_EQ(end.output, "") << "run " << run;
    }
}

TEST_F(QueueExitTest, WorkBlockedForGoodEndsTheExitAfterTheGraceNamingItsQueue) {
    const auto end = runChild("blocked");
    ASSERT_TRUE(end.started);
    EXPECT_EQ(end.signal, 0) << end.output;
    EXPECT_EQ(end.exitStatus, DispatchQueue::kExitStatusWorkStillRunning) << end.output;
    EXPECT_NE(end.output.find("global.background"), std::string::npos) << end.output;
}

}  // namespace
