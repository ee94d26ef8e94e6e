#pragma once
// The accelerometer, as the phone's motion manager gives it: availability, updates at an
// interval handed to a queue, the latest reading, and an error that ends the updates.
//
// The reading itself comes from `Accelerometer::sharedInstance()`, which the driver and
// tests set (a desktop has no sensor): the acceleration in g (x to the right of the screen,
// y up along it; a phone held upright reads y = -1), whether there is an accelerometer at
// all, and an error to deliver. Updates run on the app's clock (a main run-loop timer), so
// tests step them with RunLoop::advance; each reading goes to the queue given, or to the
// main thread when none was given. Start and stop on the main thread.

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/RunLoop.h"

namespace platform {

struct Acceleration {
    double x = 0;
    double y = -1;
    double z = 0;
    bool operator==(const Acceleration&) const = default;
};

class Accelerometer final : public Object {
    TAVO_OBJECT(Accelerometer, Object)
public:
    static std::shared_ptr<Accelerometer> sharedInstance();

    bool isAvailable() const;
    void setAvailable(bool available);
    Acceleration acceleration() const;
    void setAcceleration(Acceleration acceleration);
    // The next update delivers this error instead of a reading (once).
    void failNextReading(Error error);
    // A reading, or the error set to come.
    Result<Acceleration> read();

private:
    mutable std::mutex mutex_;  // the driver sets, the update timer reads
    bool available_ = true;
    Acceleration acceleration_;
    std::optional<Error> failure_;
};

class MotionManager final : public Object {
    TAVO_OBJECT(MotionManager, Object)
public:
    using Handler = std::function<void(std::optional<Acceleration> data, std::optional<Error> error)>;

    MotionManager() = default;
    ~MotionManager() override;

    bool isAccelerometerAvailable() const { return Accelerometer::sharedInstance()->isAvailable(); }
    bool isAccelerometerActive() const { return timer_ != nullptr; }
    double accelerometerUpdateInterval() const { return interval_; }
    void setAccelerometerUpdateInterval(double seconds);

    // Nothing happens without an accelerometer.
    void startAccelerometerUpdates(DispatchQueue* queue, Handler handler);
    void stopAccelerometerUpdates();
    // The latest reading, none before the first.
    std::optional<Acceleration> accelerometerData() const;

private:
    void deliver();

    double interval_ = 0.1;
    std::shared_ptr<Timer> timer_;
    DispatchQueue* queue_ = nullptr;
    Handler handler_;
    mutable std::mutex latestMutex_;
    std::optional<Acceleration> latest_;
};

}  // namespace platform
