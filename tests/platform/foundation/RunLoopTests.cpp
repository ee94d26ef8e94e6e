#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/foundation/Clock.h"
#include "platform/foundation/ClockedWork.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "tests/support/RealTimeWait.h"

using namespace platform;

class RunLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock = std::make_shared<ManualClock>();
        Clock::install(clock);
        RunLoop::main().reset();
    }
    void TearDown() override {
        RunLoop::main().reset();
        Clock::installSystem();
    }
    RunLoop& loop = RunLoop::main();
    std::shared_ptr<ManualClock> clock;
};

// What a dropped task holds goes after the loop's lock is let go: a capture whose destructor
// posts to the loop (a player whose last owner was a pending task) does not hang the reset.
TEST_F(RunLoopTest, ResetLetsGoOfDroppedTasksOutsideItsLock) {
    struct PostsWhenGone {
        ~PostsWhenGone() {
            RunLoop::main().post([] {});
        }
    };
    auto holder = std::make_shared<PostsWhenGone>();
    loop.post([holder] {});
    loop.after(1.0, [holder] {});
    holder.reset();
    loop.reset();
    int ran = 0;
    loop.post([&] { ++ran; });
    loop.runUntil([&] { return ran == 1; }, tavo::testing::kRealTimeFailSafe);
    EXPECT_EQ(ran, 1);
}

TEST_F(RunLoopTest, TimersFireInOrderUnderManualClock) {
    std::vector<std::string> fired;
    loop.after(2.5, [&] { fired.push_back("b"); });
    loop.after(1.0, [&] { fired.push_back("a"); });
    int ticks = 0;
    auto repeating = loop.scheduleTimer(1.0, true, [&](Timer&) { ++ticks; });
    loop.advance(0.999);
    EXPECT_TRUE(fired.empty());
    loop.advance(0.001);
    EXPECT_EQ(fired, (std::vector<std::string>{"a"}));
    loop.advance(2.0);
    EXPECT_EQ(fired, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(ticks, 3);
    repeating->invalidate();
    loop.advance(5);
    EXPECT_EQ(ticks, 3);
}

// A turn told when the input was last read runs the timers due by then; one that fell due
// while the turn's tasks ran waits for the next turn (after the next read of the input).
TEST_F(RunLoopTest, ATurnRunsOnlyTheTimersDueByTheGivenTime) {
    std::vector<std::string> order;
    const double read = clock->monotonic();
    loop.after(0.05, [&] { order.push_back("timer"); });
    loop.post([&] {
        order.push_back("busy work");
        clock->advance(0.1);
    });
    EXPECT_TRUE(loop.runOnce(0, read));
    EXPECT_EQ(order, (std::vector<std::string>{"busy work"}));
    EXPECT_TRUE(loop.runOnce(0, clock->monotonic()));
    EXPECT_EQ(order, (std::vector<std::string>{"busy work", "timer"}));
}

TEST_F(RunLoopTest, TimerSeesClockAtItsFireTime) {
    double seen = -1;
    double start = clock->monotonic();
    loop.after(0.4, [&] { seen = clock->monotonic() - start; });
    loop.advance(10);
    EXPECT_DOUBLE_EQ(seen, 0.4);
}

// Work on the clock off the run loop (a stand-in camera, a microphone): each step at its
// own time, in time order across tickers, with what it hands back to the loop dealt with
// before the next; and the clock moves on only once the work a step handed to another thread
// is done, however slow that thread is.
TEST_F(RunLoopTest, TickersStepAtTheirTimesAndTheClockWaitsForTheirWork) {
    auto worker = DispatchQueue::serial("slow worker");
    std::vector<std::string> seen;
    std::atomic<int> finished{0};
    auto frames = clock->addTicker(0.5, [&](double due) {
        seen.push_back("frame " + std::to_string(due) + " at " + std::to_string(clock->monotonic()));
        loop.post([&] { seen.push_back("answered"); });
        worker->async([&finished, work = ClockedWork::begin()] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));  // a loaded machine
            ++finished;
        });
    });
    auto sound = clock->addTicker(0.4, [&](double due) { seen.push_back("sound " + std::to_string(due)); });
    EXPECT_EQ(clock->nextTick(), 0.0);
    loop.advance(1.0);
    EXPECT_EQ(seen, (std::vector<std::string>{"frame 0.000000 at 0.000000", "sound 0.000000", "answered",
                                              "sound 0.400000", "frame 0.500000 at 0.500000", "answered",
                                              "sound 0.800000", "frame 1.000000 at 1.000000", "answered"}));
    EXPECT_EQ(finished, 3) << "each frame's work done before the clock went on";
    EXPECT_EQ(ClockedWork::inFlight(), 0);
    clock->removeTicker(frames);
    clock->removeTicker(sound);
    loop.advance(5);
    EXPECT_EQ(seen.size(), 9u) << "nothing steps once removed";
    EXPECT_FALSE(clock->nextTick());
}

TEST_F(RunLoopTest, CancelDelayedCallsByTarget) {
    int a = 0, b = 0;
    int targetA = 0, targetB = 0;
    loop.after(
        1, [&] { ++a; }, &targetA);
    loop.after(
        1, [&] { ++b; }, &targetB);
    loop.cancelDelayedCalls(&targetA);
    loop.advance(2);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
}

TEST_F(RunLoopTest, PostsFromOtherThreadsRunOnMain) {
    std::atomic<int> ranOnMain{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&] {
            for (int k = 0; k < 25; ++k)
                RunLoop::main().post([&] {
                    if (RunLoop::isMainThread()) ++ranOnMain;
                });
        });
    for (auto& t : threads) t.join();
    loop.drain();
    EXPECT_EQ(ranOnMain, 100);
}

