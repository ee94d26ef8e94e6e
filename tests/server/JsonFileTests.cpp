// The server's state files are replaced whole: a writer killed at any moment leaves the old
// content or the new one, never a torn file.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "server/JsonFile.h"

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
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeEnds[0]);
            ::fcntl(pipeEnds[1], F_SETFL, O_NONBLOCK);  // never stall a write on a full pipe
            for (int n = last + 1;; ++n) {
                if (!json_file::write(file, stateOf(n), 0600)) ::_exit(1);
                char written = 1;
                [[maybe_unused]] auto ignored = ::write(pipeEnds[1], &written, 1);
            }
        }
        ::close(pipeEnds[1]);
        // A few whole writes (more each round), then a kill at a different moment of the next.
        char written;
        for (int seen = 0; seen < 1 + round % 3; ++seen) ASSERT_EQ(::read(pipeEnds[0], &written, 1), 1);
        for (int spin = 0; spin < round * 20000; ++spin) std::atomic_signal_fence(std::memory_order_seq_cst);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(pipeEnds[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer failed on its own";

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
