/*
 * Checks a monitor that looks at free memory at a fixed interval on the loop's clock and warns
 * once for each spell below its threshold, and also a register of open background tasks. The
 * fixture sets the device's free memory and counts the warnings that arrive through the
 * notification center.
 */
#include "ServicesTest.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/services/BackgroundTasks.h"
#include "platform/services/MemoryMonitor.h"

using namespace platform;

class MemoryMonitorTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        subscription =
            NotificationCenter::defaultCenter().addObserver(this, kApplicationDidReceiveMemoryWarningNotification,
                                                            nullptr, [this](const Notification&) { ++warnings; });
    }
    // Shifting by 20 turns mebibytes into bytes: 50 becomes 52428800, below the threshold of 100
    // << 20, which is 104857600.
    static void setAvailable(std::uint64_t mebibytes) { Device::current()->setFreeMemory(mebibytes << 20); }
    Subscription subscription;
    int warnings = 0;
};

TEST_F(MemoryMonitorTest, WarnsOncePerLowSpell) {
    setAvailable(500);
    auto monitor = MemoryMonitor::sharedInstance();
    monitor->start({.interval = 5, .thresholdBytes = 100ull << 20});
    loop.advance(5);
    EXPECT_EQ(warnings, 0);
    setAvailable(50);
    loop.advance(4.9);
    EXPECT_EQ(warnings, 0);
    loop.advance(0.1);
    EXPECT_EQ(warnings, 1);
    // Four more checks at 50 MiB belong to the same spell and add no warning.
    loop.advance(20);
    EXPECT_EQ(warnings, 1);
    setAvailable(300);
    // A check has to see the 300 MiB for the spell to end; only then can the drop to 10 count as a
    // new one.
    loop.advance(5);
    setAvailable(10);
    loop.advance(5);
    EXPECT_EQ(warnings, 2);
    monitor->stop();
    setAvailable(300);
    loop.advance(5);
    setAvailable(10);
    loop.advance(5);
    EXPECT_EQ(warnings, 2);
}

TEST_F(MemoryMonitorTest, DriverWarnsAtOnce) {
    MemoryMonitor::sharedInstance()->simulateMemoryWarning();
    EXPECT_EQ(warnings, 1);
}

TEST_F(MemoryMonitorTest, UnknownMemoryIsNotLow) {
    // Zero stands for "unknown". Taken as a plain number it would lie below the threshold and warn
    // at the first check.
    setAvailable(0);
    MemoryMonitor::sharedInstance()->start({.interval = 5, .thresholdBytes = 100ull << 20});
    loop.advance(10);
    EXPECT_EQ(warnings, 0);
}

TEST(BackgroundTasksTest, TasksRunOnUntilEnded) {
    BackgroundTasks tasks;
    BackgroundTaskIdentifier first = tasks.begin();
    BackgroundTaskIdentifier second = tasks.begin();
    EXPECT_NE(first, kInvalidBackgroundTask);
    EXPECT_NE(first, second);
    EXPECT_EQ(tasks.openCount(), 2u);
    tasks.end(first);
    // Ending a task twice, or ending the invalid identifier, changes nothing: the open count drops
    // from 2 to 1 just once, and the begun count stays at 2.
    tasks.end(first);
    tasks.end(kInvalidBackgroundTask);
    EXPECT_EQ(tasks.openCount(), 1u);
    EXPECT_EQ(tasks.begunCount(), 2u);
}
