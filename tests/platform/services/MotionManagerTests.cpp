// The accelerometer's updates on the app's clock, from the reading the driver sets.

#include "platform/services/MotionManager.h"
#include "tests/platform/services/ServicesTest.h"

using namespace platform;

namespace {

// Gathers what the handler receives, readings and errors apart, so a test can count each kind.
class MotionManagerTest : public ServicesTest {
protected:
    std::vector<Acceleration> readings;
    std::vector<std::string> errors;
    // Either argument may be empty, so each is checked on its own. The lambda writes into the
    // fixture, and a manager using it must be gone or stopped before the fixture is.
    MotionManager::Handler record = [this](std::optional<Acceleration> data, std::optional<Error> error) {
        if (data) readings.push_back(*data);
        if (error) errors.push_back(error->message);
    };
};

TEST_F(MotionManagerTest, ReadingsComeEveryIntervalUntilStopped) {
    MotionManager manager;
    manager.setAccelerometerUpdateInterval(1.0);
    // With no queue given, the handler runs while the test advances the loop, so the vectors can
    // be checked straight afterwards.
    manager.startAccelerometerUpdates(nullptr, record);
    EXPECT_TRUE(manager.isAccelerometerActive());
    loop.advance(0.5);
    EXPECT_TRUE(readings.empty());
    // Set halfway through the first interval: the reading is taken when the interval ends, at 1.0,
    // and again at 2.0, which makes two.
    Accelerometer::sharedInstance()->setAcceleration({0.9, 0.1, 0});
    loop.advance(0.5);
    loop.advance(1.0);
    ASSERT_EQ(readings.size(), 2u);
    EXPECT_EQ(readings.back(), (Acceleration{0.9, 0.1, 0}));
    EXPECT_EQ(manager.accelerometerData(), (Acceleration{0.9, 0.1, 0}));
    manager.stopAccelerometerUpdates();
    // Three more intervals pass without a reading once updates are stopped.
    loop.advance(3.0);
    EXPECT_EQ(readings.size(), 2u);
}

TEST_F(MotionManagerTest, ReadingsGoToTheGivenQueue) {
    auto queue = DispatchQueue::serial("motion-test");
    std::thread::id handlerThread;
    MotionManager manager;
    manager.startAccelerometerUpdates(queue.get(), [&](auto, auto) { handlerThread = std::this_thread::get_id(); });
    loop.advance(manager.accelerometerUpdateInterval());
    // The handler runs on another thread, so its write to `handlerThread` must be finished before
    // the checks read it.
    queue->waitUntilIdle();
    // A default id belongs to no thread, so this shows that the handler ran at all; the next check
    // shows that it ran elsewhere.
    EXPECT_NE(handlerThread, std::thread::id());
    EXPECT_NE(handlerThread, std::this_thread::get_id());
}

TEST_F(MotionManagerTest, NoAccelerometerMeansNoUpdates) {
    Accelerometer::sharedInstance()->setAvailable(false);
    MotionManager manager;
    EXPECT_FALSE(manager.isAccelerometerAvailable());
    // Without an accelerometer, starting has no effect: the manager stays inactive and the handler
    // gets no reading.
    manager.startAccelerometerUpdates(nullptr, record);
    EXPECT_FALSE(manager.isAccelerometerActive());
    loop.advance(5);
    EXPECT_TRUE(readings.empty());
}

TEST_F(MotionManagerTest, AnErrorIsDeliveredOnceInPlaceOfAReading) {
    MotionManager manager;
    manager.setAccelerometerUpdateInterval(1.0);
    manager.startAccelerometerUpdates(nullptr, record);
    // Affects a single reading. The first interval delivers the error and no data, the second a
    // normal reading, so two intervals give one of each.
    Accelerometer::sharedInstance()->failNextReading(Error{"motion", 1, "sensor stopped"});
    loop.advance(1.0);
    loop.advance(1.0);
    EXPECT_EQ(errors, std::vector<std::string>{"sensor stopped"});
    EXPECT_EQ(readings.size(), 1u);
}

}  // namespace