TEST_F(RunLoopTest, PostAndWaitFromQueue) {
    auto queue = DispatchQueue::serial("test");
    std::atomic<bool> done{false};
    int value = 0;
    queue->async([&] {
        RunLoop::main().postAndWait([&] { value = 5; });
        done = true;
    });
    ASSERT_TRUE(loop.runUntil([&] { return done.load(); }));
    EXPECT_EQ(value, 5);
}

TEST(DispatchQueueTest, SerialOrderAndCancelPending) {
    auto queue = DispatchQueue::serial("order");
    Semaphore started, gate;
    std::vector<int> order;
    queue->async([&] {
        started.signal();
        gate.wait();
        order.push_back(0);
    });
    started.wait();
    for (int i = 1; i <= 3; ++i) queue->async([&, i] { order.push_back(i); });
    queue->cancelPending();
    queue->async([&] { order.push_back(9); });
    gate.signal();
    queue->waitUntilIdle();
    EXPECT_EQ(order, (std::vector<int>{0, 9}));
}

// A task that holds the last owner of its own queue, as a cache's read task holding `self`
// does: the worker goes on after the queue object is gone (AddressSanitizer caught the worker
// touching the freed lock here).
TEST(DispatchQueueTest, ATaskThatDropsTheLastOwnerLeavesTheWorkerSound) {
    struct LastOwner {
        std::shared_ptr<DispatchQueue> queue;
        Semaphore* released;
        ~LastOwner() {
            queue.reset();
            released->signal();
        }
    };
    Semaphore released;
    for (int round = 0; round < 20; ++round) {
        auto queue = DispatchQueue::serial("self-owned");
        auto* raw = queue.get();
        auto owner = std::make_shared<LastOwner>();
        owner->queue = std::move(queue);
        owner->released = &released;
        raw->async([owner = std::move(owner)] {});
        ASSERT_TRUE(released.tryWait(10));
    }
    // The detached workers finish on their own; a queue made afterwards still works.
    auto after = DispatchQueue::serial("after");
    int ran = 0;
    after->sync([&] { ++ran; });
    EXPECT_EQ(ran, 1);
}

TEST(DispatchQueueTest, CancelledWorkThatOwnsTheQueueIsDroppedOutsideItsLock) {
    // Dropping it lets the running task end, then destroys the queue, which takes the lock.
    struct Owner {
        std::shared_ptr<DispatchQueue> queue;
        Semaphore* gate;
        ~Owner() {
            gate->signal();
            queue.reset();
        }
    };
    auto queue = DispatchQueue::serial("cancel-owner");
    Semaphore started, gate;
    queue->async([&] {
        started.signal();
        gate.wait();
    });
    started.wait();
    auto* raw = queue.get();
    auto owner = std::make_shared<Owner>();
    owner->queue = std::move(queue);
    owner->gate = &gate;
    raw->async([owner = std::move(owner)] {});
    raw->cancelPending();  // destroys the queue; it waits for the running task
}

TEST(MainThreadDeathTest, AMainThreadEntryCalledFromAnotherThreadStopsTheProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    setMainThreadChecks(true);
    TAVO_ASSERT_MAIN_THREAD();  // here: nothing happens
    EXPECT_DEATH(std::thread([] { TAVO_ASSERT_MAIN_THREAD(); }).join(), "main thread only");
    setMainThreadChecks(false);
    std::thread([] { TAVO_ASSERT_MAIN_THREAD(); }).join();  // unchecked: nothing happens
    setMainThreadChecks(std::getenv("TAVO_CHECK_MAIN_THREAD") != nullptr);
}

TEST(SemaphoreTest, TryWait) {
    Semaphore s;
    EXPECT_FALSE(s.tryWait(0));
    s.signal();
    EXPECT_TRUE(s.tryWait(0));
}

struct Sender : Object {};

TEST(NotificationCenterTest, FiltersRemovesAndNeverDangles) {
    NotificationCenter center;
    auto sender = make<Sender>();
    auto other = make<Sender>();
    int any = 0, filtered = 0;
    int observer;
    auto s1 = center.addObserver(&observer, "N", nullptr, [&](const Notification&) { ++any; });
    auto s2 = center.addObserver(&observer, "N", sender.get(), [&](const Notification& n) {
        ++filtered;
        EXPECT_EQ(n.userInfo.get("k").integerValue(), 1);
    });
    center.post("N", sender, Dictionary{{"k", 1}});
    center.post("N", other, Dictionary{{"k", 1}});
    EXPECT_EQ(any, 2);
    EXPECT_EQ(filtered, 1);
    s1.cancel();
    center.post("N", sender, Dictionary{{"k", 1}});
    EXPECT_EQ(any, 2);
    center.removeObserver(&observer);
    center.post("N", sender, Dictionary{{"k", 1}});
    EXPECT_EQ(filtered, 2);

    int late = 0;
    {
        Subscription scoped = center.addObserver(nullptr, "M", nullptr, [&](const Notification&) { ++late; });
    }
    center.post("M");
    EXPECT_EQ(late, 0);
}

TEST(NotificationCenterTest, ObserverRemovedDuringPostIsNotCalled) {
    NotificationCenter center;
    int second = 0;
    Subscription b;
    auto a = center.addObserver(nullptr, "N", nullptr, [&](const Notification&) { b.cancel(); });
    b = center.addObserver(nullptr, "N", nullptr, [&](const Notification&) { ++second; });
    center.post("N");
    EXPECT_EQ(second, 0);
}
