// The server's state files are replaced whole: a writer killed at any moment leaves the old
// content or the new one, never a torn file.

#include <gtest/gtest.h>

#include <atomic>

#include "server/support/JsonFile.h"
#include "tests/support/ForkedLoop.h"

namespace server::testing {
namespace {

namespace fs = std::filesystem;
using platform::Array;
using platform::Dictionary;
using platform::Value;

// A list of `count` account-like entries, large enough that a write takes a while.
Value stateOf(int count) {
    Array entries;
    for (int i = 0; i < 2000; ++i) {
        entries.emplace_back(Dictionary{{"name", "user" + std::to_string(i)},
                                        {"salt", std::string(32, static_cast<char>('a' + i % 26))},
                                        {"hash", std::string(64, static_cast<char>('0' + i % 10))}});
    }
    return Value(Dictionary{{"count", count}, {"entries", std::move(entries)}});
}

TEST(JsonFileTest, AWriterKilledAtAnyMomentLeavesTheOldOrTheNewContent) {
    fs::path folder = fs::temp_directory_path() / ("tavo-jsonfile-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::path file = folder / "accounts.json";
    ASSERT_TRUE(json_file::write(file, stateOf(0), 0600));
    int last = 0;
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        tavo::testing::ForkedLoop writer(last + 1, [&file](int n) { return json_file::write(file, stateOf(n), 0600); });
        ASSERT_TRUE(writer.started());
        // A few whole writes (more each round), then a kill at a different moment of the next.
        ASSERT_TRUE(writer.awaitSteps(1 + round % 3));
        for (int spin = 0; spin < round * 20000; ++spin) std::atomic_signal_fence(std::memory_order_seq_cst);
        ASSERT_TRUE(writer.kill()) << "the writer failed on its own";

        auto stored = json_file::read(file);
        ASSERT_TRUE(stored) << "a torn file";
        int count = static_cast<int>((*stored)["count"].integerValue());
        EXPECT_EQ(*stored, stateOf(count));
        EXPECT_GE(count, last + 1 + round % 3) << "an acknowledged write was lost";
        last = count;
    }
    fs::remove_all(folder);
}

}  // namespace
}  // namespace server::testing
