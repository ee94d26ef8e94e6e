#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

extern "C" {
#include <libavcodec/avcodec.h>
}

#include "platform/media/PacketQueue.h"

namespace platform::testing {
namespace {

// Polls `done` until it holds or a few seconds went by: the other side is a thread of the
// test's own, with nothing to wait for but the scheduler.
template <typename Done>
bool becomes(Done done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::yield();
    }
    return true;
}

// The stall rule asks whether the decoder has run out of packets. An empty queue is not
// enough: the decoder may still be at work on the last packet it took, and the demuxer
// reading on meanwhile is not holding it up.
TEST(PacketQueueTest, OnlyADecoderWaitingWithNothingQueuedIsStarved) {
    PacketQueue queue;
    EXPECT_FALSE(queue.starved());  // no decoder has asked yet
    queue.push(av_packet_alloc(), 0);
    auto working = queue.pop();  // the decoder took the only packet and decodes it
    ASSERT_TRUE(working && working->packet);
    EXPECT_FALSE(queue.starved());

    std::atomic<bool> took{false};
    std::thread decoder([&] {
        auto next = queue.pop();
        if (next && next->packet) av_packet_free(&next->packet);
        took = true;
    });
    EXPECT_TRUE(becomes([&] { return queue.starved(); }));
    queue.push(av_packet_alloc(), 0);
    EXPECT_FALSE(queue.starved());  // a packet waits for it, though it has not woken yet
    EXPECT_TRUE(becomes([&] { return took.load(); }));
    decoder.join();
    EXPECT_FALSE(queue.starved());  // gone to work on it
    av_packet_free(&working->packet);

    std::thread aborted([&] { EXPECT_FALSE(queue.pop().has_value()); });
    EXPECT_TRUE(becomes([&] { return queue.starved(); }));
    queue.abort();
    aborted.join();
    EXPECT_FALSE(queue.starved());
}

}  // namespace
}  // namespace platform::testing
