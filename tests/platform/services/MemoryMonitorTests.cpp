#include "ServicesTest.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/services/BackgroundTasks.h"
#include "platform/services/MemoryMonitor.h"

using namespace platform;

class MemoryMonitorTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        subscription = NotificationCenter::defaultCenter().addObserver(
            this, kApplicationDidReceiveMemoryWarningNotification, nullptr, [this](const Notification&) { ++warnings; });
    }
    void writeAvailable(long kibibytes) {
        std::ofstream(meminfo) << "MemTotal:        8000000 kB\nMemFree:          100000 kB\nMemAvailable:   "
                               << kibibytes << " kB\n";
    }
    std::filesystem::path meminfo = home / "meminfo";
    Subscription subscription;
    int warnings = 0;
};

TEST_F(MemoryMonitorTest, WarnsOncePerLowSpell) {
    meminfo = home / "meminfo";
    writeAvailable(500 * 1024);
    auto monitor = MemoryMonitor::sharedInstance();
    monitor->start({.interval = 5, .thresholdBytes = 100ull * 1024 * 1024, .meminfo = meminfo});
    loop.advance(5);
    EXPECT_EQ(warnings, 0);
    writeAvailable(50 * 1024);
    loop.advance(4.9);
    EXPECT_EQ(warnings, 0);
    loop.advance(0.1);
    EXPECT_EQ(warnings, 1);
    loop.advance(20);
    EXPECT_EQ(warnings, 1);
    writeAvailable(300 * 1024);
    loop.advance(5);
    writeAvailable(10 * 1024);
    loop.advance(5);
    EXPECT_EQ(warnings, 2);
    monitor->stop();
    writeAvailable(300 * 1024);
    loop.advance(5);
    writeAvailable(10 * 1024);
    loop.advance(5);
    EXPECT_EQ(warnings, 2);
}

TEST_F(MemoryMonitorTest, DriverWarnsAtOnce) {
    MemoryMonitor::sharedInstance()->simulateMemoryWarning();
    EXPECT_EQ(warnings, 1);
}

TEST_F(MemoryMonitorTest, MemAvailableLine) {
    struct Case {
        const char* text;
        std::optional<std::uint64_t> bytes;
    } cases[] = {
        {"MemTotal: 1 kB\nMemAvailable:    2048 kB\n", 2048ull * 1024},
        {"MemAvailable:0 kB", 0},
        {"MemTotal: 1 kB\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(MemoryMonitor::parseMemAvailable(c.text), c.bytes) << c.text;
}

TEST(BackgroundTasksTest, TasksRunOnUntilEnded) {
    BackgroundTasks tasks;
    BackgroundTaskIdentifier first = tasks.begin();
    BackgroundTaskIdentifier second = tasks.begin();
    EXPECT_NE(first, kInvalidBackgroundTask);
    EXPECT_NE(first, second);
    EXPECT_EQ(tasks.openCount(), 2u);
    tasks.end(first);
    tasks.end(first);
    tasks.end(kInvalidBackgroundTask);
    EXPECT_EQ(tasks.openCount(), 1u);
    EXPECT_EQ(tasks.begunCount(), 2u);
}
